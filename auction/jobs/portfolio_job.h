#pragma once

// The portfolio job's launcher: runs load_portfolio over the desk's ledger on the runner's worker
// and hands the result, shared read-only, to the callback on the owner's thread. The desk must
// outlive the job (the auctions controller owns it, and its runner joins first when it goes).

#include <functional>
#include <memory>

#include "auction/desk/auction_desk.h"
#include "auction/portfolio/portfolio_data.h"
#include "hub/hub.h"
#include "hub/jobs/jobs.h"

namespace hub {

JobStart start_auction_portfolio(JobRunner& runner, AuctionDesk& desk, AuctionInputs inputs,
                                 std::function<void(std::shared_ptr<const PortfolioData>)> callback);

}  // namespace hub
