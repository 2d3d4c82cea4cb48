#pragma once

// The portfolio job's launcher: runs load_portfolio on the runner's worker and hands the result,
// shared read-only, to the callback on the owner's thread. The ledger's store must outlive the job
// (the auctions controller owns it in its desk, and its runner joins first when it goes).

#include <functional>
#include <memory>

#include "auction/ledger/ledger_store.h"
#include "auction/portfolio/portfolio_data.h"
#include "hub/hub.h"
#include "hub/jobs/jobs.h"

namespace hub {

JobStart start_auction_portfolio(JobRunner& runner, const lw::LedgerStore& ledger, AuctionInputs inputs,
                                 std::function<void(std::shared_ptr<const PortfolioData>)> callback);

}  // namespace hub
