#pragma once

// The Screener's seven ways of looking at a house: which rows each keeps and the column it sorts
// by, descending, when the user picks it.

#include <QString>

#include "auction/market/market_records.h"

namespace hubui::auc {

inline constexpr int screener_preset_count = 7;

// The name the "SHOW" box lists; empty outside 0..6.
QString screener_preset_name(int preset);
// The market column id to sort by; Listed Supply outside 0..6.
int screener_preset_sort_column(int preset);
// Whether the preset keeps the row; a preset outside 0..6 keeps every row.
bool screener_preset_keeps(int preset, const lw::MarketRow& row);

}  // namespace hubui::auc
