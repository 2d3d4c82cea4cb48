/*
 * Wraps two desk operations as jobs for the runner: the arguments travel in a closure, the desk
 * call runs inside it, and its result goes to the callback.
 */
#include "auction/jobs/auction_jobs.h"

#include <utility>

namespace hub {

JobStart start_auction_sync(JobRunner& runner, AuctionDesk& desk, AuctionInputs inputs, lw::IPriceFetcher* fetcher,
                            double now, bool forced,
                            std::function<void(std::shared_ptr<const AuctionSnapshot>)> callback) {
    // The inputs are moved into the closure because the job can run after this function has
    // returned; the desk and the fetcher are only referred to.
    return launch_shared_job<AuctionSnapshot>(
        runner,
        [&desk, inputs = std::move(inputs), fetcher, now, forced] {
            return desk.sync_auctions(inputs, fetcher, now, forced);
        },
        std::move(callback));
}

JobStart start_auction_history(JobRunner& runner, AuctionDesk& desk, std::string region, std::string house_id,
                               std::int64_t item, lw::IPriceFetcher* fetcher, double now, double summary_time,
                               std::function<void(ItemHistory)> callback) {
    // Both strings are owned by the closure, for the same reason as the sync's inputs.
    return launch_job<ItemHistory>(
        runner,
        [&desk, region = std::move(region), house_id = std::move(house_id), item, fetcher, now, summary_time] {
            return desk.item_history(region, house_id, item, fetcher, now, summary_time);
        },
        std::move(callback));
}

}  // namespace hub
