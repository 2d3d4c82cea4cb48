#pragma once

// The suite's own auction scans. When the player looks through the auction house in the game, the
// suite keeps what it saw in its account-wide table CorvaneSuiteAuctionDB under "house": per scan
// its time, faction, realm, whether it counted quantities (a full scan) and per item a price and
// a quantity. The house matcher compares these with the price server's houses. Everything here
// only reads; what does not read cleanly is passed over without a word.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "core/value/value.h"

namespace lw {

struct ScanItem {
    std::int64_t id = 0;        // 1 to 10,000,000
    std::int64_t price = 0;     // copper, 1 to 10^13
    std::int64_t quantity = 0;  // 0 to 10^9; 0 in a quick browse

    bool operator==(const ScanItem&) const = default;
};

struct HouseScan {
    std::string key;      // the entry's key in the saved table
    std::string realm;    // as the game shows it; empty when it broke the rules
    std::string faction;  // "Alliance", "Horde" or "Neutral"
    double t = 0;         // Unix seconds
    bool full = false;    // quantities were counted
    // At most 300, one per item id, in the order of the text.
    std::vector<ScanItem> items;

    bool operator==(const HouseScan&) const = default;
};

inline constexpr std::size_t scans_per_file = 16;
inline constexpr std::size_t scan_max_items = 300;
inline constexpr std::size_t scan_rows_max_bytes = 65'536;

// Exactly "Alliance", "Horde" or "Neutral".
bool is_faction_name(std::string_view text);

// "id,price,quantity" rows separated by ';' (the last needs none). A row with a bad field is
// skipped; a repeated item keeps its first row; reading stops at 300 items.
std::vector<ScanItem> parse_scan_rows(std::string_view text);

// The scans of one CorvaneSuiteAuctionDB value: at most 16, in table order, each with an item.
std::vector<HouseScan> read_house_scans(const Value& auction_db);

// The newest scan of each faction over the current-name account files of the flavour, in
// faction name order. The earliest file listed wins a tie.
std::vector<HouseScan> read_auction_scans(IFileSystem& fs, const WowFlavor& flavour);

}  // namespace lw
