// The helper's whole run, end to end, with real game processes and short periods.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/helper/helper_machine.h"

namespace helper {
namespace {

using test::Child;
using test::wait_until;

class HelperSessions : public ::testing::Test {
protected:
    HelperSessions() { helper_path = machine.install_helper(CORVANE_HELPER_DRIVER); }
    ~HelperSessions() override { helper.stop(SIGTERM); }

    void start_helper(const std::vector<std::string>& options = {}) {
        std::vector<std::string> args{helper_path};
        args.insert(args.end(), options.begin(), options.end());
        ASSERT_TRUE(helper.start(helper_path, args, machine.environment(), machine.at("helper-log")));
    }
    bool follows(const Child& game) const { return test::holds_handle_of(helper.pid(), game.pid()); }
    std::vector<std::string> log() const { return test::lines_of(test::read_file(machine.at("helper-log"))); }
    bool logged(const std::string& line) const {
        const std::vector<std::string> lines = log();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Time for many ticks, for a start that must not come: only its absence is checked after.
    static void let_ticks_pass() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

    test::HelperMachine machine;
    std::string helper_path;
    Child helper;
};

TEST_F(HelperSessions, StartsTheHubOncePerGameSession) {
    start_helper({"--background"});
    // A game of a flavour not served runs all along, and is passed over.
    std::unique_ptr<Child> retail = machine.start_retail();
    std::unique_ptr<Child> first = machine.start_forever_under_wine();
    const pid_t first_pid = first->pid();

    ASSERT_TRUE(wait_until([&] { return machine.hub_runs().size() == 1 && follows(*first); }));
    EXPECT_EQ(machine.hub_runs(), std::vector<std::string>{machine.hub_line(first_pid)});
    // Nothing of the hub is left with the helper: no child, no zombie.
    EXPECT_EQ(test::children_of(helper.pid()), std::vector<pid_t>{});
    let_ticks_pass();
    EXPECT_EQ(machine.hub_runs().size(), 1u);

    // A second game comes while the first runs: it waits until the first one's end is noticed,
    // then it gets a hub of its own.
    std::unique_ptr<Child> second = machine.start_classic_era_under_wine();
    let_ticks_pass();
    EXPECT_EQ(machine.hub_runs().size(), 1u);
    first->stop();
    ASSERT_TRUE(wait_until([&] { return !follows(*first) && follows(*second); }));
    ASSERT_TRUE(wait_until([&] { return machine.hub_runs().size() == 2; }));
    EXPECT_EQ(machine.hub_runs(),
              (std::vector<std::string>{machine.hub_line(first_pid), machine.hub_line(second->pid())}));
    EXPECT_EQ(test::children_of(helper.pid()), std::vector<pid_t>{});
    EXPECT_TRUE(follows(*second));
    EXPECT_EQ(log(), std::vector<std::string>{});  // no dry run: nothing said

    // The helper's waits may end late (5 ms here); the hubs it started have the slack it started
    // with, which is ours.
    const std::string own_slack = test::lines_of(test::read_file("/proc/self/timerslack_ns")).at(0);
    EXPECT_EQ(test::lines_of(test::read_file("/proc/" + std::to_string(helper.pid()) + "/timerslack_ns")),
              std::vector<std::string>{"5000000"});
    EXPECT_EQ(test::lines_of(test::read_file(machine.hub_record() + ".slack")),
              (std::vector<std::string>{own_slack, own_slack}));
}

TEST_F(HelperSessions, ThePauseMarkerStopsTheStartButTheSessionIsFollowed) {
    // Left by the last login's hub: removed when the helper starts.
    machine.write_marker();
    start_helper();
    ASSERT_TRUE(wait_until([&] { return !machine.marker_exists(); }));

    // Paused again during this login: the next game is followed without a hub.
    machine.write_marker();
    std::unique_ptr<Child> paused = machine.start_forever_under_wine();
    ASSERT_TRUE(wait_until([&] { return follows(*paused); }));
    // Lifting the pause in the middle of that session does not start a hub for it.
    ASSERT_EQ(std::filesystem::remove(machine.marker()), true);
    let_ticks_pass();
    EXPECT_TRUE(follows(*paused));
    EXPECT_EQ(machine.hub_runs(), std::vector<std::string>{});

    paused->stop();
    std::unique_ptr<Child> next = machine.start_classic_era_under_wine();
    ASSERT_TRUE(wait_until([&] { return machine.hub_runs().size() == 1 && follows(*next); }));
    EXPECT_EQ(machine.hub_runs(), std::vector<std::string>{machine.hub_line(next->pid())});
}

TEST_F(HelperSessions, ADryRunSaysWhatItWouldDoAndDoesNothing) {
    machine.write_marker();
    start_helper({"--dry-run"});
    const std::string prefix = "[Corvane Hub Helper] ";
    // The test's period is 20 ms, which is "0 seconds".
    ASSERT_TRUE(wait_until([&] { return logged(prefix + "waiting for World of Warcraft (every 0 seconds)"); }));
    std::unique_ptr<Child> retail = machine.start_retail();
    std::unique_ptr<Child> game = machine.start_forever_under_wine();
    const std::string id = std::to_string(game->pid());
    ASSERT_TRUE(wait_until([&] { return follows(*game); }));
    game->stop();
    ASSERT_TRUE(wait_until([&] { return logged(prefix + "the game ended (pid " + id + ")"); }));

    EXPECT_EQ(log(), (std::vector<std::string>{
                         prefix + "waiting for World of Warcraft (every 0 seconds)",
                         prefix + "World of Warcraft started (pid " + id + ")",
                         prefix + "would start: corvane-hub --background --wow-pid " + id,
                         prefix + "the game ended (pid " + id + ")",
                     }));
    // Nothing started, and the marker neither removed nor heeded.
    EXPECT_EQ(machine.hub_runs(), std::vector<std::string>{});
    EXPECT_TRUE(machine.marker_exists());
}

TEST_F(HelperSessions, ASecondHelperEndsAtOnce) {
    start_helper();
    std::unique_ptr<Child> game = machine.start_forever_under_wine();
    ASSERT_TRUE(wait_until([&] { return follows(*game); }));

    // The marker shows that the second one ends before it removes it.
    machine.write_marker();
    for (const std::string& program : {helper_path, std::string(CORVANE_HELPER_PROGRAM)}) {
        Child second;
        ASSERT_TRUE(second.start(program, {program, "--background"}, machine.environment()));
        EXPECT_EQ(second.wait_for_exit(), 0) << program;
        EXPECT_TRUE(machine.marker_exists()) << program;
    }
    EXPECT_EQ(machine.hub_runs(), std::vector<std::string>{machine.hub_line(game->pid())});

    // Once the first has ended, however it ended, the next one runs.
    helper.stop(SIGKILL);
    start_helper();
    ASSERT_TRUE(wait_until([&] { return machine.hub_runs().size() == 2 && follows(*game); }));
    EXPECT_FALSE(machine.marker_exists());
    EXPECT_EQ(machine.hub_runs(),
              (std::vector<std::string>{machine.hub_line(game->pid()), machine.hub_line(game->pid())}));
}

}  // namespace
}  // namespace helper
