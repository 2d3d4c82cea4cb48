/*
 * Tests sending plans to the game's add-on folder and reading them back, on real temporary
 * folders. A typical test builds a game folder, passes Lua plan tables to send_plans, then checks
 * the result code, the messages and the files left on disk against golden fixtures.
 * FaultyFileSystem counts file operations and makes chosen ones fail, which shows that a refused
 * send writes nothing and a failed one keeps the earlier file. The rest covers read_plan_file,
 * which checks the stored checksum, and the quest id reader, whose outcome decides whether quest
 * ids are checked or a note is added.
 */
#include "core/addon/plan_send.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/addon/plans_addon.h"
#include "core/luatext/lua_reader.h"
#include "tests/core/addon/addon_fixtures.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::FaultyFileSystem;
using test::FsOp;
using test::TempFolder;

using test::addon_fixture;

// Turns a bare Lua expression into a Value by parsing it as the right side of an assignment and
// taking the first one. A parse error is recorded with EXPECT, since ASSERT cannot be used in a
// function that returns a value; the caller then goes on with a default Value.
Value lua(const std::string& text) {
    const LuaParseResult parsed = parse_lua_text("V = " + text, lua_file_limits);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? parsed.assignments[0].value : Value();
}

// The plan of the golden file Plans-one.lua.
Value leveling_plan(const std::string& id = "lvl-1", const std::string& flavor = "era", int quest = 123) {
    // The arguments are pasted into the Lua text without escaping, so an id or flavor must not
    // hold a quote or a backslash. The default quest 123 is one of the ids in the Quests.lua
    // fixture, so the default plan passes the quest check. Changing any text here changes the file
    // a send writes and breaks the comparisons with Plans-one.lua.
    return lua(R"({ id = ")" + id + R"(", type = "leveling", title = "Westfall run", character = "Ana", realm = "", )" +
               R"(flavor = ")" + flavor + R"(", mode = "side-trip", keep = "saved", steps = { )" +
               R"({ target = { kind = "quest", id = )" + std::to_string(quest) + R"(, action = "accept" } }, )" +
               R"({ target = { kind = "place" }, when = { minLevel = 10 } } } })");
}

// The stamp is part of what a send writes: the same plans under another stamp make a new file.
// Tests that compare with Plans-one.lua therefore have to send with this one.
const std::string stamp = "2026-01-02_03-04-05";
// Expected when the quest file is absent. A file that is present but unreadable gives a different
// note, with the reason in it.
const char* const quest_data_note =
    "Corvane Zovor Quest Data is not installed in that game folder, so quest ids were not checked";

// A Classic Era flavour folder with the suite's quest data installed.
struct Game {
    // Members are initialized in the order they are declared, and each of the next three is built
    // from the one before it, so this order must stay.
    TempFolder temp;
    WowFlavor era{Flavor::classic_era, temp.make_dir("World of Warcraft/_classic_era_")};
    std::string addon = era.folder + "/Interface/AddOns/CorvaneSuite_Plans";
    std::string plans = addon + "/Plans.lua";
    // Interface/AddOns has to be made here because a send does not create it; without it
    // send_plans stops with code 3. Passing false leaves out the quest data, so sends go through
    // unchecked and carry a note.
    explicit Game(bool quest_data = true) {
        temp.make_dir("World of Warcraft/_classic_era_/Interface/AddOns");
        if (quest_data) {
            temp.write("World of Warcraft/_classic_era_/Interface/AddOns/CorvaneSuite_QuestData/Data/Quests.lua",
                       addon_fixture("Quests.lua"));
        }
    }
};

// Adds up the three operations by which a file can appear or change. Making folders is not
// counted, so a test that wants no change at all on disk adds make_dirs itself.
int writes(const FaultyFileSystem& fs) {
    return fs.calls(FsOp::write_new_file) + fs.calls(FsOp::write_file) + fs.calls(FsOp::rename);
}

