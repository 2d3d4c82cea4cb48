/*
 * Checks how a plan gets into a game's Plans.lua and that a send which fails leaves the player's
 * file as it was. Each test prepares a PlanGame, sends through put_plan or one of its two
 * wrappers, then compares the message, the reason lines and the file on disk. FaultyFileSystem
 * makes chosen reads or renames fail, to reach the paths for busy files, failed copies and failed
 * writes. Those paths differ on purpose: a file that was read but does not parse is copied and
 * started again, while one that cannot be read is left alone. The last test maps outcome codes to
 * messages without any files.
 */
#include "planners/plans/plan_sending.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/addon/plans_addon.h"
#include "planners/plans/plan_texts.h"
#include "tests/planners/plans/plan_game.h"
#include "tests/support/fakes.h"
#include "tests/support/faulty_file_system.h"

namespace hub {
namespace {

using lw::test::FaultyFileSystem;
using lw::test::FixedClock;
using lw::test::FsOp;
using lw::test::TempFolder;
using test::leveling_plan;
using test::numbered_plans;
using test::PlanGame;
using test::profession_plan;
using test::quest_plan;

// Used as the clock's time, so it shows up both as the stamp in a written file and in the name of
// a kept copy.
const std::string stamp = "2026-01-02_03-04-05";
// Two different guides, so plans of one character that use them share a slot while being different
// plans.
const std::string guide_a = "forever/alliance/02-westfall";
const std::string guide_b = "forever/alliance/03-loch-modan";

// Gives the ids of plans in memory, in order, to compare with PlanGame::ids, which reads them from
// disk.
std::vector<std::string> ids_of(const std::vector<lw::Value>& plans) {
    std::vector<std::string> ids;
    for (const lw::Value& plan : plans)
        ids.push_back(lw::string_field(plan, "id"));
    return ids;
}

// Takes the list by value, so the caller's list stays as it was.
std::vector<std::string> with(std::vector<std::string> ids, const std::string& last) {
    ids.push_back(last);
    return ids;
}

// The message for a send to era that did not have to start an unreadable file again. It relies on
// the builders' titles, "T " and the id.
std::string sent(const std::string& id, bool replaced = false) { return plan_sent_text("T " + id, 0, replaced, false); }

TEST(PutPlan, StepsOverPlanFiles) {
    // Forty plans is the most a file may hold, so this one is exactly full.
    const std::vector<lw::Value> full = numbered_plans(40);
    // Also forty: 39 numbered plans and Ann's "old" at index 5, between p5 and p6. Erasing index 5
    // gives the 39 ids that stay when her slot is replaced, and the new id at the end makes forty
    // again.
    std::vector<lw::Value> full_with_slot = numbered_plans(39);
    full_with_slot.insert(full_with_slot.begin() + 5, leveling_plan("old", "Ann", guide_a));
    std::vector<std::string> full_ids = ids_of(full);
    std::vector<std::string> slot_dropped = ids_of(full_with_slot);
    slot_dropped.erase(slot_dropped.begin() + 5);

    struct Case {
        const char* what;
        std::optional<std::vector<lw::Value>> before;  // none: no plan file
        lw::Value plan;
        // False behaves as send_plan, true as send_plan_replacing.
        bool replacing;
        bool ok;
        std::string text;
        std::vector<std::string> after;  // for a refusal, the file is left byte for byte
        // The reasons the plan check gives. Empty on success, and also for a full file, where the
        // message says it all.
        std::vector<std::string> lines;
    };
    // A plan with the same id is replaced where it stands; otherwise the new one goes to the end.
    // When replacing, other plans of the slot are dropped and counted: o1, new, o2 becomes just
    // new, with a note for 2. The limit applies to the result, so a full file takes a plan that
    // pushes another out. The check covers the whole file, so an old plan with quest 999 also
    // stops a good new one.
    const Case cases[] = {
        {"a new file", std::nullopt, leveling_plan("new", "Ann", guide_a), false, true, sent("new"), {"new"}, {}},
        {"appended at the end",
         std::vector<lw::Value>{leveling_plan("a", "Bo", ""), profession_plan("b", "Bo", "Mining")},
         leveling_plan("new", "Ann", guide_a),
         false,
         true,
         sent("new"),
         {"a", "b", "new"},
         {}},
        {"replaced in place",
         std::vector<lw::Value>{leveling_plan("a", "Bo", ""), leveling_plan("new", "Cy", ""),
                                leveling_plan("c", "Bo", "")},
         leveling_plan("new", "Ann", guide_a),
         false,
         true,
         sent("new", true),
         {"a", "new", "c"},
         {}},
        {"the same slot kept by send_plan",
         std::vector<lw::Value>{leveling_plan("old", "Ann", guide_b)},
         leveling_plan("new", "Ann", guide_a),
         false,
         true,
         sent("new"),
         {"old", "new"},
         {}},
        {"the same slot dropped, with the note",
         std::vector<lw::Value>{leveling_plan("old", "Ann", guide_b), profession_plan("b", "Ann", "Mining")},
         leveling_plan("new", "Ann", guide_a),
         true,
         true,
         sent("new") + " " + plan_replaced_note(1),
         {"b", "new"},
         {}},
        {"a profession plan's slot is its profession",
         std::vector<lw::Value>{leveling_plan("o1", "Ann", guide_b), leveling_plan("o2", "Ann", guide_a),
                                profession_plan("p", "Ann", "Mining")},
         profession_plan("new", "Ann", "Mining"),
         true,
         true,
         sent("new") + " " + plan_replaced_note(1),
         {"o1", "o2", "new"},
         {}},
        {"a plan of the same id is replaced, not dropped",
         std::vector<lw::Value>{leveling_plan("o1", "Ann", guide_b), leveling_plan("new", "Ann", guide_b),
                                leveling_plan("o2", "Ann", guide_b)},
         leveling_plan("new", "Ann", guide_a),
         true,
         true,
         sent("new", true) + " " + plan_replaced_note(2),
         {"new"},
         {}},
        {"no slot without a guide, nor for another letter case",
         std::vector<lw::Value>{leveling_plan("o1", "Ann", ""), leveling_plan("o2", "ann", guide_b)},
         leveling_plan("new", "Ann", guide_a),
         true,
         true,
         sent("new"),
         {"o1", "o2", "new"},
         {}},
        {"a full file refuses a new id",
         full,
         leveling_plan("new", "Ann", guide_a),
         false,
         false,
         plan_file_full_text(0),
         full_ids,
         {}},
        {"a full file takes a plan of an id it holds",
         full,
         leveling_plan("p7", "Ann", guide_a),
         false,
         true,
         sent("p7", true),
         full_ids,
         {}},
        {"a full file takes the replacement of a slot",
         full_with_slot,
         leveling_plan("new", "Ann", guide_a),
         true,
         true,
         sent("new") + " " + plan_replaced_note(1),
         with(slot_dropped, "new"),
         {}},
        {"a plan for no game",
         std::vector<lw::Value>{leveling_plan("a", "Bo", "")},
         leveling_plan("new", "Ann", guide_a, "Era"),
         false,
         false,
         plan_without_game_text(),
         {"a"},
         {"The plan must say which game it is for: era or forever."}},
        {"a plan the check refuses",
         std::vector<lw::Value>{leveling_plan("a", "Bo", "")},
         quest_plan("new", 999),
         false,
         false,
         plan_refused_text("T new"),
         {"a"},
         {"Step 1 names quest 999, which is not in Corvane Zovor's quest data."}},
        {"another plan in the file fails the check",
         std::vector<lw::Value>{quest_plan("old", 999)},
         quest_plan("new", 123),
         false,
         false,
         plan_refused_text("T new"),
         {"old"},
         {"Another plan in the file (old): step 1 names quest 999, which is not in Corvane Zovor's quest data."}},
    };
    // A fresh game for each case, so no case sees the file another one left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlanGame game;
        // Without a before list not even the add-on folder exists, which is what the first send to
        // a game meets.
        if (c.before) game.write_plans(0, *c.before);
        const std::string before = c.before ? game.text(0) : std::string();
        const auto fs = lw::make_real_file_system();
        FixedClock clock({stamp});
        const PlanSendResult result = put_plan(*fs, game.install, c.plan, clock, c.replacing, game.data);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.lines, c.lines);
        EXPECT_EQ(game.ids(0), c.after);
        // A refusal must leave the folder as it was too: no temporary file beside Plans.lua, and
        // no add-on folder where there was none.
        if (!c.ok) {
            EXPECT_EQ(TempFolder::names_in_or_none(game.addon(0)),
                      c.before ? std::vector<std::string>{"Plans.lua"} : std::vector<std::string>{});
            if (c.before) {
                EXPECT_EQ(game.text(0), before);
            }
        } else {
            // Reads the file again from disk. The stamp must be the clock's, not the older one
            // write_plans put there, which proves that the file was written anew.
            const auto again = lw::make_real_file_system();
            EXPECT_EQ(string_field(lw::read_plan_file(*again, game.flavour(0)).table, "stamp"), stamp);
        }
        EXPECT_FALSE(std::filesystem::exists(game.data)) << "no copy of a file that read";
    }
}

