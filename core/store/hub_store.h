#pragma once

// The Hub's own small settings and state between runs: one Lua-text file "<name>.lua" per store
// in the data folder, each holding exactly one table named "CorvaneHubData". Two promises shape
// it: nothing is ever read or written inside a game install (folder_is_safe), and a store file
// that cannot be read is never overwritten, so a damaged or foreign file survives for the user to
// look at. Every save goes through a temporary file of its own, a rename and a read-back.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/file_system.h"
#include "core/value/value.h"

namespace lw {

// A load reads at most this many bytes of a store file; a longer file cannot be loaded.
inline constexpr std::size_t store_max_bytes = 33'554'432;
inline constexpr std::string_view store_table_name = "CorvaneHubData";
inline constexpr std::string_view store_temporary_suffix = ".hub-new";

// The codes of a store's load.
enum StoreReadCode : int {
    store_read_ok = 0,
    store_missing = 1,
    store_refused = 2,   // the name or the folder
    store_unusable = 3,  // there, but not a store that can be read
};

struct StoreRead {
    int code = store_missing;
    std::string message;
    // A table in every case: the stored one for code 0, else empty.
    Value table = Value(make_table());
};

struct StoreOutcome {
    // 0 saved and read back, 2 refused before anything was looked at, 3 the file on disk was left
    // as it was, 4 writing failed. There is no code 1.
    int code = 0;
    std::string message;
};

// A small value over a file system and a data folder; it keeps nothing else, so every call goes
// to the disk again. Saves of different stores may run on different threads at once; saves of one
// store from two threads never share a temporary file, and the last rename wins.
struct HubStore {
    IFileSystem* fs = nullptr;  // not owned
    std::string folder;         // '/' or '\' separators

    StoreRead load(std::string_view name) const;
    // With `expect_absent` the save goes on only while the store file is still missing.
    StoreOutcome save(std::string_view name, const Value& table, bool expect_absent) const;
    bool folder_is_safe() const;
    // The folder joined with the name and ".lua"; no checks.
    std::string path_of(std::string_view name) const;
    // The file that replacing `path` (a file of this folder) writes: `path` itself, or the file its
    // symbolic link leads to, so that a player's link stays a link. Empty, with the reason in
    // `refusal`, when the link leads nowhere or into a game install.
    std::optional<std::string> file_to_replace(const std::string& path, std::string& refusal) const;
};

// 1 to 64 bytes, each an ASCII letter, digit, '-' or '_'.
bool is_store_name(std::string_view name);

// Owners call it right after HubStore::load: true (read, or absent) means go on with the table or
// with their defaults; false means the file is there but unusable, so stop.
bool is_read_ok_or_absent(const StoreRead& read);

// The pieces between '/' and '\' separators; empty pieces are dropped.
std::vector<std::string> split_path(std::string_view path);

// The stores in use and who keeps them; their contents are their owners' business.
struct StoreNameUse {
    std::string_view name;
    std::string_view kept_by;
    std::string_view holds;
};

inline constexpr std::array<StoreNameUse, 13> store_names_in_use{{
    {"price-config", "Price data and price keeper (also written by the auction desk)",
     "price settings: on or off, server address, region, auction house and ruleset"},
    {"price-state", "Price data and price keeper", "state of the price pass"},
    {"house-match", "Price data and price keeper", "notes of matching auction houses to realms"},
    {"auction-watchlist", "Auction desk and ledger", "the watchlist"},
    // The ledger also keeps part stores named "auction-ledger-c<number>-p<number>".
    {"auction-ledger", "Auction desk and ledger", "the ledger of the user's own auctions"},
    {"report-config", "Problem reports, tickets and install count", "report settings (endpoint, key, switches)"},
    {"report-sends", "Problem reports, tickets and install count", "the list of reports already sent"},
    {"report-tickets", "Problem reports, tickets and install count", "the ticket numbers and their status"},
    {"install-ping", "Problem reports, tickets and install count", "the install-count decision and its sending state"},
    {"archive-deaths", "Hub core (archive of deaths and sessions)", "the death archive"},
    {"archive-sessions", "Hub core (archive of deaths and sessions)", "the session archive"},
    {"first-run", "Hub core (Getting started)", "the Getting started answers"},
    {"game-folder", "Hub core (game scan)", "the game folder the player chose by hand"},
}};

}  // namespace lw
