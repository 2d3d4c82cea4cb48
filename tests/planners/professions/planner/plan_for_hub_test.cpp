/*
 * Checks plan_for_hub from request to finished plan on small hand-made data whose numbers can be
 * worked out on paper. The first tests follow how request and character become the planner's
 * input: start, goal, trained cap, level, side, mining and prices. The later ones check what is
 * built from the planner's result: the order of training, recipe, tool and craft steps, the
 * materials list, and which costs count towards which total. Most plans are compared through
 * step_lines, which flattens the steps to text.
 */
#include "planners/professions/planner/plan_for_hub.h"

#include <gtest/gtest.h>

#include "professions/planner/planner_fixtures.h"

namespace hub {
namespace {

using test::item;
using test::recipe;
using Lines = std::vector<std::string>;

// One recipe using one Thread and one Copper Ore per craft. The ore has a guessed price and the
// ore flag, so the same data serves for buying it and for mining it.
ProfData smithy() {
    std::map<std::int64_t, ProfItem> items = {{10, item("Thread", 1)}};
    ProfItem ore = item("Copper Ore", 50, "guess");
    ore.ore = true;
    items[11] = ore;
    Profession mining;
    mining.name = "Mining";
    mining.kind = "gathering";
    mining.ranks = test::four_ranks();
    return test::data_with(
        {test::crafting("Blacksmithing", {recipe(1, "Fine Stitch", 1, 145, 165, {{10, 1}, {11, 1}})}), mining}, items);
}

// A level 60 Horde character. A negative skill leaves Blacksmithing off the list, while 0 still
// lists it, and the tests tell these two apart.
CharacterRecord smith(std::int64_t skill, std::int64_t max_skill) {
    CharacterRecord character;
    character.level = 60;
    character.faction = "Horde";
    if (skill >= 0) character.primary_professions.push_back(ProfessionLine{"Blacksmithing", skill, max_skill});
    return character;
}

// Writes a step as kind, from-to, name and count, such as "3 140-150 Fine Stitch x11". The kind is
// the enum's number: 0 training, 1 recipe, 2 tool, 3 craft. Reordering the enum would break the
// expected lines.
Lines step_lines(const ProfHubPlan& plan) {
    Lines lines;
    for (const ProfPlanStep& step : plan.steps)
        lines.push_back(std::to_string(step.kind) + " " + std::to_string(step.from) + "-" + std::to_string(step.to) +
                        " " + step.name + " x" + std::to_string(step.count));
    return lines;
}

TEST(PlanForHub, AnUnknownProfessionHasNoPlan) {
    const ProfData data = smithy();
    ProfRequest request;
    request.profession = "Basket Weaving";
    // Above the cap on purpose: the goal is brought down to 300 even when there is no plan to
    // make.
    request.goal = 375;
    const ProfHubPlan plan = plan_for_hub(data, request);
    EXPECT_FALSE(plan.planned);
    EXPECT_EQ(plan.message, "No data for Basket Weaving yet.");
    EXPECT_EQ(plan.game, "era");
    EXPECT_EQ(plan.goal, 300);
    EXPECT_TRUE(plan.steps.empty());
    EXPECT_EQ(plan.start_mode, "current");
    EXPECT_EQ(plan.input.strategy, "cheapest");

    // Mining is known to smithy() but not to empty data, so the message depends on the data given
    // and not on a fixed list of names.
    request.profession = "Mining";
    const ProfHubPlan empty = plan_for_hub(ProfData{}, request);
    EXPECT_FALSE(empty.planned);
    EXPECT_EQ(empty.message, "No data for Mining yet.");
}

TEST(PlanForHub, TheInputFromTheRequestAndTheCharacter) {
    struct Case {
        std::string name;
        std::int64_t skill, max_skill;  // -1: the character does not have the profession; -2: no character
        int start, goal;
        std::string start_mode;
        int input_start, input_goal, trained_cap;
        bool start_differs;
    };
    // A typed start takes the lowest rank cap that is not below it: 160 gives 225, and 150 gives
    // 150 itself. A start of 1 gives 0, nothing trained, unless the character really has skill 1.
    // A saved cap is kept while the start fits under it, so 120 keeps 150 but 200 moves up to 225.
    // start_differs compares with the saved skill after clamping, so 450 against a start of 300 is
    // no difference.
    const Case cases[] = {
        {"no character", -2, 0, 1, 300, "current", 1, 300, 0, false},
        {"typed start in Journeyman", -2, 0, 160, 300, "current", 160, 300, 225, false},
        {"typed start on a cap", -2, 0, 150, 300, "current", 150, 300, 150, false},
        {"start and goal clamped", -2, 0, 400, 0, "current", 300, 1, 300, false},
        {"from scratch", 120, 150, 1, 300, "scratch", 1, 300, 0, true},
        {"from the saved skill", 120, 150, 120, 300, "current", 120, 300, 150, false},
        {"past the trained cap", 120, 150, 200, 300, "current", 200, 300, 225, true},
        {"saved skill above 300", 450, 450, 300, 300, "current", 300, 300, 300, false},
        {"without the profession", -1, 0, 1, 300, "current", 1, 300, 0, false},
        {"without it, a typed start", -1, 0, 5, 300, "current", 5, 300, 75, true},
        {"listed at 0", 0, 0, 1, 300, "current", 1, 300, 0, false},
        {"skill 1 is not scratch", 1, 75, 1, 300, "current", 1, 300, 75, false},
    };
    const ProfData data = smithy();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterRecord character = smith(c.skill, c.max_skill);
        ProfRequest request;
        request.profession = "Blacksmithing";
        request.start = c.start;
        request.goal = c.goal;
        // For -2 the character is built but not handed over, so the pointer stays null.
        if (c.skill != -2) request.character = &character;
        const ProfHubPlan plan = plan_for_hub(data, request);
        EXPECT_TRUE(plan.planned);
        EXPECT_EQ(plan.has_character, c.skill != -2);
        EXPECT_EQ(plan.start_mode, c.start_mode);
        EXPECT_EQ(plan.input.start, c.input_start);
        EXPECT_EQ(plan.input.goal, c.input_goal);
        EXPECT_EQ(plan.goal, c.input_goal);
        EXPECT_EQ(plan.input.trained_cap, c.trained_cap);
        EXPECT_EQ(plan.start_differs, c.start_differs);
    }
}

TEST(PlanForHub, LevelSideMiningAndStrategy) {
    struct Case {
        std::string name;
        bool with_character;
        std::optional<std::int64_t> level;
        std::string faction;
        std::int64_t mining_skill;  // -1: not listed
        bool saved_has_mining;
        std::string strategy;
        int want_level;
        std::string want_side;
        bool want_mine;
        std::string want_strategy;
    };
    // A missing level or 0 becomes 60, and 5000 is cut to 1000. Without a character, the level and
    // faction in the row are ignored and mining follows the saved setting; with one, Mining must
    // be listed at 1 or more. Strategy names are matched exactly, so "Fastest" falls back to
    // "cheapest".
    const Case cases[] = {
        {"no character", false, 10, "Horde", 5, true, "fastest", 60, "", true, "fastest"},
        {"level 0 counts as none", true, 0, "Alliance", -1, false, "Fastest", 60, "A", false, "cheapest"},
        {"no level", true, std::nullopt, "Horde", 0, false, "", 60, "H", false, "cheapest"},
        {"level 9", true, 9, "Horde", 1, false, "fastest", 9, "H", true, "fastest"},
        {"level 5000", true, 5000, "Neutral", -1, false, "cheapest", 1000, "", false, "cheapest"},
    };
    const ProfData data = smithy();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterRecord character = smith(100, 150);
        character.level = c.level;
        character.faction = c.faction;
        // A skill of 0 is still added, which makes the "no level" row test a listed but unlearnt
        // Mining.
        if (c.mining_skill >= 0)
            character.secondary_professions.push_back(ProfessionLine{"Mining", c.mining_skill, 75});
        ProfRequest request;
        request.profession = "Blacksmithing";
        request.strategy = c.strategy;
        request.planner_character.has_mining = c.saved_has_mining;
        if (c.with_character) request.character = &character;
        const ProfHubPlan plan = plan_for_hub(data, request);
        EXPECT_EQ(plan.input.level, c.want_level);
        EXPECT_EQ(plan.input.side, c.want_side);
        EXPECT_EQ(plan.input.mine_own, c.want_mine);
        EXPECT_EQ(plan.result.mine_own, c.want_mine);
        EXPECT_EQ(plan.input.strategy, c.want_strategy);
        EXPECT_EQ(plan.result.strategy, c.want_strategy);
    }
}

