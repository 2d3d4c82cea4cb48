#pragma once

// Which change columns the market tables of the Auctions page show: with less than a day of the
// shown house's history the 24h column shows the dash, with less than a week the 7d column. Every
// tab with a market table sets its own when it fills.

#include "ui/auction/models/market_cells.h"

namespace hub {
struct AuctionSnapshot;
}

namespace hubui::auc {

// Without a snapshot, or without a house summary, both show.
ChangeColumns shown_change_columns(const hub::AuctionSnapshot* snapshot);

}  // namespace hubui::auc
