#pragma once

// The Hub's lasting record of the player's own auctions: every sale, purchase and unsold auction
// the suite ever reported, and each character's current listings. An index store
// "auction-ledger" names the characters with their counts and listings; per character a series
// of part stores "auction-ledger-c<n>-p<i>" holds the entries as entry texts, at most
// `entries_per_part` of each kind per part, so that a new day's sales rewrite only the last part.
// Parts are written before the index; parts are never deleted.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/saved/character_id.h"
#include "core/saved/saved_vars_file.h"
#include "core/store/hub_store.h"
#include "core/value/value.h"
#include "prices/characters/auction_characters.h"

namespace lw {

inline constexpr std::string_view ledger_index_name = "auction-ledger";
inline constexpr std::size_t ledger_entries_per_part = 20000;
inline constexpr std::uint64_t ledger_parts_max = 1'000'000;
// Character numbers are whole numbers from 1 to 2^53 - 1: each of them is stored as a number of its
// own, so a number read back is the number written and a new one (the largest + 1) is new.
inline constexpr std::int64_t ledger_number_max = (std::int64_t{1} << 53) - 1;

// Sold, bought and unsold texts of one character, indexed by the entry kind.
using LedgerTexts = std::array<std::vector<std::string>, 3>;

// What taking in the suite's auction records came to.
struct LedgerMergeOutcome {
    std::int32_t ok = 1;
    std::string message;  // the failure's sentence when ok is 0
    // Saved files that were there but could not be read (too large, changing, not plain data):
    // one line each, the file's path and the reader's reason. The ledger may lack their records.
    std::vector<std::string> passed_over;
};

// The desk's handle on the ledger.
struct LedgerStore {
    const HubStore* store = nullptr;  // not owned
    std::size_t entries_per_part = ledger_entries_per_part;

    // Takes in the auction records of every current-name account file of the game version.
    LedgerMergeOutcome merge_flavor_auctions(const WowFlavor& flavour) const;
};

// One character of the index.
struct LedgerCharacter {
    std::int64_t n = 0;  // at least 1; names the character's part stores
    CharacterId id;      // stored under the keys "flavor", "account", "realm" and "character"
    std::string faction;
    double seen = 0;
    std::uint64_t parts = 0;          // part stores 0 .. parts - 1
    std::vector<std::string> listed;  // listing texts, in the suite's order
    std::int64_t sold = 0;
    std::int64_t bought = 0;
    std::int64_t unsold = 0;

    bool operator==(const LedgerCharacter&) const = default;
};

// True when the index was read or does not exist yet; `read` carries the store's code either way.
// A refused index (written by a newer program, or holding a character it cannot place: a number
// that is no whole number from 1 to ledger_number_max, or one that two characters share) gives
// false with the sentence for the player in `message`.
bool load_auction_ledger(const HubStore& store, std::vector<LedgerCharacter>& characters, StoreRead& read,
                         std::string& message);

// Appends the texts of every part store of the character; false when one cannot be read.
bool read_ledger_parts(const HubStore& store, const LedgerCharacter& character, LedgerTexts& texts);

// Saves part `part` of the character: of each kind, the texts at positions part * per_part up to
// (part + 1) * per_part. A new part (at or past the stored part count) is saved only where no file
// is, unless a file left by an unfinished earlier save is there. Code 0 when saved.
StoreOutcome save_ledger_part(const HubStore& store, const LedgerCharacter& character, const LedgerTexts& texts,
                              std::uint64_t part, std::size_t per_part, bool is_new);

Value ledger_table(const std::vector<LedgerCharacter>& characters);
// A list table (keys 1, 2, 3 ...) of texts[from, to), both clamped to the vector.
Value text_list_table(const std::vector<std::string>& texts, std::size_t from, std::size_t to);
std::string ledger_part_name(std::int64_t n, std::uint64_t part);

// The ledger's characters with their listings and entries. Status: 0 read, 1 no ledger yet,
// 3 refused, or a character whose parts could not be read (it keeps its listings), or the
// index's own load code above 1. On a failed index the result is empty.
std::vector<AuctionCharacter> read_auction_ledger(const LedgerStore& ledger, int* status = nullptr);

}  // namespace lw