TEST(PlanForHub, TheRequestsPricesAreLookedUpAboveZeroOnly) {
    // Item 10 is present at 0 and item 12 is absent; both must come back as no price, or a 0 would
    // make a material look free.
    std::map<std::int64_t, std::int64_t> prices = {{10, 0}, {11, 55}};
    EXPECT_EQ(planner_lookup_price(prices, 10), std::nullopt);
    EXPECT_EQ(planner_lookup_price(prices, 11), 55);
    EXPECT_EQ(planner_lookup_price(prices, 12), std::nullopt);

    ProfRequest request;
    request.profession = "Blacksmithing";
    ProfHubPlan without = plan_for_hub(smithy(), request);
    // Without prices the function itself is empty, so callers have to test it before calling.
    EXPECT_FALSE(static_cast<bool>(without.input.price_lookup));

    // Kept on the heap so that it can be destroyed while the plan lives on. A lookup that held on
    // to the request's pointer would read freed memory in the calls below.
    auto page_prices = std::make_unique<std::map<std::int64_t, std::int64_t>>(prices);
    request.prices = page_prices.get();
    ProfHubPlan plan = plan_for_hub(smithy(), request);
    page_prices.reset();  // the page replaces its prices; the kept plan still answers
    ASSERT_TRUE(static_cast<bool>(plan.input.price_lookup));
    EXPECT_EQ(plan.input.price_lookup(11), 55);
    EXPECT_EQ(plan.input.price_lookup(10), std::nullopt);
    // Ore at the auction house's 55 beats the data's guess of 50.
    ASSERT_EQ(plan.materials.size(), 2u);
    // Rows are sorted by name, which puts Copper Ore before Thread although Thread has the lower
    // id.
    EXPECT_EQ(plan.materials[0].name, "Copper Ore");
    EXPECT_EQ(plan.materials[0].source, "auction");
    EXPECT_EQ(plan.materials[0].price, 55);

    // The match is exact and case-sensitive; other text gives an empty side.
    EXPECT_EQ(side_letter("Horde"), "H");
    EXPECT_EQ(side_letter("Alliance"), "A");
    EXPECT_EQ(side_letter("horde"), "");
}

