#include "auction/jobs/portfolio_job.h"

#include <utility>

#include "auction/portfolio/load_portfolio.h"

namespace hub {

JobStart start_auction_portfolio(JobRunner& runner, AuctionDesk& desk, AuctionInputs inputs,
                                 std::function<void(std::shared_ptr<const PortfolioData>)> callback) {
    return launch_shared_job<PortfolioData>(
        runner, [&desk, inputs = std::move(inputs)] { return load_portfolio(desk.ledger, inputs); },
        std::move(callback));
}

}  // namespace hub
