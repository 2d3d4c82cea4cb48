#pragma once

// A job on another thread that holds a plans add-on's guard, as the price and ticket jobs do
// while they write the add-on, from its construction until release() or its end.

#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/addon/plans_addon.h"
#include "core/saved/saved_vars_file.h"

namespace lw::test {

class AddonWriterThread {
public:
    // Returns once the other thread holds the guard.
    explicit AddonWriterThread(const WowFlavor& flavour)
        : job_([this, flavour] {
              const PlansAddonGuard guard(flavour);
              std::unique_lock<std::mutex> hold(mutex_);
              holding_ = true;
              changed_.notify_all();
              changed_.wait(hold, [this] { return released_; });
          }) {
        std::unique_lock<std::mutex> hold(mutex_);
        changed_.wait(hold, [this] { return holding_; });
    }
    ~AddonWriterThread() { release(); }
    AddonWriterThread(const AddonWriterThread&) = delete;
    AddonWriterThread& operator=(const AddonWriterThread&) = delete;

    // Lets the guard go and waits for the thread to end.
    void release() {
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            released_ = true;
        }
        changed_.notify_all();
        if (job_.joinable()) job_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool holding_ = false;
    bool released_ = false;
    std::thread job_;
};

}  // namespace lw::test
