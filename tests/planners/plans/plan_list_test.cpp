/*
 * Checks which plans share a slot, how plans are taken out of a file's table, and how a game's
 * plan file is listed and trimmed. The slot tests work on values alone, while the list tests run
 * against real files in a PlanGame. There the data goes from a send or a direct write to
 * Plans.lua, then through read_plan_list and remove_plans, and is read back from disk with ids or
 * text. Most expected messages come from the same text functions the code uses, so a changed
 * wording there does not break these tests, while labels and summaries of rows are spelled out.
 */
#include "planners/plans/plan_list.h"

#include <gtest/gtest.h>

#include "planners/plans/leveling_guides.h"
#include "planners/plans/plan_sending.h"
#include "planners/plans/plan_tables.h"
#include "planners/plans/plan_texts.h"
#include "tests/planners/plans/plan_game.h"
#include "tests/support/fakes.h"

namespace hub {
namespace {

using lw::test::FixedClock;
using test::leveling_plan;
using test::lua_value;
using test::PlanGame;
using test::profession_plan;

// Two plans share a slot when type, character and realm agree and the type has a slot at all. For
// leveling both must name a guide, though not the same one; for a profession both must name the
// same one. So Ann's guide "a" and guide "b" share, but her Mining and Herbalism do not.
TEST(PlanSlots, SameSlot) {
    struct Case {
        const char* what;
        // The new plan comes first and the one already in the file second, in the order
        // same_plan_slot takes them. The two guide cases try a missing guide on one side and an
        // empty one on the other.
        std::string added;
        std::string kept;
        bool same;
    };
    // Ends in a comma so that more fields can follow; Lua also allows that comma right before the
    // closing brace.
    const std::string common = R"(character = "Ann", realm = "R", )";
    const Case cases[] = {
        {"leveling guides differ", R"({ type = "leveling", )" + common + R"(guide = "a" })",
         R"({ type = "leveling", )" + common + R"(guide = "b" })", true},
        {"no guide in the new plan", R"({ type = "leveling", )" + common + "}",
         R"({ type = "leveling", )" + common + R"(guide = "b" })", false},
        {"no guide in the kept plan", R"({ type = "leveling", )" + common + R"(guide = "a" })",
         R"({ type = "leveling", )" + common + R"(guide = "" })", false},
        {"another realm", R"({ type = "leveling", )" + common + R"(guide = "a" })",
         R"({ type = "leveling", character = "Ann", realm = "S", guide = "b" })", false},
        {"a name in another letter case", R"({ type = "leveling", )" + common + R"(guide = "a" })",
         R"({ type = "leveling", character = "ann", realm = "R", guide = "b" })", false},
        {"a missing realm is an empty one", R"({ type = "leveling", character = "Ann", guide = "a" })",
         R"({ type = "leveling", character = "Ann", realm = "", guide = "b" })", true},
        {"the same profession", R"({ type = "profession", )" + common + R"(profession = "Mining" })",
         R"({ type = "profession", )" + common + R"(profession = "Mining" })", true},
        {"another profession", R"({ type = "profession", )" + common + R"(profession = "Mining" })",
         R"({ type = "profession", )" + common + R"(profession = "Herbalism" })", false},
        {"no profession", R"({ type = "profession", )" + common + "}", R"({ type = "profession", )" + common + "}",
         false},
        {"talent plans never share", R"({ type = "spec", )" + common + "}", R"({ type = "spec", )" + common + "}",
         false},
        {"another kind", R"({ type = "leveling", )" + common + R"(guide = "a", profession = "Mining" })",
         R"({ type = "profession", )" + common + R"(guide = "b", profession = "Mining" })", false},
    };
    // The description is printed with a failure, since the cases share one line of code.
    for (const Case& c : cases)
        EXPECT_EQ(same_plan_slot(lua_value(c.added), lua_value(c.kept)), c.same) << c.what;
}

// The list runs from index 1 to the first gap: 1, 2 and 3 are taken, 4 is missing, so the plan at
// 5 is left out. Entries that are not tables are kept as they are, so callers must be ready for
// them.
TEST(PlanSlots, PlansOfAFile) {
    const std::vector<lw::Value> plans =
        plans_of_file(lua_value(R"({ plans = { { id = "a" }, "text", 3, [5] = { id = "e" } } })"));
    // Stops the test here on a wrong size, because the lines below index into the vector.
    ASSERT_EQ(plans.size(), 3u);
    EXPECT_EQ(lw::string_field(plans[0], "id"), "a");
    EXPECT_EQ(plans[1].as_string(), "text");
    EXPECT_EQ(plans[2].as_number(), 3);
    // Three ways to have no plans: a list that is not a table, a list with nothing at index 1, and
    // no table at all. None of them is an error.
    EXPECT_TRUE(plans_of_file(lua_value(R"({ plans = "none" })")).empty());
    EXPECT_TRUE(plans_of_file(lua_value(R"({ plans = { [2] = {} } })")).empty());
    EXPECT_TRUE(plans_of_file(lw::Value()).empty());
}

// What the send page does: send each kind, list the file, remove one, list again.
TEST(PlanList, SendListRemoveRoundTrip) {
    PlanGame game;
    const auto fs = lw::make_real_file_system();
    FixedClock clock({"2026-02-01_00-00-00"});

    // A game without a plan file counts as readable with nothing to say, so the page can tell "no
    // plans yet" from a broken file.
    PlanListView empty = read_plan_list(*fs, game.install, 1);
    EXPECT_TRUE(empty.found);
    EXPECT_FALSE(empty.file_there);
    EXPECT_TRUE(empty.readable);
    EXPECT_EQ(empty.text, "");
    EXPECT_TRUE(empty.rows.empty());

    // The text is split into the name Thrall and the realm Nethergarde Keep. The plan id expected
    // below has the realm without its space.
    const CharacterKey thrall = character_key_from_text(1, "Thrall-Nethergarde Keep");
    const LevelingGuide& guide = leveling_guides().front();
    // Both sends use the replacing form, yet the second drops nothing, since plans of different
    // types never share a slot. The ids come from the plan's own stamp, not from the clock:
    // 2026-01-02_03-04-05 becomes 20260102-030405.
    ASSERT_TRUE(send_plan_replacing(*fs, game.install, leveling_plan_table(thrall, guide, "2026-01-02_03-04-05"), clock,
                                    game.data)
                    .ok);
    ASSERT_TRUE(send_plan_replacing(*fs, game.install,
                                    send_profession_plan_table({1, "Jaina", ""}, "Mining", "cheapest", "current", 300,
                                                               "2026-01-02_03-04-06"),
                                    clock, game.data)
                    .ok);
    // A talent plan has no slot and goes through plain send_plan. Its one step is what the summary
    // counts as "1 talent point."
    const PlanSendResult talent = send_plan(
        *fs, game.install,
        lua_value(R"({ id = "spec-x", type = "spec", title = "Feral", character = "Ann", realm = "", flavor = "forever",
                      mode = "replan", keep = "saved", home = "classspec", class = "DRUID",
                      steps = { { target = { kind = "talent", id = 762 } } } })"),
        clock, game.data);
    ASSERT_TRUE(talent.ok) << talent.text;

