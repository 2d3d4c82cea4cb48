#pragma once

// What the Portfolio tab writes from the player's own ledger: its five tiles, the name of a
// character in the picker and the rows of the winners and losers tables. Pure.

#include <QString>

#include <array>
#include <vector>

#include "auction/portfolio/ledger_view.h"
#include "prices/characters/auction_characters.h"
#include "ui/auction/models/pnl_model.h"
#include "ui/auction/tabs/tile_text.h"

namespace hub {
struct AuctionSnapshot;
}

namespace hubui::auc {

// REVENUE, SPEND, REALIZED P&L (NET), SELL-THROUGH, AVG SALE.
std::array<TileText, 5> portfolio_tiles(const lw::LedgerView& view);

// The realized result's look: "aucValueUp" for a profit, "aucValueDown" for a loss, else "aucValue".
QString realized_style(std::int64_t realized);

// "Name (Realm, Classic Era)": the realm and the game version when there are any.
QString character_label(const lw::AuctionCharacter& character);

// The ledger's rows with the names the item column shows: the ledger's own name, else the
// snapshot's name of the item (when there is a snapshot and an id), else "Item " and the id.
std::vector<PnlRow> pnl_model_rows(const std::vector<lw::PnlItemRow>& rows, const hub::AuctionSnapshot* snapshot);

}  // namespace hubui::auc
