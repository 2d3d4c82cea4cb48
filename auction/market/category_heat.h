#pragma once

// The market overview's heat map: per category group the items, the value listed and the
// value-weighted price changes, with the item that gained and the item that lost most in 24 hours.

#include <vector>

#include "auction/market/market_records.h"
#include "prices/documents/catalog.h"
#include "prices/documents/house_summary.h"

namespace lw {

// The nine groups in their fixed order, always all nine; an item the catalogue lacks is "Other".
std::vector<CategoryHeat> category_heat(const V2HouseSummary& summary, const V2Catalog* catalog);

}  // namespace lw