    const PlanListView list = read_plan_list(*fs, game.install, 1);
    EXPECT_TRUE(list.found);
    EXPECT_TRUE(list.file_there);
    EXPECT_TRUE(list.readable);
    EXPECT_EQ(list.text, "");
    // The loop below indexes list.rows by the expected rows, so a short list must end the test
    // first.
    ASSERT_EQ(list.rows.size(), 3u);
    struct Row {
        const char* id;
        const char* type;
        const char* title;
        const char* character;
        const char* realm;
        const char* kind;
        const char* who;
        const char* summary;
    };
    // Rows come in file order, which is the order of sending, as new plans are appended. An empty
    // realm shows as "any" in the id and leaves the bare name in the label, as with Jaina, while
    // Thrall gets his realm in brackets.
    const Row rows[] = {
        {"leveling-Thrall-NethergardeKeep-20260102-030405", "leveling", "Elwynn Forest (levels 1 to 11)", "Thrall",
         "Nethergarde Keep", "Leveling plan", "Thrall (Nethergarde Keep)", "Guide: Elwynn Forest (levels 1 to 11)."},
        {"profession-Jaina-any-20260102-030406", "profession", "Mining to 300", "Jaina", "", "Profession plan", "Jaina",
         "Mining: Cheapest, from your skill, goal 300."},
        {"spec-x", "spec", "Feral", "Ann", "", "Talent plan", "Ann", "1 talent point."},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const PlanListRow& row = list.rows[i];
        EXPECT_EQ(row.id, rows[i].id);
        EXPECT_EQ(row.type, rows[i].type);
        EXPECT_EQ(row.title, rows[i].title);
        EXPECT_EQ(row.character, rows[i].character);
        EXPECT_EQ(row.realm, rows[i].realm);
        EXPECT_EQ(row.kind_label, rows[i].kind);
        EXPECT_EQ(row.character_label, rows[i].who);
        EXPECT_EQ(row.summary, rows[i].summary);
        // The row carries the plan itself as well as the texts made from it.
        EXPECT_EQ(lw::string_field(row.plan, "id"), rows[i].id);
    }