TEST(PlanForHub, ACraftSegmentIsCutAtATrainingInside) {
    ProfRequest request;
    request.profession = "Blacksmithing";
    request.start = 140;  // Journeyman taken as trained
    request.goal = 160;
    const ProfHubPlan plan = plan_for_hub(smithy(), request);
    ASSERT_TRUE(plan.planned);
    ASSERT_EQ(plan.result.segments.size(), 1u);
    // The 31.29 expected attempts are rounded up to whole crafts. The cut is made on this whole
    // number: 10.59 / 31.29 x 32 is 10.83, less 0.05 is 10.78, which rounds up to 11. The second
    // part takes the remaining 21, so the two still add up to 32.
    EXPECT_EQ(plan.result.segments[0].count, 32);
    // 10.59 of the 31.29 expected attempts fall below 150: ceil(10.59 / 31.29 x 32 - 0.05) = 11.
    EXPECT_EQ(step_lines(plan),
              (Lines{"3 140-150 Fine Stitch x11", "0 150-150 Expert x0", "3 150-160 Fine Stitch x21"}));
    // The training sits between the two craft steps at 150, where the old cap stops further gains,
    // and raises the cap to 225.
    const ProfPlanStep& expert = plan.steps[1];
    EXPECT_EQ(expert.source, "trainer");
    EXPECT_EQ(expert.cap, 225);
    EXPECT_EQ(expert.min_level, 20);
    EXPECT_EQ(expert.cost, 5000);
    EXPECT_EQ(plan.fees_total, 5000);
    EXPECT_EQ(plan.training_count, 1);
}

