#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/app/launch_args.h"

namespace hubui {
namespace {

LaunchArgs parse(std::vector<std::string> args) {
    args.insert(args.begin(), "corvane-hub");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return parse_launch_args(static_cast<int>(args.size()), argv.data());
}

TEST(LaunchArgs, EveryRuleOfTheCommandLine) {
    const struct {
        std::vector<std::string> args;
        LaunchArgs expected;
    } cases[] = {
        {{}, {false, 0}},
        {{"--background"}, {true, 0}},
        {{"--background", "--wow-pid", "042"}, {true, 42}},
        {{"--wow-pid", "4242"}, {false, 4242}},
        // The value is consumed even when it looks like a switch.
        {{"--wow-pid", "--background"}, {false, 0}},
        {{"--wow-pid", "999999999"}, {false, 999999999}},
        {{"--wow-pid", "1000000000"}, {false, 0}},
        {{"--wow-pid", "0000000001"}, {false, 0}},
        {{"--wow-pid", "000000001"}, {false, 1}},
        {{"--wow-pid", "0"}, {false, 0}},
        {{"--wow-pid", "000"}, {false, 0}},
        {{"--wow-pid", ""}, {false, 0}},
        {{"--wow-pid", "-3"}, {false, 0}},
        {{"--wow-pid", "+3"}, {false, 0}},
        {{"--wow-pid", "12a"}, {false, 0}},
        {{"--wow-pid", " 12"}, {false, 0}},
        {{"--wow-pid", "5", "--wow-pid", "x"}, {false, 0}},
        {{"--wow-pid", "5", "--wow-pid"}, {false, 5}},
        {{"--wow-pid"}, {false, 0}},
        {{"--wow-pid", "5", "--wow-pid", "7"}, {false, 7}},
        // Exact and case-sensitive; anything else is skipped.
        {{"--wow-pid=5"}, {false, 0}},
        {{"--Background", "--WOW-PID", "5"}, {false, 0}},
        {{"-background"}, {false, 0}},
        {{"extra", "--background", "more"}, {true, 0}},
        {{"--wow-pid", "8", "--background"}, {true, 8}},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args)
            shown += "[" + arg + "]";
        const LaunchArgs got = parse(c.args);
        EXPECT_EQ(got.background, c.expected.background) << shown;
        EXPECT_EQ(got.wow_pid, c.expected.wow_pid) << shown;
    }
}

TEST(LaunchArgs, NullEntriesAreSkipped) {
    char name[] = "corvane-hub";
    char pid[] = "--wow-pid";
    char* argv[] = {name, nullptr, pid, nullptr};
    EXPECT_EQ(parse_launch_args(4, argv), (LaunchArgs{false, 0}));
}

}  // namespace
}  // namespace hubui
