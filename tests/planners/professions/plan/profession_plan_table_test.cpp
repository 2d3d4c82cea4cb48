/*
 * Checks how the choices for a profession plan become the table that is sent: make_slug shortens
 * names, profession_plan_id joins the slugs with the digits of a stamp, and planner_plan_table
 * lays out the fields in a fixed order. Values it does not know are replaced by defaults, so that
 * lw::check_plan finds nothing to object to. The stamp is passed in, which makes the ids
 * predictable.
 */
#include "planners/professions/plan/profession_plan_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/addon/plan_file.h"
#include "planners/plans/plan_fields.h"

namespace hub {
namespace {

// The id names the "_forever_" folder whatever game a test passes. The plan's flavor follows the
// game argument instead: "era" with this record still gives "era".
CharacterRecord character(const std::string& name = "Aldra", const std::string& realm = "Shadow Moon") {
    CharacterRecord record;
    record.id = lw::CharacterId{"_forever_", "ACCT1", realm, name};
    return record;
}

// Reads the entries in their stored order, so comparing the result checks order as well as names.
// The value must be a table, as the pointer is used unchecked.
std::vector<std::string> field_names(const lw::Value& table) {
    std::vector<std::string> names;
    for (const lw::Entry& entry : table.as_table()->entries)
        names.push_back(entry.first.to_string());
    return names;
}

// The limit counts the characters that are kept, not those read: "Shadow Moon" at 8 gives
// "shadowmo", while cutting first would leave "shadowm".
TEST(MakeSlug, KeepsLoweredAsciiLettersAndDigits) {
    const struct {
        std::string text;
        std::size_t limit;
        std::string slug;
    } cases[] = {
        {"First Aid", 10, "firstaid"},
        {"Leatherworking", 10, "leatherwor"},
        {"\xc3\x86thelric", 12, "thelric"},  // the two bytes of the letter Æ are dropped
        {"Shadow Moon", 8, "shadowmo"},
        {"Al'ar-2 Z", 12, "alar2z"},
        {"\xc3\x86\xc3\x98", 12, ""},
        {"", 5, ""},
        {"ABC", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(make_slug(c.text, c.limit), c.slug) << c.text;
}

// The profession is cut at 10 characters and the realm at 8, so "Mistvale" just fits.
TEST(ProfessionPlanId, SlugsAndTheStampsDigits) {
    EXPECT_EQ(profession_plan_id("First Aid", "\xc3\x86thelric", "Shadow Moon", "2026-01-02_03-04-05"),
              "profession-firstaid-thelric-shadowmo-20260102030405");
    EXPECT_EQ(profession_plan_id("Leatherworking", "Aldra", "Mistvale", "2026-01-02_03-04-05"),
              "profession-leatherwor-aldra-mistvale-20260102030405");
    // A name without ASCII letters leaves an empty part between two dashes.
    EXPECT_EQ(profession_plan_id("Mining", "\xc3\x86\xc3\x98", "Mistvale", "2026-01-02_03-04-05"),
              "profession-mining--mistvale-20260102030405");
    // At most fourteen digits are kept, which drops the milliseconds 678. A stamp without digits
    // gives "0", so the last part of an id is not left empty.
    const struct {
        std::string stamp;
        std::string digits;
    } stamps[] = {
        {"2026-01-02_03-04-05-678", "20260102030405"},
        {"v1.2", "12"},
        {"", "0"},
        {"no digits", "0"},
    };
    for (const auto& s : stamps)
        EXPECT_EQ(profession_plan_id("Mining", "Aldra", "", s.stamp), "profession-mining-aldra--" + s.digits)
            << s.stamp;
}

TEST(PlannerPlanTable, FieldsInOrder) {
    const lw::Value plan =
        planner_plan_table("forever", character(), "Leatherworking", "fastest", "scratch", 250, "2026-01-02_03-04-05");
    EXPECT_EQ(field_names(plan),
              (std::vector<std::string>{"id", "type", "title", "character", "realm", "flavor", "mode", "keep", "home",
                                        "profession", "strategy", "from", "goal", "steps"}));
    EXPECT_EQ(lw::string_field(plan, "id"), "profession-leatherwor-aldra-shadowmo-20260102030405");
    EXPECT_EQ(lw::string_field(plan, "type"), "profession");
    EXPECT_EQ(lw::string_field(plan, "title"), "Leatherworking to 250 (fastest)");
    EXPECT_EQ(lw::string_field(plan, "character"), "Aldra");
    EXPECT_EQ(lw::string_field(plan, "realm"), "Shadow Moon");
    EXPECT_EQ(lw::string_field(plan, "flavor"), "forever");
    EXPECT_EQ(lw::string_field(plan, "mode"), "replan");
    EXPECT_EQ(lw::string_field(plan, "keep"), "saved");
    EXPECT_EQ(lw::string_field(plan, "home"), "professions");
    EXPECT_EQ(lw::string_field(plan, "profession"), "Leatherworking");
    EXPECT_EQ(lw::string_field(plan, "strategy"), "fastest");
    EXPECT_EQ(lw::string_field(plan, "from"), "scratch");
    EXPECT_EQ(lw::positive_whole_field(plan, "goal"), 250);
    // The steps are there as an empty table, not left out; the ASSERT guards the pointer used
    // next.
    const lw::Value* steps = lw::table_field_table(plan, "steps");
    ASSERT_NE(steps, nullptr);
    EXPECT_TRUE(steps->as_table()->entries.empty());
    EXPECT_TRUE(lw::check_plan(plan, nullptr).empty());
}

// The goal field is held to 1 to 300 while the title shows the number as given: 375 is sent as 300
// under "Mining to 375". Game, strategy and start mode must match in case, so "Fastest" falls back
// to cheapest, "Scratch" to current and "Forever" to era. The title names the strategy that is
// sent, not the one asked for.
TEST(PlannerPlanTable, GoalClampedTitleAsGivenAndEveryPlanPassesTheCheck) {
    const struct {
        std::string game;
        std::string strategy;
        std::string start_mode;
        int goal;
        std::string title;
        std::string flavor;
        std::string sent_strategy;
        std::string from;
        std::int64_t sent_goal;
    } cases[] = {
        {"forever", "cheapest", "current", 300, "Mining to 300 (cheapest)", "forever", "cheapest", "current", 300},
        {"era", "fastest", "scratch", 0, "Mining to 0 (fastest)", "era", "fastest", "scratch", 1},
        {"era", "Fastest", "Scratch", 375, "Mining to 375 (cheapest)", "era", "cheapest", "current", 300},
        {"", "", "", -5, "Mining to -5 (cheapest)", "era", "cheapest", "current", 1},
        {"Forever", "fastest", "current", 1, "Mining to 1 (fastest)", "era", "fastest", "current", 1},
    };
    for (const auto& c : cases) {
        const lw::Value plan =
            planner_plan_table(c.game, character(), "Mining", c.strategy, c.start_mode, c.goal, "2026-01-02_03-04-05");
        EXPECT_EQ(lw::string_field(plan, "title"), c.title);
        EXPECT_EQ(lw::string_field(plan, "flavor"), c.flavor) << c.title;
        EXPECT_EQ(lw::string_field(plan, "strategy"), c.sent_strategy) << c.title;
        EXPECT_EQ(lw::string_field(plan, "from"), c.from) << c.title;
        EXPECT_EQ(lw::positive_whole_field(plan, "goal"), c.sent_goal) << c.title;
        EXPECT_TRUE(lw::check_plan(plan, nullptr).empty()) << c.title;
    }
}

// Both the name and the realm give empty slugs, so three dashes meet in the id, and the check must
// accept that.
TEST(PlannerPlanTable, ACharacterWithoutRealmAndANameWithoutAsciiLettersStillPass) {
    const lw::Value plan = planner_plan_table("era", character("\xc3\x86\xc3\x98", ""), "First Aid", "cheapest",
                                              "current", 150, "2026-01-02_03-04-05");
    EXPECT_EQ(lw::string_field(plan, "id"), "profession-firstaid---20260102030405");
    EXPECT_EQ(lw::string_field(plan, "realm"), "");
    EXPECT_TRUE(lw::check_plan(plan, nullptr).empty());
}

TEST(PutPlanField, KeepsTheOrderFieldsWerePut) {
    lw::Entries fields;
    put_plan_field(fields, "zeta", lw::Value(1));
    put_plan_field(fields, "alpha", lw::Value("a"));
    put_plan_field(fields, "mid", lw::Value(true));
    // The entries are moved into the table, so `fields` is not to be read after this.
    const lw::Value table = lw::value_from_table(std::move(fields));
    EXPECT_EQ(field_names(table), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(lw::string_field(table, "alpha"), "a");
}

}  // namespace
}  // namespace hub
