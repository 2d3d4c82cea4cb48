/*
 * Runs the desk's portfolio load as a job whose closure owns the inputs, so they remain valid
 * after the launcher returns.
 */
#include "auction/jobs/portfolio_job.h"

#include <utility>

namespace hub {

JobStart start_auction_portfolio(JobRunner& runner, AuctionDesk& desk, AuctionInputs inputs,
                                 std::function<void(std::shared_ptr<const PortfolioData>)> callback) {
    return launch_shared_job<PortfolioData>(
        runner, [&desk, inputs = std::move(inputs)] { return desk.load_portfolio(inputs); }, std::move(callback));
}

}  // namespace hub
