/*
 * Checks which road the planner takes through small professions whose costs are worked out in the
 * comments. The usual course is to build ProfData and an input, run the search, and compare the
 * segments as from-to:name lines, then the notes, trainings or level stop that explain them. The
 * cases go from choosing between recipes, through fees and ranks, to plans that stop early, fall
 * back on found recipes or gather from nodes. Two tests call node_zones on a Planner directly, as
 * the order of zones needs no search.
 */
#include <gtest/gtest.h>

#include "professions/planner/planner_fixtures.h"

namespace hub {
namespace {

using test::item;
using test::recipe;
using test::segment_lines;
using Lines = std::vector<std::string>;

constexpr std::int64_t thread = 10;  // vendor, 1c
constexpr std::int64_t dye = 11;     // vendor, 20c
constexpr std::int64_t cloth = 12;   // vendor, 16c

// All three are vendor goods, so prices carry no auction house mark-up and each unit costs 2 s,
// which the sums in the tests rely on.
std::map<std::int64_t, ProfItem> vendor_items() {
    return {{thread, item("Thread", 1)}, {dye, item("Dye", 20)}, {cloth, item("Cloth", 16)}};
}

TEST(PlannerSearch, CheapestAndFastestTakeTheirOwnRoad) {
    // Both recipes are orange up to 100. One attempt: "Three Threads" costs 3c and 3 + 3 x 2 s, so
    // 3 + 2 x 9 + 1 = 22 cheapest and 0.06 + 900 + 1 fastest; "One Dye" costs 20c and 3 + 2 s, so
    // 20 + 2 x 5 + 1 = 31 cheapest and 0.4 + 500 + 1 fastest.
    const ProfData data =
        test::data_with({test::crafting("Tailoring", {recipe(1, "Three Threads", 1, 100, 120, {{thread, 3}}),
                                                      recipe(2, "One Dye", 1, 100, 120, {{dye, 1}})})},
                        vendor_items());
    const PlannerResult cheapest = test::run(data, test::input_for("Tailoring", 1, 75));
    // 74 points at 22 cost 1628 against 2294 for the dye. They are more than one stretch of 60 can
    // hold, so the search needs at least two, and neighbouring stretches of the same recipe come
    // back joined as one segment.
    EXPECT_EQ(segment_lines(cheapest), (Lines{"1-75:Three Threads"}));
    ASSERT_EQ(cheapest.segments.size(), 1u);
    EXPECT_DOUBLE_EQ(cheapest.segments[0].amount, 74);
    EXPECT_EQ(cheapest.segments[0].count, 74);
    EXPECT_EQ(cheapest.segments[0].kind, "craft");
    EXPECT_EQ(cheapest.strategy, "cheapest");
    EXPECT_EQ(cheapest.start, 1);
    EXPECT_EQ(cheapest.end, 75);

    const PlannerResult fastest = test::run(data, test::input_for("Tailoring", 1, 75, "fastest"));
    EXPECT_EQ(segment_lines(fastest), (Lines{"1-75:One Dye"}));
    EXPECT_EQ(fastest.strategy, "fastest");
}

TEST(PlannerSearch, EqualCostsKeepTheEarlierRecipe) {
    // Swapping moves the whole records, ids included, so a tie settled by id or name would give
    // the same winner twice and fail one round.
    for (bool swapped : {false, true}) {
        std::vector<ProfRecipe> recipes = {recipe(1, "Left", 1, 100, 120, {{thread, 1}}),
                                           recipe(2, "Right", 1, 100, 120, {{thread, 1}})};
        if (swapped) std::swap(recipes[0], recipes[1]);
        const ProfData data = test::data_with({test::crafting("Tailoring", recipes)}, vendor_items());
        const PlannerResult result = test::run(data, test::input_for("Tailoring", 1, 75));
        EXPECT_EQ(segment_lines(result), (Lines{std::string("1-75:") + (swapped ? "Right" : "Left")}));
    }
}

TEST(PlannerSearch, AStretchNeverPassesSixtyPointsOrARankCap) {
    // "Quick Fix" costs 7 a point but 1000 to learn, paid again for every stretch; "Plain Work" costs
    // 27 a point and comes with the profession. Were stretches unbounded, Quick Fix would do 1-75 in
    // one go for 1518; at most 60 points, it does 15-75 (1798 with 1-15 of Plain Work, tied with
    // 1-61 then Plain Work, where the stretch reaching 75 first stays). Past the cap at 75 a
    // second fee does not pay for 25 points.
    const ProfData data =
        test::data_with({test::crafting("Tailoring", {recipe(1, "Quick Fix", 1, 200, 250, {}, 0, "trainer", 1000),
                                                      recipe(2, "Plain Work", 1, 200, 250, {{cloth, 1}})})},
                        vendor_items());
    // Plain Work alone costs 74 x 27 = 1998 and Quick Fix twice 518 + 2000 = 2518, so the mix at
    // 1798 beats both.
    const PlannerResult to_75 = test::run(data, test::input_for("Tailoring", 1, 75));
    EXPECT_EQ(segment_lines(to_75), (Lines{"1-15:Plain Work", "15-75:Quick Fix"}));

    const PlannerResult to_100 = test::run(data, test::input_for("Tailoring", 1, 100));
    // From 75 on, 25 points cost 675 with Plain Work against 1000 + 175 for another stretch of
    // Quick Fix.
    EXPECT_EQ(segment_lines(to_100), (Lines{"1-15:Plain Work", "15-75:Quick Fix", "75-100:Plain Work"}));
    ASSERT_EQ(to_100.trainings.size(), 2u);
    EXPECT_EQ(to_100.trainings[0].skill, 1);
    EXPECT_EQ(to_100.trainings[0].rank->name, "Apprentice");
    EXPECT_EQ(to_100.trainings[1].skill, 75);
    EXPECT_EQ(to_100.trainings[1].rank->name, "Journeyman");
}

TEST(PlannerSearch, LearningCostsWeighLessUnderFastest) {
    // A recipe to learn for 500g: cheapest never pays that for 74 points; fastest counts it as 0.02
    // of its price, 1000 a stretch, and "Quick Fix" (301 a point against 501.32) wins.
    const ProfData data =
        test::data_with({test::crafting("Tailoring", {recipe(1, "Quick Fix", 1, 200, 250, {}, 0, "trainer", 50000),
                                                      recipe(2, "Plain Work", 1, 200, 250, {{cloth, 1}})})},
                        vendor_items());
    EXPECT_EQ(segment_lines(test::run(data, test::input_for("Tailoring", 1, 75))), (Lines{"1-75:Plain Work"}));
    // Two stretches cost 74 x 301 + 2 x 1000 = 24274 against 37097.68. The second fee pays even
    // for the 14 points left after a full stretch, as each saves 200.32, some 2804 in all.
    EXPECT_EQ(segment_lines(test::run(data, test::input_for("Tailoring", 1, 75, "fastest"))),
              (Lines{"1-75:Quick Fix"}));
    // Known already: nothing to pay, under either strategy.
    PlannerInput known = test::input_for("Tailoring", 1, 75);
    // Known recipes are matched by name. With the fee gone Quick Fix costs 518, well below 1998.
    known.known_recipes = {"Quick Fix"};
    EXPECT_EQ(segment_lines(test::run(data, known)), (Lines{"1-75:Quick Fix"}));
}

TEST(PlannerSearch, UnreachedSkillsEndThePlanWithANote) {
    struct Case {
        std::string name;
        std::vector<ProfRecipe> recipes;
        int goal;
        Lines segments;
        int end;
        std::string note;
    };
    // Blank gives no point, since a skill at or above grey has no chance and its grey is 0.
    // Nowhere has good colours but an empty source, which counts as unavailable even when found
    // recipes are allowed.
    const std::vector<Case> cases = {
        {"no recipe at all", {}, 300, {}, 1, "No known recipe covers 1-300 with your options."},
        // Grey at yellow: no skill-up from 30 on.
        {"grey at yellow",
         {recipe(1, "Flat", 1, 30, 30, {{thread, 1}})},
         75,
         {"1-30:Flat"},
         30,
         "No known recipe covers 30-75 with your options."},
        {"no colours",
         {recipe(1, "Blank", 0, 0, 0, {{thread, 1}})},
         75,
         {},
         1,
         "No known recipe covers 1-75 with your options."},
        {"no source",
         {recipe(1, "Nowhere", 1, 100, 120, {{thread, 1}}, 0, "")},
         75,
         {},
         1,
         "No known recipe covers 1-75 with your options."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProfData data = test::data_with({test::crafting("Tailoring", c.recipes)}, vendor_items());
        const PlannerResult result = test::run(data, test::input_for("Tailoring", 1, c.goal));
        EXPECT_TRUE(result.planned);
        EXPECT_EQ(segment_lines(result), c.segments);
        EXPECT_EQ(result.end, c.end);
        ASSERT_FALSE(result.notes.empty());
        EXPECT_EQ(result.notes.back(), c.note);
        // Allowing found recipes gets no further in these cases, so the result must not report
        // that they helped.
        EXPECT_FALSE(result.found_recipes_from.has_value());
    }
}

TEST(PlannerSearch, ACharacterLevelBelowARanksStopsThePlan) {
    // A trained_cap of 0 stands for no trained rank given; stop holds the rank's name, the level
    // it asks for and the skill where the plan ends.
    struct Case {
        int start, trained_cap, level;
        std::string note;
        LevelStop stop;
        Lines segments;
    };
    // In the first case level 9 is one short of Journeyman's 10, so Apprentice's cap of 75 is the
    // end. In the second Journeyman is already trained, and level 15 blocks Expert at 150.
    const Case cases[] = {
        {1,
         0,
         9,
         "Journeyman (up to 150) needs character level 10; plan stops at 75 for now.",
         {"Journeyman", 10, 75},
         {"1-75:Work"}},
        {100,
         150,
         15,
         "Expert (up to 225) needs character level 20; plan stops at 150 for now.",
         {"Expert", 20, 150},
         {"100-150:Work"}},
        // Past the previous rank's cap already: the plan stops where it starts.
        {160,
         0,
         15,
         "Expert (up to 225) needs character level 20; plan stops at 160 for now.",
         {"Expert", 20, 160},
         {}},
    };
    // Work stays orange up to 400, beyond every rank, so only the ranks' levels can end these
    // plans early.
    const ProfData data =
        test::data_with({test::crafting("Tailoring", {recipe(1, "Work", 1, 400, 450, {{thread, 1}})})}, vendor_items());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        PlannerInput input = test::input_for("Tailoring", c.start, 300);
        input.trained_cap = c.trained_cap;
        input.level = c.level;
        const PlannerResult result = test::run(data, input);
        EXPECT_TRUE(result.planned);
        ASSERT_EQ(result.notes.size(), 2u);  // the colour note, then the level
        EXPECT_EQ(result.notes[1], c.note);
        ASSERT_TRUE(result.level_stop.has_value());
        EXPECT_EQ(*result.level_stop, c.stop);
        EXPECT_EQ(result.end, c.stop.skill);
        EXPECT_EQ(segment_lines(result), c.segments);
    }
}

TEST(PlannerSearch, FoundRecipesOnlyAfterTheFirstSearchStops) {
    // "Cheap Find" needs no materials but is sold only on the Alliance side; a Horde character can
    // only come by it as a drop. "Stitch" is the trainer's, dearer, and grey at 50.
    ProfRecipe find = recipe(2, "Cheap Find", 1, 100, 120, {}, 0, "vendor");
    find.hasVendorSides = true;
    find.vendorSides = "A";
    const ProfData data =
        test::data_with({test::crafting("Tailoring", {recipe(1, "Stitch", 1, 40, 50, {{dye, 1}}, 0, "trainer"), find})},
                        vendor_items());

    PlannerInput horde = test::input_for("Tailoring", 1, 75);
    horde.side = "H";
    const PlannerResult result = test::run(data, horde);
    // Cheap Find would cost 7 a point against Stitch's 31 and can be used from skill 1, yet it
    // gets no step before 50: the road without found recipes is kept as far as it goes. Stitch
    // turns grey at 50, and only from there is the found recipe let in.
    EXPECT_EQ(segment_lines(result), (Lines{"1-50:Stitch", "50-75:Cheap Find"}));
    EXPECT_EQ(result.found_recipes_from, 50);
    ASSERT_EQ(result.notes.size(), 2u);
    EXPECT_EQ(result.notes[1], "No trainer or vendor recipe covers 50-75; those steps use recipes you have to find.");
    EXPECT_EQ(result.end, 75);
    // Bought from a vendor after all, through the other side.
    ASSERT_EQ(result.recipes_to_learn.size(), 2u);
    EXPECT_EQ(result.recipes_to_learn[1].recipe->name, "Cheap Find");
    EXPECT_EQ(result.recipes_to_learn[1].way, "vendor");
    EXPECT_EQ(result.recipes_to_learn[1].skill, 50);

    PlannerInput alliance = horde;
    alliance.side = "A";
    const PlannerResult sold_here = test::run(data, alliance);
    // With a vendor on its own side Cheap Find takes part in the first search and wins from the
    // start, so there is no gap and no second note.
    EXPECT_EQ(segment_lines(sold_here), (Lines{"1-75:Cheap Find"}));
    EXPECT_FALSE(sold_here.found_recipes_from.has_value());
    EXPECT_EQ(sold_here.notes.size(), 1u);
}

TEST(PlannerSearch, ColourNoteByWhatTheDataChecked) {
    struct Case {
        bool verified, has_forever;
        int checked, learn_derived;
        std::string note;
    };
    const std::string classic =
        "Recipe colours are Classic 1.12 values (unverified for WoW Forever); they self-correct when you open the "
        "profession window.";
    const std::string forever =
        "Recipe colours are from the WoW Forever game files; trainers, fees and materials are Classic 1.12 values "
        "(unverified).";
    const std::string derived =
        "Recipe colours are from the WoW Forever game files; learn skills are our estimate; the rest is Classic 1.12 "
        "(unverified).";
    // Verified data needs no note. Without Forever data, or with no recipe checked against it, the
    // Classic text stands whatever the other counts say. Once some are checked, a single estimated
    // learn skill is enough for the third text.
    const Case cases[] = {
        {false, false, 5, 5, classic}, {false, true, 0, 5, classic}, {false, true, 3, 0, forever},
        {false, true, 3, 1, derived},  {true, true, 3, 1, ""},
    };
    for (const Case& c : cases) {
        Profession tailoring = test::crafting("Tailoring", {});
        tailoring.verified = c.verified;
        tailoring.hasForever = c.has_forever;
        tailoring.foreverChecked = c.checked;
        tailoring.foreverLearnDerived = c.learn_derived;
        // Start equals goal, so no step, gap or level stop can add a note and only the colour note
        // is left.
        const PlannerResult result = test::run(test::data_with({tailoring}), test::input_for("Tailoring", 1, 1));
        if (c.note.empty()) {
            EXPECT_TRUE(result.notes.empty());
        } else {
            ASSERT_EQ(result.notes.size(), 1u);
            EXPECT_EQ(result.notes[0], c.note);
        }
    }
}

TEST(PlannerSearch, NoDataForAProfessionWithoutRanks) {
    Profession empty = test::crafting("Tailoring", {recipe(1, "Work", 1, 100, 120, {})});
    empty.ranks.clear();
    // The first name is in the data but has no ranks, the second is not there at all; both have to
    // give the same message.
    for (const std::string& name : {std::string("Tailoring"), std::string("Basket Weaving")}) {
        const PlannerResult result = test::run(test::data_with({empty}), test::input_for(name));
        EXPECT_FALSE(result.planned);
        EXPECT_EQ(result.message, "No data for " + name + " yet.");
        EXPECT_TRUE(result.segments.empty());
    }
    const PlannerResult nothing = test::run(ProfData{}, test::input_for("Mining"));
    EXPECT_FALSE(nothing.planned);
    EXPECT_EQ(nothing.message, "No data for Mining yet.");
}

// Two nodes are real choices and two are baits: Far Vein and Rare Vein are sure up to 200 and
// would beat Copper and Tin on chance once those pass yellow, but one lies too high and the other
// is not usable.
Profession mining_with_nodes() {
    Profession mining;
    mining.name = "Mining";
    mining.kind = "gathering";
    mining.ranks = test::four_ranks();
    mining.tools = {2901};
    ProfNode copper =
        test::node("Copper Vein", 0, 25, 100,
                   {test::zone("Elwynn", 1, 5), test::zone("Westfall", 10, 5), test::zone("Durotar", 1, 7),
                    test::zone("Badlands", 35, 90), test::zone("Barrens", 10, 1)});
    ProfNode tin = test::node("Tin Vein", 65, 90, 165, {test::zone("Redridge", 13, 30)});
    ProfNode far = test::node("Far Vein", 1, 200, 250, {test::zone("Far Away", 50, 10)});  // too high for level 10
    ProfNode rare = test::node("Rare Vein", 1, 200, 250, {test::zone("Elwynn", 1, 1)});
    rare.usable = false;
    mining.nodes = {copper, tin, far, rare};
    return mining;
}

TEST(PlannerSearch, GatheringGoesToTheNodeWithTheBestChance) {
    const ProfData data = test::data_with({mining_with_nodes()}, {{2901, item("Mining Pick", 80)}});
    PlannerInput input = test::input_for("Mining", 1, 150);
    // Level 10 is just enough for Journeyman, without which the plan would stop at 75, and it lets
    // Tin Vein's one zone at 13 count while Far Vein's at 50 does not.
    input.level = 10;
    const PlannerResult result = test::run(data, input);
    // At 65 copper succeeds with a chance of 35 / 75, so a point takes about 2.1 attempts, while
    // tin has just opened and is sure; hence the change on that exact skill.
    EXPECT_EQ(segment_lines(result), (Lines{"1-65:Copper Vein", "65-150:Tin Vein"}));
    ASSERT_EQ(result.segments.size(), 2u);
    // 24 sure points, then 75 / (100 - l) attempts a point from 25 to 64.
    EXPECT_NEAR(result.segments[0].amount, 80.593065865, 1e-6);
    EXPECT_EQ(result.segments[0].count, 81);
    EXPECT_EQ(result.segments[0].kind, "mine");
    EXPECT_EQ(result.segments[0].recipe, nullptr);
    EXPECT_EQ(result.segments[0].node, &data.find_profession("Mining")->nodes[0]);
    // Tin is sure for the 25 points from 65 to 89, then takes 75 / (165 - l) attempts a point up
    // to 149: about 118.73, so 143.73 in all, rounded up.
    EXPECT_EQ(result.segments[1].count, 144);
    EXPECT_EQ(result.gathers, 81 + 144);
    EXPECT_DOUBLE_EQ(result.total_time, (81 + 144) * 50.0);

    // Zones a character of level 10 can visit first, then by node count; equal counts as the Lua
    // sort leaves them; at most four.
    Lines zones;
    for (std::size_t z = 0; z < result.segments[0].zones.size(); ++z)
        zones.push_back(result.segments[0].zones[z].name + (result.segments[0].zones_high[z] ? " (high)" : ""));
    // Badlands has the most nodes, 90, but at level 35 it sorts behind the four a level 10 can
    // visit and is cut off.
    EXPECT_EQ(zones, (Lines{"Durotar", "Westfall", "Elwynn", "Barrens"}));

    input.level = 40;
    const PlannerResult higher = test::run(data, input);
    ASSERT_FALSE(higher.segments.empty());
    EXPECT_EQ(higher.segments[0].zones[0].name, "Badlands");
}

TEST(PlannerSearch, NodeZonesHighLevelLast) {
    const ProfData data = test::data_with({mining_with_nodes()});
    PlannerInput input = test::input_for("Mining", 1, 150);
    input.level = 1;  // Badlands (35), Westfall and Barrens (10) are above 1 + 3
    Planner planner(data, input);
    ProfSegment segment;
    planner.node_zones(data.find_profession("Mining")->nodes[0], segment);
    Lines zones;
    for (std::size_t z = 0; z < segment.zones.size(); ++z)
        zones.push_back(segment.zones[z].name + (segment.zones_high[z] ? " (high)" : ""));
    EXPECT_EQ(zones, (Lines{"Durotar", "Elwynn", "Badlands (high)", "Westfall (high)"}));
}

TEST(PlannerSearch, ANodeZoneIsHighLevelMoreThanThreeLevelsUp) {
    const ProfData data = test::data_with({mining_with_nodes()});
    PlannerInput input = test::input_for("Mining", 1, 150);
    input.level = 10;
    Planner planner(data, input);
    // Up Fourteen is listed first and has more nodes, so only the level rule can put it second: 10
    // + 3 = 13 is still in reach, 14 is not.
    const ProfNode vein =
        test::node("Vein", 1, 25, 100, {test::zone("Up Fourteen", 14, 2), test::zone("Up Thirteen", 13, 1)});
    ProfSegment segment;
    planner.node_zones(vein, segment);
    ASSERT_EQ(segment.zones.size(), 2u);
    EXPECT_EQ(segment.zones[0].name, "Up Thirteen");
    EXPECT_EQ(segment.zones_high, (std::vector<bool>{false, true}));
}

TEST(PlannerSearch, StartAtOrAboveTheGoalPlansNothing) {
    const ProfData data = test::data_with({mining_with_nodes()}, {{2901, item("Mining Pick", 80)}});
    for (const auto& [start, goal] : {std::pair{150, 150}, std::pair{200, 120}}) {
        const PlannerResult result = test::run(data, test::input_for("Mining", start, goal));
        EXPECT_TRUE(result.planned);
        EXPECT_TRUE(result.segments.empty());
        EXPECT_EQ(result.start, start);
        // end is the goal even when that lies below the start, as with 200 and 120.
        EXPECT_EQ(result.end, goal);
        EXPECT_TRUE(result.trainings.empty());
        ASSERT_EQ(result.tools.size(), 1u);  // the materials pass still runs
        // The 80 is the price of the pick alone: with no steps there are no fees or materials to
        // add.
        EXPECT_DOUBLE_EQ(result.total_cost, 80);
    }
}

}  // namespace
}  // namespace hub
