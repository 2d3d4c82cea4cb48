#pragma once

// Waiting for something another process or thread does, without a timed assertion: the wait only
// gives up after a minute, long past any slow machine, so a test that ends here failed.

#include <chrono>
#include <functional>
#include <thread>

namespace lw::test {

// Polls the condition every few milliseconds for up to a minute.
inline bool wait_until(const std::function<bool()>& condition) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace lw::test