    // Removal goes by id, but the message names the plan by its title, so the player sees "Mining
    // to 300".
    const PlanSendResult removed = remove_plans(*fs, game.install, 1, rows[1].id, clock);
    EXPECT_TRUE(removed.ok);
    EXPECT_EQ(removed.text, plan_removed_text("Mining to 300", 1));
    EXPECT_EQ(game.ids(1), (std::vector<std::string>{rows[0].id, rows[2].id}));
    // Removing the same id twice is not a silent success: the second call reports the plan as
    // gone, and the two plans that are left stay.
    const PlanSendResult again = remove_plans(*fs, game.install, 1, rows[1].id, clock);
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.text, plan_gone_text(1));
    EXPECT_EQ(read_plan_list(*fs, game.install, 1).rows.size(), 2u);
    // The other game's file is another file.
    EXPECT_EQ(remove_plans(*fs, game.install, 0, rows[0].id, clock).text, plan_gone_text(0));
    // The id exists in forever but was removed from era, so the forever file must still hold it.
    EXPECT_EQ(game.ids(1), (std::vector<std::string>{rows[0].id, rows[2].id}));
}

// Taking out the middle plan must leave a and c in their old order, since the list shows plans in
// file order.
TEST(PlanList, RemoveTakesTheFirstOfAnIdAndKeepsTheOrder) {
    PlanGame game;
    // Written straight to the file, so no send rules apply before the removals.
    game.write_plans(0, {leveling_plan("a", "Ann", ""), leveling_plan("b", "Bo", ""), leveling_plan("c", "Cy", "")});
    const auto fs = lw::make_real_file_system();
    FixedClock clock;
    EXPECT_TRUE(remove_plans(*fs, game.install, 0, "b", clock).ok);
    EXPECT_EQ(game.ids(0), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(remove_plans(*fs, game.install, 0, "B", clock).text, plan_gone_text(0));
    EXPECT_TRUE(remove_plans(*fs, game.install, 0, "a", clock).ok);
    EXPECT_TRUE(remove_plans(*fs, game.install, 0, "c", clock).ok);
    // Removing the last plan leaves a file with an empty list. The file is not deleted, so
    // file_there stays true, unlike a game that never had one.
    EXPECT_EQ(game.ids(0), std::vector<std::string>{});
    EXPECT_TRUE(read_plan_list(*fs, game.install, 0).file_there);
}

// With era alone installed, index 0 is a real game and index 1 is a valid game that is not found.
TEST(PlanList, MissingUnreadableAndNotFound) {
    PlanGame game(false);
    const auto fs = lw::make_real_file_system();
    FixedClock clock;

    // With no file, removal answers that the plan is gone and writes nothing: not even the add-on
    // folder appears.
    EXPECT_EQ(remove_plans(*fs, game.install, 0, "a", clock).text, plan_gone_text(0));
    EXPECT_FALSE(std::filesystem::exists(game.addon(0)));

    const PlanListView missing = read_plan_list(*fs, game.install, 1);
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.text, game_not_found_text(1));
    EXPECT_EQ(remove_plans(*fs, game.install, 1, "a", clock).text, game_not_found_text(1));
    // An index beyond both games gets the same kind of answer instead of reaching into the flavour
    // list.
    EXPECT_EQ(remove_plans(*fs, game.install, 7, "a", clock).text, game_not_found_text(7));

    // The table is never closed, so the file is there but does not parse. The view keeps those two
    // facts apart: file_there is true and readable is false.
    game.write_text(0, "CorvaneSuitePlans = {");
    const PlanListView unreadable = read_plan_list(*fs, game.install, 0);
    EXPECT_TRUE(unreadable.found);
    EXPECT_TRUE(unreadable.file_there);
    EXPECT_FALSE(unreadable.readable);
    EXPECT_EQ(unreadable.text, plan_file_unreadable_text(0));
    EXPECT_TRUE(unreadable.rows.empty());
    // Removal refuses an unreadable file, because rewriting it would lose what it holds. The text
    // stays as it was and no copy is made in the data folder; starting again with a copy is left
    // to a send.
    const PlanSendResult removed = remove_plans(*fs, game.install, 0, "a", clock);
    EXPECT_FALSE(removed.ok);
    EXPECT_EQ(removed.text, plan_file_unreadable_text(0));
    EXPECT_EQ(game.text(0), "CorvaneSuitePlans = {");
    EXPECT_FALSE(std::filesystem::exists(game.data));
}

}  // namespace
}  // namespace hub
