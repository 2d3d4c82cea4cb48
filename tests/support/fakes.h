#pragma once

// Stand-ins for the game process and the clock, so tests decide when the game starts and what
// time it is.

#include <string>
#include <vector>

#include "core/platform/clock.h"
#include "core/platform/wow_process.h"

namespace lw::test {

// Says the game runs from the nth call on (0: never).
class FakeWowProcess final : public IWowProcess {
public:
    explicit FakeWowProcess(int running_from = 0) : running_from_(running_from) {}
    bool is_running(const std::string&) override {
        ++calls_;
        return running_from_ > 0 && calls_ >= running_from_;
    }
    void run_from(int call) { running_from_ = call; }
    int calls() const { return calls_; }

private:
    int running_from_;
    int calls_ = 0;
};

// Gives the stamps in order, then repeats the last one.
class FixedClock final : public IClock {
public:
    explicit FixedClock(std::vector<std::string> stamps = {"2026-01-02_03-04-05"}) : stamps_(std::move(stamps)) {}
    // Every stamp from now on is this one.
    void set(std::string stamp) {
        stamps_ = {std::move(stamp)};
        next_ = 0;
    }
    std::string stamp() override {
        if (stamps_.empty()) return {};
        const std::string out = stamps_[next_ < stamps_.size() ? next_ : stamps_.size() - 1];
        ++next_;
        return out;
    }

private:
    std::vector<std::string> stamps_;
    std::size_t next_ = 0;
};

}  // namespace lw::test
