#pragma once

// The order of market rows under a sort key. The keys number the row's figures, not the columns of
// any table on the page: 0 item id, 1 name, 2 lowest, 3 market, 4 supply, 5 listed value, 6 deal
// against 14 days, 7 deal against 30 days, 8 change over 24 hours, 9 change over 7 days, 10
// volatility, 11 turnover, 12 spread, 13 the gap's margin, 14 vendor flip. Rows without a value
// come last in both directions; ties go by item id, ascending.

#include <optional>

#include "auction/market/market_records.h"

namespace lw {

inline constexpr int market_key_item = 0;
inline constexpr int market_key_name = 1;
inline constexpr int market_key_listed_value = 5;
inline constexpr int market_key_vendor_flip = 14;

// The value a row sorts by; none for the name key, an unknown key, or a figure the row lacks.
std::optional<double> market_cell_value(int key, const MarketRow& row);

// A strict weak order for a stable sort.
bool market_column_less(int key, bool descending, const MarketRow& left, const MarketRow& right);

// A row's place under a key other than the name, taken out of the row once: sorting 100,000 rows
// then compares small records that lie side by side instead of reaching into every row each time.
struct MarketSortValue {
    double value = 0;
    bool has_value = false;  // never for a value that is not a number
    std::int64_t item_id = 0;
};
MarketSortValue market_sort_value(int key, const MarketRow& row);
bool market_sort_value_less(bool descending, const MarketSortValue& left, const MarketSortValue& right);

}  // namespace lw
