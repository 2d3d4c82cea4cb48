/*
 * Checks that a calendar time becomes a fixed-width stamp and that the system clock's stamp has
 * the same shape.
 */
#include "core/platform/clock.h"

#include <gtest/gtest.h>

#include "core/base/local_time.h"

namespace lw {
namespace {

TEST(PlatformPaths, ClockStamp) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from zero, so month 2 is March.
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 9;
    t.tm_hour = 7;
    t.tm_min = 5;
    EXPECT_EQ(stamp_text(t), "2024-03-09_07-05-00");
    const std::string now = make_system_clock()->stamp();
    const std::string shape = "0000-00-00_00-00-00";
    // Must stop the test on a mismatch, because the loop indexes now by the length of shape.
    ASSERT_EQ(now.size(), shape.size()) << now;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        EXPECT_TRUE(shape[i] == '0' ? now[i] >= '0' && now[i] <= '9' : now[i] == shape[i]) << now;
    }
}

}  // namespace
}  // namespace lw
