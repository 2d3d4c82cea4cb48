#pragma once

// The market rows of one auction house, with the catalogue's names and the best gap of each item
// to another house the sync fetched.

#include <cstddef>
#include <span>
#include <vector>

#include "auction/market/market_records.h"
#include "prices/documents/catalog.h"
#include "prices/documents/house_summary.h"

namespace lw {

// One row per item of `summary` that passes `filter`, sorted stably by `market_column_less` under
// `sort_key`, and cut to `limit` rows when that is above 0. `others` are the other summaries held
// (the house itself, repeated houses and entries without a house or rows are passed over).
std::vector<MarketRow> market_rows(const V2HouseSummary& summary, const V2Catalog* catalog,
                                   std::span<const V2HouseSummary> others, const MarketFilter& filter, int sort_key,
                                   bool descending, std::size_t limit);

}  // namespace lw
