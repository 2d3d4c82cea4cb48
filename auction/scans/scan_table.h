#pragma once

// The suite's aggregated in-game scans. While the player stands at the auction house the suite
// keeps, in the account-wide table CorvaneSuiteAuctionDB, the lowest price it saw for each item
// per realm and faction: whole scans under "agg" and single sightings under "realms". The market
// sync keeps the newest scan of the shown house's faction and prefers its price to the server's
// when it is newer; the profession planner reads the same table. Only reads; whatever does not read
// cleanly contributes nothing.
//
// The price keeper's house matcher reads another part of the same table ("house", see
// prices/scans/auction_scans.h); its ScanItem is a row of those scans, not the item below.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/saved/saved_file_reader.h"
#include "core/saved/saved_vars_file.h"
#include "core/value/value.h"

namespace lw {

// One item of a realm's scan.
struct RealmScanItem {
    std::int64_t item_id = 0;
    std::int64_t lowest = 0;   // the lowest buyout seen, copper
    std::int64_t price2 = 0;   // a second price, copper; the planner takes it when `lowest` is 0
    std::int64_t number3 = 0;  // carried from the row
    std::int64_t number4 = 0;  // carried from the row
    double time = 0;           // when the item was seen, Unix seconds

    bool operator==(const RealmScanItem&) const = default;
};

// The scan of one realm and faction.
struct RealmScan {
    std::string key;      // the suite's key: realm, '-', faction
    std::string realm;    // the key before its first '-' (all of it when there is none)
    std::string faction;  // the key after its first '-' (empty when there is none)
    double time = 0;      // the newest time of its items
    std::map<std::int64_t, RealmScanItem> items;

    bool operator==(const RealmScan&) const = default;
};

// By key in byte order; only scans with at least one item.
using ScanDb = std::vector<RealmScan>;

inline constexpr std::string_view scan_table_name = "CorvaneSuiteAuctionDB";
inline constexpr std::size_t scan_key_max_bytes = 200;
// A longer run of digits drops its entry: 15 digits stay exact in a double and far inside int64.
inline constexpr std::size_t scan_number_max_digits = 15;

// Only the account-wide file of the suite's current name, valid and readable; else empty.
ScanDb read_scan_db(const SavedFileReader& reader, const SavedVarsFile& file);

// The scans of every current-name account file of every flavour folder of that flavour, folder
// after folder and file after file; each file's own scans by key.
ScanDb flavour_scans(const SavedFileReader& reader, const std::vector<WowFlavor>& installs, Flavor flavor);

// The scans of one CorvaneSuiteAuctionDB value (empty for anything but a table).
ScanDb parse_scan_db(const Value& auction_db);

// A finite whole number within 1..10,000,000, or 1 to 8 ASCII digits with such a value; else 0.
std::int64_t scan_item_id(const Value& key);

// The scan of the key, made (and its key split at the first '-') on first use.
RealmScan& realm_scan_for_key(std::map<std::string, RealmScan>& scans, std::string_view key);

// The newest scan whose faction equals the text, both ASCII lower-cased; the first of equally new
// ones; null when none fits. Points into `db`.
const RealmScan* find_by_folded_name(const ScanDb& db, std::string_view faction);

// Up to `count` whole numbers from "n,n,...": each an optional '-' and 1 to 15 digits. Reading
// stops at the count, at the end, or at anything but a ',' after a number. False (and nothing to
// use) when fewer than `count` were read or a number had more digits.
bool read_scan_numbers(std::string_view text, std::int64_t* out, int count);

}  // namespace lw
