#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>

#include "helper/start/launch_hub.h"
#include "tests/helper/helper_processes.h"
#include "tests/support/temp_folder.h"

namespace helper {
namespace {

class HelperLaunchHub : public ::testing::Test {
protected:
    HelperLaunchHub() {
        helper_path = tmp.write("bin/Corvane Hub Helper", "");
        record = tmp.at("hub-runs");
    }
    std::string hub_runs() const { return test::read_file(record); }

    lw::test::TempFolder tmp;
    std::string helper_path;
    std::string record;
};

TEST_F(HelperLaunchHub, StartsTheHubBesideTheHelperAndLeavesNothingToReap) {
    test::write_stand_in_hub(tmp.at("bin/corvane-hub"), record);
    ASSERT_TRUE(launch_hub(helper_path, 4242));
    // The go-between is already reaped, and the hub is no child of ours.
    int status = 0;
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    ASSERT_TRUE(test::wait_until([&] { return hub_runs().find('\n') != std::string::npos; }));
    EXPECT_EQ(hub_runs(), tmp.at("bin/corvane-hub") + " --background --wow-pid 4242\n");
}

TEST_F(HelperLaunchHub, GivesUpSilently) {
    // No hub beside the helper.
    EXPECT_FALSE(launch_hub(helper_path, 4242));
    test::write_stand_in_hub(tmp.at("bin/corvane-hub"), record);
    // No id, or no folder to look in.
    EXPECT_FALSE(launch_hub(helper_path, 0));
    EXPECT_FALSE(launch_hub(helper_path, -3));
    EXPECT_FALSE(launch_hub("Corvane Hub Helper", 4242));
    EXPECT_FALSE(launch_hub("", 4242));
    // A hub that cannot be started.
    ::chmod(tmp.at("bin/corvane-hub").c_str(), 0644);
    if (::access(tmp.at("bin/corvane-hub").c_str(), X_OK) != 0) {
        EXPECT_FALSE(launch_hub(helper_path, 4242));
    }
    int status = 0;
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(hub_runs(), "");
}

}  // namespace
}  // namespace helper