// Plain send_plan keeps "old" although "a" has the same character and a guide, so the slot then
// holds two plans. The replacing send of "b" drops both, hence the note for 2 and a file with b
// alone.
TEST(PutPlan, SendAndSendReplacingDifferOnlyInTheSlot) {
    PlanGame game;
    game.write_plans(0, {leveling_plan("old", "Ann", guide_b)});
    const auto fs = lw::make_real_file_system();
    FixedClock clock;
    EXPECT_TRUE(send_plan(*fs, game.install, leveling_plan("a", "Ann", guide_a), clock, game.data).ok);
    EXPECT_EQ(game.ids(0), (std::vector<std::string>{"old", "a"}));
    const PlanSendResult replacing =
        send_plan_replacing(*fs, game.install, leveling_plan("b", "Ann", guide_a), clock, game.data);
    EXPECT_TRUE(replacing.ok);
    EXPECT_EQ(replacing.text, sent("b") + " " + plan_replaced_note(2));
    EXPECT_EQ(game.ids(0), (std::vector<std::string>{"b"}));
}

// The plan's own flavor field picks the folder, not an argument of the call: "forever" lands in
// game 1, and the era folder gets no plan file.
TEST(PutPlan, TheGameOfThePlanChoosesTheFlavourFolder) {
    PlanGame game;
    const auto fs = lw::make_real_file_system();
    FixedClock clock;
    const PlanSendResult forever =
        send_plan(*fs, game.install, leveling_plan("f", "Ann", guide_a, "forever"), clock, game.data);
    EXPECT_TRUE(forever.ok);
    EXPECT_EQ(forever.text, plan_sent_text("T f", 1, false, false));
    EXPECT_EQ(game.ids(1), std::vector<std::string>{"f"});
    EXPECT_EQ(game.ids(0), std::vector<std::string>{});

    // A second install with era alone. The missing game is reported by the message, without reason
    // lines, as the plan itself is not at fault.
    PlanGame era_only(false);
    const PlanSendResult missing =
        send_plan(*fs, era_only.install, leveling_plan("f", "Ann", guide_a, "forever"), clock, era_only.data);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.text, game_not_found_text(1));
    EXPECT_TRUE(missing.lines.empty());

    // A flavour folder without Interface/AddOns: nothing is made there.
    std::filesystem::remove_all(game.flavour(0).folder + "/Interface");
    // Game 0 still has its flavour folder but lost Interface, which is a different answer from a
    // game that is not found.
    const PlanSendResult no_addons = send_plan(*fs, game.install, leveling_plan("e", "Ann", guide_a), clock, game.data);
    EXPECT_FALSE(no_addons.ok);
    EXPECT_EQ(no_addons.text, no_addons_folder_text(0));
    EXPECT_EQ(TempFolder::names_in(game.flavour(0).folder), std::vector<std::string>{});
}

