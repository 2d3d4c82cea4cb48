/*
 * Runs the Hub's install job against real folders in a temporary directory and checks what each
 * run returns, writes to the journal and leaves on disk. The fixture builds the game folder and
 * release, then hands out a Hub that is ready to install. An outcome carries two numbers: code
 * tells whether the Hub refused the job itself, and installer_code tells how the installer ended
 * once the job reached it. Further tests check the wording for each installer result without
 * touching the disk, and run lists of jobs through a JobRunner whose completions the test thread
 * executes itself.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "hub/hub.h"
#include "hub/jobs/install_job.h"
#include "hub/jobs/jobs.h"
#include "tests/install/engine/install_fixture.h"
#include "tests/support/fakes.h"
#include "tests/support/temp_folder.h"

namespace hub {
namespace {

using lw::test::FlavourShape;
using lw::test::Tree;

constexpr lw::Flavor kClassic = lw::Flavor::classic_era;
constexpr lw::Flavor kForever = lw::Flavor::forever;
// Expected as the last line of an outcome's text when the journal entry could not be written. It
// is added after the usual lines and does not change the result codes.
constexpr const char* kNoJournal = "(Corvane Hub could not add this to its own journal.)";

// A game folder with Classic Era (1.0.0 installed) and WoW Forever (nothing of the suite yet), a
// release 2.0.0 unpacked into "unpack/payload", and a Hub whose zip state says it is ready.
class InstallJobTest : public ::testing::Test {
protected:
    // The folder under "elsewhere" looks like a game on disk but is not the game_folder that
    // setup() names. That lets the tests ask for a folder that exists and still was not found by
    // the Hub.
    InstallJobTest() {
        lw::test::write_flavour(temp, "World of Warcraft/_classic_era_", FlavourShape().with_suite_version("1.0.0"));
        lw::test::write_flavour(temp, "World of Warcraft/_forever_", FlavourShape().with_suite_version(""));
        lw::test::write_release(temp, "unpack/payload", {});
        temp.make_dir("backups");
        temp.make_dir("data");
        temp.make_dir("elsewhere/World of Warcraft/_forever_/Interface/AddOns");
    }

    std::string game() const { return temp.at("World of Warcraft"); }
    HubSetup setup() const {
        HubSetup s;
        // The setup holds plain pointers to the fixture's members, so a Hub built from it must not
        // outlive the fixture.
        s.fs = fs.get();
        s.wow = &wow;
        s.clock = &clock;
        s.backups_folder = temp.at("backups");
        s.data_folder = temp.at("data");
        s.game_folder = game();
        // The fixture creates none of these three folders, so game_folder is the one root here
        // that leads to a game, whatever is installed on the machine running the tests.
        s.direct_root = temp.at("no-direct");
        s.volumes_root = temp.at("no-volumes");
        s.home_root = temp.at("no-home");
        return s;
    }
    // Brings a Hub to the point where install can run, without opening a zip. The release already
    // lies in "unpack/payload", so the Hub is pointed at the parent folder and told that version
    // 2.0.0 is ready. The scan happens here, so a test that changes the game folder or the setup
    // has to do so before calling this.
    std::unique_ptr<Hub> ready_hub(HubSetup s) const {
        auto hub = std::make_unique<Hub>(std::move(s));
        hub->unpack_folder = temp.at("unpack");
        ZipState zip;
        zip.ready = true;
        zip.version = "2.0.0";
        hub->replace_zip_state(zip);
        hub->scan_games();
        return hub;
    }
    std::unique_ptr<Hub> ready_hub() const { return ready_hub(setup()); }

    // Declared first, so it exists before the constructor body writes into it and is destroyed
    // after the other members.
    lw::test::TempFolder temp;
    std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
    // Mutable, as is the clock, because the const setup() hands out non-const pointers to them.
    mutable lw::test::FakeWowProcess wow;
    mutable lw::test::FixedClock clock{{"2026-03-04_05-06-07"}};
};

TEST_F(InstallJobTest, QuestionNamesEveryChosenFlavourAndWhatHappensThere) {
    const auto hub = ready_hub();
    // The wording of each flavour's line follows from what the scan found there: with 1.0.0
    // present it reads "Update 1.0.0 to 2.0.0", with no version it reads "Install 2.0.0". The
    // first line joins the same flavours with "and", in the order chosen.
    EXPECT_EQ(hub->install_question(game(), {kClassic, kForever}),
              "Install Corvane Zovor 2.0.0 into Classic Era and WoW Forever?\n\n"
              "Game folder: " +
                  game() +
                  "\n"
                  "Classic Era: Update 1.0.0 to 2.0.0.\n"
                  "WoW Forever: Install 2.0.0.\n"
                  "\nBefore anything changes, your add-on folders and settings are copied to:\n" +
                  temp.at("backups") +
                  "\n\n"
                  "World of Warcraft must be closed. If any step fails, everything is put back as it was. Your "
                  "saved data, your auction prices and your other add-ons are not changed.");
    // A flavour chosen twice is named twice.
    const std::string twice = hub->install_question(game() + "/", {kForever, kForever});
    // The folder was passed with a trailing slash and its flavours are still recognised, so the
    // match does not depend on the exact spelling of the path. Repeats are kept in the question,
    // while install itself works on each flavour once.
    EXPECT_TRUE(twice.starts_with("Install Corvane Zovor 2.0.0 into WoW Forever and WoW Forever?\n\n")) << twice;
    EXPECT_NE(twice.find("WoW Forever: Install 2.0.0.\nWoW Forever: Install 2.0.0.\n"), std::string::npos) << twice;
    // Another game folder has no targets to name.
    const std::string other = hub->install_question(temp.at("elsewhere/World of Warcraft"), {kForever});
    EXPECT_EQ(other.find("WoW Forever: "), std::string::npos) << other;

    // This Hub skips ready_hub and so has no ready zip. There is no version to ask about, and the
    // question is empty.
    Hub no_zip(setup());
    EXPECT_EQ(no_zip.install_question(game(), {kForever}), "");
}

TEST_F(InstallJobTest, RefusalsOfTheJobChangeNothingAndWriteNoJournalLine) {
    // Taken once before the first case and compared after each one, so a case has to leave the
    // game folder exactly as it found it.
    const Tree before = lw::test::tree_of(game());
    struct Case {
        const char* what;
        // A function rather than a finished outcome, so that each case builds its own Hub only
        // when its turn comes and can alter the setup or the folders first.
        std::function<InstallOutcome()> run;
        int code;
        std::string headline;
    };
    const std::vector<Case> cases = {
        {"no zip", [&] { return Hub(setup()).install(game(), {kForever}, true); }, 1,
         "Choose the Corvane Zovor zip first."},
        {"no yes", [&] { return ready_hub()->install(game(), {kForever}, false); }, 2,
         "The install needs your yes first."},
        {"no Documents folder",
         [&] {
             HubSetup s = setup();
             s.backups_folder.clear();
             return ready_hub(s)->install(game(), {kForever}, true);
         },
         4,
         "The Documents folder could not be found, so there is nowhere to put the backup. Nothing is installed "
         "without a backup."},
        {"a game folder it did not find",
         [&] { return ready_hub()->install(temp.at("elsewhere/World of Warcraft"), {kForever}, true); }, 3,
         "WoW Forever was not found in " + temp.at("elsewhere/World of Warcraft") +
             ". Corvane Hub only installs into the Classic Era and WoW Forever folders it found itself."},
        {"a flavour missing there",
         [&] {
             // The folder is moved before ready_hub() because that is where the scan runs, and
             // moved back before the tree is compared. WoW Forever is present and listed first,
             // yet nothing is installed: one missing flavour refuses the whole job, and the
             // headline names just the missing one.
             std::filesystem::rename(game() + "/_classic_era_", temp.at("classic-away"));
             const InstallOutcome outcome = ready_hub()->install(game(), {kForever, kClassic}, true);
             std::filesystem::rename(temp.at("classic-away"), game() + "/_classic_era_");
             return outcome;
         },
         3,
         "Classic Era was not found in " + game() +
             ". Corvane Hub only installs into the Classic Era and WoW Forever folders it found itself."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InstallOutcome outcome = c.run();
        EXPECT_EQ(outcome.code, c.code);
        // The installer was never reached, but a refusal still carries 1 here. Look at code first:
        // 1 with a code of 0 means that the installer itself answered "no-targets".
        EXPECT_EQ(outcome.installer_code, 1);
        EXPECT_FALSE(outcome.installed);
        EXPECT_EQ(outcome.text, (lw::TextBlock{c.headline, {"Nothing was changed."}}));
        EXPECT_TRUE(outcome.backup_folder.empty());
        EXPECT_TRUE(outcome.installer_log.empty());
        EXPECT_EQ(lw::test::tree_of(game()), before);
        EXPECT_TRUE(lw::test::names_in(temp.at("backups")).empty());
        // A fresh Hub on the same data folder reads the journal, since the Hub that refused the
        // job is already gone. An empty list therefore shows that nothing was stored on disk.
        EXPECT_TRUE(Hub(setup()).journal_entries().empty());
    }
}

TEST_F(InstallJobTest, InstallIntoBothFlavours) {
    const auto hub = ready_hub();
    const InstallOutcome outcome = hub->install(game(), {kClassic, kForever}, true);
    // Zero means that the job passed the Hub's own checks and went to the installer. It does not
    // say that the install worked; installer_code and installed do.
    EXPECT_EQ(outcome.code, 0);
    ASSERT_EQ(outcome.installer_code, 0) << outcome.text.headline;
    EXPECT_TRUE(outcome.installed);
    ASSERT_FALSE(outcome.backup_folder.empty());
    EXPECT_EQ(outcome.text,
              (lw::TextBlock{"Corvane Zovor 2.0.0 is installed.",
                             {"A backup of what was there before is in " + outcome.backup_folder + "."}}));
    EXPECT_TRUE(outcome.installer_log.empty());
    const std::vector<lw::JournalEntry> journal = hub->journal_entries();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].kind, "install");
    EXPECT_EQ(journal[0].result, "ok");
    // The journal uses the folder names, such as _classic_era_, where the question and the
    // refusals use the display names.
    EXPECT_EQ(journal[0].text, "Corvane Zovor 2.0.0 into _classic_era_ and _forever_ at " + game() +
                                   ": installed (backup: " + outcome.backup_folder + ")");
    // The scan after the install shows it.
    for (const lw::Flavor flavor : {kClassic, kForever}) {
        // The test does not call scan_games after installing, so the new version can show up here
        // only because install scans again by itself.
        const auto record = hub->game_for_flavor(game(), flavor);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->install_state, lw::suite_installed);
        EXPECT_EQ(record->installed_version, "2.0.0");
    }
    // The zip stays open: the same release can be installed again.
    EXPECT_TRUE(hub->zip()->ready);
    EXPECT_EQ(hub->install(game(), {kForever}, true).installer_code, 0);
}

TEST_F(InstallJobTest, AFlavourChosenTwiceIsInstalledOnce) {
    const auto hub = ready_hub();
    const InstallOutcome outcome = hub->install(game(), {kForever, kForever}, true);
    ASSERT_EQ(outcome.installer_code, 0);
    const auto journal = hub->journal_entries();
    ASSERT_EQ(journal.size(), 1u);
    // The colon right after the path and the single _forever_ show that the repeat was dropped
    // before the journal line was made; otherwise it would read "_forever_ and _forever_".
    EXPECT_TRUE(journal[0].text.starts_with("Corvane Zovor 2.0.0 into _forever_ at " + game() + ": installed"))
        << journal[0].text;
    // Classic Era was not touched.
    EXPECT_TRUE(std::filesystem::exists(game() + "/_classic_era_/Interface/AddOns/CorvaneSuite/Old"));
}

TEST_F(InstallJobTest, NoFlavoursReachTheInstaller) {
    const auto hub = ready_hub();
    const InstallOutcome outcome = hub->install(game(), {}, true);
    // An empty choice is not one of the Hub's own refusals. It passes those checks, the installer
    // answers with 1, and the attempt gets a journal line, which a refusal does not. The joined
    // list of folders is empty, hence the two spaces after "into" in the expected text.
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.installer_code, 1);
    EXPECT_EQ(outcome.text, (lw::TextBlock{"No game version was chosen.", {"Nothing was changed."}}));
    const auto journal = hub->journal_entries();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].result, "no-targets");
    EXPECT_EQ(journal[0].text,
              "Corvane Zovor 2.0.0 into  at " + game() + ": no Classic Era or Forever folder was given");
}

TEST_F(InstallJobTest, AFailedStepIsPutBackAndJournaled) {
    HubSetup s = setup();
    // Makes the installer fail while checking the second of the two chosen flavours. The tree
    // comparison below covers the whole game folder, so anything already done in Classic Era has
    // to be undone as well.
    s.install_failure_step = "verify:_forever_";
    const auto hub = ready_hub(s);
    const Tree before = lw::test::tree_of(game());
    const InstallOutcome outcome = hub->install(game(), {kClassic, kForever}, true);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.installer_code, 6);
    EXPECT_FALSE(outcome.installed);
    EXPECT_EQ(outcome.text, (lw::TextBlock{"The install did not finish. Everything was put back as it was.",
                                           {"simulated failure while checking (test) (everything was put back)."}}));
    EXPECT_EQ(lw::test::tree_of(game()), before);
    const auto journal = hub->journal_entries();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].result, "failed-put-back");
    // The backup is still named in the journal after everything was put back, although the text
    // shown to the user does not mention it.
    EXPECT_EQ(journal[0].text, "Corvane Zovor 2.0.0 into _classic_era_ and _forever_ at " + game() +
                                   ": simulated failure while checking (test) (everything was put back) (backup: " +
                                   outcome.backup_folder + ")");
}

TEST_F(InstallJobTest, WithoutAJournalTheOutcomeSaysSo) {
    HubSetup s = setup();
    // With no data folder there is nowhere to keep a journal. The install goes ahead all the same
    // and reports this in its last line.
    s.data_folder.clear();
    const InstallOutcome done = ready_hub(s)->install(game(), {kForever}, true);
    EXPECT_EQ(done.installer_code, 0);
    ASSERT_FALSE(done.text.lines.empty());
    EXPECT_EQ(done.text.lines.back(), kNoJournal);
    // Counting from the calls made so far, plus one, makes the game appear to be running from the
    // very next check. The installer then stops before changing anything, with 3, and not with 7,
    // which is for a game that starts during the install.
    wow.run_from(wow.calls() + 1);
    const InstallOutcome running = ready_hub(s)->install(game(), {kForever}, true);
    EXPECT_EQ(running.installer_code, 3);
    EXPECT_EQ(running.text, (lw::TextBlock{"World of Warcraft is running. Close it, then install.",
                                           {"Nothing was changed.", kNoJournal}}));
}

TEST(InstallOutcomeText, EveryInstallerCode) {
    const auto result = [](int code, std::string message, std::string backup = "", std::vector<std::string> log = {}) {
        return lw::InstallResult{code, std::move(message), std::move(backup), std::move(log)};
    };
    const std::string kept = "Nothing was changed.";
    // The installer's message appears only for 2, 5 and 6, with a full stop added, and an empty
    // message adds no line; elsewhere "x" shows that it is ignored. "Nothing was changed." ends
    // the texts for 1 to 5 and 8, but not 6 and 7, where changes were made and then put back. For
    // 7, a log that is not empty adds the line about folders left elsewhere. Codes outside 0 to 8
    // give an empty text.
    const struct {
        lw::InstallResult result;
        lw::TextBlock text;
    } cases[] = {
        {result(0, "installed", "/b/2026"),
         {"Corvane Zovor 1.2 is installed.", {"A backup of what was there before is in /b/2026."}}},
        {result(0, "installed"), {"Corvane Zovor 1.2 is installed.", {}}},
        {result(1, "x"), {"No game version was chosen.", {kept}}},
        {result(2, "CorvaneSuite is missing or is not version 1.2"),
         {"The zip is not a complete Corvane Zovor 1.2.", {"CorvaneSuite is missing or is not version 1.2.", kept}}},
        {result(2, ""), {"The zip is not a complete Corvane Zovor 1.2.", {kept}}},
        {result(3, "x"), {"World of Warcraft is running. Close it, then install.", {kept}}},
        {result(4, "x"),
         {"Corvane Hub is not allowed to write into the game folder.",
          {"Corvane Hub never raises its own rights. Check that your user account may change the World of Warcraft "
           "folder, then try again.",
           kept}}},
        {result(5, "no backup folder was given; nothing was changed"),
         {"The backup could not be made, so nothing was installed.",
          {"no backup folder was given; nothing was changed.", kept}}},
        {result(6, "could not put CorvaneSuite in place (everything was put back)", "/b"),
         {"The install did not finish. Everything was put back as it was.",
          {"could not put CorvaneSuite in place (everything was put back)."}}},
        {result(7, "World of Warcraft started; everything was put back", "/b"),
         {"World of Warcraft started during the install. Everything was put back as it was.",
          {"Close the game and try again."}}},
        {result(7, "World of Warcraft started; everything was put back", "/b", {"  could not move back X: ..."}),
         {"World of Warcraft started during the install. Everything was put back as it was.",
          {"Close the game and try again.",
           "Some folders could not be moved back; the lines below say where each one is kept."}}},
        {result(8, "x"),
         {"Corvane Hub refused this folder.",
          {"It only installs into the Classic Era and WoW Forever folders directly inside the World of Warcraft "
           "folder.",
           kept}}},
        {result(9, "x"), {}},
        {result(-1, "x"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result.code);
        EXPECT_EQ(install_outcome_text(c.result, "1.2"), c.text);
    }
    EXPECT_EQ(lw::install_result_word(0), "ok");
    // The position in this list is the installer code, so the order matters: 6 is
    // "failed-put-back", the word the journal stores as its result.
    const char* words[] = {"ok",
                           "no-targets",
                           "zip-incomplete",
                           "wow-running",
                           "not-writable",
                           "backup-failed",
                           "failed-put-back",
                           "wow-started-put-back",
                           "refused-folder"};
    for (int code = 0; code < 9; ++code)
        EXPECT_EQ(lw::install_result_word(code), words[code]);
    EXPECT_EQ(lw::install_result_word(9), "unknown");
    EXPECT_EQ(lw::install_result_word(-1), "unknown");
}

TEST(InstallOutcomeText, JoinWithAnd) {
    EXPECT_EQ(join_with_and({}), "");
    EXPECT_EQ(join_with_and({"a"}), "a");
    EXPECT_EQ(join_with_and({"a", "b"}), "a and b");
    EXPECT_EQ(join_with_and({"a", "b", "c"}), "a, b and c");
    EXPECT_EQ(join_with_and({"a", "a", "b", "c"}), "a, a, b and c");
    // The code and headline are passed in; the rest is fixed: installer code 1, not installed, the
    // "Nothing was changed." line, no backup and no log.
    const InstallOutcome refused = install_failure_outcome(3, "Why.");
    EXPECT_EQ(refused, (InstallOutcome{3, 1, false, lw::TextBlock{"Why.", {"Nothing was changed."}}, "", {}}));
}

// The launcher runs the jobs in order on the worker and hands every outcome back in that order.
TEST_F(InstallJobTest, StartInstallsRunsEveryJobInOrder) {
    const auto hub = ready_hub();
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> queue;
    // The runner hands over each completion through this callback, which only queues it. Nothing
    // runs until the test calls run_one, so the test decides when a completion takes effect. The
    // mutex, condition and queue are declared before the runner and so outlive it.
    JobRunner runner([&](std::function<void()> completion) {
        std::lock_guard<std::mutex> lock(mutex);
        queue.push_back(std::move(completion));
        posted.notify_all();
    });
    const auto run_one = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        posted.wait(lock, [&] { return !queue.empty(); });
        auto completion = std::move(queue.front());
        queue.pop_front();
        // Released before the completion runs, because a completion that posted another one would
        // need this same mutex and would block forever.
        lock.unlock();
        completion();
    };

    std::vector<InstallOutcome> got;
    bool called = false;
    // The first job lacks the yes and the third names a folder that was not found, with a valid
    // install between them. The codes 2, 0 and 3 below show that a refused job does not stop the
    // ones after it.
    const std::vector<InstallJob> jobs{{game(), {kForever}, false},
                                       {game(), {kForever}, true},
                                       {temp.at("elsewhere/World of Warcraft"), {kClassic}, true}};
    ASSERT_TRUE(start_installs(runner, *hub, jobs, [&](std::vector<InstallOutcome> outcomes) {
        called = true;
        got = std::move(outcomes);
    }));
    // One job at a time.
    EXPECT_FALSE(start_installs(runner, *hub, jobs, [](std::vector<InstallOutcome>) { FAIL(); }));
    run_one();
    ASSERT_TRUE(called);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].code, 2);
    EXPECT_EQ(got[1].code, 0);
    EXPECT_EQ(got[1].installer_code, 0);
    EXPECT_EQ(got[2].code, 3);
    // The window's thread sees the scan the job made once its completion has run.
    EXPECT_EQ(hub->game_for_flavor(game(), kForever)->install_state, lw::suite_installed);

    called = false;
    // Once the earlier completion has run, the runner accepts work again. An empty list still
    // posts a completion, and got, which held three outcomes, is replaced by an empty list.
    ASSERT_TRUE(start_installs(runner, *hub, {}, [&](std::vector<InstallOutcome> outcomes) {
        called = true;
        got = std::move(outcomes);
    }));
    run_one();
    EXPECT_TRUE(called);
    EXPECT_TRUE(got.empty());
}

}  // namespace
}  // namespace hub