TEST(PlanForHub, ScratchRetrainsEveryRankAndATypedStartSkipsTrainedOnes) {
    CharacterRecord character = smith(120, 150);
    ProfRequest request;
    request.profession = "Blacksmithing";
    request.character = &character;
    // The request leaves start at its default of 1, below the saved 120, which means starting
    // over. The saved cap of 150 is then ignored and the four ranks are paid for again.
    const ProfHubPlan scratch = plan_for_hub(smithy(), request);
    EXPECT_EQ(scratch.start_mode, "scratch");
    ASSERT_FALSE(scratch.steps.empty());
    EXPECT_EQ(step_lines(scratch)[0], "0 1-1 Apprentice x0");
    EXPECT_EQ(scratch.training_count, 4);

    ProfRequest typed;
    typed.profession = "Blacksmithing";
    // 160 lies under the 225 cap, so the first three ranks count as trained. What is left is
    // Artisan, taken when the skill reaches 225.
    typed.start = 160;
    const ProfHubPlan plan = plan_for_hub(smithy(), typed);
    EXPECT_EQ(plan.input.trained_cap, 225);
    ASSERT_EQ(plan.training_count, 1);
    for (const ProfPlanStep& step : plan.steps) {
        if (step.kind != ProfPlanStep::training) continue;
        EXPECT_EQ(step.name, "Artisan");
        EXPECT_EQ(step.from, 225);
    }
}

TEST(PlanForHub, MaterialsSortedByNameThenItemWithWhereEachComesFrom) {
    // The names are chosen to test the sort: "Bolt" comes before the longer "Bolt of Linen",
    // lower-case "apple" comes after the capitals, and the two "Linen Cloth" items are told apart
    // by id.
    std::map<std::int64_t, ProfItem> items;
    items[1] = item("Bolt of Linen", 40, "guess");
    items[3] = item("Bolt", 5);
    ProfItem apple = item("apple", 7, "guess");
    apple.disenchant = true;
    items[4] = apple;
    ProfItem dropped = test::unpriced_item("Linen Cloth");
    // A place to farm but no price: the row should say that enemies drop it and leave its total
    // empty.
    dropped.farm = {FarmZone{"Westfall", 10, 0.5}};
    items[2000] = dropped;
    ProfItem limited = item("Linen Cloth", 2);
    limited.limited = true;
    items[2589] = limited;
    const ProfData data = test::data_with(
        {test::crafting("Tailoring",
                        {recipe(1, "Sew All", 1, 100, 120, {{1, 1}, {3, 1}, {4, 1}, {2000, 1}, {2589, 1}})})},
        items);
    const std::map<std::int64_t, std::int64_t> prices = {{1, 30}, {3, 99}};
    ProfRequest request;
    request.profession = "Tailoring";
    // From 1 to 3 is two points, and this far below the recipe's 100 each craft gives one. Two
    // crafts with one of each reagent make needed 2 in each row.
    request.goal = 3;
    request.prices = &prices;
    const ProfHubPlan plan = plan_for_hub(data, request);
    ASSERT_TRUE(plan.planned);

    struct Row {
        std::int64_t item;
        std::string source;
        std::optional<std::int64_t> price, total;
        bool limited, enemies, disenchant, bought;
    };
    const Row rows[] = {
        {3, "vendor", 5, 10, false, false, false, true},  // the vendor's price beats the auction house's 99
        {1, "auction", 30, 60, false, false, false, true},
        {2000, "none", std::nullopt, std::nullopt, false, true, false, false},
        {2589, "vendor", 2, 4, true, false, false, true},
        {4, "none", std::nullopt, std::nullopt, false, false, true, false},  // a guess is not a price to pay
    };
    ASSERT_EQ(plan.materials.size(), std::size(rows));
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        SCOPED_TRACE(r);
        const MaterialRow& row = plan.materials[r];
        EXPECT_EQ(row.item, rows[r].item);
        EXPECT_EQ(row.source, rows[r].source);
        EXPECT_EQ(row.price, rows[r].price);
        EXPECT_EQ(row.total, rows[r].total);
        EXPECT_EQ(row.limited, rows[r].limited);
        EXPECT_EQ(row.enemies_drop_it, rows[r].enemies);
        EXPECT_EQ(row.disenchant, rows[r].disenchant);
        EXPECT_EQ(row.bought, rows[r].bought);
        EXPECT_EQ(row.needed, 2);
        EXPECT_EQ(row.to_get, 2);
    }
    // 10 + 60 + 4 = 74. The two rows without a price add nothing here and are counted in
    // unpriced_materials, so the total can be shown as incomplete.
    EXPECT_EQ(plan.material_total, 74);
    EXPECT_EQ(plan.unpriced_materials, 2);
    EXPECT_EQ(plan.mined_materials, 0);

    // The craft step: its materials in recipe order, priced what can be bought, the rest counted.
    const ProfPlanStep& craft = plan.steps.back();
    EXPECT_EQ(craft.kind, ProfPlanStep::craft);
    EXPECT_EQ(craft.name, "Sew All");  // it makes nothing, so the recipe's name
    EXPECT_FALSE(craft.enchant);
    ASSERT_EQ(craft.materials.size(), 5u);
    EXPECT_EQ(craft.materials[0], (StepMaterial{1, "Bolt of Linen", 2, false}));
    // Equals material_total because this is the one step that uses materials.
    EXPECT_EQ(craft.cost, 74);
    EXPECT_EQ(craft.unpriced, 2);
}