// Names and titles the player typed reach the file only within the check's limits.
TEST(PutPlan, TypedNamesAndLimitsAreCheckedFirst) {
    struct Case {
        const char* what;
        // The field of a good plan that is overwritten with the value below, so each case has one
        // fault.
        const char* field;
        std::string value;
        const char* line;
    };
    // Each length is one over its limit: 65 for a name or an id, 121 for a title. The realm's
    // length is given with the control byte so that both bytes are plainly part of the value.
    const Case cases[] = {
        {"a line break in the name", "character", "Ann\nB", "The plan must say which character it is for."},
        {"a control byte in the realm", "realm", std::string("R\x01", 2),
         "The plan must say which realm it is for (empty text means any realm)."},
        {"a name over 64 bytes", "character", std::string(65, 'n'), "The plan must say which character it is for."},
        {"a title over 120 bytes", "title", std::string(121, 't'),
         "The plan needs a title of at most 120 characters on one line."},
        {"an id over 64 characters", "id", std::string(65, 'i'),
         "The plan id must be 1 to 64 letters, digits, dots, dashes or underscores, starting with a letter or digit."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlanGame game;
        game.write_plans(0, {leveling_plan("a", "Bo", "")});
        const std::string before = game.text(0);
        lw::Value plan = leveling_plan("new", "Ann", guide_a);
        // Set on the finished table, because the builder pastes text into Lua source and a line
        // break there would break the parse instead of reaching the check.
        lw::table_set(*plan.as_table(), lw::Value(c.field), lw::Value(c.value));
        const auto fs = lw::make_real_file_system();
        FixedClock clock;
        const PlanSendResult result = send_plan(*fs, game.install, plan, clock, game.data);
        EXPECT_FALSE(result.ok);
        // The title is read from the changed plan, since the message repeats it even when the
        // title is what was refused.
        EXPECT_EQ(result.text, plan_refused_text(lw::string_field(plan, "title")));
        // One fault gives exactly one line.
        EXPECT_EQ(result.lines, std::vector<std::string>{c.line});
        EXPECT_EQ(game.text(0), before);
    }
    // Within the limits, quotes and backslashes are written as Lua strings and read back the same.
    PlanGame game;
    // The name holds a quote, two closing brackets and a backslash followed by the letter n.
    // Written without escaping, the quote would end the string and the backslash pair would come
    // back as a line break. The realm has exactly 64 bytes, the longest that passes.
    lw::Value plan = leveling_plan("new", "Ann", guide_a);
    lw::table_set(*plan.as_table(), lw::Value("character"), lw::Value("A\"n]]\\n"));
    lw::table_set(*plan.as_table(), lw::Value("realm"), lw::Value(std::string(64, 'r')));
    const auto fs = lw::make_real_file_system();
    FixedClock clock;
    ASSERT_TRUE(send_plan(*fs, game.install, plan, clock, game.data).ok);
    const lw::PlanFileRead read = lw::read_plan_file(*fs, game.flavour(0));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(lw::string_field(plans_of_file(read.table).at(0), "character"), "A\"n]]\\n");
}

// A file that was read but does not parse is not lost: its text is copied to the data folder
// first, and then Plans.lua starts again with the new plan alone.
TEST(PutPlan, AnUnreadableFileIsKeptAsACopyAndStartedAgain) {
    PlanGame game;
    // The outer table is never closed, so the whole file fails to parse, even though a plan with
    // the id "mine" can still be seen in it. That plan is not carried over and lives on in the
    // copy.
    const std::string garbage = "CorvaneSuitePlans = { format = 1, plans = { { id = \"mine\" } } -- cut short";
    game.write_text(0, garbage);
    // An earlier copy of the same second is never replaced.
    game.temp.write("data/plans-unreadable-era-2026-01-02_03-04-05.lua", "earlier");
    const auto fs = lw::make_real_file_system();
    FixedClock clock({stamp});
    const PlanSendResult result = send_plan(*fs, game.install, leveling_plan("new", "Ann", guide_a), clock, game.data);
    // The plain name for this second is taken, so the copy gets "-2" before its extension.
    const std::string copy = game.data + "/plans-unreadable-era-2026-01-02_03-04-05-2.lua";
    EXPECT_TRUE(result.ok);
    // The message says both that the file was started again and where the copy is; kept_copy gives
    // the same path to the caller.
    EXPECT_EQ(result.text, plan_sent_text("T new", 0, false, true) + " " + unreadable_copy_kept_text(copy));
    EXPECT_EQ(result.kept_copy, copy);
    EXPECT_TRUE(result.lines.empty());
    EXPECT_EQ(game.ids(0), std::vector<std::string>{"new"});
    EXPECT_EQ(TempFolder::read(copy), garbage);
    EXPECT_EQ(TempFolder::read(game.data + "/plans-unreadable-era-2026-01-02_03-04-05.lua"), "earlier");
    // Just the earlier copy and the new one, with no temporary file left behind.
    EXPECT_EQ(TempFolder::names_in(game.data).size(), 2u);
}

// An unreadable file may be overwritten only once a copy of it is known to be good. Whichever step
// of the copy fails, the answer is the same and the original text stays in place.
TEST(PutPlan, NoCopyMeansNoRestart) {
    struct Case {
        const char* what;
        bool data_is_a_file;
        bool fail_rename;
        bool fail_read_back;
    };
    const Case cases[] = {
        {"no data folder given", false, false, false},
        {"the data folder is a file", true, false, false},
        {"the copy cannot be put in place", false, true, false},
        {"the copy does not read back", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlanGame game;
        game.write_text(0, "not a plan file");
        // A file with the folder's name stands in the way, so the folder cannot be made.
        if (c.data_is_a_file) game.temp.write("data", "x");
        // Works on the real folders and fails just the operations set below. The name filter
        // "plans-unreadable" keeps the faults to the copy, so the reading of Plans.lua itself
        // still works.
        FaultyFileSystem fs;
        // The copy gets its final name by a rename, so failing the first one stops it after its
        // text was written.
        if (c.fail_rename) fs.fail_nth(FsOp::rename, 1, "plans-unreadable");
        // The first read of the copy is the read-back.
        if (c.fail_read_back) fs.fail_nth(FsOp::read_prefix, 1, "plans-unreadable");
        FixedClock clock({stamp});
        // The case without a fault or a file in the way is the one that passes an empty path,
        // meaning no data folder.
        const std::string data = c.fail_rename || c.fail_read_back || c.data_is_a_file ? game.data : std::string();
        const PlanSendResult result = send_plan(fs, game.install, leveling_plan("new", "Ann", guide_a), clock, data);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.text, unreadable_copy_failed_text(0));
        EXPECT_EQ(game.text(0), "not a plan file");
        EXPECT_EQ(TempFolder::names_in(game.addon(0)), std::vector<std::string>{"Plans.lua"});
        // Nothing half done may stay behind: a copy that was not put in place or did not read back
        // is taken away again. Where data is a file there is no folder to look into.
        if (!c.data_is_a_file) {
            EXPECT_EQ(TempFolder::names_in_or_none(game.data), std::vector<std::string>{});
        }
    }
}

// When the text cannot be read, nobody knows whether it is good, so a send neither replaces it nor
// starts it again, and a removal refuses as well.
TEST(PutPlan, ABusyFileIsLeftAlone) {
    PlanGame game;
    game.write_plans(0, {leveling_plan("a", "Bo", "")});
    const std::string before = game.text(0);
    FixedClock clock;
    {
        FaultyFileSystem fs;
        // Fails reads of Plans.lua from the first one on, so trying again does not help either.
        fs.fail_from(FsOp::read_prefix, 1, "Plans.lua");
        const PlanSendResult sent_busy =
            send_plan(fs, game.install, leveling_plan("new", "Ann", guide_a), clock, game.data);
        EXPECT_FALSE(sent_busy.ok);
        EXPECT_EQ(sent_busy.text, plan_file_busy_text(0));
        const PlanSendResult removed_busy = remove_plans(fs, game.install, 0, "a", clock);
        EXPECT_FALSE(removed_busy.ok);
        EXPECT_EQ(removed_busy.text, plan_file_busy_text(0));
        // The list has no separate answer for a busy file and shows the text for an unreadable
        // one.
        const PlanListView list = read_plan_list(fs, game.install, 0);
        EXPECT_FALSE(list.readable);
        EXPECT_EQ(list.text, plan_file_unreadable_text(0));
    }
    EXPECT_EQ(game.text(0), before);
    EXPECT_EQ(TempFolder::names_in(game.addon(0)), std::vector<std::string>{"Plans.lua"});

    // A file over the 32 MiB the add-on's files are read to.
    std::filesystem::resize_file(game.plans_path(0), lw::plans_addon_max_read_bytes + 1);
    // The file is now one byte over the limit, grown by resize_file. It counts as busy, not as
    // unreadable: since it was not read whole, no copy could be made of it, so the data folder
    // must not appear and the size must not change.
    const auto fs = lw::make_real_file_system();
    EXPECT_EQ(send_plan(*fs, game.install, leveling_plan("new", "Ann", guide_a), clock, game.data).text,
              plan_file_busy_text(0));
    EXPECT_EQ(remove_plans(*fs, game.install, 0, "a", clock).text, plan_file_busy_text(0));
    EXPECT_EQ(std::filesystem::file_size(game.plans_path(0)), lw::plans_addon_max_read_bytes + 1);
    EXPECT_FALSE(std::filesystem::exists(game.data));
}

// A new file is written under another name and then renamed over Plans.lua. When that rename
// fails, the old file has not been touched.
TEST(PutPlan, AFailedWriteLeavesTheOldFile) {
    PlanGame game;
    game.write_plans(0, {leveling_plan("a", "Bo", "")});
    const std::string before = game.text(0);
    FaultyFileSystem fs;
    // The slash ties the fault to a path ending in the plan file's name, and it lasts for later
    // renames too, so the removal below meets the same failure.
    fs.fail_from(FsOp::rename, 1, "/Plans.lua");
    FixedClock clock;
    const PlanSendResult result = send_plan(fs, game.install, leveling_plan("new", "Ann", guide_a), clock, game.data);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.text, plan_file_write_failed_text(0, false));
    EXPECT_EQ(game.text(0), before);
    // Removal writes the shorter list in the same way, so it fails with the same message and keeps
    // plan a.
    const PlanSendResult removed = remove_plans(fs, game.install, 0, "a", clock);
    EXPECT_EQ(removed.text, plan_file_write_failed_text(0, false));
    EXPECT_EQ(game.text(0), before);
    // The name "hub-new" marks the temporary file. After two failed writes none may be left in the
    // add-on folder.
    for (const std::string& name : TempFolder::names_in(game.addon(0)))
        EXPECT_EQ(name.find("hub-new"), std::string::npos) << name;
}