// Three sends follow one another on the same folder, each with a fresh file system object so that
// its counts start from zero. The order matters: the second and third rely on the files the first
// one left.
TEST(AddonPlanSend, SendingTwiceWritesNothingUnchanged) {
    Game game;
    FaultyFileSystem first;
    const PlanSendOutcome sent = send_plans(first, game.era, {leveling_plan()}, stamp);
    EXPECT_EQ(sent.code, 0);
    EXPECT_EQ(sent.message, "sent");
    EXPECT_TRUE(sent.problems.empty());
    EXPECT_TRUE(sent.notes.empty());
    EXPECT_EQ(sent.addon_folder, game.addon);
    EXPECT_EQ(sent.plan_file, game.plans);
    // This same text stands in Plans-one.lua, where ReadingThePlanFile looks it up to alter it.
    EXPECT_EQ(sent.checksum, "c4846de7924c0b0b");
    EXPECT_EQ(TempFolder::read(game.plans), addon_fixture("Plans-one.lua"));
    EXPECT_EQ(TempFolder::read(game.addon + "/Tickets.lua"), addon_fixture("Tickets-empty.lua"));

    // Same plans and same stamp, so the file would come out identical and is left alone.
    FaultyFileSystem second;
    EXPECT_EQ(send_plans(second, game.era, {leveling_plan()}, stamp).code, 0);
    EXPECT_EQ(writes(second), 0);
    EXPECT_EQ(second.calls(FsOp::read_text), 0);  // every read is capped

    // Only the stamp differs, by one second, yet the plan file has to be replaced. One new file
    // and one rename mean that just Plans.lua was rewritten, through a temporary file, while the
    // other add-on files stayed as they were.
    FaultyFileSystem third;
    EXPECT_EQ(send_plans(third, game.era, {leveling_plan()}, "2026-01-02_03-04-06").code, 0);
    EXPECT_EQ(third.calls(FsOp::rename), 1);
    EXPECT_EQ(third.calls(FsOp::write_new_file), 1);

    // An empty set leaves a valid file with no plans.
    const auto real = make_real_file_system();
    EXPECT_EQ(send_plans(*real, game.era, {}, stamp).message, "sent");
    const PlanFileRead read = read_plan_file(*real, game.era);
    EXPECT_TRUE(read.ok);
    EXPECT_TRUE(table_get(*read.table.as_table(), "plans")->as_table()->entries.empty());
}

// Under Wine the game loads "interface/addons/corvanesuite_plans" from "_Classic_Era_" as well: the
// send uses those folders and files and makes none beside them.
TEST(AddonPlanSend, UsesTheGamesFoldersInTheLetterCaseTheyHave) {
    // Game is not used here because it makes the folders in their usual spelling, and this test
    // needs other letter cases from the flavour folder down to the files.
    TempFolder temp;
    const WowFlavor era{Flavor::classic_era, temp.make_dir("World of Warcraft/_Classic_Era_")};
    const std::string addons = temp.make_dir("World of Warcraft/_Classic_Era_/interface/addons");
    temp.write("World of Warcraft/_Classic_Era_/interface/addons/corvanesuite_questdata/data/quests.lua",
               addon_fixture("Quests.lua"));
    const std::string addon = addons + "/corvanesuite_plans";
    // An outdated TOC and plan file under lower-case names. Both must be overwritten under the
    // names they have; a second file in the usual spelling beside them would show up in the
    // listings below.
    temp.write("World of Warcraft/_Classic_Era_/interface/addons/corvanesuite_plans/corvanesuite_plans.toc",
               "## Title: an older release\r\n");
    temp.write("World of Warcraft/_Classic_Era_/interface/addons/corvanesuite_plans/plans.lua", "-- old plans\n");

    const auto fs = make_real_file_system();
    EXPECT_TRUE(is_flavour_folder(*fs, era));
    const PlanSendOutcome sent = send_plans(*fs, era, {leveling_plan()}, stamp);
    EXPECT_EQ(sent.code, 0) << sent.message;
    EXPECT_TRUE(sent.notes.empty()) << "the quest data was found";
    EXPECT_EQ(sent.addon_folder, addon);
    EXPECT_EQ(sent.plan_file, addon + "/plans.lua");
    EXPECT_EQ(TempFolder::read(addon + "/plans.lua"), addon_fixture("Plans-one.lua"));
    EXPECT_EQ(TempFolder::read(addon + "/corvanesuite_plans.toc"), addon_fixture("CorvaneSuite_Plans.toc"));
    // Each level is listed by itself, so a stray folder in the usual spelling would be caught at
    // the level where it was made.
    EXPECT_EQ(TempFolder::names_in(temp.at("World of Warcraft")), std::vector<std::string>{"_Classic_Era_"});
    EXPECT_EQ(TempFolder::names_in(era.folder), std::vector<std::string>{"interface"});
    EXPECT_EQ(TempFolder::names_in(era.folder + "/interface"), std::vector<std::string>{"addons"});
    EXPECT_EQ(TempFolder::names_in(addons), (std::vector<std::string>{"corvanesuite_plans", "corvanesuite_questdata"}));
    // The toc and plans.lua that existed keep their lower-case names, while the four files that
    // were missing are made in the usual spelling. The list is in byte order, where capitals come
    // before small letters.
    EXPECT_EQ(TempFolder::names_in(addon),
              (std::vector<std::string>{"CorvaneSuite_Plans_Camelot.toc", "CorvaneSuite_Plans_Forever.toc",
                                        "Prices.lua", "Tickets.lua", "corvanesuite_plans.toc", "plans.lua"}));
    EXPECT_TRUE(read_plan_file(*fs, era).ok);

    // Another spelling beside the exact flavour folder is not the one the game plays from.
    temp.make_dir("World of Warcraft/_classic_era_/Interface/AddOns");
    // The same folder passed this check a moment ago. Once the exact name _classic_era_ exists
    // next to it, the other spelling is refused with code 2. The two names are separate folders
    // only on a case-sensitive disk.
    EXPECT_FALSE(is_flavour_folder(*fs, era));
    EXPECT_EQ(send_plans(*fs, era, {leveling_plan()}, stamp).code, 2);
    EXPECT_TRUE(is_flavour_folder(*fs, WowFlavor{Flavor::classic_era, temp.at("World of Warcraft/_classic_era_")}));
}

