#pragma once

// A price server in memory whose questions can be held: while the gate is closed, every call from
// a worker waits, so a test acts while a sync really runs. Calls are recorded under a lock; read
// them while no job runs.

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/prices/fake_price_fetcher.h"

namespace hubui::auc::test {

class GatedPriceFetcher final : public lw::IPriceFetcher {
public:
    // Answers and records through the fake server.
    lw::test::FakePriceFetcher& server() { return server_; }

    void close_gate() {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }
    void open_gate() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closed_ = false;
        }
        changed_.notify_all();
    }
    // True once a worker waits at the closed gate.
    bool waiting() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return waiting_ > 0;
    }
    int calls_to(const std::string& url) const {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        for (const auto& call : server_.calls())
            n += call.url == url ? 1 : 0;
        return n;
    }

    lw::HttpResult get(const std::string& url, std::int64_t max_bytes) override {
        std::unique_lock<std::mutex> lock = pass();
        return server_.get(url, max_bytes);
    }
    lw::TaggedHttpResult get_if_changed(const std::string& url, std::int64_t max_bytes,
                                        const std::string& etag) override {
        std::unique_lock<std::mutex> lock = pass();
        return server_.get_if_changed(url, max_bytes, etag);
    }

private:
    std::unique_lock<std::mutex> pass() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (closed_) {
            ++waiting_;
            changed_.wait(lock, [this] { return !closed_; });
            --waiting_;
        }
        return lock;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool closed_ = false;
    int waiting_ = 0;
    lw::test::FakePriceFetcher server_;
};

}  // namespace hubui::auc::test
