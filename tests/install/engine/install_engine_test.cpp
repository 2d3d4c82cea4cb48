/*
 * Runs install_suite against small game trees in a temporary folder and judges each run by its
 * result code, message and log, and by comparing the files before and after. A test writes a
 * release under "payload" and flavour folders under "World of Warcraft", takes a snapshot with
 * tree_of, installs, then compares. release() has to come before install(), because it writes the
 * payload and stores the shape whose version the request passes on. The tests go from refusals
 * that change nothing, through installs that work, to simulated failures and put-back, and end
 * with how backups are pruned and named. expect_installed and expect_backup_of hold the checks
 * that the successful installs share.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/base/base_files.h"
#include "core/base/local_time.h"
#include "install/engine/add_on_installer.h"
#include "install/engine/install_backup.h"
#include "install/engine/install_names.h"
#include "install/engine/step_text.h"
#include "install/suite_addons.h"
#include "tests/install/engine/install_fixture.h"
#include "tests/install/engine/recording_file_steps.h"
#include "tests/support/ci.h"
#include "tests/support/fakes.h"
#include "tests/support/refused_move_calls.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::FlavourShape;
using test::ReleaseShape;
using test::Tree;

constexpr lw::Flavor kClassic = lw::Flavor::classic_era;
constexpr lw::Flavor kForever = lw::Flavor::forever;

// GoogleTest builds a new fixture for each test, so no tree, backup or call count passes from one
// test to the next. Inside one test nothing is reset: the tests that loop over cases remove the
// game, payload or backups folder themselves where a former round would disturb the next.
class InstallEngineTest : public ::testing::Test {
protected:
    // The backup root exists and is empty from the start, so an empty listing of it later means
    // that no backup was left behind.
    InstallEngineTest() { temp.make_dir("backups"); }

    std::string game() const { return temp.at("World of Warcraft"); }
    // Joins the path in the one form install_suite takes: the flavour's own folder name directly
    // inside the game folder. RefusalsChangeNothing shows other forms being turned away.
    std::string flavour(lw::Flavor f) const { return game() + "/" + lw::flavor_folder_name(f); }
    std::string addons(lw::Flavor f) const { return flavour(f) + "/Interface/AddOns"; }
    std::string backups() const { return temp.at("backups"); }
    lw::WowFlavor target(lw::Flavor f) const { return lw::WowFlavor{f, flavour(f)}; }

    // The shape is kept as well as written, so that request() asks for the same version that the
    // payload carries and expect_installed() knows whether a languages folder is due.
    void release(const ReleaseShape& shape = {}) {
        shape_ = shape;
        test::write_release(temp, "payload", shape);
    }
    void flavour_shape(lw::Flavor f, const FlavourShape& shape) const {
        test::write_flavour(temp, "World of Warcraft/" + lw::flavor_folder_name(f), shape);
    }
    // An empty failure_step asks for no simulated failure. Tests that need a wrong version,
    // payload or backup root build their own InstallRequest instead.
    InstallRequest request(std::string failure_step = "") const {
        return InstallRequest{shape_.version, temp.at("payload"), backups(), std::move(failure_step)};
    }
    // Keeps the order of the flavours given, which matters for put-back: with Classic Era first, a
    // failure in Forever finds Classic Era already swapped. It uses the fixture's process fake;
    // tests with another process or with recorded steps call install_suite themselves.
    InstallResult install(std::vector<lw::Flavor> flavours, std::string failure_step = "") {
        std::vector<lw::WowFlavor> targets;
        for (const lw::Flavor f : flavours)
            targets.push_back(target(f));
        return install_suite(&wow, game(), targets, request(std::move(failure_step)));
    }

    // After a good install: the release's folders in place, everything else as before, no staging
    // folder left, and the backup holding what was there.
    void expect_installed(lw::Flavor f, const Tree& before, const std::string& backup) const {
        SCOPED_TRACE(lw::flavor_folder_name(f));
        // Both snapshots are taken once and then cut with subtree, so paths in "now" start below
        // the flavour folder. "before" has to be a snapshot of the same folder, not of the whole
        // game.
        const Tree now = test::tree_of(flavour(f));
        const Tree payload = test::tree_of(temp.at("payload"));
        for (const std::string& name : suite_addon_folders())
            EXPECT_EQ(test::subtree(now, "Interface/AddOns/" + name), test::subtree(payload, name)) << name;
        // The languages folder is due in Forever alone, and there only with a guide-engine
        // release. In the other cases the comparison with an empty Tree also proves that an old
        // languages folder was taken away.
        const bool languages = shape_.guide_engine && f == kForever;
        EXPECT_EQ(test::subtree(now, "Interface/AddOns/CorvaneSuite_Languages"),
                  languages ? test::subtree(payload, "CorvaneSuite_Languages") : Tree{});
        // Two of these names begin like the suite's own folders, yet they hold data that must
        // survive an install. A folder the flavour did not have gives an empty subtree on both
        // sides, so the check also shows that none was made.
        for (const char* kept : {"Interface/AddOns/OtherAddon", "Interface/AddOns/Lanternway_Data",
                                 "Interface/AddOns/CorvaneSuite_Data", "WTF"})
            EXPECT_EQ(test::subtree(now, kept), test::subtree(before, kept)) << kept;
        // The staging folders and the write test's file have names starting with ".lanternway-",
        // so a leading dot is enough to find a leftover.
        for (const std::string& name : test::names_in(addons(f)))
            EXPECT_NE(name.front(), '.') << name;
        expect_backup_of(f, before, backup);
    }

    // The backup holds every suite-like folder and the whole WTF folder as they were.
    void expect_backup_of(lw::Flavor f, const Tree& before, const std::string& backup) const {
        // The backup drops the "Interface" level:
        // "Interface/AddOns/CorvaneSuite_QuestData/Main.lua" in the flavour folder is looked for
        // as "AddOns/CorvaneSuite_QuestData/Main.lua" here, while WTF keeps its place.
        const std::string into = backup + "/" + lw::flavor_folder_name(f);
        const Tree saved = test::tree_of(into);
        EXPECT_EQ(test::subtree(saved, "WTF"), test::subtree(before, "WTF"));
        for (const auto& [path, bytes] : before) {
            if (!path.starts_with("Interface/AddOns/")) continue;
            const std::string rest = path.substr(std::string("Interface/AddOns/").size());
            // Goes by the start of the name, so the two data folders must be in the backup
            // although the install leaves them alone. Other folders are passed over, and something
            // extra in the backup does not fail this check.
            const bool suite_like = rest.starts_with("CorvaneSuite") || rest.starts_with("Lanternway");
            if (!suite_like) continue;
            const auto found = saved.find("AddOns/" + rest);
            // Has to be an ASSERT, since the next line reads through the iterator. It leaves this
            // helper only; the calling test goes on with its next line.
            ASSERT_NE(found, saved.end()) << rest;
            EXPECT_EQ(found->second, bytes) << rest;
        }
        // Wanted even when there was nothing to save, as in a first install, where the loop above
        // finds no path to check.
        EXPECT_TRUE(std::filesystem::is_directory(into + "/AddOns"));
    }

    lw::test::TempFolder temp;
    // Answers "not running" until a test calls run_from(), and counts how often it was asked.
    lw::test::FakeWowProcess wow;
    ReleaseShape shape_;
};

// ------------------------------------------------------------------ refusals before any change

TEST_F(InstallEngineTest, RefusalsChangeNothing) {
    release();
    flavour_shape(kForever, {});
    flavour_shape(kClassic, {});
    const Tree game_before = test::tree_of(game());
    // Pairs the Forever flavour with a folder of the test's choosing, so that the two can
    // disagree.
    const auto target_at = [&](std::string folder) { return lw::WowFlavor{kForever, std::move(folder)}; };
    // The rows also fix the order of the checks: with neither targets nor a game folder the answer
    // is 1, not 8, so the targets are looked at first. "classic as forever" names a folder that
    // exists and is still refused, because it does not belong to the flavour given. The control
    // byte must come back in the message as the four characters \x01, not as the raw byte.
    const struct {
        const char* what;
        std::string game;
        std::vector<lw::WowFlavor> targets;
        InstallRequest request;
        int code;
        std::string message;
    } cases[] = {
        {"no targets", game(), {}, request(), 1, "no Classic Era or Forever folder was given"},
        {"no targets, no game", "", {}, request(), 1, "no Classic Era or Forever folder was given"},
        {"no game folder", "", {target(kForever)}, request(), 8, "no game folder was given; nothing was changed"},
        {"retail",
         game(),
         {target_at(game() + "/_retail_")},
         request(),
         8,
         "'" + game() + "/_retail_' is not " + game() +
             "/_forever_; only the Classic Era and Forever folders directly inside the game folder are installed "
             "into; nothing was changed"},
        {"a control byte in the folder's name",
         game(),
         {target_at(game() + "/_forever_\x01")},
         request(),
         8,
         "'" + game() + "/_forever_\\x01' is not " + game() +
             "/_forever_; only the Classic Era and Forever folders directly inside the game folder are installed "
             "into; nothing was changed"},
        {"another letter case", game(), {target_at(game() + "/_Forever_")}, request(), 8, ""},
        {"one level deeper", game(), {target_at(game() + "/_forever_/_forever_")}, request(), 8, ""},
        {"backslash", game(), {target_at(game() + "\\_forever_")}, request(), 8, ""},
        {"classic as forever", game(), {target_at(game() + "/_classic_era_")}, request(), 8, ""},
        {"no backup root",
         game(),
         {target(kForever)},
         InstallRequest{"2.0.0", temp.at("payload"), "", ""},
         5,
         "no backup folder was given; nothing was changed"},
        {"wrong version",
         game(),
         {target(kForever)},
         InstallRequest{"2.0.1", temp.at("payload"), backups(), ""},
         2,
         "CorvaneSuite is missing or is not version 2.0.1"},
        {"no payload",
         game(),
         {target(kForever)},
         InstallRequest{"2.0.0", temp.at("nowhere"), backups(), ""},
         2,
         "CorvaneSuite is missing or is not version 2.0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const InstallResult result = install_suite(&wow, c.game, c.targets, c.request);
        EXPECT_EQ(result.code, c.code);
        // An empty message in a row means that only the code is compared; those rows differ from
        // the ones above them in the path alone.
        if (!c.message.empty()) {
            EXPECT_EQ(result.message, c.message);
        }
        EXPECT_TRUE(result.backup_folder.empty());
        EXPECT_TRUE(result.log.empty());
    }
    // A trailing '/' is the same folder.
    const InstallResult slash = install_suite(&wow, game() + "/", {target_at(game() + "/_forever_/")},
                                              InstallRequest{"2.0.1", temp.at("payload"), backups(), ""});
    // Version 2.0.1 is asked for on purpose while the payload is 2.0.0. Reaching code 2 proves
    // that the folder check accepted the trailing '/', since a refused path gives 8, and the run
    // still changes nothing, so the checks below cover it too.
    EXPECT_EQ(slash.code, 2);
    EXPECT_EQ(test::tree_of(game()), game_before);
    EXPECT_TRUE(test::names_in(backups()).empty());
    // These refusals are all decided before the installer first asks whether the game is running.
    EXPECT_EQ(wow.calls(), 0);
}

// Each row damages a good release in one way and expects the message that names that damage, with
// the game and the backups folder untouched.
TEST_F(InstallEngineTest, IncompleteReleasesAreRefused) {
    const struct {
        const char* what;
        // Runs after release() has written a good payload, so a row describes its damage and
        // nothing else.
        std::function<void(lw::test::TempFolder&)> spoil;
        std::string message;
    } cases[] = {
        {"a folder of another version",
         [](lw::test::TempFolder& t) {
             // The request still asks for 2.0.0, so one folder left at 1.9 is enough to refuse the
             // whole release.
             t.write("payload/CorvaneSuite_Plans/CorvaneSuite_Plans.toc", test::toc_text("1.9"));
         },
         "CorvaneSuite_Plans is missing or is not version 2.0.0"},
        {"a folder missing",
         [](lw::test::TempFolder& t) { std::filesystem::remove_all(t.at("payload/CorvaneSuite_RouteData")); },
         "CorvaneSuite_RouteData is missing or is not version 2.0.0"},
        {"a full Lanternway", [](lw::test::TempFolder& t) { t.write("payload/Lanternway/Core/Core.lua", "--"); },
         "the Lanternway folder is not the stand-in (no code)"},
        {"a Duskmoor folder", [](lw::test::TempFolder& t) { t.write("payload/Duskmoor/Duskmoor.toc", "x"); },
         "there is a small stand-in folder from an earlier Corvane Zovor in it, which Corvane Zovor does not install"},
        {"languages without the guide engine",
         [](lw::test::TempFolder& t) {
             t.write("payload/CorvaneSuite_Languages/CorvaneSuite_Languages.toc", test::toc_text("2.0.0"));
         },
         "the CorvaneSuite_Languages folder is there but the guide engine inside CorvaneSuite is not"},
        {"the guide engine without languages",
         [](lw::test::TempFolder& t) {
             // The engine's own version, 3.1, differs from the release's 2.0.0 and is not what the
             // message complains about. The engine counts as present, and that makes the languages
             // folder required.
             t.write("payload/CorvaneSuite/GuideEngine/CorvaneGuide/CorvaneGuide.toc", test::toc_text("3.1"));
         },
         "CorvaneSuite_Languages is missing or is not version 2.0.0"},
        {"languages of another version",
         [](lw::test::TempFolder& t) {
             // With the engine in place the languages folder is needed at the release's version:
             // 1.0 is answered with the same message as a folder that is not there.
             t.write("payload/CorvaneSuite/GuideEngine/CorvaneGuide/CorvaneGuide.toc", test::toc_text("3.1"));
             t.write("payload/CorvaneSuite_Languages/CorvaneSuite_Languages.toc", test::toc_text("1.0"));
         },
         "CorvaneSuite_Languages is missing or is not version 2.0.0"},
        {"a guide engine without a version",
         [](lw::test::TempFolder& t) {
             // A table-of-contents file with a title but no version line: the engine is found, but
             // its version cannot be read.
             t.write("payload/CorvaneSuite/GuideEngine/CorvaneGuide/CorvaneGuide.toc", "## Title: x\n");
         },
         "the guide engine inside CorvaneSuite has no version"},
    };
    flavour_shape(kForever, {});
    // One snapshot serves all the rows, since no refused install may change the game folder.
    const Tree before = test::tree_of(game());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from nothing, so that a file added by a former row, such as the Duskmoor folder,
        // cannot decide the message of this one.
        std::filesystem::remove_all(temp.at("payload"));
        release();
        c.spoil(temp);
        const InstallResult result = install({kForever});
        EXPECT_EQ(result.code, install_zip_incomplete);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(test::tree_of(game()), before);
        EXPECT_TRUE(test::names_in(backups()).empty());
    }
}

TEST_F(InstallEngineTest, GameRunningBeforeTheStartChangesNothing) {
    release();
    flavour_shape(kForever, {});
    const Tree before = test::tree_of(game());
    // Counts checks from 1: the very first question is answered with "running", so the installer
    // stops before it makes a backup.
    wow.run_from(1);
    const InstallResult result = install({kForever});
    EXPECT_EQ(result.code, install_wow_running);
    EXPECT_EQ(result.message, "World of Warcraft is running; nothing was changed");
    EXPECT_EQ(test::tree_of(game()), before);
    EXPECT_TRUE(test::names_in(backups()).empty());
    // Without a way to tell, the game counts as running.
    EXPECT_EQ(install_suite(nullptr, game(), {target(kForever)}, request()).code, install_wow_running);
}

TEST_F(InstallEngineTest, AFolderItMayNotWriteIntoIsRefused) {
    release();
    flavour_shape(kClassic, {});
    flavour_shape(kForever, {});
    // The write test's own name taken by a folder: the test file cannot be made, even by root.
    const std::string blocker = addons(kForever) + "/.lanternway-write-test-" + std::to_string(::getpid());
    // The installer runs inside this test process, so its process id is the one used in the name.
    // The blocker sits in Forever, the second target, so Classic Era's write test has already been
    // made and cleared when the refusal comes.
    std::filesystem::create_directories(blocker);
    // Taken after the blocker is made, so that the blocker does not count as a change.
    const Tree before = test::tree_of(game());
    const InstallResult result = install({kClassic, kForever});
    EXPECT_EQ(result.code, install_not_writable);
    // The message names the flavour folder, not the AddOns folder inside it where the test file
    // was tried.
    EXPECT_EQ(result.message, "this program may not write into " + flavour(kForever) +
                                  "; nothing was changed (it never raises its own rights)");
    EXPECT_EQ(test::tree_of(game()), before);
    EXPECT_TRUE(test::names_in(backups()).empty());
    // The Classic Era write test left nothing behind.
    EXPECT_EQ(
        test::names_in(addons(kClassic)),
        (std::vector<std::string>{"CorvaneSuite", "CorvaneSuite_Data", "CorvaneSuite_Plans", "CorvaneSuite_QuestData",
                                  "CorvaneSuite_RouteData", "Lanternway", "Lanternway_Data", "OtherAddon"}));
}

TEST_F(InstallEngineTest, ABackupThatCannotBeMadeChangesNothing) {
    release();
    flavour_shape(kForever, {});
    // A link to nowhere among the old add-on's files cannot be copied.
    temp.link(temp.at("gone"), "World of Warcraft/_forever_/Interface/AddOns/CorvaneSuite/Broken.lua");
    const Tree before = test::tree_of(game());
    InstallResult result = install({kForever});
    EXPECT_EQ(result.code, install_backup_failed);
    EXPECT_EQ(result.message, "the backup could not be made: could not copy the old add-on and settings of _forever_");
    EXPECT_EQ(test::tree_of(game()), before);
    // A backup that stops half-way must be cleared away as well, or a later reader could take it
    // for a whole one.
    EXPECT_TRUE(test::names_in(backups()).empty());

    // A backups folder that is a file.
    std::filesystem::remove(addons(kForever) + "/CorvaneSuite/Broken.lua");
    // A new snapshot, because removing the broken link has changed the tree since the first one.
    // remove() takes away the link itself and does not follow it.
    const Tree clean = test::tree_of(game());
    const std::string file_root = temp.write("root-file", "x");
    result =
        install_suite(&wow, game(), {target(kForever)}, InstallRequest{"2.0.0", temp.at("payload"), file_root, ""});
    EXPECT_EQ(result.code, install_backup_failed);
    // Only the start can be compared: the name that follows the root is made from the time of the
    // install.
    EXPECT_TRUE(result.message.starts_with("the backup could not be made: could not make " + file_root + "/"))
        << result.message;
    EXPECT_EQ(test::tree_of(game()), clean);
}

// ------------------------------------------------------------------ installs that work

TEST_F(InstallEngineTest, FirstInstallMakesTheAddOnsFolder) {
    release();
    // An empty suite version stands for a flavour without the suite, and the AddOns folder is left
    // out too, so the installer has to make it.
    flavour_shape(kForever, FlavourShape().with_suite_version("").with_addons_folder(false));
    const Tree before = test::tree_of(flavour(kForever));
    const InstallResult result = install({kForever});
    ASSERT_EQ(result.code, install_ok) << result.message;
    EXPECT_EQ(result.message, "installed");
    expect_installed(kForever, before, result.backup_folder);
    // The backup still gets its AddOns folder, but there was no add-on to put in it.
    EXPECT_TRUE(test::names_in(result.backup_folder + "/_forever_/AddOns").empty());
    // The five release folders and nothing more: the install makes neither data folder by itself.
    EXPECT_EQ(test::names_in(addons(kForever)),
              (std::vector<std::string>{"CorvaneSuite", "CorvaneSuite_Plans", "CorvaneSuite_QuestData",
                                        "CorvaneSuite_RouteData", "Lanternway"}));
}

// Update, repair, going back to an older release, and the old full add-on of the earlier name:
// into both flavours at once.
TEST_F(InstallEngineTest, InstallsOverWhatIsThere) {
    // The two flavours start from different versions in the first and third rows, and one install
    // must bring both to 2.0.0. In "go back" the versions on the disk, 2.1.0 and 10.0, are higher
    // than the release's, which does not stop the install.
    const struct {
        const char* what;
        FlavourShape classic;
        FlavourShape forever;
    } cases[] = {
        {"update", FlavourShape().with_suite_version("1.0.0"), FlavourShape().with_suite_version("1.9.9")},
        {"repair", FlavourShape().with_suite_version("2.0.0").with_only({"CorvaneSuite", "Lanternway"}),
         FlavourShape().with_suite_version("2.0.0").with_only({"CorvaneSuite_Plans"})},
        {"go back", FlavourShape().with_suite_version("2.1.0"), FlavourShape().with_suite_version("10.0")},
        {"old full Lanternway",
         FlavourShape().with_suite_version("5.1").with_only({"Lanternway"}).with_old_lanternway(true),
         FlavourShape().with_suite_version("1.0.0").with_old_lanternway(true)},
        {"nothing yet", FlavourShape().with_suite_version(""), FlavourShape().with_suite_version("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(game());
        std::filesystem::remove_all(backups());
        // The backup root is made again empty, so that the last check of the round can expect
        // exactly one name in it.
        std::filesystem::create_directories(backups());
        std::filesystem::remove_all(temp.at("payload"));
        release();
        flavour_shape(kClassic, c.classic);
        flavour_shape(kForever, c.forever);
        // One snapshot for each flavour folder, not one of the whole game, because
        // expect_installed reads paths from the flavour folder down.
        const Tree classic = test::tree_of(flavour(kClassic));
        const Tree forever = test::tree_of(flavour(kForever));
        const InstallResult result = install({kClassic, kForever});
        ASSERT_EQ(result.code, install_ok) << result.message;
        EXPECT_TRUE(result.log.empty());
        expect_installed(kClassic, classic, result.backup_folder);
        expect_installed(kForever, forever, result.backup_folder);
        // Besides the comparison of files, the program's own scan of the real disk must report the
        // suite as installed and at the new version.
        const auto fs = lw::make_real_file_system();
        const SuiteState state = scan_suite_addons(fs.get(), target(kForever));
        EXPECT_EQ(state.state, suite_installed);
        EXPECT_EQ(state.version, "2.0.0");
        // Both flavours share one backup folder, so an install into two targets adds a single
        // name.
        EXPECT_EQ(test::names_in(backups()), std::vector<std::string>{lw::base_name_of(result.backup_folder.c_str())});
    }
}

// Game libraries on NFS, CIFS or ntfs-3g: the swap's folder moves are made without the no-replace
// flag, each at once (the refused call is asked once per move, never retried).
TEST_F(InstallEngineTest, InstallsWhereTheFileSystemRefusesNoReplaceMoves) {
    release();
    flavour_shape(kForever, FlavourShape().with_suite_version("1.0.0"));
    const Tree before = test::tree_of(flavour(kForever));
    // Has to exist before install(), because the moves it counts happen inside that call.
    const lw::test::RefusedMoveCalls refused;
    const InstallResult result = install({kForever});
    ASSERT_EQ(result.code, install_ok) << result.message;
    expect_installed(kForever, before, result.backup_folder);
    // Five suite folders aside, five in place.
    EXPECT_EQ(lw::test::RefusedMoveCalls::rename_calls(), 10);
}

TEST_F(InstallEngineTest, BackupNoteAndWtfCopy) {
    release();
    flavour_shape(kForever, {});
    // The tree is a temporary, so the text is copied out of it here. It is read before the
    // install, to be compared with both the saved file and the live one.
    const std::string config = test::tree_of(flavour(kForever))["WTF/Config.wtf"];
    const InstallResult result = install({kForever});
    ASSERT_EQ(result.code, install_ok) << result.message;
    const std::string stamp = lw::base_name_of(result.backup_folder.c_str());
    ASSERT_TRUE(is_install_backup_name(stamp.c_str())) << stamp;
    EXPECT_EQ(result.backup_folder, backups() + "/" + stamp);
    // The first 19 characters are the time stamp, as in "2001-01-01_00-00-00". Cutting there drops
    // an added number such as "_2", so the note tells the time alone while the folder keeps its
    // full name.
    EXPECT_EQ(lw::test::TempFolder::read(result.backup_folder + "/About this backup.txt"),
              "Corvane Zovor 2.0.0 installed on " + stamp.substr(0, 19) + "\nWoW folder: " + game() + "\n");
    EXPECT_EQ(lw::test::TempFolder::read(result.backup_folder + "/_forever_/WTF/Config.wtf"), config);
    // The WTF folder itself is only read.
    EXPECT_EQ(lw::test::TempFolder::read(flavour(kForever) + "/WTF/Config.wtf"), config);
}

TEST_F(InstallEngineTest, GuideEngineReleaseAndTheDuskmoorFolder) {
    release(ReleaseShape().with_guide_engine(true));
    flavour_shape(kClassic, FlavourShape().with_duskmoor("stand-in").with_old_languages(true));
    flavour_shape(kForever, FlavourShape().with_duskmoor("stand-in").with_old_languages(true));
    const Tree classic = test::tree_of(flavour(kClassic));
    const Tree forever = test::tree_of(flavour(kForever));
    const InstallResult result = install({kClassic, kForever});
    ASSERT_EQ(result.code, install_ok) << result.message;
    expect_installed(kClassic, classic, result.backup_folder);
    expect_installed(kForever, forever, result.backup_folder);
    // Classic Era never gets the languages folder, and its old one is gone; its Duskmoor stays.
    EXPECT_FALSE(std::filesystem::exists(addons(kClassic) + "/CorvaneSuite_Languages"));
    EXPECT_EQ(test::subtree(test::tree_of(flavour(kClassic)), "Interface/AddOns/Duskmoor"),
              test::subtree(classic, "Interface/AddOns/Duskmoor"));
    EXPECT_FALSE(std::filesystem::exists(result.backup_folder + "/_classic_era_/AddOns/Duskmoor"));
    // WoW Forever: the stand-in Duskmoor is backed up and removed.
    EXPECT_FALSE(std::filesystem::exists(addons(kForever) + "/Duskmoor"));
    EXPECT_EQ(test::subtree(test::tree_of(result.backup_folder + "/_forever_/AddOns"), "Duskmoor"),
              test::subtree(forever, "Interface/AddOns/Duskmoor"));

    // A real Duskmoor add-on is never touched.
    std::filesystem::remove_all(game());
    // The payload is still the guide-engine release from above, so only the kind of Duskmoor
    // folder differs from the first run.
    flavour_shape(kForever, FlavourShape().with_duskmoor("real"));
    const Tree real = test::tree_of(flavour(kForever));
    const InstallResult again = install({kForever});
    ASSERT_EQ(again.code, install_ok) << again.message;
    EXPECT_EQ(test::subtree(test::tree_of(flavour(kForever)), "Interface/AddOns/Duskmoor"),
              test::subtree(real, "Interface/AddOns/Duskmoor"));
    EXPECT_FALSE(std::filesystem::exists(again.backup_folder + "/_forever_/AddOns/Duskmoor"));
}

// ------------------------------------------------------------------ failures and rollback

TEST_F(InstallEngineTest, EverySimulatedFailurePutsEveryFlavourBack) {
    // A step name alone is not tied to a flavour; with ':' and a folder name it fails in that
    // flavour only. The message is the same either way, so the code and the restored tree carry
    // the proof.
    const struct {
        std::string step;
        std::string message;
    } cases[] = {
        {"copy", "simulated failure while copying (test) (everything was put back)"},
        {"verify", "simulated failure while checking (test) (everything was put back)"},
        {"copy:_classic_era_", "simulated failure while copying (test) (everything was put back)"},
        {"copy:_forever_", "simulated failure while copying (test) (everything was put back)"},
        {"verify:_classic_era_", "simulated failure while checking (test) (everything was put back)"},
        // The Classic Era target was done already: it is put back too.
        {"verify:_forever_", "simulated failure while checking (test) (everything was put back)"},
    };
    release(ReleaseShape().with_guide_engine(true));
    flavour_shape(kClassic, FlavourShape().with_suite_version("1.0.0").with_old_languages(true));
    flavour_shape(kForever,
                  FlavourShape().with_suite_version("1.0.0").with_old_lanternway(true).with_duskmoor("stand-in"));
    // Taken once for all six rows: each failed install must leave this very tree for the next one
    // to start from.
    const Tree before = test::tree_of(game());
    int backups_made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        const InstallResult result = install({kClassic, kForever}, c.step);
        EXPECT_EQ(result.code, install_failed_put_back);
        EXPECT_EQ(result.message, c.message);
        EXPECT_TRUE(result.log.empty());
        // Nothing lost, nothing mixed, no staging folder left.
        EXPECT_EQ(test::tree_of(game()), before);
        // The backup stays.
        ASSERT_FALSE(result.backup_folder.empty());
        EXPECT_TRUE(std::filesystem::is_directory(result.backup_folder));
        ++backups_made;
    }
    // Six failed installs make six backups, but no more than install_backups_kept may remain. The
    // smaller of the two numbers is expected, so old backups are pruned even when the install that
    // made the newest one failed.
    EXPECT_EQ(static_cast<int>(test::names_in(backups()).size()), std::min(backups_made, install_backups_kept));
    // A step of another flavour, or no such step, fails nothing.
    EXPECT_EQ(install({kClassic}, "verify:_forever_").code, install_ok);
}

TEST_F(InstallEngineTest, TheGameStartingDuringTheInstallPutsEverythingBack) {
    release();
    // running_from is the number of the first check that answers "running". 1 stops the install
    // before a change, 2 comes after changes and leads to put-back, 3 lies beyond the last check
    // and is not reached, and 0 means that the game does not run at all.
    const struct {
        int running_from;
        int code;
    } cases[] = {{1, install_wow_running}, {2, install_wow_started_put_back}, {3, install_ok}, {0, install_ok}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.running_from);
        std::filesystem::remove_all(game());
        flavour_shape(kClassic, FlavourShape().with_suite_version("1.0.0"));
        flavour_shape(kForever, FlavourShape().with_suite_version("1.5.0").with_duskmoor("stand-in"));
        const Tree before = test::tree_of(game());
        // Each row has its own process fake, so its count starts at zero and is not mixed with the
        // fixture's.
        lw::test::FakeWowProcess game_process(c.running_from);
        const InstallResult result =
            install_suite(&game_process, game(), {target(kClassic), target(kForever)}, request());
        EXPECT_EQ(result.code, c.code) << result.message;
        // The checks are counted for the whole install, not for each flavour: two targets still
        // give two questions, and just one when the first answer ends it.
        EXPECT_EQ(game_process.calls(), c.code == install_wow_running ? 1 : 2);
        if (c.code == install_wow_started_put_back) {
            EXPECT_EQ(result.message, "World of Warcraft started; everything was put back");
            EXPECT_EQ(test::tree_of(game()), before);
            EXPECT_TRUE(result.log.empty());
        }
    }
}

// The game "starts" at the second check, and at that moment something holds the newly placed
// CorvaneSuite_QuestData so that it cannot be removed: the old folder cannot come back. It stays
// whole in the old staging folder, and the log says where.
class HoldingWowProcess final : public lw::IWowProcess {
public:
    // The action is given by the test, so this class decides when it happens and the test decides
    // what is held.
    explicit HoldingWowProcess(std::function<void()> at_second) : at_second_(std::move(at_second)) {}
    bool is_running(const std::string&) override {
        // The first check passes and lets the install begin; from the second on the answer is
        // "running", which forces the put-back.
        if (++calls_ < 2) return false;
        // Runs before the answer is returned, so the folder is already held when the installer
        // starts to put things back. An empty function is skipped, because calling one would
        // throw.
        if (at_second_) at_second_();
        return true;
    }

private:
    std::function<void()> at_second_;
    int calls_ = 0;
};

// Makes a folder's contents impossible to remove for this process: the immutable flag for root,
// a folder without write permission for anyone else. Undone by release().
class Holder {
public:
    // Returns whether the hold really took, which depends on the user and the file system. Both
    // paths are stored first, since release() has to undo the change on the same ones.
    bool hold(const std::string& folder, const std::string& file) {
        folder_ = folder;
        file_ = file;
        // Permission bits do not stop root from removing files, so root needs the immutable flag
        // instead.
        if (::geteuid() != 0) {
            // Removing a file needs write permission on the folder that holds it, not on the file,
            // so the folder's mode is what changes.
            held_ = ::chmod(folder.c_str(), 0555) == 0;
        } else {
            // The command fails where chattr is missing, the file system has no such flag or the
            // process lacks the capability. Its exit status alone decides, and its error text is
            // hidden.
            held_ = std::system(("chattr +i '" + file + "' 2>/dev/null").c_str()) == 0;
        }
        return held_;
    }
    void release() {
        // Makes a second call harmless: the test releases by hand and the destructor calls this
        // again.
        if (!held_) return;
        if (::geteuid() != 0) {
            ::chmod(folder_.c_str(), 0755);
        } else {
            (void)std::system(("chattr -i '" + file_ + "' 2>/dev/null").c_str());
        }
        held_ = false;
    }
    // Covers a test that ends early. The holder is a local of the test and goes before the
    // fixture's temporary folder, which could not be cleared while a file in it is held.
    ~Holder() { release(); }
    bool held() const { return held_; }

private:
    std::string folder_, file_;
    bool held_ = false;
};

TEST_F(InstallEngineTest, AFolderThatCannotBeMovedBackIsKeptAndNamed) {
    release();
    flavour_shape(kClassic, FlavourShape().with_suite_version("1.0.0"));
    flavour_shape(kForever, FlavourShape().with_suite_version("1.0.0"));
    const Tree before = test::tree_of(game());
    Holder holder;
    // The live path, not a staging one: by the second check the new copy stands here, and that is
    // what gets held.
    const std::string held = addons(kForever) + "/CorvaneSuite_QuestData";
    // Captures by reference, so the holder and the path have to be declared before this object and
    // outlive the install.
    HoldingWowProcess game_process([&] { holder.hold(held, held + "/Main.lua"); });
    const InstallResult result = install_suite(&game_process, game(), {target(kClassic), target(kForever)}, request());
    // Read before release(), which clears the flag. The hold is then lifted ahead of the
    // assertions, so the early returns below do not depend on it.
    const bool was_held = holder.held();
    holder.release();
    if (!was_held) {
        // Root needs chattr and the capability to set the immutable flag; anyone else a folder
        // without write permission. A machine that runs the tests for CI must offer one of them.
        if (::lw::test::running_under_ci()) FAIL() << "cannot make a file unremovable here (CI)";
        GTEST_SKIP() << "this system cannot make a file unremovable here (no chattr, no permissions)";
    }

    // The same code as a put-back that succeeded in full; the log is what tells that one folder
    // did not come back.
    EXPECT_EQ(result.code, install_wow_started_put_back);
    std::string old_folder;
    for (const std::string& name : test::names_in(addons(kForever))) {
        // The end of the staging folder's name is not known beforehand, so it is found by its
        // prefix. Finding none leaves old_folder empty, which fails the next check.
        if (name.starts_with(".lanternway-old-")) old_folder = addons(kForever) + "/" + name;
    }
    ASSERT_FALSE(old_folder.empty());
    EXPECT_EQ(result.log, std::vector<std::string>{"  could not move back CorvaneSuite_QuestData: it is kept in " +
                                                   old_folder + " (and in the backup)"});
    // The old folder is whole where the log says, and in the backup.
    EXPECT_EQ(test::tree_of(old_folder + "/CorvaneSuite_QuestData"),
              test::subtree(before, "_forever_/Interface/AddOns/CorvaneSuite_QuestData"));
    // Only the folder that could not return is left in the old staging folder; the others were
    // moved out of it.
    EXPECT_EQ(test::names_in(old_folder), std::vector<std::string>{"CorvaneSuite_QuestData"});
    EXPECT_EQ(test::tree_of(result.backup_folder + "/_forever_/AddOns/CorvaneSuite_QuestData"),
              test::subtree(before, "_forever_/Interface/AddOns/CorvaneSuite_QuestData"));
    // Everything else is back: Classic Era whole, and every other folder of WoW Forever.
    const Tree now = test::tree_of(game());
    // Classic Era was installed first and was already complete, yet trouble in Forever must not
    // keep it from being put back whole.
    EXPECT_EQ(test::subtree(now, "_classic_era_"), test::subtree(before, "_classic_era_"));
    for (const std::string& name : suite_addon_folders()) {
        if (name == "CorvaneSuite_QuestData") continue;
        EXPECT_EQ(test::subtree(now, "_forever_/Interface/AddOns/" + name),
                  test::subtree(before, "_forever_/Interface/AddOns/" + name))
            << name;
    }
    // What stands in the live folder is the new copy nothing could remove; never a mix of both.
    EXPECT_EQ(lw::test::TempFolder::read(held + "/Main.lua"),
              lw::test::TempFolder::read(temp.at("payload/CorvaneSuite_QuestData/Main.lua")));
}

// A flavour folder given twice is installed once: backed up once, the release copied and put in
// place once, and a failure puts it back whole. A second install of the same folder would back it
// up over the first copy, copy the release again and set the first one's fresh copy aside: each
// write and move twice, and twice the time a failure or a power cut can land in the middle.
TEST_F(InstallEngineTest, AFlavourGivenTwiceIsInstalledOnce) {
    release();
    flavour_shape(kForever, FlavourShape().with_suite_version("1.0.0"));
    const Tree before = test::tree_of(game());
    // The second spelling ends in '/', so the two entries are equal as folders but not as text,
    // and comparing the strings alone would miss the repeat.
    const std::vector<lw::WowFlavor> twice{target(kForever), lw::WowFlavor{kForever, flavour(kForever) + "/"}};
    // The failing run goes first, so the good run below also starts from the untouched tree.
    const InstallResult failed = install_suite(&wow, game(), twice, request("verify"));
    EXPECT_EQ(failed.code, install_failed_put_back);
    EXPECT_EQ(test::tree_of(game()), before);

    // Made after the failed run, so that it holds the steps of the good install alone.
    test::RecordingFileSteps steps;
    const InstallResult done = install_suite(&wow, game(), twice, request(), steps.table());
    ASSERT_EQ(done.code, install_ok) << done.message;
    expect_installed(kForever, test::subtree(before, "_forever_"), done.backup_folder);
    // How often each folder was copied into the backup, copied from the release, put in place and
    // set aside.
    std::map<std::string, int> backed_up, copied, placed, set_aside;
    // The closing '/' limits the prefix match to what lies inside the payload folder.
    const std::string payload = temp.at("payload") + "/";
    // The common start of both staging names; "new-" or "old-" is added where the moves are told
    // apart.
    const std::string staging = addons(kForever) + "/.lanternway-";
    for (const test::RecordingFileSteps::Step& step : steps.steps()) {
        using Kind = test::RecordingFileSteps::Kind;
        const std::string from_name = lw::base_name_of(step.from.c_str());
        const std::string to_name = lw::base_name_of(step.to.c_str());
        // Counted by full path, because the backup also takes the WTF folder and the data folders.
        // The other three maps count by folder name, so that they can be compared with each_once
        // directly.
        if (step.kind == Kind::copy && step.to.starts_with(done.backup_folder + "/")) ++backed_up[step.to];
        if (step.kind == Kind::copy && step.from.starts_with(payload)) ++copied[to_name];
        if (step.kind == Kind::move && step.from.starts_with(staging + "new-")) ++placed[to_name];
        // Uses the name the folder had before the move, while the moves out of the new staging
        // folder above are counted by the name they arrive at.
        if (step.kind == Kind::move && step.to.starts_with(staging + "old-")) ++set_aside[from_name];
    }
    // Comparing whole maps checks names and counts together: a folder missing, a folder too many
    // or one handled twice makes them differ.
    std::map<std::string, int> each_once;
    for (const std::string& name : suite_addon_folders())
        each_once[name] = 1;
    EXPECT_EQ(copied, each_once);
    EXPECT_EQ(placed, each_once);
    EXPECT_EQ(set_aside, each_once);
    // The suite's folders, its two data folders and the WTF folder.
    EXPECT_EQ(backed_up.size(), suite_addon_folders().size() + 3);
    for (const auto& [folder, times] : backed_up)
        EXPECT_EQ(times, 1) << folder;
}

// Both flavour folders share one AddOns folder through a link (players do that): a failure in the
// second puts back the player's folders and keeps them, and a good install places the release.
TEST_F(InstallEngineTest, FlavoursSharingOneAddOnsFolderThroughALink) {
    release();
    // The failing round comes first and the empty step, which fails nothing, second; each builds
    // its own tree.
    for (const std::string step : {"verify:_forever_", ""}) {
        SCOPED_TRACE(step);
        std::filesystem::remove_all(game());
        flavour_shape(kClassic, FlavourShape().with_suite_version("1.0.0"));
        flavour_shape(kForever, FlavourShape().with_addons_folder(false));
        // AddOns was left out of this flavour so that its name is free for the link, but a link
        // needs its parent folder to exist.
        std::filesystem::create_directories(flavour(kForever) + "/Interface");
        // The first argument is the real folder in Classic Era and the second is the link made in
        // Forever, so both targets swap folders in the same place.
        std::filesystem::create_directory_symlink(addons(kClassic), addons(kForever));
        const Tree before = test::tree_of(game());
        const InstallResult result = install({kClassic, kForever}, step);
        if (!step.empty()) {
            EXPECT_EQ(result.code, install_failed_put_back) << result.message;
            EXPECT_TRUE(result.log.empty());
            // Here the second flavour sets aside what the first has just placed, so put-back has
            // to undo both swaps in the right order to end with the player's own folders.
            EXPECT_EQ(test::tree_of(game()), before);
            continue;
        }
        ASSERT_EQ(result.code, install_ok) << result.message;
        // Checked through Classic Era's path, where the real folder is; Forever reaches the same
        // files through its link.
        expect_installed(kClassic, test::subtree(before, "_classic_era_"), result.backup_folder);
    }
}

// ------------------------------------------------------------------ install backups kept

TEST_F(InstallEngineTest, TheFiveNewestInstallBackupsAreKept) {
    // Eight folders here have an install backup's name and five may stay. The one just made takes
    // one place, and 2999, 2003 and 2002 take three. The last goes to "2001-01-01_00-00-00_3",
    // because names are ordered as text, where "_10" comes before "_2" and "_3".
    const std::string root = backups();
    for (const char* name : {"2001-01-01_00-00-00", "2001-01-01_00-00-00_10", "2001-01-01_00-00-00_2",
                             "2001-01-01_00-00-00_3", "2002-05-05_00-00-00", "2003-01-01_00-00-00"})
        std::filesystem::create_directories(root + "/" + name);
    // Folders with another prefix or a free name are not install backups: they take none of the
    // five places and are not removed, however old their date.
    for (const char* other : {"snap-2000-01-01_00-00-00", "sv-2000-01-01_00-00-00", "notes"})
        std::filesystem::create_directories(root + "/" + other);
    // A file is left alone and not counted, even when its name has the form of a backup's.
    temp.write("backups/1999-01-01_00-00-00", "a file, not a backup folder");
    std::filesystem::create_directories(root + "/2999-01-01_00-00-00");
    // The backup just made is kept even when its name sorts first (a clock set back).
    std::filesystem::create_directories(root + "/1990-01-01_00-00-00");
    // The second path is the backup to keep whatever its place in the order. By its name, 1990
    // would be the first to go.
    keep_newest_install_backups(root.c_str(), (root + "/1990-01-01_00-00-00").c_str());
    EXPECT_EQ(test::names_in(root),
              (std::vector<std::string>{"1990-01-01_00-00-00", "1999-01-01_00-00-00", "2001-01-01_00-00-00_3",
                                        "2002-05-05_00-00-00", "2003-01-01_00-00-00", "2999-01-01_00-00-00", "notes",
                                        "snap-2000-01-01_00-00-00", "sv-2000-01-01_00-00-00"}));
}

// Calls backup_addons directly, without an install around it, so that little time passes between
// taking the stamp and making the backup.
TEST_F(InstallEngineTest, TwoBackupsInOneSecondGetANumber) {
    release();
    flavour_shape(kForever, {});
    // The stamp may tick over between the two; then try again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const OwnedText stamp(lw::local_stamp());
        ASSERT_TRUE(stamp);
        const std::string taken = backups() + "/" + stamp.get();
        // Takes the name that the backup would get in this second, which forces it to choose
        // another.
        std::filesystem::create_directories(taken);
        lw::StrList targets;
        lw::strlist_append(&targets, flavour(kForever).c_str());
        // Zeroed, so that the failure text printed below is a finished string even if nothing was
        // written into it.
        char message[512] = {};
        const OwnedText made(
            backup_addons(&targets, backups().c_str(), game().c_str(), "2.0.0", message, sizeof message));
        // Freed ahead of the assertion, because a failed ASSERT returns from the test at once and
        // would leave the list behind.
        lw::strlist_free(&targets);
        ASSERT_TRUE(made) << message;
        const std::string name = lw::base_name_of(made.get());
        // A different stamp means that the second changed in between and the names could not meet,
        // so this round proves nothing and the next one tries again.
        if (name.substr(0, 19) != stamp.get()) continue;
        // Numbering starts at 2: the folder without a number counts as the first of that second.
        EXPECT_EQ(std::string(made.get()), taken + "_2");
        return;
    }
    // Reached only when the second changed in all five rounds; a success returns from inside the
    // loop.
    FAIL() << "the clock kept ticking over";
}

}  // namespace
}  // namespace lw
