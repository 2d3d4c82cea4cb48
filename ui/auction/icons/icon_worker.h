#pragma once

// The icon cache's disk work off the GUI thread: one worker thread, jobs in the order they were
// given (so a read of a file sees every write of it given before), each result handed back to the
// thread that made the worker, by a queued call on an object of the worker's own: results still
// on their way when the worker goes are dropped with that object.

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace hubui::auc {

class IconWorker {
public:
    IconWorker();
    // Skips the jobs that only compute a result and have not started, lets the writes finish,
    // and waits for the worker.
    ~IconWorker();
    IconWorker(const IconWorker&) = delete;
    IconWorker& operator=(const IconWorker&) = delete;

    // `work` on the worker, then `done` with its result on the owner's thread.
    template <typename R>
    void compute(std::function<R()> work, std::function<void(R)> done) {
        auto result = std::make_shared<std::optional<R>>();
        start(
            true, [work = std::move(work), result] { result->emplace(work()); },
            [done = std::move(done), result] { done(std::move(**result)); });
    }
    // `work` on the worker, run to its end even when the owner is going (a write); then `done`,
    // when given, on the owner's thread.
    void finish(std::function<void()> work, std::function<void()> done = {});

    // Jobs given whose result has not come back yet.
    int outstanding() const { return outstanding_; }

private:
    void start(bool skip_when_stopping, std::function<void()> work, std::function<void()> done);

    // Declared first, so that it goes last: after the pool has no job left that could post to it.
    std::unique_ptr<QObject> home_;
    std::atomic<bool> stopping_{false};
    int outstanding_ = 0;
    QThreadPool pool_;
};

}  // namespace hubui::auc
