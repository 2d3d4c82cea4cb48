/*
 * Checks that append_padded adds a number to existing text, filling with zeros up to a minimum
 * width and never cutting longer numbers.
 */
#include "core/base/local_time.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace lw {
namespace {

TEST(LocalTime, AppendPaddedFillsWithZerosUpToTheWidthOnly) {
    struct Row {
        long long value;
        std::size_t width;
        const char* text;
    };
    const Row rows[] = {
        {0, 2, "00"},
        {7, 2, "07"},
        {12, 2, "12"},
        {123, 2, "123"},
        {2024, 4, "2024"},
        {99, 4, "0099"},
        {5, 0, "5"},
        {-3, 2, "-3"},
        {-12345, 2, "-12345"},
        {LLONG_MAX, 4, "9223372036854775807"},
        {LLONG_MIN, 4, "-9223372036854775808"},
    };
    for (const Row& r : rows) {
        // The starting "x" shows that text already there is kept and not counted in the width.
        std::string out = "x";
        append_padded(out, r.value, r.width);
        EXPECT_EQ(out, std::string("x") + r.text) << r.value << " to " << r.width;
    }
}

}  // namespace
}  // namespace lw
