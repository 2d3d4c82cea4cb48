/*
 * Checks how the helper's command line is read and answered. The first test hands argument lists
 * to read_options and compares the action and the dry-run flag. The tests on the fixture go
 * through helper_main instead and compare the exit code with what is left on disk. The autostart
 * entry is the state that one run leaves to the next, so the order of the runs inside a test
 * matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/login_start.h"
#include "helper/run/helper_run.h"
#include "helper/run/options.h"
#include "tests/support/temp_folder.h"

namespace helper {
namespace {

// The pointers in argv borrow the text of args, so the reading has to be finished before args goes
// away.
HelperOptions options_of(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"Corvane Hub Helper"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    return read_options(static_cast<int>(argv.size()), argv.data());
}

// Words are taken from left to right: --background is passed over, --dry-run sets its flag and the
// reading goes on, and an action or an unknown word ends it. So --status --dry-run leaves the flag
// false, while --dry-run --status has it true.
TEST(HelperOptions, TheFirstDecidingOptionEndsTheReading) {
    using A = HelperAction;
    struct Row {
        std::vector<std::string> args;
        A action;
        bool dry_run;
    };
    const Row rows[] = {
        {{}, A::run, false},
        {{"--background"}, A::run, false},
        {{"--dry-run"}, A::run, true},
        {{"--background", "--dry-run", "--background"}, A::run, true},
        {{"--status"}, A::status, false},
        {{"--dry-run", "--status"}, A::status, true},
        {{"--status", "--dry-run"}, A::status, false},
        {{"--status", "--bogus"}, A::status, false},
        {{"--register"}, A::register_, false},
        {{"--register", "--unregister"}, A::register_, false},
        {{"--background", "--unregister"}, A::unregister, false},
        {{"--bogus", "--status"}, A::unknown, false},
        {{"--background", "--bogus"}, A::unknown, false},
        {{"--dry-run", "-x"}, A::unknown, true},
        {{"--STATUS"}, A::unknown, false},
        {{"-status"}, A::unknown, false},
        {{"--status=1"}, A::unknown, false},
        {{"--dry-run=1"}, A::unknown, false},
        {{""}, A::unknown, false},
        {{"background"}, A::unknown, false},
    };
    for (const Row& r : rows) {
        const HelperOptions o = options_of(r.args);
        // The brackets tell an empty argument, shown as [], from no argument at all, shown as
        // nothing.
        std::string shown;
        for (const std::string& a : r.args)
            shown += "[" + a + "]";
        EXPECT_EQ(o.action, r.action) << shown;
        EXPECT_EQ(o.dry_run, r.dry_run) << shown;
    }
}

// The answering options against a temporary config folder; the helper's file beside the program
// decides whether starting at login is available at all.
class HelperAnswers : public ::testing::Test {
protected:
    // Only the home folder is made here. The config folder is just a path, so a first --register
    // has to make it along with its autostart folder.
    HelperAnswers() {
        setup.roots.home = tmp.make_dir("home");
        setup.roots.xdg_config_home = tmp.at("config");
        setup.roots.program_file = tmp.at("bin/Corvane Hub Helper");
    }
    void make_helper() const { tmp.write("bin/Corvane Hub Helper", "#!/bin/sh\n"); }
    std::string entry() const { return tmp.at("config/autostart/corvane-hub.desktop"); }
    bool entry_exists() const { return std::filesystem::exists(entry()); }
    // The setup is handed over anew on each run, so a root changed in the middle of a test counts
    // from the next run on.
    int run(const std::vector<std::string>& args) const {
        std::vector<const char*> argv{"Corvane Hub Helper"};
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        return helper_main(static_cast<int>(argv.size()), argv.data(), setup);
    }

    lw::test::TempFolder tmp;
    HelperSetup setup;
};

// Each step starts from the entry the step before left behind. --status answers 0 without an entry
// and 1 with one, so its exit code is an answer and 1 there is no failure.
TEST_F(HelperAnswers, StatusRegisterUnregister) {
    struct Step {
        std::vector<std::string> args;
        int exit;
        bool entry_after;
    };
    make_helper();
    const Step steps[] = {
        {{"--status"}, 0, false},
        {{"--register"}, 0, true},
        {{"--status"}, 1, true},
        {{"--dry-run", "--status"}, 1, true},
        {{"--status", "--dry-run"}, 1, true},
        {{"--register"}, 0, true},
        {{"--unregister"}, 0, false},
        {{"--status"}, 0, false},
        {{"--unregister"}, 0, false},  // nothing to remove is success
        {{"--register", "--unregister"}, 0, true},
        {{"--background", "--unregister", "--register"}, 0, false},
    };
    for (const Step& s : steps) {
        const std::string shown = s.args.front() + (s.args.size() > 1 ? " " + s.args[1] : "");
        EXPECT_EQ(run(s.args), s.exit) << shown;
        EXPECT_EQ(entry_exists(), s.entry_after) << shown;
    }
    ASSERT_EQ(run({"--register"}), 0);
    EXPECT_EQ(lw::test::TempFolder::read(entry()), "[Desktop Entry]\nType=Application\nName=Corvane Hub\nExec=\"" +
                                                       setup.roots.program_file + "\" --background\n");
}

TEST_F(HelperAnswers, WithoutTheHelperFileNothingIsAvailable) {
    // The answer 4 stands apart from 0, which would mean that starting at login is available but
    // not registered.
    EXPECT_EQ(run({"--status"}), 4);
    EXPECT_EQ(run({"--register"}), 1);
    EXPECT_FALSE(entry_exists());
    EXPECT_EQ(run({"--unregister"}), 0);
}

TEST_F(HelperAnswers, TurnedOffByTheUserIsLeftAsItIs) {
    make_helper();
    const std::string off = "[Desktop Entry]\nType=Application\nExec=x\nHidden=true\n";
    tmp.write("config/autostart/corvane-hub.desktop", off);
    // An entry with Hidden=true has its own answer, neither 0 for absent nor 1 for present.
    EXPECT_EQ(run({"--status"}), 3);
    // Registering does not override the user's switch, and is no failure.
    EXPECT_EQ(run({"--register"}), 0);
    EXPECT_EQ(lw::test::TempFolder::read(entry()), off);
    EXPECT_EQ(run({"--unregister"}), 0);
    EXPECT_FALSE(entry_exists());
}

TEST_F(HelperAnswers, FailuresEndWithOne) {
    make_helper();
    // The entry's place is taken by a folder with something in it: it cannot be removed.
    tmp.write("config/autostart/corvane-hub.desktop/inside", "x");
    EXPECT_EQ(run({"--unregister"}), 1);
    // The config folder is a file: no entry can be made.
    setup.roots.xdg_config_home = tmp.write("config-file", "x");
    EXPECT_EQ(run({"--register"}), 1);
    EXPECT_EQ(lw::test::TempFolder::read(tmp.at("config-file")), "x");
}

TEST_F(HelperAnswers, UnknownOptionsEndWith64) {
    // With the program file in place, 64 can only come from the option itself.
    make_helper();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--bogus"}, {"--dry-run", "--bogus", "--status"}, {"--background", "-h"}, {"--Register"}}) {
        EXPECT_EQ(run(args), 64) << args.front();
    }
    EXPECT_FALSE(entry_exists());
    EXPECT_EQ(answer_option(HelperAction::unknown, setup.roots), 64);
}

}  // namespace
}  // namespace helper
