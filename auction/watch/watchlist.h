#pragma once

// The user's watchlist: items tied to one auction house each, with an optional price to buy at and
// an optional price to sell at. Kept in the Hub store "auction-watchlist" as
// { format = 1, items = { { itemId, houseId, targetBuyCopper, targetSellCopper, note, enabled }, ... } }.
// The store is the user's own work, so a save refuses the whole list rather than drop an entry,
// and a store that cannot be read is never written over.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/hub_store.h"
#include "core/value/value.h"

namespace lw {

// The field names are the store's keys.
struct WatchItem {
    std::int64_t itemId = 0;            // 1 to 10,000,000
    std::string houseId;                // a house key; never "commodities"
    std::int64_t targetBuyCopper = 0;   // 0 for none: alert at or below it
    std::int64_t targetSellCopper = 0;  // 0 for none: alert at or above it
    std::string note;                   // at most 200 bytes, no control bytes
    bool enabled = true;

    bool operator==(const WatchItem&) const = default;
};

struct WatchlistRead {
    bool ok = true;  // false when the store is there but cannot be read
    std::string message;
    std::vector<WatchItem> items;
};

inline constexpr std::string_view watchlist_store = "auction-watchlist";
inline constexpr std::size_t watchlist_max_items = 500;
inline constexpr std::size_t watch_note_max_bytes = 200;
inline constexpr std::int64_t watch_target_max = 10'000'000'000'000;
inline constexpr std::string_view watchlist_unreadable =
    "Corvane Hub's watchlist could not be read; it was left as it is.";
inline constexpr std::string_view watch_entry_invalid = "a watchlist entry is not valid";

bool is_valid_watch_item(const WatchItem& item);
std::size_t watch_count(const std::vector<WatchItem>& items);
// How `enabled` is stored.
Value value_from_bool(bool b);

// Never fails hard: entries that do not read cleanly are dropped one by one, and at most the
// first 500 valid ones are kept.
WatchlistRead read_watchlist(const HubStore& store);
// Code 2 for more than 500 items or any invalid one; a store that cannot be read gives its load
// code and message. Nothing is written unless everything holds.
StoreOutcome write_watchlist(const HubStore& store, const std::vector<WatchItem>& items);

}  // namespace lw
