/*
 * Passes the portfolio and export calls to free functions, lending them the desk's ledger, file
 * system and data folder.
 */
#include "auction/desk/auction_desk.h"

#include <utility>

#include "auction/portfolio/load_portfolio.h"

namespace hub {

// The hub:: prefix is needed: inside the class the bare name finds this member instead.
PortfolioData AuctionDesk::load_portfolio(const AuctionInputs& inputs) { return hub::load_portfolio(ledger, inputs); }

ExportOutcome AuctionDesk::export_ledger_csv(const std::vector<lw::AuctionCharacter>& characters,
                                             const lw::PortfolioFilter& filter, double now, std::string path,
                                             const AuctionInputs& inputs) {
    return hub::export_ledger_csv(*fs, characters, filter, now, std::move(path), inputs, store.folder);
}

}  // namespace hub
