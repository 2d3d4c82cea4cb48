/*
 * Follows the first-run answers from being saved to being handed on as a note. Saves and loads go
 * through a FirstRunFile into first-run.lua in the data folder; the loaded state then feeds the
 * answer texts, the note table and the page view. Leaving the note takes a further path, through a
 * SavedFileWriter that looks for a running game and makes a backup before it edits the account's
 * saved file. The fixture gives the store and the writer one shared file system, so its call
 * counts cover both. An answer has to be saved before a note can be left, which is why the note
 * tests start with a save.
 */
#include "hub/help/getting_started.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/luatext/lua_printer.h"
#include "core/luatext/lua_reader.h"
#include "tests/hub/help/getting_started_lines.h"
#include "tests/support/fakes.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"

namespace hub {
namespace {

using hub::test::can_leave_line;
using hub::test::kept_line;
using hub::test::nothing_in_game;
using hub::test::nowhere_line;
using lw::test::FsOp;

// The time the fixed clock gives. A save writes it as "decided", so any other value there, such as
// "old", can only come from a store written by hand.
const std::string stamp = "2026-01-02_03-04-05";
const std::string not_told_headline = "You have not told Corvane Hub your choices yet.";

// Keeps the order of the steps, so comparing the ids checks both which steps are there and how
// they follow each other.
std::vector<std::string> step_ids(const std::vector<GettingStartedStep>& steps) {
    std::vector<std::string> ids;
    for (const GettingStartedStep& step : steps)
        ids.push_back(step.id);
    return ids;
}

// Fills in only what an account-wide file needs and leaves scope, realm, character and legacy at
// their defaults; tests change those to get files that must be refused. Nothing is made on disk.
lw::SavedVarsFile suite_file(const std::string& game, lw::Flavor flavor, const std::string& account) {
    lw::SavedVarsFile file;
    file.folder = game + "/" + lw::flavor_folder_name(flavor);
    file.flavor = flavor;
    file.account = account;
    return file;
}

// Builds a scan result in memory; the folders it names need not exist.
GameRecord record_of(const std::string& game, lw::Flavor flavor) {
    GameRecord record;
    record.flavor = flavor;
    record.game_folder = game;
    record.flavor_folder = game + "/" + lw::flavor_folder_name(flavor);
    return record;
}

// Gives a test its own temporary folder, store, writer and fake game process. The store and the
// writer hold pointers to sibling members, so they are only good while the fixture lives.
class GettingStartedTest : public ::testing::Test {
protected:
    // The data folder is only named, not made, so a test starts without a first-run file. The
    // backups folder is made at once, which lets tests list it and find it empty.
    GettingStartedTest() {
        store.fs = &fs;
        store.folder = temp.at("data");
        writer.fs = &fs;
        writer.wow = &wow;
        writer.clock = &clock;
        writer.backups_folder = temp.make_dir("backups");
        game = temp.make_dir("games/World of Warcraft");
    }
    // Only a pair of pointers: answers live in the file on disk, not in this value, so repeated
    // calls all see the latest save.
    FirstRunFile first_run() { return {&store, &clock}; }
    std::string store_path() const { return temp.at("data/first-run.lua"); }
    // Goes around the store's own saving, so tests can plant shapes a save would not write. The
    // text goes in as it stands and must bring its own braces.
    void write_store(const std::string& table_text) {
        temp.write("data/first-run.lua", "CorvaneHubData = " + table_text + "\n");
    }
    lw::SavedVarsFile account_file() const { return suite_file(game, lw::Flavor::forever, "ACCOUNT1"); }
    // Writes below the fixture's own game folder and does not look at file.folder, so it lands on
    // file.full_path() only for a file built with game.
    std::string write_saved(const lw::SavedVarsFile& file, const std::string& text) {
        return temp.write("games/World of Warcraft/" + lw::flavor_folder_name(file.flavor) + "/" + file.relative_path(),
                          text);
    }

