/*
 * Feeds plan_for_hub one small data set, damaged in one way at a time, and asserts that it still
 * returns a plan whose parts agree. every_kind builds the data, an Oddity edits it, and
 * plan_problems recomputes the finished plan's steps, segments and totals, so a broken rule shows
 * up as a line of text. The edits reach recipes, reagents, zones and ranks by position, which ties
 * oddities to the order used in every_kind. Two further tests look at costs that pass the 64-bit
 * limit and at levels handed straight to the planner.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "planners/professions/planner/plan_for_hub.h"
#include "professions/planner/plan_checks.h"
#include "professions/planner/planner_fixtures.h"

namespace hub {
namespace {

using test::item;
using test::recipe;

constexpr std::int64_t int64_max = std::numeric_limits<std::int64_t>::max();
constexpr int int_max = std::numeric_limits<int>::max();
constexpr int int_min = std::numeric_limits<int>::min();

// One profession of each kind, with smelting, intermediates and tools, for the odd data below.
ProfData every_kind() {
    // The ids tie the kinds together: ore 3 smelts into Bar 2, three Threads make one Mid 4, and
    // Work takes Thread, Bar and Mid. Damage to one item therefore reaches recipes further up the
    // chain.
    std::map<std::int64_t, ProfItem> items = {{1, item("Thread", 1)},
                                              {2, item("Bar", 200, "guess")},
                                              {4, item("Mid", 1000, "guess")},
                                              {5, item("Pick", 80)},
                                              {6, item("Pole", 23)}};
    ProfItem ore = item("Ore", 50, "guess");
    ore.ore = true;
    items[3] = ore;
    ProfRecipe work = recipe(1, "Work", 1, 100, 150, {{1, 2}, {2, 1}, {4, 1}}, 0, "trainer", 100);
    work.tools = {5};
    // Order matters here: the oddities change recipes[0] as Work and recipes[1] as Mid. Mid makes
    // item 4, which both Work and Late use up.
    Profession smithing = test::crafting("Smithing", {work, recipe(2, "Mid", 1, 1, 1, {{1, 3}}, 4),
                                                      recipe(3, "Late", 90, 200, 320, {{4, 1}}, 0, "vendor", 50)});
    Profession mining;
    mining.name = "Mining";
    mining.kind = "gathering";
    mining.ranks = test::four_ranks();
    mining.tools = {5};
    mining.smelting = {recipe(4, "Smelt", 1, 25, 50, {{3, 1}}, 2, "trainer")};
    mining.nodes = {test::node("Vein", 1, 150, 320, {test::zone("Hills", 1, 9), test::zone("Peaks", 40, 3)})};
    Profession fishing;
    fishing.name = "Fishing";
    fishing.kind = "fishing";
    fishing.ranks = test::four_ranks();
    fishing.tools = {6};
    fishing.zones = {test::zone("Pond", 1, 0, -70), test::zone("Sea", 20, 0, 130)};
    return test::data_with({smithing, mining, fishing}, items);
}

// One named way to damage the data. The name goes into the failure trace, and change edits the
// ProfData in place.
struct Oddity {
    std::string name;
    std::function<void(ProfData&)> change;
};

std::vector<Oddity> oddities() {
    // The explicit reference return type is needed: without it the lambda would return a copy of
    // the profession, and the edits would be lost. The entries capture this lambda by value, so
    // they stay usable after oddities() returns.
    auto smithing = [](ProfData& d) -> Profession& { return d.professions["Smithing"]; };
    return {
        {"as shipped", [](ProfData&) {}},
        {"recipe makes 0 a craft", [=](ProfData& d) { smithing(d).recipes[1].count = 0; }},
        {"recipe makes -3 a craft", [=](ProfData& d) { smithing(d).recipes[1].count = -3; }},
        {"reagent count 0", [=](ProfData& d) { smithing(d).recipes[0].reagents[0].count = 0; }},
        {"reagent count -5", [=](ProfData& d) { smithing(d).recipes[0].reagents[0].count = -5; }},
        {"reagent count huge", [=](ProfData& d) { smithing(d).recipes[0].reagents[0].count = int_max; }},
        {"reagent not in the data",
         [=](ProfData& d) {
             // No item has id 777, so the planner meets a reagent it cannot look up. Appending
             // keeps the positions of the first three reagents.
             smithing(d).recipes[0].reagents.push_back({777, 2});
         }},
        {"price at the 64-bit limit", [](ProfData& d) { d.items[1].price = int64_max; }},
        {"price below 0", [](ProfData& d) { d.items[1].price = -50; }},
        {"no prices at all",
         [](ProfData& d) {
             // Clears just the flag; the old numbers stay in price, so code that reads price
             // without asking hasPrice would give itself away.
             for (auto& [id, it] : d.items)
                 it.hasPrice = false;
         }},
        {"no items at all", [](ProfData& d) { d.items.clear(); }},
        {"grey below yellow", [=](ProfData& d) { smithing(d).recipes[0].grey = 50; }},
        {"learn above grey", [=](ProfData& d) { smithing(d).recipes[0].learn = 200; }},
        {"no colours",
         [=](ProfData& d) {
             for (ProfRecipe& r : smithing(d).recipes)
                 r.yellow = r.green = r.grey = 0;
         }},
        {"no sources",
         [=](ProfData& d) {
             for (ProfRecipe& r : smithing(d).recipes)
                 r.source.clear();
         }},
        {"colours at the extremes",
         [=](ProfData& d) {
             // The distance from int_min to int_max is 2^32 - 1, which does not fit in an int, so
             // grey - learn in plain int arithmetic would overflow.
             smithing(d).recipes[0].learn = int_min;
             smithing(d).recipes[0].grey = int_max;
         }},
        {"segments of 0 points", [](ProfData& d) { d.engine.maxSegment = 0; }},
        {"segments of -5 points", [](ProfData& d) { d.engine.maxSegment = -5; }},
        {"segments without limit", [](ProfData& d) { d.engine.maxSegment = int_max; }},
        {"huge planner numbers",
         [](ProfData& d) {
             // Each value is finite, but multiplying two of them gives 1e600, past a double's
             // limit of about 1.8e308. plan_problems reports a total that has become infinite.
             d.engine.secondsPerCraft = 1e300;
             d.engine.secondsPerNode = 1e300;
             d.engine.secondsPerCatch = 1e300;
             d.engine.copperPerSecond = 1e300;
             d.engine.reliability = 1e300;
         }},
        {"zero planner numbers", [](ProfData& d) { d.engine = PlannerNumbers{}; }},
        {"fish margin at the limits", [](ProfData& d) { d.engine.fishMargin = int_max; }},
        {"fish margin at the low limit", [](ProfData& d) { d.engine.fishMargin = int_min; }},
        {"zones at the limits",
         [](ProfData& d) {
             // The first pond asks for more skill than can be reached, and the second asks for
             // almost none but an impossible level. Mining keeps its second zone usable.
             d.professions["Fishing"].zones[0].skill = int_max;
             d.professions["Fishing"].zones[1].skill = int_min;
             d.professions["Fishing"].zones[1].minLevel = int_max;
             d.professions["Mining"].nodes[0].zones[0].minLevel = int_max;
         }},
        {"ranks out of order",
         [](ProfData& d) {
             // Puts the highest rank first, so code that takes the ranks as sorted by cap meets
             // them backwards.
             for (auto& [name, p] : d.professions)
                 std::reverse(p.ranks.begin(), p.ranks.end());
         }},
        {"ranks past 300",
         [](ProfData& d) {
             for (auto& [name, p] : d.professions)
                 p.ranks.back().max = 5000;
         }},
        {"ranks with negative caps",
         [](ProfData& d) {
             for (auto& [name, p] : d.professions)
                 p.ranks[0].max = -10;
         }},
        {"fees at the limit",
         [](ProfData& d) {
             // Two such fees already exceed 64 bits, so the sum of fees has to saturate, as it
             // does in plan_problems.
             for (auto& [name, p] : d.professions)
                 for (ProfRank& r : p.ranks)
                     r.fee = int64_max;
         }},
        {"kinds unknown",
         [](ProfData& d) {
             for (auto& [name, p] : d.professions)
                 p.kind = "weaving";
         }},
        {"a recipe making its own reagent",
         [=](ProfData& d) {
             // Mid is item 4, so one Mid now needs two Mids. Expanding reagents into their own
             // recipes would go round for ever without a guard.
             smithing(d).recipes[1].reagents = {{4, 2}};
         }},
    };
}

TEST(PlannerOddData, NeverCrashesAndEveryPlanHoldsTogether) {
    // In order: the full climb, nothing to gain, a goal below the start, both ends far outside
    // 1-300, and the last single point.
    const std::pair<int, int> ranges[] = {{1, 300}, {1, 1}, {150, 100}, {int_min, int_max}, {299, 300}};
    for (const Oddity& oddity : oddities()) {
        // Built afresh for each oddity, so that changes do not pile up.
        ProfData data = every_kind();
        oddity.change(data);
        for (const std::string profession : {"Smithing", "Mining", "Fishing"}) {
            for (const std::string strategy : {"cheapest", "fastest"}) {
                for (const auto& [start, goal] : ranges) {
                    SCOPED_TRACE(oddity.name + ": " + profession + " " + strategy + " " + std::to_string(start) + "-" +
                                 std::to_string(goal));
                    CharacterRecord character;
                    character.level = 1;
                    character.faction = "Horde";
                    // Listing Mining lets this character mine ore, while the run without a
                    // character falls back on the request's own setting. Both ways of getting ore
                    // are tried.
                    character.secondary_professions.push_back(ProfessionLine{"Mining", 1, 75});
                    ProfRequest request;
                    request.profession = profession;
                    request.strategy = strategy;
                    request.start = start;
                    request.goal = goal;
                    // A stock at the 64-bit limit, a negative stock and an owned tool, to upset
                    // the subtraction of what is owned from what is needed.
                    request.owned = {{1, int64_max}, {4, -7}, {5, 1}};
                    // The casts give both entries one type; a bare nullptr beside a pointer would
                    // stop the list's type from being deduced.
                    for (const CharacterRecord* who : {static_cast<const CharacterRecord*>(nullptr),
                                                       static_cast<const CharacterRecord*>(&character)}) {
                        request.character = who;
                        const ProfHubPlan plan = plan_for_hub(data, request);
                        EXPECT_TRUE(plan.planned) << plan.message;
                        EXPECT_EQ(test::plan_problems(data, plan), std::vector<std::string>{});
                    }
                }
            }
        }
    }
}

TEST(PlannerOddData, CostsStopAtTheLimitInsteadOfOverflowing) {
    ProfData data = every_kind();
    data.items[1] = item("Gold Thread", int64_max);  // a vendor's, two a craft
    ProfRequest request;
    request.profession = "Smithing";
    request.goal = 75;
    const ProfHubPlan plan = plan_for_hub(data, request);
    ASSERT_TRUE(plan.planned);
    // A single craft needs two threads, so its cost is past the limit before any adding up. The
    // total must stop at the limit and not wrap to a negative number.
    EXPECT_EQ(plan.material_total, int64_max);
    bool saw_craft = false;
    for (const ProfPlanStep& step : plan.steps) {
        if (step.kind != ProfPlanStep::craft) continue;
        saw_craft = true;
        EXPECT_EQ(step.cost, int64_max);
    }
    EXPECT_TRUE(saw_craft);
    EXPECT_TRUE(std::isfinite(plan.result.total_cost));
    // total_cost is a double and does not stop at the 64-bit limit of about 9.2e18. Two threads
    // already come to about 1.8e19, so a value above 1e19 shows that the sum was not cut off.
    EXPECT_GT(plan.result.total_cost, 1e19);
}

TEST(PlannerOddData, ACharacterLevelOutsideTheGameStillPlans) {
    const ProfData data = every_kind();
    for (int level : {0, 1, 1000, int_max, int_min}) {
        SCOPED_TRACE(level);
        PlannerInput input = test::input_for("Mining", 1, 300);
        // Sets the level on the planner's input directly, because plan_for_hub would turn 0 into
        // 60 and bring large levels down to 1000 first.
        input.level = level;
        const PlannerResult result = test::run(data, input);
        EXPECT_TRUE(result.planned);
        EXPECT_TRUE(std::isfinite(result.total_time));
    }
}

}  // namespace
}  // namespace hub