TEST(AddonPlanSend, RefusalsWriteNothing) {
    // Ids p0 to p40 make 41 plans, one over the limit of 40. They are all different, so the rule
    // against equal ids does not add a second problem.
    std::vector<Value> many;
    for (int i = 0; i < 41; ++i)
        many.push_back(leveling_plan("p" + std::to_string(i)));
    struct Case {
        const char* what;
        std::vector<Value> plans;
        std::string stamp;
        // Left empty when a case only needs some problem to be reported and its exact wording does
        // not matter here.
        std::vector<PlanProblem> expected;
    };
    // A problem names the plan it belongs to, or has an empty id when it concerns the whole send,
    // as with the count, the stamp or the final writing. Quest 124 is refused because the fixture
    // holds 12, 55, 123, 321 and 4567; it sits in the plan's first step, and steps are counted
    // from 1.
    const std::vector<Case> cases = {
        {"41 plans", many, stamp, {{"", "more than 40 plans in one send"}}},
        {"long stamp", {leveling_plan()}, std::string(33, '1'), {{"", "the version stamp is not plain text"}}},
        {"stamp with a tab", {leveling_plan()}, "a\tb", {{"", "the version stamp is not plain text"}}},
        {"two plans with one id",
         {leveling_plan("a"), leveling_plan("b"), leveling_plan("a")},
         stamp,
         {{"a", "two plans in the send have the same id"}}},
        {"a quest the quest data lacks",
         {leveling_plan("q", "era", 124)},
         stamp,
         {{"q", "step 1 names quest 124, which is not in Corvane Zovor's quest data"}}},
        {"a plan missing its fields", {lua(R"({ id = "f" })")}, stamp, {}},
        {"nested too deep for the file",
         {[] {
             // Ten nested tables still parse by themselves, which the lua helper confirms. In the
             // plan file they would sit deeper, inside the plan and the tables around it, and that
             // is too deep to be written.
             Value plan = leveling_plan("d");
             table_set(*plan.as_table(), "extra", lua(std::string(10, '{') + "1" + std::string(10, '}')));
             return plan;
         }()},
         stamp,
         {{"", "the plans could not be written as plain data"}}},
    };
    for (const Case& c : cases) {
        Game game;
        FaultyFileSystem fs;
        const PlanSendOutcome outcome = send_plans(fs, game.era, c.plans, c.stamp);
        EXPECT_EQ(outcome.code, 1) << c.what;
        EXPECT_EQ(outcome.message, "a plan was refused; nothing was written");
        if (!c.expected.empty()) {
            EXPECT_EQ(outcome.problems, c.expected) << c.what;
        }
        EXPECT_FALSE(outcome.problems.empty()) << c.what;
        // Even the add-on folder may not be made, so the plans have to be judged before the first
        // change on disk.
        EXPECT_EQ(fs.calls(FsOp::make_dirs) + writes(fs), 0) << c.what;
        EXPECT_TRUE(outcome.checksum.empty());
    }
}