TEST(PlanForHub, MinedMaterialsHaveNoTotalAndCostTheStepNothing) {
    CharacterRecord character = smith(100, 150);
    // A Mining skill of at least 1 is what switches the ore from bought to mined.
    character.secondary_professions.push_back(ProfessionLine{"Mining", 50, 75});
    ProfRequest request;
    request.profession = "Blacksmithing";
    request.character = &character;
    request.start = 100;
    request.goal = 110;
    const ProfHubPlan plan = plan_for_hub(smithy(), request);
    // Mined ore keeps its row, since it must still be gathered, but has no total. It is counted in
    // mined_materials, not as unpriced, which is why the craft step below costs 10 with nothing
    // unpriced.
    ASSERT_EQ(plan.materials.size(), 2u);
    const MaterialRow& ore = plan.materials[0];
    EXPECT_EQ(ore.name, "Copper Ore");
    EXPECT_EQ(ore.source, "mine");
    EXPECT_EQ(ore.total, std::nullopt);
    EXPECT_FALSE(ore.bought);
    EXPECT_EQ(plan.mined_materials, 1);
    EXPECT_EQ(plan.material_total, 10);  // ten threads
    const ProfPlanStep& craft = plan.steps.back();
    EXPECT_EQ(craft.cost, 10);
    EXPECT_EQ(craft.unpriced, 0);
}