// Turns an outcome code and its problems into what the page shows, with the game index, title,
// plan id and success text passed by the caller.
TEST(PlansSendOutcomeText, EachKind) {
    // One problem of each kind: of the plan being sent, of another plan in the file, and of no
    // plan in particular.
    const std::vector<lw::PlanProblem> problems = {{"mine", "the plan needs a title"},
                                                   {"other", "step 2 names no quest id"},
                                                   {"", "more than 40 plans in one send"}};
    // A problem with the sent plan's id or with no id becomes a sentence of its own, with a
    // capital and a full stop. One with another id is put after a lead that names that plan, and
    // keeps its small letter.
    const std::vector<std::string> lines = {"The plan needs a title.",
                                            "Another plan in the file (other): step 2 names no quest id.",
                                            "More than 40 plans in one send."};
    struct Case {
        int code;
        bool ok;
        std::string text;
    };
    // Code 0 alone is a success and gives the caller's own text. The others each choose a message,
    // and code 1 is the one that uses the title.
    const Case cases[] = {
        {0, true, "Done."},
        {1, false, plan_refused_text("Mine")},
        {2, false, game_not_found_text(1)},
        {3, false, no_addons_folder_text(1)},
        {5, false, plan_file_write_failed_text(1, false)},
        {6, false, plan_file_write_failed_text(1, true)},
    };
    for (const Case& c : cases) {
        lw::PlanSendOutcome outcome;
        outcome.code = c.code;
        outcome.problems = problems;
        const PlanSendResult result = plans_send_outcome_text(outcome, 1, "Mine", "mine", "Done.");
        EXPECT_EQ(result.ok, c.ok) << c.code;
        EXPECT_EQ(result.text, c.text) << c.code;
        // The reason lines do not depend on the code, so they are filled in even for a success.
        EXPECT_EQ(result.lines, lines) << c.code;
    }
    // A removal names no id of its own: every plan's reason is its own line.
    lw::PlanSendOutcome outcome;
    // The plan id passed below is empty, so a problem that names "other" cannot be taken for the
    // caller's own plan and keeps its lead.
    outcome.code = 1;
    outcome.problems = {{"other", "step 2 names no quest id"}};
    EXPECT_EQ(plans_send_outcome_text(outcome, 0, "", "", "").lines,
              std::vector<std::string>{"Another plan in the file (other): step 2 names no quest id."});
}

}  // namespace
}  // namespace hub
