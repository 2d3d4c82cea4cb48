/*
 * Checks that pid_to_text writes a positive id as decimal text and returns 0, or returns -1 and
 * leaves an empty string when the id is not positive or the size cannot hold digits and
 * terminator.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "helper/start/pid_text.h"

namespace helper {
namespace {

TEST(HelperPidText, Table) {
    struct Row {
        std::int64_t pid;
        std::size_t size;
        int result;
        const char* text;
    };
    for (const Row& r : {
             Row{1, 32, 0, "1"},
             Row{4242, 32, 0, "4242"},
             Row{2147483647, 32, 0, "2147483647"},
             Row{4194304, 8, 0, "4194304"},  // exactly fits with its terminator
             Row{41943040, 8, -1, ""},       // one digit too many
             Row{12345, 5, -1, ""},
             Row{0, 32, -1, ""},
             Row{-5, 32, -1, ""},
         }) {
        char buffer[32];
        // Filled with x so that a missing terminator shows up in the text comparison.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(pid_to_text(r.pid, buffer, r.size), r.result) << r.pid;
        EXPECT_STREQ(buffer, r.text) << r.pid;
    }
    EXPECT_EQ(pid_to_text(5, nullptr, 32), -1);
    char one = 'x';
    EXPECT_EQ(pid_to_text(5, &one, 0), -1);
    EXPECT_EQ(one, 'x');  // an empty buffer is not written
}

}  // namespace
}  // namespace helper