    // Declared first and so destroyed last, after the members that work inside this folder.
    lw::test::TempFolder temp;
    lw::test::FaultyFileSystem fs;
    lw::test::FakeWowProcess wow;
    lw::test::FixedClock clock{{stamp}};
    lw::HubStore store;
    lw::SavedFileWriter writer;
    std::string game;
};

TEST_F(GettingStartedTest, PresetOnAFreshStoreIsWrittenInItsOrder) {
    // A store that is not there yet reads as the default state.
    EXPECT_EQ(load_first_run(first_run()), FirstRunState{});
    // The last four fields report on an edit of the game's file: edit code, edit message, backup
    // folder and whether the file is as before. Here 1, "", "", false means that no edit was
    // tried.
    EXPECT_EQ(save_first_run_preset(first_run(), 1), (FirstRunOutcome{0, "saved", 1, "", "", false}));

    const lw::StoreRead read = store.load("first-run");
    ASSERT_EQ(read.code, 0);
    const lw::Entries& entries = read.table.as_table()->entries;
    // Five entries, not six: the undecided ruleset is left out, not written as a blank.
    ASSERT_EQ(entries.size(), 5u);
    const std::vector<std::pair<std::string, lw::Value>> expected{{"version", lw::Value(1.0)},
                                                                  {"done", lw::Value(false)},
                                                                  {"skipped", lw::Value(false)},
                                                                  {"preset", lw::Value("classic")},
                                                                  {"decided", lw::Value(stamp)}};
    // Compares by index, so the order of the entries counts as well as their values.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].first.as_string(), expected[i].first);
        EXPECT_TRUE(lw::values_equal(entries[i].second, expected[i].second)) << expected[i].first;
    }
    // The fields run done, skipped, ruleset, preset, decided. Preset 1 comes back from the word
    // "classic", and ruleset 0 stands for not decided.
    EXPECT_EQ(load_first_run(first_run()), (FirstRunState{false, false, 0, 1, stamp}));
    EXPECT_EQ(answers_view_text(load_first_run(first_run()), false),
              (lw::TextBlock{"Your answers: ruleset not decided yet, preset Classic.", {kept_line, nowhere_line}}));
}

TEST_F(GettingStartedTest, StoredValuesReadOnlyInTheirExactShape) {
    struct Case {
        std::string table;
        FirstRunState state;
    };
    // Rulesets map normal 1, pvp 2, rp 3 and presets classic 1, enhanced 2. A value of another
    // type or spelling falls back alone: "PvP" and "Classic" miss on their capitals, done = 1 is
    // not true, and a stored "hardcore" reads as not decided.
    const std::vector<Case> cases{
        {"{ version = 1, done = true, skipped = true, ruleset = \"rp\", preset = \"enhanced\", decided = \"d\" }",
         {true, true, 3, 2, "d"}},
        {"{ ruleset = \"hardcore\", preset = \"Classic\" }", {}},
        {"{ ruleset = \"PvP\", done = 1, skipped = \"true\", decided = 5 }", {}},
        {"{ ruleset = 2, preset = 1 }", {}},
        {"{ ruleset = \"pvp\" }", {false, false, 2, 0, ""}},
    };
    for (const Case& c : cases) {
        write_store(c.table);
        // Starts at -1 so that the 0 below must have been set by the load. Odd values do not make
        // the store count as unreadable.
        int code = -1;
        EXPECT_EQ(load_first_run(first_run(), &code), c.state) << c.table;
        EXPECT_EQ(code, 0);
    }
}

TEST_F(GettingStartedTest, AnswersOnAUsedStoreKeepTheFlagsAndStampEachSave) {
    write_store("{ version = 1, done = true, skipped = false, preset = \"enhanced\", decided = \"old\" }");
    EXPECT_EQ(save_first_run_ruleset(first_run(), 2).code, 0);
    // Only the ruleset was saved: done and the preset stay as planted, while "old" gives way to
    // the new stamp.
    EXPECT_EQ(load_first_run(first_run()), (FirstRunState{true, false, 2, 2, stamp}));
    EXPECT_EQ(answers_view_text(load_first_run(first_run()), true),
              (lw::TextBlock{"Your answers: ruleset PvP, preset Enhanced.", {kept_line, can_leave_line}}));

    EXPECT_EQ(save_first_run_preset(first_run(), 0).code, 0);   // 0 clears
    EXPECT_EQ(save_first_run_ruleset(first_run(), 9).code, 0);  // out of range: stored, reads as not decided
    // Clearing is not the same as a fresh store: done stays true and the stamp stays set.
    EXPECT_EQ(load_first_run(first_run()), (FirstRunState{true, false, 0, 0, stamp}));
    // The text looks at the two answers alone; with both at 0 it reads as if nothing had been
    // told, whatever the flags and the stamp say.
    EXPECT_EQ(
        answers_view_text(load_first_run(first_run()), true),
        (lw::TextBlock{not_told_headline,
                       {"Pick a ruleset and a preset below. Your answers are kept on this computer only. This does "
                        "not change the game."}}));
}

TEST_F(GettingStartedTest, RefusalsLeaveTheStoreAlone) {
    // Hardcore is refused before anything is read.
    EXPECT_EQ(save_first_run_ruleset(first_run(), 4),
              (FirstRunOutcome{1, "Hardcore is not available in WoW Forever yet", 1, "", "", false}));
    // Has to come before the next check, which goes through the same counted file system.
    EXPECT_EQ(fs.calls(FsOp::read_prefix) + fs.calls(FsOp::read_text) + fs.calls(FsOp::exists), 0);
    EXPECT_FALSE(fs.exists(store_path()));
    EXPECT_EQ(answer_saved_text(save_first_run_ruleset(first_run(), 4)),
              (lw::TextBlock{"Hardcore is not available in WoW Forever yet, so it was not saved.", {nothing_in_game}}));

    // A store that is there but unusable is never written over.
    const std::string damaged = "CorvaneHubData = { ruleset = \"pvp\" \n";
    temp.write("data/first-run.lua", damaged);
    int code = -1;
    EXPECT_EQ(load_first_run(first_run(), &code), FirstRunState{});
    // Load and save number their results separately: for the same damaged file load gives 3 and
    // the saves below give 2.
    EXPECT_EQ(code, 3);
    const FirstRunOutcome unreadable{
        2, "Corvane Hub's first-run file could not be read; it was left alone", 1, "", "", false};
    EXPECT_EQ(save_first_run_ruleset(first_run(), 1), unreadable);
    EXPECT_EQ(save_first_run_preset(first_run(), 2), unreadable);
    // Compared byte for byte, after two refused saves.
    EXPECT_EQ(lw::test::TempFolder::read(store_path()), damaged);
    EXPECT_EQ(answer_saved_text(unreadable),
              (lw::TextBlock{"Corvane Hub could not save your answer in its own folder.", {nothing_in_game}}));
    // Empty here and empty when nothing is decided: the note text alone does not tell the two
    // apart, the load code does.
    EXPECT_EQ(first_run_note_text(first_run()), "");
}

TEST_F(GettingStartedTest, SavedTextsByCode) {
    struct Case {
        std::int32_t code;
        std::string headline;
    };
    // Codes 0, 1 and 2 have their own headline; 3 and 7 share the general one. Only the code is
    // set on the outcome, so the headline cannot depend on the message.
    for (const Case& c : std::vector<Case>{{0, "Your answer is saved on this computer."},
                                           {1, "Hardcore is not available in WoW Forever yet, so it was not saved."},
                                           {2, "Corvane Hub could not save your answer in its own folder."},
                                           {3, "Your answer was not saved."},
                                           {7, "Your answer was not saved."}}) {
        FirstRunOutcome outcome;
        outcome.code = c.code;
        EXPECT_EQ(answer_saved_text(outcome), (lw::TextBlock{c.headline, {nothing_in_game}}));
    }
    const lw::TextBlock no_folder{"Corvane Hub's own folder could not be found, so your answer was not kept.",
                                  {nothing_in_game}};
    // false says there is no folder of our own. The answer is then dropped before the store is
    // touched: no file appears, though this store would have taken it, as the last save with true
    // shows.
    EXPECT_EQ(save_ruleset_answer(first_run(), false, 1), no_folder);
    EXPECT_EQ(save_preset_answer(first_run(), false, 1), no_folder);
    EXPECT_FALSE(fs.exists(store_path()));
    EXPECT_EQ(save_preset_answer(first_run(), true, 2),
              (lw::TextBlock{"Your answer is saved on this computer.", {nothing_in_game}}));
}

TEST_F(GettingStartedTest, NoteTableAndText) {
    EXPECT_EQ(first_run_note_text(first_run()), "");
    save_first_run_ruleset(first_run(), 2);
    save_first_run_preset(first_run(), 1);
    // The text is one whole assignment with no line break after the last brace, unlike the store's
    // file, which ends with one.
    EXPECT_EQ(first_run_note_text(first_run()),
              "CorvaneSuiteDB = {\n"
              "\t[\"hubFirstRun\"] = {\n"
              "\t\t[\"ruleset\"] = \"pvp\",\n"
              "\t\t[\"preset\"] = \"classic\",\n"
              "\t\t[\"decided\"] = \"" +
                  stamp +
                  "\",\n"
                  "\t},\n"
                  "}");

    struct Case {
        FirstRunState state;
        std::string inner;  // the printed hubFirstRun table
    };
    // An undecided answer or an empty stamp is left out. The second row has done and skipped both
    // true, and neither reaches the note.
    const std::vector<Case> cases{
        {{false, false, 3, 0, ""}, "{\n\t[\"ruleset\"] = \"rp\",\n}"},
        {{true, true, 0, 2, "s"}, "{\n\t[\"preset\"] = \"enhanced\",\n\t[\"decided\"] = \"s\",\n}"},
        {{false, false, 0, 0, ""}, "{}"},
    };
    for (const Case& c : cases) {
        const lw::Value note = first_run_note_table(c.state);
        ASSERT_TRUE(note.is_table());
        // One key only, so the note claims nothing else in the table it goes into.
        ASSERT_EQ(note.as_table()->entries.size(), 1u);
        const lw::Value* inner = lw::table_field_table(note, "hubFirstRun");
        ASSERT_NE(inner, nullptr);
        std::string printed;
        // Printed on its own from depth 0, so its lines stand one tab further left than in the
        // full text above.
        lw::print_value(printed, *inner, 0);
        EXPECT_EQ(printed, c.inner);
    }
}

TEST_F(GettingStartedTest, NoteRefusesBeforeReadingAnything) {
    // With an answer stored, the refusals below cannot be the one for having no answer.
    save_first_run_ruleset(first_run(), 1);
    lw::SavedVarsFile per_character = account_file();
    per_character.scope = 1;
    per_character.realm = "Gravemoss";
    per_character.character = "Aldra";
    lw::SavedVarsFile legacy = account_file();
    legacy.legacy = true;
    const lw::SavedVarsFile era = suite_file(game, lw::Flavor::classic_era, "ACCOUNT1");
    // An account name becomes part of the file's path, where ".." would lead out of the folder it
    // belongs in.
    lw::SavedVarsFile foreign = account_file();
    foreign.account = "..";
    fs.clear_faults();
    // Taken after the save, which reads the store itself, so the comparison at the end covers the
    // refused calls alone.
    const int reads_before = fs.calls(FsOp::read_prefix) + fs.calls(FsOp::read_text);

    // The right kind of file, but without the yes. It was not written to disk in this test, and
    // the answer is still 3 and not 6, so consent is settled before the file is looked for.
    EXPECT_EQ(leave_first_run_note(first_run(), writer, account_file(), false),
              (FirstRunOutcome{3, "nothing was changed: this needs your yes", 1, "", "", false}));
    // Each of these differs from the accepted account file in one respect: scope, legacy flag,
    // flavour or account name.
    for (const lw::SavedVarsFile& file : {per_character, legacy, era, foreign})
        EXPECT_EQ(
            leave_first_run_note(first_run(), writer, file, true),
            (FirstRunOutcome{5, "the note is only for Corvane Zovor's account file in WoW Forever", 1, "", "", false}));
    EXPECT_EQ(fs.calls(FsOp::read_prefix) + fs.calls(FsOp::read_text), reads_before);
    EXPECT_TRUE(lw::test::TempFolder::names_in(temp.at("backups")).empty());
}

TEST_F(GettingStartedTest, NoteRefusesWithoutAnswersOrSuiteData) {
    const lw::SavedVarsFile file = account_file();
    const std::string no_data = "Corvane Zovor has not saved its data here yet; log in once with it, then try again";
    write_saved(file, "CorvaneSuiteDB = { profile = 1 }\n");
    // The suite's table is there, so what stops this call is the lack of an answer.
    EXPECT_EQ(leave_first_run_note(first_run(), writer, file, true),
              (FirstRunOutcome{4, "there is no answer to save yet", 1, "", "", false}));

    save_first_run_preset(first_run(), 2);
    // The file exists but lacks CorvaneSuiteDB. The note goes only into a table the game has
    // already saved; it does not start one.
    const std::string only_auctions = "CorvaneSuiteAuctionDB = {}\n";
    write_saved(file, only_auctions);
    EXPECT_EQ(leave_first_run_note(first_run(), writer, file, true), (FirstRunOutcome{6, no_data, 1, "", "", false}));
    EXPECT_EQ(lw::test::TempFolder::read(file.full_path()), only_auctions);

    std::filesystem::remove(file.full_path());
    // A missing file gets the same code as one without the suite's table, and it is not created.
    EXPECT_EQ(leave_first_run_note(first_run(), writer, file, true), (FirstRunOutcome{6, no_data, 1, "", "", false}));
    EXPECT_FALSE(fs.exists(file.full_path()));

    temp.write("data/first-run.lua", "not a store");
    // The saved file is still missing here, which alone would give 6. Getting 2 shows that the
    // answers are read first.
    EXPECT_EQ(leave_first_run_note(first_run(), writer, file, true).code, 2);
    EXPECT_TRUE(lw::test::TempFolder::names_in(temp.at("backups")).empty());
}

TEST_F(GettingStartedTest, NoteGoesInThroughTheSafeEditor) {
    const lw::SavedVarsFile file = account_file();
    // Holds a neighbour entry, an old note and a second variable, so the checks below can tell
    // what was replaced from what was kept.
    write_saved(file,
                "CorvaneSuiteDB = {\n\t[\"profile\"] = 7,\n\t[\"hubFirstRun\"] = {\n\t\t[\"old\"] = true,\n\t},\n}\n"
                "CorvaneSuiteAuctionDB = { 1, 2 }\n");
    save_first_run_ruleset(first_run(), 3);

    wow.run_from(1);
    const FirstRunOutcome running = leave_first_run_note(first_run(), writer, file, true);
    // The writer's own code, 4, and its message are passed on beside the note's code 7, and the
    // last field confirms that the file is as before.
    EXPECT_EQ(running, (FirstRunOutcome{7, "World of Warcraft is running; nothing was changed", 4,
                                        "World of Warcraft is running; nothing was changed", "", true}));

    wow.run_from(0);
    // The same call with only the game's state changed: a refusal leaves nothing behind that
    // blocks another try.
    const FirstRunOutcome done = leave_first_run_note(first_run(), writer, file, true);
    EXPECT_EQ(done.code, 0);
    EXPECT_EQ(done.message, "the note was saved for Corvane Zovor");
    EXPECT_EQ(done.edit_code, 0);
    EXPECT_EQ(done.edit_message, "written");
    EXPECT_FALSE(done.file_as_before);
    ASSERT_FALSE(done.backup_folder.empty());
    // The backup gets its own folder, starting with "sv-", inside the writer's backups folder.
    EXPECT_EQ(done.backup_folder.rfind(temp.at("backups/sv-"), 0), 0u);

    const std::string text = lw::test::TempFolder::read(file.full_path());
    const lw::LuaParseResult parsed = lw::parse_lua_text(text, lw::lua_file_limits);
    ASSERT_TRUE(parsed.ok());
    // Still two assignments: the note went into the existing table and not into a second
    // CorvaneSuiteDB at the end, which would replace the whole first one when Lua runs the file.
    ASSERT_EQ(parsed.assignments.size(), 2u);
    const lw::Value& suite = parsed.assignments[0].value;
    EXPECT_EQ(lw::table_get(*suite.as_table(), "profile")->as_number(), 7);
    const lw::Value* note = lw::table_field_table(suite, "hubFirstRun");
    ASSERT_NE(note, nullptr);
    // What is expected is built from the store, so the ruleset and the stamp must both have
    // arrived.
    EXPECT_TRUE(lw::values_equal(*note, *lw::table_field_table(first_run_note_table(load_first_run(first_run())),
                                                               "hubFirstRun")));  // the old entry is replaced whole
    // Looks at the raw text, because parsed values would not show that the other variable had been
    // laid out anew.
    EXPECT_NE(text.find("CorvaneSuiteAuctionDB = { 1, 2 }\n"), std::string::npos);
}

TEST(GettingStartedContent, StepsFollowTheFlavoursPresent) {
    struct Case {
        bool forever;
        bool era;
        std::vector<std::string> ids;
    };
    // WoW Forever decides: with it present the steps are the same whether or not Classic Era is
    // there too. The era step shows only when Classic Era stands alone.
    for (const Case& c : std::vector<Case>{{true, true, {"welcome", "ruleset", "preset", "done"}},
                                           {true, false, {"welcome", "ruleset", "preset", "done"}},
                                           {false, true, {"welcome", "era", "done"}},
                                           {false, false, {"welcome", "done"}}})
        EXPECT_EQ(step_ids(getting_started_content(c.forever, c.era)), c.ids);

    const std::vector<GettingStartedStep> steps = getting_started_content(true, false);
    EXPECT_EQ(steps[0],
              (GettingStartedStep{
                  "welcome",
                  "Welcome to Corvane Hub",
                  {"This short helper explains the choices World of Warcraft asks you to make when you start.",
                   "Nothing here changes your game. You make the choices in the game itself; this only explains them.",
                   "You can skip it and open it again later."},
                  {}}));
    EXPECT_EQ(steps[1].title, "Pick a ruleset");
    EXPECT_EQ(
        steps[1].lines,
        (std::vector<std::string>{
            "WoW Forever has no realms to choose from. You choose a ruleset instead: the set of rules you play by.",
            "Corvane Zovor works the same on every ruleset, and it reads your ruleset from the game by itself.",
            "Tell us which one you plan to play and we will remember it here. This does not change the game."}));
    // The place in this list plus 1 is the number a save takes: normal is at 0 and saved as 1,
    // hardcore at 3 and refused as 4. Reordering the choices would shift what a number means.
    ASSERT_EQ(steps[1].choices.size(), 4u);
    EXPECT_EQ(steps[1].choices[0], (GettingStartedChoice{"normal", "Normal",
                                                         "The relaxed choice. Fighting other players is something you "
                                                         "opt into, not something that happens to you while you quest.",
                                                         true, ""}));
    EXPECT_EQ(steps[1].choices[2], (GettingStartedChoice{"rp", "RP",
                                                         "Role-play. For players who like to stay in character, with "
                                                         "the game's role-play naming and conduct rules.",
                                                         true, ""}));
    EXPECT_EQ(steps[1].choices[1], (GettingStartedChoice{"pvp", "PvP",
                                                         "Player versus player. Players of the other faction can "
                                                         "attack you out in the world. Pick this if you want that "
                                                         "danger.",
                                                         true, ""}));
    // false marks the choice as not open and comes with the reason to show; the save refuses the
    // same ruleset.
    EXPECT_EQ(steps[1].choices[3],
              (GettingStartedChoice{"hardcore", "Hardcore", "One life: a character that dies stays dead.", false,
                                    "Not available yet. Blizzard has said Hardcore comes to WoW Forever later."}));
    EXPECT_EQ(steps[2].title, "Classic or Enhanced");
    EXPECT_EQ(steps[2].lines,
              (std::vector<std::string>{
                  "The first time you log in, WoW Forever asks you to pick an experience preset. A preset sets a "
                  "group of game options in one go.",
                  "Either way you can change the single options later in the game's own settings, and Corvane Zovor "
                  "works with both.",
                  "Tell us which one you picked, or plan to pick. This does not change the game."}));
    // The ids are the very words the store and the note use, so renaming one would leave it out of
    // step with answers already saved.
    EXPECT_EQ(steps[2].choices,
              (std::vector<GettingStartedChoice>{
                  {"classic", "Classic", "Keeps the game close to how the original looked and played.", true, ""},
                  {"enhanced", "Enhanced", "Turns on the game's newer comfort options.", true, ""}}));
    EXPECT_EQ(steps[3].title, "All set");
    EXPECT_EQ(steps[3].lines,
              (std::vector<std::string>{
                  "Your answers are kept on this computer, in Corvane Hub's own folder.",
                  "If you like, Corvane Hub can leave a note with your answers for Corvane Zovor. That is the only "
                  "thing it would write, it happens only if you press the button, World of Warcraft must be closed, "
                  "and a backup is made first."}));
    EXPECT_EQ(getting_started_content(false, true)[1],
              (GettingStartedStep{"era",
                                  "Classic Era",
                                  {"On Classic Era you choose a realm, and the realm's type (Normal, PvP, RP or "
                                   "Hardcore) sets the rules.",
                                   "There is no preset to pick. Corvane Zovor reads the realm's rules from the game by "
                                   "itself."},
                                  {}}));
}

TEST_F(GettingStartedTest, ViewOnAFreshStore) {
    GameScan scan;
    scan.games.push_back({game, {record_of(game, lw::Flavor::classic_era)}});
    // The empty list holds the places a note could go, and true says that the answers folder was
    // found.
    GettingStartedView view = getting_started_view(scan, {}, first_run(), true);
    EXPECT_TRUE(view.readable);
    EXPECT_EQ(
        view.answers,
        (lw::TextBlock{not_told_headline,
                       {"Pick a ruleset and a preset below. Your answers are kept on this computer only. This does "
                        "not change the game."}}));
    EXPECT_EQ(view.state, FirstRunState{});
    EXPECT_EQ(step_ids(view.steps), (std::vector<std::string>{"welcome", "era", "done"}));
    EXPECT_EQ(view.note_text, "");
    EXPECT_TRUE(view.note_targets.empty());

    // No game found counts as WoW Forever; folders without flavours count as nothing found.
    EXPECT_EQ(step_ids(getting_started_view(GameScan{}, {}, first_run(), true).steps),
              (std::vector<std::string>{"welcome", "ruleset", "preset", "done"}));
    GameScan bare;
    bare.games.push_back({game, {}});
    EXPECT_EQ(step_ids(getting_started_view(bare, {}, first_run(), true).steps),
              (std::vector<std::string>{"welcome", "ruleset", "preset", "done"}));
    // Two game folders with one flavour each: flavours are gathered over the whole scan, so the
    // one in the second folder still counts.
    GameScan both;
    both.games.push_back({game, {record_of(game, lw::Flavor::classic_era)}});
    both.games.push_back({temp.at("other"), {record_of(temp.at("other"), lw::Flavor::forever)}});
    EXPECT_EQ(step_ids(getting_started_view(both, {}, first_run(), true).steps),
              (std::vector<std::string>{"welcome", "ruleset", "preset", "done"}));
    EXPECT_FALSE(fs.exists(store_path()));  // looking writes nothing
}

TEST_F(GettingStartedTest, ViewOnAUsedStore) {
    save_first_run_ruleset(first_run(), 1);
    // Targets are handed in ready made; the view passes them on and does not search for saved
    // files itself.
    const std::vector<NoteTarget> targets{{game, "ACCOUNT1", "Account ACCOUNT1"}};
    const GettingStartedView view = getting_started_view(GameScan{}, targets, first_run(), true);
    EXPECT_TRUE(view.readable);
    EXPECT_EQ(view.state, (FirstRunState{false, false, 1, 0, stamp}));
    EXPECT_EQ(view.answers,
              (lw::TextBlock{"Your answers: ruleset Normal, preset not decided yet.", {kept_line, can_leave_line}}));
    // The view shows exactly what the note text gives for the same store, so the user sees what
    // would be written.
    EXPECT_EQ(view.note_text, first_run_note_text(first_run()));
    EXPECT_EQ(view.note_text.rfind("CorvaneSuiteDB = ", 0), 0u);
    EXPECT_EQ(view.note_targets, targets);

    // Only the targets differ from the view above, and the second line changes with them: an offer
    // to leave a note needs a place to leave it.
    const GettingStartedView nowhere = getting_started_view(GameScan{}, {}, first_run(), true);
    EXPECT_EQ(nowhere.answers,
              (lw::TextBlock{"Your answers: ruleset Normal, preset not decided yet.", {kept_line, nowhere_line}}));
}

TEST(GettingStartedLabels, NoteTargetLabelNamesTheFolderOnlyWhenThereAreMore) {
    EXPECT_EQ(note_target_label("/g/World of Warcraft", "ACCOUNT1", 1), "Account ACCOUNT1");
    // Two blanks stand before the bracket. The count only switches the folder on and is not
    // printed, as the call with 5 shows.
    EXPECT_EQ(note_target_label("/g/World of Warcraft", "ACCOUNT1", 2), "Account ACCOUNT1  (/g/World of Warcraft)");
    EXPECT_EQ(note_target_label("/g/W", "B", 5), "Account B  (/g/W)");
}

TEST_F(GettingStartedTest, ViewWhenTheAnswersCannotBeKeptOrRead) {
    // A readable answer is on disk, so the empty state below comes from the missing-folder flag
    // and not from an empty store.
    save_first_run_ruleset(first_run(), 1);
    const std::vector<NoteTarget> targets{{game, "ACCOUNT1", "Account ACCOUNT1"}};
    const GettingStartedView no_folder = getting_started_view(GameScan{}, targets, first_run(), false);
    EXPECT_FALSE(no_folder.readable);
    EXPECT_EQ(no_folder.answers,
              (lw::TextBlock{"Corvane Hub's own folder could not be found, so your answers cannot be kept.", {}}));
    EXPECT_EQ(no_folder.state, FirstRunState{});
    EXPECT_EQ(no_folder.note_text, "");
    // Steps and targets do not depend on the store, so they stay in place when the answers cannot
    // be kept.
    EXPECT_EQ(no_folder.steps.size(), 4u);
    EXPECT_EQ(no_folder.note_targets, targets);

    // Well-formed Lua this time, but a number where a table belongs; it counts as unreadable just
    // like text that does not parse.
    const std::string damaged = "CorvaneHubData = 1\n";
    temp.write("data/first-run.lua", damaged);
    const GettingStartedView unreadable = getting_started_view(GameScan{}, targets, first_run(), true);
    EXPECT_FALSE(unreadable.readable);
    EXPECT_EQ(unreadable.answers, (lw::TextBlock{"Corvane Hub's own first-run file could not be read.",
                                                 {"It was left alone. Nothing in the game was changed."}}));
    EXPECT_EQ(unreadable.state, FirstRunState{});
    EXPECT_EQ(unreadable.note_text, "");
    // Looking at the page must not repair or replace the file.
    EXPECT_EQ(lw::test::TempFolder::read(store_path()), damaged);
}

}  // namespace
}  // namespace hub