TEST(AddonPlanSend, NotesDoNotStopASend) {
    // With no quest data there is nothing to check ids against, so quest 999, which the fixture
    // lacks, is accepted as well.
    Game game(false);
    const auto fs = make_real_file_system();
    // Without the quest data any quest id goes through, with a note.
    const PlanSendOutcome outcome =
        send_plans(*fs, game.era, {leveling_plan("a", "forever", 999), leveling_plan("b")}, stamp);
    EXPECT_EQ(outcome.code, 0);
    // Order counts in this comparison: the note about a plan comes before the one about the quest
    // data. Plan b is for this game and has no note of its own.
    EXPECT_EQ(outcome.notes,
              (std::vector<std::string>{"plan a is for the other game; the game lists it here and does not take it on",
                                        quest_data_note}));
    EXPECT_EQ(read_plan_file(*fs, game.era).message, "ok");
}

TEST(AddonPlanSend, FolderAndDiskFailures) {
    {
        Game game;
        FaultyFileSystem fs;
        // The folder is a real Classic Era one but is passed as WoW Forever, so flavour and folder
        // name disagree. The refusal comes before the add-on folder is worked out, hence the empty
        // path.
        const PlanSendOutcome outcome = send_plans(fs, {Flavor::forever, game.era.folder}, {}, stamp);
        EXPECT_EQ(outcome.code, 2);
        EXPECT_EQ(outcome.message, "that is not a Classic Era or WoW Forever game folder");
        EXPECT_TRUE(outcome.addon_folder.empty());
    }
    {
        TempFolder temp;
        FaultyFileSystem fs;
        // The folder name fits the flavour this time, so the send gets one step further and stops
        // at the missing Interface/AddOns with code 3 in place of 2.
        const PlanSendOutcome outcome = send_plans(fs, {Flavor::forever, temp.make_dir("G/_forever_")}, {}, stamp);
        EXPECT_EQ(outcome.code, 3);
        EXPECT_EQ(outcome.message, "that game folder has no Interface/AddOns folder");
        EXPECT_TRUE(outcome.plan_file.empty());
    }
    {
        // The disk refuses the rename: the plans sent before are still whole.
        Game game;
        const auto real = make_real_file_system();
        ASSERT_EQ(send_plans(*real, game.era, {leveling_plan()}, stamp).code, 0);
        FaultyFileSystem fs;
        // The name limits the failure to the plan file's rename. The second send has other plans
        // and another stamp, so it cannot skip the write as unchanged.
        fs.fail_nth(FsOp::rename, 1, "Plans.lua");
        const PlanSendOutcome outcome = send_plans(fs, game.era, {}, "2026-01-02_03-04-06");
        EXPECT_EQ(outcome.code, 5);
        EXPECT_EQ(outcome.message, "the plan file could not be written; what was there is untouched");
        EXPECT_EQ(TempFolder::read(game.plans), addon_fixture("Plans-one.lua"));
        // The temporary file has to be cleared away after the failed rename, or it would stay in
        // the game's folder.
        EXPECT_FALSE(std::filesystem::exists(game.addon + "/Plans.lua.hub-new"));
    }
    {
        Game game;
        FaultyFileSystem fs;
        fs.fail_nth(FsOp::make_dirs, 1);
        const PlanSendOutcome outcome = send_plans(fs, game.era, {}, stamp);
        EXPECT_EQ(outcome.code, 5);
        EXPECT_EQ(outcome.message, "the plans add-on folder could not be made");
        // The path is filled in even on this failure, so a caller can tell the user which folder
        // could not be made.
        EXPECT_EQ(outcome.addon_folder, game.addon);
    }
    {
        Game game;
        FaultyFileSystem fs;
        // Plans.lua does not exist before this send, so its first capped read is the check made
        // after writing. The file is already in place by then, which is why this is code 6 and not
        // 5, and why the checksum is still reported.
        fs.fail_nth(FsOp::read_prefix, 1, "Plans.lua");
        const PlanSendOutcome outcome = send_plans(fs, game.era, {}, stamp);
        EXPECT_EQ(outcome.code, 6);
        EXPECT_EQ(outcome.message, "the plan file is in place but did not read back the same");
        EXPECT_EQ(outcome.checksum, "0dd310e1f8090405");
    }
}

