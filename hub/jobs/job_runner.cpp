#include "hub/jobs/job_runner.h"

#include <system_error>
#include <utility>

namespace hub {

JobRunner::JobRunner(Poster poster) : JobRunner(std::move(poster), nullptr) {}

JobRunner::JobRunner(Poster poster, ThreadMaker make_thread)
    : poster_(std::move(poster)),
      make_thread_(std::move(make_thread)),
      alive_(std::make_shared<std::atomic<bool>>(true)) {}

JobRunner::~JobRunner() {
    if (worker_.joinable()) worker_.join();
    alive_->exchange(false);
}

JobStart JobRunner::start(std::function<void()> work, std::function<void()> done) {
    if (busy_.exchange(true)) return JobStart{JobStart::busy};
    // A finished job whose completion ran elsewhere (or never joined) still holds its thread.
    if (worker_.joinable()) worker_.join();
    // Without a post function the completion could never come back, and the runner would stay busy.
    if (!poster_) {
        busy_.exchange(false);
        return JobStart{JobStart::failed};
    }
    auto body = [this, work = std::move(work), done = std::move(done)]() mutable { run_job(work, done); };
    try {
        worker_ = make_thread_ ? make_thread_(std::move(body)) : std::thread(std::move(body));
    } catch (const std::system_error&) {
        // The system refused a thread (too many threads, no memory). Throwing on would reach the
        // owner's event handler and end the program; staying busy would block this runner for good.
        busy_.exchange(false);
        return JobStart{JobStart::failed};
    }
    if (!worker_.joinable()) {
        busy_.exchange(false);
        return JobStart{JobStart::failed};
    }
    return JobStart{JobStart::started};
}

void JobRunner::run_job(std::function<void()>& work, std::function<void()>& done) {
    if (work) work();
    poster_([runner = this, alive = alive_, done]() { complete(runner, alive, done); });
}

void JobRunner::complete(JobRunner* runner, const std::shared_ptr<std::atomic<bool>>& alive,
                         const std::function<void()>& done) {
    if (!alive->load()) return;
    // The worker has handed over this completion, so the join waits only for its last steps; after
    // it, everything the work wrote is visible here.
    if (runner->worker_.joinable() && runner->worker_.get_id() != std::this_thread::get_id()) runner->worker_.join();
    runner->busy_.exchange(false);
    // busy is already false, so the done function may start the next job on this runner.
    if (done) done();
}

}  // namespace hub
