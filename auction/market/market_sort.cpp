/*
 * Orders market rows by one figure or by name. For a figure, market_cell_value picks it,
 * market_sort_value packs it with the item id, and market_sort_value_less compares two such
 * records; names go through name_less instead. Both paths settle missing values first, then the
 * direction, then the item id, so descending order is not simply ascending order reversed.
 */
#include "auction/market/market_sort.h"

#include <algorithm>
#include <cmath>

#include "core/base/ascii_case.h"

namespace lw {
namespace {

// Names compare ASCII-lower-cased byte for byte; a name that is a prefix of the other comes first.
int compare_folded(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes above 127 sort after ASCII on platforms where char is
        // signed too.
        const auto x = static_cast<unsigned char>(ascii_lower(a[i]));
        const auto y = static_cast<unsigned char>(ascii_lower(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool name_less(bool descending, const MarketRow& left, const MarketRow& right) {
    const bool left_named = !left.name.empty();
    const bool right_named = !right.name.empty();
    // Decided before the direction is looked at, which keeps unnamed rows last either way.
    if (left_named != right_named) return left_named;
    const int order = compare_folded(left.name, right.name);
    // Names that differ only in ASCII case tie here and go by ascending id, even when descending.
    if (order == 0) return left.item_id < right.item_id;
    return descending ? order > 0 : order < 0;
}

}  // namespace

std::optional<double> market_cell_value(int key, const MarketRow& row) {
    switch (key) {
        case 0:
            return static_cast<double>(row.item_id);
        case 2:
            return static_cast<double>(row.lowest);
        case 3:
            return static_cast<double>(row.market);
        case 4:
            return static_cast<double>(row.supply);
        case 5:
            return row.listed_value;
        case 6:
            return row.deal_14d;
        case 7:
            return row.deal_30d;
        case 8:
            return row.change_24h;
        case 9:
            return row.change_7d;
        case 10:
            return row.volatility;
        case 11:
            return static_cast<double>(row.turnover);
        case 12:
            return row.spread;
        case 13:
            if (row.gap) return row.gap->margin;
            return std::nullopt;
        case 14:
            // A flip of 0 means there is none, so it counts as missing rather than as the smallest
            // value.
            if (row.vendor_flip > 0) return static_cast<double>(row.vendor_flip);
            return std::nullopt;
        // The name key lands here as well.
        default:
            return std::nullopt;
    }
}

MarketSortValue market_sort_value(int key, const MarketRow& row) {
    MarketSortValue out;
    out.item_id = row.item_id;
    const std::optional<double> value = market_cell_value(key, row);
    // A value that is not a number would break the order; it counts as missing. Rows are built so
    // that none arises.
    if (value && !std::isnan(*value)) {
        out.value = *value;
        out.has_value = true;
    }
    return out;
}

bool market_sort_value_less(bool descending, const MarketSortValue& left, const MarketSortValue& right) {
    if (left.has_value != right.has_value) return left.has_value;
    // Equal values fall through to the id, as do two rows that both lack a value.
    if (left.has_value && left.value != right.value)
        return descending ? left.value > right.value : left.value < right.value;
    return left.item_id < right.item_id;
}

bool market_column_less(int key, bool descending, const MarketRow& left, const MarketRow& right) {
    // Must come first: as numbers, all rows would lack a value under the name key and sort by id
    // alone.
    if (key == market_key_name) return name_less(descending, left, right);
    return market_sort_value_less(descending, market_sort_value(key, left), market_sort_value(key, right));
}

}  // namespace lw