TEST(AddonPlanSend, ReadingThePlanFile) {
    Game game;
    const auto fs = make_real_file_system();
    PlanFileRead read = read_plan_file(*fs, game.era);
    // A missing file has its own flag, separate from a file that is there but bad: the cases below
    // all have exists set, even where ok is false.
    EXPECT_FALSE(read.exists);
    EXPECT_EQ(read.message, "no plan file there");

    struct Case {
        const char* what;
        std::string text;
        bool ok;
        const char* message;
    };
    std::string edited = addon_fixture("Plans-one.lua");
    // Changes the first character of the checksum from c to d. The file remains well-formed Lua
    // with the same plans, so only the comparison of the check can reject it.
    edited.replace(edited.find("c4846de7924c0b0b"), 1, "d");
    const std::vector<Case> cases = {
        {"good", addon_fixture("Plans-one.lua"), true, "ok"},
        {"extra assignment", addon_fixture("Plans-one.lua") + "X = 1\n", false,
         "the plan file is not one plain CorvaneSuitePlans table"},
        {"not Lua", "CorvaneSuitePlans = {", false, "the plan file is not one plain CorvaneSuitePlans table"},
        {"another name", "Plans = {}", false, "the plan file is not one plain CorvaneSuitePlans table"},
        {"checksum edited by hand", edited, false, "the plan file's check does not match what is in it"},
    };
    for (const Case& c : cases) {
        game.temp.write("World of Warcraft/_classic_era_/Interface/AddOns/CorvaneSuite_Plans/Plans.lua", c.text);
        read = read_plan_file(*fs, game.era);
        EXPECT_TRUE(read.exists) << c.what;
        EXPECT_EQ(read.ok, c.ok) << c.what;
        EXPECT_EQ(read.message, c.message) << c.what;
        // The table is filled only when the file passed; a rejected file gives an empty table, so
        // its contents cannot be used by mistake.
        EXPECT_EQ(read.table.as_table()->entries.empty(), !c.ok) << c.what;
    }
}

TEST(AddonPlanSend, QuestIds) {
    EXPECT_EQ(parse_quest_ids(addon_fixture("Quests.lua")), (std::set<std::int64_t>{12, 55, 123, 321, 4567}));
    // The first id is larger than 32 bits can hold, which is why ids are 64-bit. The T[1] that
    // ends the text with no newline after it is not counted.
    EXPECT_EQ(parse_quest_ids("T[999999999999]\nT[1]"), (std::set<std::int64_t>{999999999999}));
    EXPECT_TRUE(parse_quest_ids("").empty());

    Game with;
    Game without(false);
    const auto fs = make_real_file_system();
    EXPECT_EQ(read_quest_ids(*fs, with.era), (std::set<std::int64_t>{12, 55, 123, 321, 4567}));
    // No value means that there was no file to read. That differs from the empty set
    // parse_quest_ids gives for empty text, which would say that no quest exists.
    EXPECT_FALSE(read_quest_ids(*fs, without.era).has_value());
}

