#pragma once

// The columns a market table can show, by id, and the three orders in which the tabs show them.
// A model's column i shows the id at position i of its order; the ids stay fixed whatever the
// order, so the screener's presets and the delegates name a column by its id.

#include <vector>

namespace hubui::auc {

namespace market_column {
inline constexpr int item = 0;
inline constexpr int category = 1;
inline constexpr int lowest = 2;
inline constexpr int market = 3;
inline constexpr int supply = 4;
inline constexpr int deal = 5;
inline constexpr int change_24h = 6;
inline constexpr int change_7d = 7;
inline constexpr int volatility = 8;
inline constexpr int turnover = 9;
inline constexpr int vendor_flip = 10;
inline constexpr int house_gap = 11;
inline constexpr int trend = 12;
inline constexpr int count = 13;
}  // namespace market_column

// Item, Lowest: the item terminal's list.
inline const std::vector<int> terminal_columns = {0, 2};
// Item, Lowest, 24h, 7d, 30d Trend: the overview's gainers and losers.
inline const std::vector<int> overview_columns = {0, 2, 6, 7, 12};
// Everything but Category, which the screener picks in a box of its own.
inline const std::vector<int> screener_columns = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

}  // namespace hubui::auc
