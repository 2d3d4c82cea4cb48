// The built program itself, as the start-at-login entry and a user start it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/helper/helper_machine.h"

namespace helper {
namespace {

using test::Child;

class HelperProgram : public ::testing::Test {
protected:
    int run(const std::string& program, const std::vector<std::string>& options) {
        std::vector<std::string> args{program};
        args.insert(args.end(), options.begin(), options.end());
        Child child;
        if (!child.start(program, args, machine.environment())) return -100;
        return child.wait_for_exit();
    }
    std::string entry() const { return machine.at("config/autostart/corvane-hub.desktop"); }

    test::HelperMachine machine;
    const std::string program = CORVANE_HELPER_PROGRAM;
};

TEST_F(HelperProgram, AnswersForItsOwnStartAtLogin) {
    // The program is the helper file it looks for beside itself.
    EXPECT_EQ(run(program, {"--status"}), 0);
    ASSERT_EQ(run(program, {"--register"}), 0);
    EXPECT_EQ(test::read_file(entry()),
              "[Desktop Entry]\nType=Application\nName=Corvane Hub\nExec=\"" + program + "\" --background\n");
    // The name without blanks leads to the same program.
    EXPECT_EQ(run(CORVANE_HELPER_LINK, {"--dry-run", "--status"}), 1);
    EXPECT_EQ(run(program, {"--unregister"}), 0);
    EXPECT_FALSE(std::filesystem::exists(entry()));
    EXPECT_EQ(run(program, {"--status", "--bogus"}), 0);
    EXPECT_EQ(run(program, {"--bogus", "--status"}), 64);
    EXPECT_EQ(run(program, {"--background", "--help"}), 64);
}

TEST_F(HelperProgram, EndsAtOnceWhileAnotherHelperHoldsTheLock) {
    const int fd = ::open(machine.lock_file().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    machine.write_marker();
    EXPECT_EQ(run(program, {}), 0);
    EXPECT_EQ(run(program, {"--background"}), 0);
    EXPECT_TRUE(machine.marker_exists());
    ::close(fd);
}

TEST_F(HelperProgram, ADryRunSaysItWaitsWithTheStandardPeriod) {
    machine.write_marker();
    Child helper;
    ASSERT_TRUE(helper.start(program, {program, "--dry-run"}, machine.environment(), machine.at("log")));
    const std::string line = "[Corvane Hub Helper] waiting for World of Warcraft (every 45 seconds)";
    ASSERT_TRUE(test::wait_until([&] { return !test::lines_of(test::read_file(machine.at("log"))).empty(); }));
    EXPECT_EQ(test::lines_of(test::read_file(machine.at("log"))).front(), line);
    helper.stop(SIGTERM);
    EXPECT_TRUE(machine.marker_exists());
}

}  // namespace
}  // namespace helper
