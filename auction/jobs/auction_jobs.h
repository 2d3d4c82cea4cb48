#pragma once

// The launchers of the auction desk's jobs: each runs one desk operation on the runner's worker
// and hands its result to the callback on the owner's thread. The desk and the fetcher must
// outlive the job (the auctions controller owns both, and its runner joins first when it goes).
// Queued store changes run through hub::start_auction_task (hub/jobs/jobs.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "auction/desk/auction_desk.h"
#include "hub/jobs/jobs.h"

namespace hub {

JobStart start_auction_sync(JobRunner& runner, AuctionDesk& desk, AuctionInputs inputs, lw::IPriceFetcher* fetcher,
                            double now, bool forced,
                            std::function<void(std::shared_ptr<const AuctionSnapshot>)> callback);

JobStart start_auction_history(JobRunner& runner, AuctionDesk& desk, std::string region, std::string house_id,
                               std::int64_t item, lw::IPriceFetcher* fetcher, double now, double summary_time,
                               std::function<void(ItemHistory)> callback);

}  // namespace hub
