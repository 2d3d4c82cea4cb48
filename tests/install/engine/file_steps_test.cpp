#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "install/engine/add_on_installer.h"
#include "install/suite_addons.h"
#include "tests/install/engine/install_fixture.h"
#include "tests/install/engine/recording_file_steps.h"
#include "tests/support/ci.h"
#include "tests/support/fakes.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::FlavourShape;
using test::RecordingFileSteps;
using test::Tree;
using Kind = RecordingFileSteps::Kind;

constexpr lw::Flavor kClassic = lw::Flavor::classic_era;
constexpr lw::Flavor kForever = lw::Flavor::forever;

// A temporary folder on a memory file system, when the machine has one that is not where the
// other temporary folders are; null otherwise.
std::unique_ptr<lw::test::TempFolder> temp_on_another_file_system(const std::string& beside) {
    if (::access("/dev/shm", W_OK | X_OK) != 0) return nullptr;
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old != nullptr ? old : "";
    ::setenv("TMPDIR", "/dev/shm", 1);
    auto folder = std::make_unique<lw::test::TempFolder>();
    if (old != nullptr) {
        ::setenv("TMPDIR", saved.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    if (RecordingFileSteps::device_of(folder->path()) == RecordingFileSteps::device_of(beside)) return nullptr;
    return folder;
}

class InstallFileStepsTest : public ::testing::Test {
protected:
    InstallFileStepsTest() {
        backups = temp.make_dir("backups");
        test::write_release(temp, "payload", {});
        test::write_flavour(temp, "World of Warcraft/_classic_era_", FlavourShape().with_suite_version("1.0.0"));
        test::write_flavour(temp, "World of Warcraft/_forever_", FlavourShape().with_suite_version("1.5.0"));
    }

    std::string game() const { return temp.at("World of Warcraft"); }
    std::string flavour(lw::Flavor f) const { return game() + "/" + lw::flavor_folder_name(f); }
    std::string addons(lw::Flavor f) const { return flavour(f) + "/Interface/AddOns"; }

    InstallResult install() {
        return install_suite(&wow, game(), {{kClassic, flavour(kClassic)}, {kForever, flavour(kForever)}},
                             InstallRequest{"2.0.0", temp.at("payload"), backups, ""}, steps.table());
    }

    // The recorded steps told by where each happens. Runs of copies or moves in one place are told
    // once; every flush is told.
    std::vector<std::string> story() const {
        std::vector<std::string> lines;
        const auto tell = [&](const std::string& line, bool once) {
            if (!once || lines.empty() || lines.back() != line) lines.push_back(line);
        };
        for (const RecordingFileSteps::Step& step : steps.steps()) {
            std::string where = step.from;
            for (const lw::Flavor f : {kClassic, kForever}) {
                const std::string name = lw::flavor_folder_name(f);
                const std::string a = addons(f);
                if (step.kind == Kind::copy && step.to.starts_with(a + "/.lanternway-new-"))
                    where = name + "'s staging";
                if (step.kind == Kind::move && (step.from.starts_with(a + "/") || step.to.starts_with(a + "/")))
                    where = name;
                if (step.kind == Kind::sync_folder && step.from == a) where = name + "'s AddOns folder";
                if (step.kind == Kind::sync_folder && step.from.starts_with(a + "/.lanternway-old-"))
                    where = name + "'s old staging folder";
                if (step.kind == Kind::sync_folder && step.from.starts_with(a + "/.lanternway-new-"))
                    where = name + "'s new staging folder";
            }
            if (step.kind == Kind::copy && step.to.starts_with(backups + "/")) where = "the backup";
            if (step.kind == Kind::sync_file_system) {
                if (step.device == RecordingFileSteps::device_of(game())) {
                    where = "the game's file system";
                } else if (step.device == RecordingFileSteps::device_of(backups)) {
                    where = "the backups' file system";
                }
            }
            switch (step.kind) {
                case Kind::copy:
                    tell("copy into " + where, true);
                    break;
                case Kind::move:
                    tell("move in " + where, true);
                    break;
                case Kind::sync_file_system:
                case Kind::sync_folder:
                    tell("flush " + where, false);
                    break;
            }
        }
        return lines;
    }

    lw::test::TempFolder temp;
    std::string backups;
    lw::test::FakeWowProcess wow;
    RecordingFileSteps steps;
};

// Before the first move of each swap, the backup and that target's staged release are on the disk,
// each file system flushed once; after the install, every folder a move went into or out of.
TEST_F(InstallFileStepsTest, TheCopiesAreOnTheDiskBeforeTheSwapAndTheMovesAfterIt) {
    const std::vector<std::string> folders_flushed = {
        "flush _classic_era_'s AddOns folder",      "flush _classic_era_'s old staging folder",
        "flush _classic_era_'s new staging folder", "flush _forever_'s AddOns folder",
        "flush _forever_'s old staging folder",     "flush _forever_'s new staging folder"};
    std::vector<std::string> one_file_system = {
        "copy into the backup",  "copy into _classic_era_'s staging", "flush the game's file system",
        "move in _classic_era_", "copy into _forever_'s staging",     "flush the game's file system",
        "move in _forever_"};
    one_file_system.insert(one_file_system.end(), folders_flushed.begin(), folders_flushed.end());
    const InstallResult result = install();
    ASSERT_EQ(result.code, install_ok) << result.message;
    EXPECT_TRUE(result.log.empty());
    EXPECT_EQ(story(), one_file_system);

    // Backups on another file system: both are flushed before the first swap, the game's alone
    // before the second.
    const std::unique_ptr<lw::test::TempFolder> elsewhere = temp_on_another_file_system(temp.path());
    if (elsewhere == nullptr) {
        if (::lw::test::running_under_ci()) FAIL() << "no second file system (/dev/shm) for the backups here (CI)";
        GTEST_SKIP() << "no second file system for the backups here";
    }
    backups = elsewhere->path();
    std::filesystem::remove_all(game());
    test::write_flavour(temp, "World of Warcraft/_classic_era_", FlavourShape().with_suite_version("1.0.0"));
    test::write_flavour(temp, "World of Warcraft/_forever_", FlavourShape().with_suite_version("1.5.0"));
    steps.clear();
    std::vector<std::string> two_file_systems = {"copy into the backup",           "copy into _classic_era_'s staging",
                                                 "flush the backups' file system", "flush the game's file system",
                                                 "move in _classic_era_",          "copy into _forever_'s staging",
                                                 "flush the game's file system",   "move in _forever_"};
    two_file_systems.insert(two_file_systems.end(), folders_flushed.begin(), folders_flushed.end());
    const InstallResult again = install();
    ASSERT_EQ(again.code, install_ok) << again.message;
    EXPECT_TRUE(again.backup_folder.starts_with(backups + "/")) << again.backup_folder;
    EXPECT_EQ(story(), two_file_systems);
}

// A flush that fails before a swap fails the install before that swap moves anything, and every
// flavour folder is put back byte for byte; the backup stays.
TEST_F(InstallFileStepsTest, AFlushThatFailsBeforeTheSwapPutsEverythingBack) {
    const Tree before = test::tree_of(game());
    for (const int nth : {1, 2}) {
        SCOPED_TRACE(nth);
        steps.clear();
        steps.fail_nth(Kind::sync_file_system, nth);
        const InstallResult result = install();
        EXPECT_EQ(result.code, install_failed_put_back);
        EXPECT_EQ(result.message,
                  "could not make sure the backup and the new add-on folders are on the disk (everything was put "
                  "back)");
        EXPECT_TRUE(result.log.empty());
        EXPECT_EQ(test::tree_of(game()), before);
        EXPECT_TRUE(std::filesystem::is_directory(result.backup_folder));
        // Not one move of the swap whose flush failed: before the first swap, no move at all.
        const std::string held_back = nth == 1 ? game() + "/" : addons(kForever) + "/";
        for (const RecordingFileSteps::Step& step : steps.steps()) {
            if (step.kind == Kind::move) {
                EXPECT_FALSE(step.from.starts_with(held_back)) << step.from;
            }
        }
    }
}

// Once the install is done, a folder whose moves cannot be flushed is named in the log and the
// install stands: undoing it would take more moves of the same kind.
TEST_F(InstallFileStepsTest, AFolderFlushThatFailsAfterTheInstallIsOnlyTold) {
    steps.fail_nth(Kind::sync_folder, 1);
    const InstallResult result = install();
    ASSERT_EQ(result.code, install_ok) << result.message;
    EXPECT_EQ(result.message, "installed");
    EXPECT_EQ(result.log, std::vector<std::string>{"  could not flush " + addons(kClassic) +
                                                   " to the disk: the install is done, but a power cut soon could "
                                                   "undo part of it"});
    const Tree payload = test::tree_of(temp.at("payload"));
    for (const lw::Flavor f : {kClassic, kForever}) {
        for (const std::string& name : suite_addon_folders())
            EXPECT_EQ(test::tree_of(addons(f) + "/" + name), test::subtree(payload, name)) << name;
    }
    int flushed = 0;
    for (const RecordingFileSteps::Step& step : steps.steps())
        flushed += step.kind == Kind::sync_folder ? 1 : 0;
    EXPECT_EQ(flushed, 6);
}

}  // namespace
}  // namespace lw