// A quest file that is there but cannot be read is no missing add-on: the send says which it was
// and why, and goes on without the quest check as it does without the add-on.
TEST(AddonPlanSend, AQuestFileThatCannotBeReadIsSaidWithItsReason) {
    const std::string quests_relative =
        "World of Warcraft/_classic_era_/Interface/AddOns/CorvaneSuite_QuestData/Data/Quests.lua";
    // Builds the whole note around a reason, so the cases below differ only in that part.
    const auto unread = [](const std::string& reason) {
        return "Corvane Zovor Quest Data's Quests.lua could not be read (" + reason +
               "), so quest ids were not checked";
    };
    struct Case {
        const char* what;
        // Returns nothing because ASSERT_EQ may only be used in a void function. A failed ASSERT
        // leaves just the setup; the loop then goes on with the send.
        std::function<void(Game&, FaultyFileSystem&)> setup;
        std::vector<std::string> notes;
    };
    // truncate makes the short fixture longer by adding zero bytes, so quest 123 is still found at
    // its start. 32 MiB is 33554432 bytes: at that size the file is read and no note appears, and
    // at 33554433 it is refused for its size.
    const Case cases[] = {
        {"exactly the most that is read",
         [&](Game& game, FaultyFileSystem&) {
             ASSERT_EQ(
                 ::truncate(game.temp.at(quests_relative).c_str(), static_cast<off_t>(plans_addon_max_read_bytes)), 0);
         },
         {}},
        {"one byte more",
         [&](Game& game, FaultyFileSystem&) {
             ASSERT_EQ(
                 ::truncate(game.temp.at(quests_relative).c_str(), static_cast<off_t>(plans_addon_max_read_bytes + 1)),
                 0);
         },
         {unread("it is larger than 32 MiB, the most Corvane Hub reads")}},
        {"a refused read",
         [](Game&, FaultyFileSystem& fs) { fs.fail_from(FsOp::read_prefix, 1, "Quests.lua"); },
         {unread("the system did not let Corvane Hub read it")}},
        {"a folder in its place",
         [&](Game& game, FaultyFileSystem&) {
             // The file has to go first, because a folder cannot be made under a name that a file
             // holds.
             std::filesystem::remove(game.temp.at(quests_relative));
             game.temp.make_dir(quests_relative);
         },
         {unread("it is not a regular file")}},
        {"no file",
         [&](Game& game, FaultyFileSystem&) { std::filesystem::remove(game.temp.at(quests_relative)); },
         {quest_data_note}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, since the setups change or delete the quest file.
        Game game;
        FaultyFileSystem fs;
        c.setup(game, fs);
        const PlanSendOutcome sent = send_plans(fs, game.era, {leveling_plan()}, stamp);
        EXPECT_EQ(sent.code, 0) << sent.message;
        EXPECT_EQ(sent.notes, c.notes);
        // The plan file is the same in all cases: whether the ids were checked shows in the notes
        // and not in what the game loads.
        EXPECT_EQ(TempFolder::read(game.plans), addon_fixture("Plans-one.lua"));
    }
}

// Files of the add-on and the quest data are read up to 32 MiB; a longer one counts as unreadable.
TEST(AddonPlanSend, ReadsStopAt32MiB) {
    Game game;
    const auto fs = make_real_file_system();
    const std::string quests = game.era.folder + "/Interface/AddOns/CorvaneSuite_QuestData/Data/Quests.lua";
    for (const std::size_t size : {plans_addon_max_read_bytes, plans_addon_max_read_bytes + 1}) {
        // Writes the short text again in each round, so each size is reached by growing a six-byte
        // file.
        game.temp.write("World of Warcraft/_classic_era_/Interface/AddOns/CorvaneSuite_QuestData/Data/Quests.lua",
                        "T[12]\n");
        ASSERT_EQ(::truncate(quests.c_str(), static_cast<off_t>(size)), 0);
        const QuestIds ids = read_quest_ids(*fs, game.era);
        EXPECT_EQ(ids.has_value(), size == plans_addon_max_read_bytes) << size;
    }
    std::string plan_file = addon_fixture("Plans-one.lua");
    game.temp.write("World of Warcraft/_classic_era_/Interface/AddOns/CorvaneSuite_Plans/Plans.lua", plan_file);
    // The file still begins with a complete, valid plan table. The message must therefore come
    // from the size limit and not from parsing the zeros that follow.
    ASSERT_EQ(::truncate(game.plans.c_str(), static_cast<off_t>(plans_addon_max_read_bytes + 1)), 0);
    EXPECT_EQ(read_plan_file(*fs, game.era).message,
              "the plan file could not be read (or is bigger than Corvane Hub reads)");
}

}  // namespace
}  // namespace lw
