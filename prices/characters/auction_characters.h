#pragma once

// The player's characters as the auction code needs them: realm, faction and when each was last
// seen, gathered from three tables of the suite's account-wide saved files (the ledger of the
// auction desk adds its own). Only reads; what cannot be read is passed over.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/file_system.h"
#include "core/saved/character_id.h"
#include "core/saved/saved_vars_file.h"
#include "core/value/value.h"
#include "prices/characters/ledger_entry.h"

namespace lw {

struct AuctionCharacter {
    CharacterId id;  // its name is 1 to 200 printable bytes
    // "Alliance", "Horde" or empty from the saved files; the ledger keeps the last text reported.
    std::string faction;
    double seen = 0;  // Unix seconds of the last sighting; 0 when not known
    // Filled by the ledger only.
    std::vector<ListedEntry> listed;
    std::vector<LedgerEntry> sold;
    std::vector<LedgerEntry> bought;
    std::vector<LedgerEntry> unsold;

    bool operator==(const AuctionCharacter&) const = default;
};

inline constexpr std::size_t characters_per_account_file = 2000;
inline constexpr std::size_t auction_name_max_bytes = 200;

// A character, realm, account or game-version name the auction code takes: 1 to 200 bytes, none
// below 32 and none 127.
bool is_auction_name(std::string_view name);

// The characters of every current-name account file of the flavour; files are not merged.
std::vector<AuctionCharacter> auction_characters(IFileSystem& fs, const WowFlavor& flavour);

// The characters of one account file from its three tables (each may be null).
std::vector<AuctionCharacter> characters_of_account(const Value* suite_db, const Value* guide_db,
                                                    const Value* auction_db, std::string_view flavor,
                                                    std::string_view account);

// Adds a character to the list of one account file, or refreshes its faction and time.
void add_auction_character(std::vector<AuctionCharacter>& list, CharacterId id, std::string_view faction, double seen);

// A record of the same character is refreshed; any other is appended.
void merge_auction_character(std::vector<AuctionCharacter>& list, const AuctionCharacter& character);

// "Alliance" and/or "Horde", in that order, as they occur.
std::vector<std::string> factions_of_characters(const std::vector<AuctionCharacter>& characters);

}  // namespace lw