TEST(PlanForHub, RecipeStepsAndTheirCosts) {
    // "Rare Bolt" comes from a vendor with limited stock and covers 1-40; "Lost Pattern" has to
    // be found and covers the rest.
    ProfRecipe rare = recipe(1, "Rare Bolt", 1, 30, 40, {}, 500, "vendor", 300);
    // The limited flag should show up on the step that buys the recipe, and recipeName is what
    // that step gives as its detail.
    rare.limited = true;
    rare.recipeName = "Pattern: Rare Bolt";
    ProfRecipe lost = recipe(2, "Lost Pattern", 1, 100, 120, {}, 0, "drop", 500);
    lost.recipeName = "Pattern: Lost Pattern";
    // A target is what marks the craft step as an enchant, checked on the last step below.
    lost.target = "cloak";
    const ProfData data = test::data_with({test::crafting("Tailoring", {rare, lost})}, {{500, item("Rare Bolt", 1)}});
    ProfRequest request;
    request.profession = "Tailoring";
    request.goal = 75;
    const ProfHubPlan plan = plan_for_hub(data, request);
    ASSERT_TRUE(plan.planned);
    // Rare Bolt turns grey at 40, so the plan changes recipe there, and each recipe is obtained
    // right before its first use. The first count is read from the plan because crafts close to
    // grey do not give a point each time; the second is 35 crafts for 35 points, well below 100.
    EXPECT_EQ(step_lines(plan), (Lines{"0 1-1 Apprentice x0", "1 1-1 Rare Bolt x0",
                                       "3 1-40 Rare Bolt x" + std::to_string(plan.result.segments[0].count),
                                       "1 40-40 Lost Pattern x0", "3 40-75 Lost Pattern x35"}));
    const ProfPlanStep& vendor = plan.steps[1];
    EXPECT_EQ(vendor.source, "vendor");
    EXPECT_EQ(vendor.detail, "Pattern: Rare Bolt");
    EXPECT_TRUE(vendor.limited);
    EXPECT_EQ(vendor.cost, 300);
    const ProfPlanStep& found = plan.steps[3];
    EXPECT_EQ(found.source, "drop");
    EXPECT_EQ(found.detail, "Pattern: Lost Pattern");
    EXPECT_FALSE(found.limited);
    EXPECT_EQ(found.cost, std::nullopt);  // nothing to pay a trainer or vendor
    // 300 for the vendor's recipe plus 500 for the found one. Adding up the recipe steps alone
    // would give 300, since the found step shows no cost.
    EXPECT_EQ(plan.recipes_total, 800);   // but what it is worth still counts
    EXPECT_TRUE(plan.steps[4].enchant);
    EXPECT_EQ(plan.steps[4].cost, 0);  // no materials at all: nothing to buy
    // The skill at which the plan first relies on a recipe that has to be found, here the start of
    // the second segment.
    EXPECT_EQ(plan.result.found_recipes_from, 40);
}

TEST(PlanForHub, ToolStepsBeforeTheFirstStepThatNeedsThem) {
    ProfRecipe hammer_work = recipe(1, "Hammer Work", 1, 100, 120, {}, 0);
    // One tool for each case: 5956 is bought from a vendor, 20 is already owned, and 21 is made by
    // the second recipe.
    hammer_work.tools = {5956, 20, 21};
    const ProfData data =
        test::data_with({test::crafting("Blacksmithing", {hammer_work, recipe(2, "Make Tongs", 1, 1, 1, {}, 21)})},
                        {{5956, item("Blacksmith Hammer", 18)},
                         {20, test::unpriced_item("Anvil Stone")},
                         {21, item("Tongs", 9, "guess")}});
    ProfRequest request;
    request.profession = "Blacksmithing";
    request.goal = 10;
    request.owned = {{20, 1}};
    const ProfHubPlan plan = plan_for_hub(data, request);
    // Tools follow the order of the recipe's list and come before the craft that needs them. An
    // owned tool still gets a step, with count 0, so it is listed without being bought.
    EXPECT_EQ(step_lines(plan), (Lines{"0 1-1 Apprentice x0", "2 1-1 Blacksmith Hammer x1", "2 1-1 Anvil Stone x0",
                                       "2 1-1 Tongs x1", "3 1-10 Hammer Work x9"}));
    EXPECT_EQ(plan.steps[1].cost, 18);
    EXPECT_EQ(plan.steps[2].cost, std::nullopt);  // owned
    EXPECT_EQ(plan.steps[2].unpriced, 0);
    EXPECT_TRUE(plan.steps[3].made_by_profession);
    // Making the Tongs replaces buying them, so the guessed 9 is not charged and the missing cost
    // does not count as unpriced.
    EXPECT_EQ(plan.steps[3].cost, std::nullopt);
    EXPECT_EQ(plan.steps[3].unpriced, 0);
    // Just the hammer's 18: the owned and the self-made tool add nothing.
    EXPECT_EQ(plan.tools_total, 18);
}

}  // namespace
}  // namespace hub
