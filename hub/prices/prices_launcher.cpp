// The launcher of the prices job.

#include <utility>

#include "hub/jobs/jobs.h"

namespace hub {

// The job keeps a reference to fetcher, which must outlive it; now is fixed at launch, not when
// the job runs.
JobStart start_prices(JobRunner& runner, Hub& hub, lw::IPriceFetcher& fetcher, double now, bool force,
                      std::function<void(PricesView)> callback) {
    return launch_hub_job<PricesView>(
        runner, hub, [&fetcher, now, force](Hub& h) { return h.fetch_prices(fetcher, now, force); },
        std::move(callback));
}

}  // namespace hub
