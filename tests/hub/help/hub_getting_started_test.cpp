#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hub/hub.h"
#include "tests/hub/help/getting_started_lines.h"
#include "tests/hub/hub_in_temp_folder.h"
#include "tests/support/fakes.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"

namespace {

using hub::test::can_leave_line;
using hub::test::kept_line;
using hub::test::nothing_in_game;
using hub::test::nowhere_line;
using lw::test::FsOp;

const std::string saved_headline = "Your answer is saved on this computer.";

std::vector<std::string> step_ids(const hub::GettingStartedView& view) {
    std::vector<std::string> ids;
    for (const hub::GettingStartedStep& step : view.steps)
        ids.push_back(step.id);
    return ids;
}

class HubGettingStartedTest : public ::testing::Test {
protected:
    HubGettingStartedTest() { game = temp.make_dir("games/World of Warcraft"); }

    hub::HubSetup setup() { return hub::test::setup_in(temp, &fs, &wow, &clock); }
    // A suite file under the test folder, as the game would leave it.
    void saved(std::string_view relative) { temp.write(relative, "CorvaneSuiteDB = {}\n"); }
    std::string store_path() const { return temp.at("data/first-run.lua"); }
    int writes() const { return hub::test::changing_calls(fs); }

    lw::test::TempFolder temp;
    lw::test::FaultyFileSystem fs;
    lw::test::FakeWowProcess wow;
    lw::test::FixedClock clock{{"2026-01-02_03-04-05", "2026-01-02_03-09-00"}};
    std::string game;
};

TEST_F(HubGettingStartedTest, FreshStoreShowsNoAnswersAndWritesNothing) {
    saved("games/World of Warcraft/_forever_/WTF/Account/ACC1/SavedVariables/CorvaneSuite.lua");
    hub::Hub hub(setup());
    hub.scan_games();
    const int writes_before = writes();

    const hub::GettingStartedView view = hub.getting_started();
    EXPECT_TRUE(view.readable);
    EXPECT_EQ(view.state, hub::FirstRunState{});
    EXPECT_EQ(view.answers,
              (lw::TextBlock{"You have not told Corvane Hub your choices yet.",
                             {"Pick a ruleset and a preset below. Your answers are kept on this computer only. This "
                              "does not change the game."}}));
    EXPECT_EQ(step_ids(view), (std::vector<std::string>{"welcome", "ruleset", "preset", "done"}));
    EXPECT_EQ(view.note_text, "");
    EXPECT_EQ(view.note_targets, (std::vector<hub::NoteTarget>{{game, "ACC1", "Account ACC1"}}));
    EXPECT_EQ(writes(), writes_before);
    EXPECT_FALSE(std::filesystem::exists(temp.at("data")));
}

TEST_F(HubGettingStartedTest, AnswersSavedThroughTheHubShowOnAUsedStore) {
    saved("games/World of Warcraft/_forever_/WTF/Account/ACC1/SavedVariables/CorvaneSuite.lua");
    hub::Hub hub(setup());
    hub.scan_games();

    EXPECT_EQ(hub.save_preset(1), (lw::TextBlock{saved_headline, {nothing_in_game}}));
    hub::GettingStartedView view = hub.getting_started();
    EXPECT_TRUE(view.readable);
    EXPECT_EQ(view.state, (hub::FirstRunState{false, false, 0, 1, "2026-01-02_03-04-05"}));
    EXPECT_EQ(view.answers,
              (lw::TextBlock{"Your answers: ruleset not decided yet, preset Classic.", {kept_line, can_leave_line}}));

    // Hardcore is refused and leaves the answers as they were.
    const std::string before = lw::test::TempFolder::read(store_path());
    EXPECT_EQ(hub.save_ruleset(4),
              (lw::TextBlock{"Hardcore is not available in WoW Forever yet, so it was not saved.", {nothing_in_game}}));
    EXPECT_EQ(lw::test::TempFolder::read(store_path()), before);

    EXPECT_EQ(hub.save_ruleset(3), (lw::TextBlock{saved_headline, {nothing_in_game}}));
    view = hub.getting_started();
    EXPECT_EQ(view.state, (hub::FirstRunState{false, false, 3, 1, "2026-01-02_03-09-00"}));
    EXPECT_EQ(view.answers.headline, "Your answers: ruleset RP, preset Classic.");
    EXPECT_EQ(view.note_text,
              "CorvaneSuiteDB = {\n"
              "\t[\"hubFirstRun\"] = {\n"
              "\t\t[\"ruleset\"] = \"rp\",\n"
              "\t\t[\"preset\"] = \"classic\",\n"
              "\t\t[\"decided\"] = \"2026-01-02_03-09-00\",\n"
              "\t},\n"
              "}");
    // Only the Hub's own store (and the lock file of its changes) was written; the game's files are
    // as they were.
    EXPECT_EQ(lw::test::TempFolder::read(
                  temp.at("games/World of Warcraft/_forever_/WTF/Account/ACC1/SavedVariables/CorvaneSuite.lua")),
              "CorvaneSuiteDB = {}\n");
    EXPECT_EQ(lw::test::TempFolder::names_in(temp.at("data")),
              (std::vector<std::string>{"first-run.lock", "first-run.lua"}));
}

TEST_F(HubGettingStartedTest, StepsFollowTheFlavoursOfTheLastScan) {
    saved("games/World of Warcraft/_classic_era_/WTF/Account/ACC1/SavedVariables/CorvaneSuite.lua");
    hub::Hub hub(setup());
    // Before any scan nothing is found, which counts as WoW Forever.
    EXPECT_EQ(step_ids(hub.getting_started()), (std::vector<std::string>{"welcome", "ruleset", "preset", "done"}));
    hub.scan_games();
    const hub::GettingStartedView era_only = hub.getting_started();
    EXPECT_EQ(step_ids(era_only), (std::vector<std::string>{"welcome", "era", "done"}));
    // Classic Era accounts never take the note.
    EXPECT_TRUE(era_only.note_targets.empty());

    hub.save_ruleset(2);
    EXPECT_EQ(hub.getting_started().answers,
              (lw::TextBlock{"Your answers: ruleset PvP, preset not decided yet.", {kept_line, nowhere_line}}));

    temp.make_dir("games/World of Warcraft/_forever_/WTF/Account");
    hub.scan_games();
    EXPECT_EQ(step_ids(hub.getting_started()), (std::vector<std::string>{"welcome", "ruleset", "preset", "done"}));
}

// Only accounts whose current-name account file the Hub finds in WoW Forever take the note; with
// two game folders each label names its folder.
TEST_F(HubGettingStartedTest, NoteTargetsAreTheAccountsTheNoteCanGoTo) {
    saved("games/World of Warcraft/_forever_/WTF/Account/ACC1/SavedVariables/CorvaneSuite.lua");
    saved("games/World of Warcraft/_forever_/WTF/Account/ACC2/SavedVariables/Lanternway.lua");
    saved("games/World of Warcraft/_forever_/WTF/Account/ACC3/Realm/Char/SavedVariables/CorvaneSuite.lua");
    saved("games/World of Warcraft/_forever_/WTF/Account/ACC4/SavedVariables/CorvaneSuite.lua");
    saved("games/World of Warcraft/_classic_era_/WTF/Account/ERA/SavedVariables/CorvaneSuite.lua");
    hub::Hub hub(setup());
    hub.scan_games();
    EXPECT_EQ(hub.getting_started().note_targets,
              (std::vector<hub::NoteTarget>{{game, "ACC1", "Account ACC1"}, {game, "ACC4", "Account ACC4"}}));

    const std::string other = temp.make_dir("elsewhere/World of Warcraft");
    saved("elsewhere/World of Warcraft/_forever_/WTF/Account/B/SavedVariables/CorvaneSuite.lua");
    ASSERT_TRUE(hub.choose_game_folder(other).ok);
    ASSERT_EQ(hub.scan()->games.size(), 2u);
    EXPECT_EQ(hub.getting_started().note_targets,
              (std::vector<hub::NoteTarget>{{game, "ACC1", "Account ACC1  (" + game + ")"},
                                            {game, "ACC4", "Account ACC4  (" + game + ")"},
                                            {other, "B", "Account B  (" + other + ")"}}));
}

TEST_F(HubGettingStartedTest, WithoutADataFolderNothingIsKept) {
    hub::HubSetup s = setup();
    s.data_folder.clear();
    hub::Hub hub(s);
    const int writes_before = writes();
    const lw::TextBlock not_kept{"Corvane Hub's own folder could not be found, so your answer was not kept.",
                                 {nothing_in_game}};
    EXPECT_EQ(hub.save_ruleset(1), not_kept);
    EXPECT_EQ(hub.save_preset(2), not_kept);
    EXPECT_EQ(writes(), writes_before);

    const hub::GettingStartedView view = hub.getting_started();
    EXPECT_FALSE(view.readable);
    EXPECT_EQ(view.answers,
              (lw::TextBlock{"Corvane Hub's own folder could not be found, so your answers cannot be kept.", {}}));
    EXPECT_EQ(view.state, hub::FirstRunState{});
    EXPECT_EQ(view.note_text, "");
    EXPECT_EQ(view.steps.size(), 4u);
}

TEST_F(HubGettingStartedTest, AnUnreadableStoreIsNeverWrittenOver) {
    const std::string damaged = "CorvaneHubData = { ruleset = \"pvp\" \n";
    temp.write("data/first-run.lua", damaged);
    hub::Hub hub(setup());
    const lw::TextBlock not_saved{"Corvane Hub could not save your answer in its own folder.", {nothing_in_game}};
    EXPECT_EQ(hub.save_ruleset(1), not_saved);
    EXPECT_EQ(hub.save_preset(1), not_saved);
    EXPECT_EQ(lw::test::TempFolder::read(store_path()), damaged);

    const hub::GettingStartedView view = hub.getting_started();
    EXPECT_FALSE(view.readable);
    EXPECT_EQ(view.answers, (lw::TextBlock{"Corvane Hub's own first-run file could not be read.",
                                           {"It was left alone. Nothing in the game was changed."}}));
    EXPECT_EQ(view.state, hub::FirstRunState{});
    EXPECT_EQ(view.note_text, "");
}

// A store that cannot be written leaves the answer unsaved and says so.
TEST_F(HubGettingStartedTest, AFailedSaveIsTold) {
    hub::Hub hub(setup());
    fs.fail_from(FsOp::rename, 1, "first-run");
    EXPECT_EQ(hub.save_preset(2),
              (lw::TextBlock{"Corvane Hub could not save your answer in its own folder.", {nothing_in_game}}));
    fs.clear_faults();
    EXPECT_EQ(hub.getting_started().state, hub::FirstRunState{});
}

}  // namespace
