#pragma once

// Small helpers shared by the network adapters' tests.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <string>

#include "core/net/server_hosts.h"
#include "net/net_route.h"
#include "tests/support/net/net_test_world.h"

namespace hubui::test {

// The adapters' way to the local world: its proxy and its authority.
inline NetRoute route_of(const lw::test::NetTestWorld& world) { return {world.trusted_authorities(), world.proxy()}; }

inline std::string price_url(const std::string& target) {
    return "https://" + std::string(lw::price_server_host()) + target;
}
inline std::string report_url(const std::string& target) {
    return "https://" + std::string(lw::report_server_host()) + target;
}
inline std::string install_count_url(const std::string& target) {
    return "https://" + std::string(lw::install_count_host()) + target;
}

// Each test gets a fresh local world; without one it skips (fails under CI).
class NetWorldTest : public ::testing::Test {
protected:
    void SetUp() override { CORVANE_NEED_NET_WORLD(world); }
    NetRoute route() const { return route_of(world); }

    lw::test::NetTestWorld world;
};

// Runs the event loop until `done` says so; false when it did not within the limit (a fault, not
// a measurement: the limit is generous).
inline bool spin_until(const std::function<bool()>& done, int limit_ms = 30'000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limit_ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

}  // namespace hubui::test
