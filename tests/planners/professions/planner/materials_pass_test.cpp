/*
 * Checks what the planner does with the materials of its crafts: which it makes, which it buys,
 * and what they add to cost and time together with tools, recipes and fees. Need is passed down
 * level by level: what is still to be made of one item, after the owned ones, sets the need of the
 * next, until something is bought or mined. The tests read this from the result of test::run, from
 * the steps of plan_for_hub, or from pick_recipe directly.
 */
#include <gtest/gtest.h>

#include "planners/professions/planner/plan_for_hub.h"

#include "professions/planner/planner_fixtures.h"

namespace hub {
namespace {

using test::item;
using test::recipe;

constexpr std::int64_t base = 200;  // vendor, 1c
constexpr std::int64_t low = 201;   // made from a base
constexpr std::int64_t mid = 202;   // made from two lows
constexpr std::int64_t gadget = 203;
constexpr std::int64_t bar = 204;  // smelted from an ore
constexpr std::int64_t ore = 205;
constexpr std::int64_t hammer = 206;  // a tool to buy
constexpr std::int64_t wrench = 207;  // a tool the profession makes

// Engineering in small: "Make Gadget" is the one recipe to level with (ten crafts to 11); the
// others are grey from the start and only make its materials.
ProfData workshop() {
    // The guessed prices are far above the cost of making: a mid is 1000 to buy, but two lows from
    // one base each come to 2.
    std::map<std::int64_t, ProfItem> items;
    items[base] = item("Base", 1);
    items[low] = item("Low", 1000, "guess");
    items[mid] = item("Mid", 1000, "guess");
    items[gadget] = item("Gadget", 5000, "guess");
    items[bar] = item("Copper Bar", 200, "guess");
    ProfItem copper_ore = item("Copper Ore", 50, "guess");
    copper_ore.ore = true;
    items[ore] = copper_ore;
    items[hammer] = item("Hammer", 18);
    items[wrench] = item("Wrench", 900, "guess");

    ProfRecipe make_gadget = recipe(1, "Make Gadget", 1, 100, 120, {{mid, 2}, {bar, 1}}, gadget, "trainer", 100);
    // One tool is bought and the other has a recipe here, which covers both ways a tool can be
    // had.
    make_gadget.tools = {hammer, wrench};
    Profession engineering =
        test::crafting("Engineering", {make_gadget, recipe(2, "Make Mid", 1, 1, 1, {{low, 2}}, mid),
                                       recipe(3, "Make Low", 1, 1, 1, {{base, 1}}, low),
                                       recipe(4, "Make Wrench", 1, 1, 1, {{base, 3}}, wrench)});
    Profession mining;
    mining.name = "Mining";
    mining.kind = "gathering";
    mining.ranks = test::four_ranks();
    // The bar's one recipe belongs to Mining, not Engineering. Without mine_own the bars are
    // therefore bought; with it they are smelted.
    mining.smelting = {recipe(5, "Smelt Copper", 1, 25, 50, {{ore, 1}}, bar, "trainer")};
    return test::data_with({engineering, mining}, items);
}

// Ten crafts take 2 mids each, which is 20; these take 40 lows, and those 40 bases. Items that are
// made go to `made`, and only the ends of the chain, bases and bars, go to `shopping`.
TEST(PlannerMaterials, IntermediatesTwoLevelsDeepAndTheShoppingList) {
    const ProfData data = workshop();
    const PlannerResult result = test::run(data, test::input_for("Engineering", 1, 11));
    ASSERT_EQ(result.segments.size(), 1u);
    const ProfSegment& segment = result.segments[0];
    EXPECT_EQ(segment.count, 10);
    // The segment's own consumption only; what is made for it is not added here.
    EXPECT_EQ(segment.materials, (std::map<std::int64_t, std::int64_t>{{mid, 20}, {bar, 10}}));

    // The result points into `data`, so recipes are compared by address and `data` has to outlive
    // the result.
    const Profession& engineering = *data.find_profession("Engineering");
    ASSERT_EQ(result.made.size(), 2u);
    EXPECT_EQ(result.made.at(mid).needed, 20);
    EXPECT_EQ(result.made.at(mid).way, "craft");
    EXPECT_EQ(result.made.at(mid).recipe, &engineering.recipes[1]);
    EXPECT_EQ(result.made.at(low).needed, 40);
    EXPECT_EQ(result.made.at(low).recipe, &engineering.recipes[2]);

    ASSERT_EQ(result.shopping.size(), 2u);
    const ShoppingRow& bases = result.shopping.at(base);
    EXPECT_EQ(bases.name, "Base");
    // Forty and not 43: the three bases for the wrench are not added to the list.
    EXPECT_EQ(bases.needed, 40);
    EXPECT_EQ(bases.to_buy, 40);
    EXPECT_EQ(bases.way, "vendor");
    EXPECT_EQ(bases.price_source, "vendor");
    const ShoppingRow& bars = result.shopping.at(bar);
    EXPECT_EQ(bars.needed, 10);
    EXPECT_EQ(bars.way, "ah");
    EXPECT_EQ(bars.price_source, "guess");
    EXPECT_DOUBLE_EQ(bars.price, 200);

    // Only the recipe used for levelling is listed, not those that make its materials or the
    // wrench.
    ASSERT_EQ(result.recipes_to_learn.size(), 1u);
    EXPECT_EQ(result.recipes_to_learn[0].recipe, &engineering.recipes[0]);
    EXPECT_EQ(result.recipes_to_learn[0].way, "trainer");
    EXPECT_EQ(result.recipes_to_learn[0].cost, 100);
    EXPECT_EQ(result.recipes_to_learn[0].skill, 1);

    ASSERT_EQ(result.tools.size(), 2u);
    EXPECT_EQ(result.tools[0].item, hammer);
    EXPECT_EQ(result.tools[0].made_by, nullptr);
    EXPECT_EQ(result.tools[1].item, wrench);
    EXPECT_EQ(result.tools[1].made_by, &engineering.recipes[3]);  // made, so it costs nothing

    // Fee 10, bases 40 x 1, bars 10 x 200, recipe 100, hammer 18.
    EXPECT_DOUBLE_EQ(result.total_cost, 10 + 40 + 2000 + 100 + 18);
    // Crafts 10 + 20 + 40 at 3 s, bases 40 x 2 s, bars 10 x 12 s.
    EXPECT_DOUBLE_EQ(result.total_time, 70 * 3 + 40 * 2 + 10 * 12);
}

TEST(PlannerMaterials, OwnedIntermediatesMeanFewerCrafts) {
    const ProfData data = workshop();
    PlannerInput input = test::input_for("Engineering", 1, 11);
    // `needed` is the need before owned items are taken off, so mids stay at 20 while only 17 are
    // made. `to_buy` is what remains and stops at 0: 50 bases cover 34, and 4 of the 10 bars leave
    // 6.
    input.owned = {{mid, 3}, {base, 50}, {bar, 4}};
    const PlannerResult result = test::run(data, input);
    EXPECT_EQ(result.made.at(mid).needed, 20);
    EXPECT_EQ(result.made.at(low).needed, 34);  // 17 mids to make
    EXPECT_EQ(result.shopping.at(base).needed, 34);
    EXPECT_EQ(result.shopping.at(base).owned, 50);
    EXPECT_EQ(result.shopping.at(base).to_buy, 0);
    EXPECT_EQ(result.shopping.at(bar).to_buy, 6);
    EXPECT_DOUBLE_EQ(result.total_cost, 10 + 6 * 200 + 100 + 18);
}

TEST(PlannerMaterials, AMinerSmeltsBarsAndMinesTheOre) {
    const ProfData data = workshop();
    PlannerInput input = test::input_for("Engineering", 1, 11);
    input.mine_own = true;
    const PlannerResult result = test::run(data, input);
    EXPECT_TRUE(result.mine_own);
    ASSERT_EQ(result.made.count(bar), 1u);
    EXPECT_EQ(result.made.at(bar).way, "smelt");
    EXPECT_EQ(result.made.at(bar).recipe, &data.find_profession("Mining")->smelting[0]);
    // A smelted bar must leave the shopping list, or it would be paid for as well as made.
    EXPECT_EQ(result.shopping.count(bar), 0u);
    const ShoppingRow& ores = result.shopping.at(ore);
    // `to_buy` still counts the ore to be had, though it is mined and not paid for.
    EXPECT_EQ(ores.to_buy, 10);
    EXPECT_EQ(ores.way, "mine");
    // The ore costs nothing: it is mined.
    EXPECT_DOUBLE_EQ(result.total_cost, 10 + 40 + 100 + 18);
}

// Each level is made from one of the next, down to item 306. Four rounds open 301 to 304; then 305
// stays on the shopping list, although its way is "craft", and 306 does not appear at all.
TEST(PlannerMaterials, AChainDeeperThanFourRoundsBuysItsFifthLevel) {
    std::map<std::int64_t, ProfItem> items;
    std::vector<ProfRecipe> recipes = {recipe(1, "Use One", 1, 100, 120, {{301, 1}}, 0)};
    for (int level = 1; level <= 5; ++level) {
        items[300 + level] = item("Level " + std::to_string(level), 10000, "guess");
        ProfRecipe make = recipe(10 + level, "Make " + std::to_string(level), 1, 1, 1, {{301 + level, 1}}, 300 + level);
        // Two come from each craft, so the need halves at every level and is rounded up: 8, 4, 2,
        // 1, and 1 again.
        make.count = 2;
        recipes.push_back(make);
    }
    items[306] = item("Level 6", 1);
    const ProfData data = test::data_with({test::crafting("Engineering", recipes)}, items);
    const PlannerResult result = test::run(data, test::input_for("Engineering", 1, 9));
    ASSERT_EQ(result.segments.size(), 1u);
    EXPECT_EQ(result.segments[0].count, 8);
    // 8 ones from 4 crafts, 4 twos from 2, 2 threes from 1, and one craft of fours makes 2 of the 1 needed.
    EXPECT_EQ(result.made.size(), 4u);
    EXPECT_EQ(result.made.at(301).needed, 8);
    EXPECT_EQ(result.made.at(302).needed, 4);
    EXPECT_EQ(result.made.at(303).needed, 2);
    EXPECT_EQ(result.made.at(304).needed, 1);
    ASSERT_EQ(result.shopping.size(), 1u);
    EXPECT_EQ(result.shopping.at(305).needed, 1);
    EXPECT_EQ(result.shopping.at(305).way, "craft");

    // The step's cost opens four levels of made materials down to what is bought: one fifth-level
    // item at the auction house's 7.
    const std::map<std::int64_t, std::int64_t> prices = {{305, 7}};
    ProfRequest request;
    request.profession = "Engineering";
    request.goal = 9;
    // The request holds only a pointer, so the map must live until plan_for_hub has returned.
    request.prices = &prices;
    const ProfHubPlan plan = plan_for_hub(data, request);
    const ProfPlanStep& craft = plan.steps.back();
    ASSERT_EQ(craft.kind, ProfPlanStep::craft);
    EXPECT_EQ(craft.materials, (std::vector<StepMaterial>{{301, "Level 1", 8, true}}));
    EXPECT_EQ(craft.cost, 7);
    EXPECT_EQ(craft.unpriced, 0);
}

// No prices are given here. A step leaves out what has only a guessed price, unlike total_cost
// above, which counted the same ten bars at 200 each.
TEST(PlannerMaterials, AStepsCostCountsWhatItsMadeMaterialsNeed) {
    ProfRequest request;
    request.profession = "Engineering";
    request.goal = 11;
    const ProfHubPlan plan = plan_for_hub(workshop(), request);
    const ProfPlanStep& craft = plan.steps.back();
    ASSERT_EQ(craft.kind, ProfPlanStep::craft);
    EXPECT_EQ(craft.name, "Gadget");
    EXPECT_EQ(craft.materials, (std::vector<StepMaterial>{{mid, "Mid", 20, true}, {bar, "Copper Bar", 10, false}}));
    // Twenty mids are forty lows, forty bases at 1c; the bars have no price to pay.
    EXPECT_EQ(craft.cost, 40);
    // Counts kinds of item, not pieces: the ten bars are one.
    EXPECT_EQ(craft.unpriced, 1);
}

TEST(PlannerMaterials, TheLastSmeltingRecipeOfABarWins) {
    ProfData data = workshop();
    Profession& mining = data.professions["Mining"];
    // The later recipe wins although it takes twice the ore. The one added after it makes item 0,
    // not the bar, so being last in the list is not enough.
    mining.smelting.push_back(recipe(6, "Smelt Copper Slowly", 1, 25, 50, {{ore, 2}}, bar, "trainer"));
    mining.smelting.push_back(recipe(7, "Smelt Nothing", 1, 25, 50, {{ore, 1}}, 0, "trainer"));
    PlannerInput input = test::input_for("Engineering", 1, 11);
    input.mine_own = true;
    // Created after the recipes are added, since push_back can move them and leave earlier
    // pointers dangling.
    Planner planner(data, input);
    const ItemSource source = planner.pick_recipe(*data.find_profession("Engineering"), bar, 0);
    EXPECT_EQ(source.way, "smelt");
    EXPECT_EQ(source.recipe, &mining.smelting[1]);
    // The choice of a source values mined ore at 15 apiece, even though total_cost counts it as
    // nothing.
    EXPECT_DOUBLE_EQ(source.money, 30);  // two ores at 15
}

TEST(PlannerMaterials, GatheringAndFishingBuyOnlyTheirTools) {
    Profession mining;
    mining.name = "Mining";
    mining.kind = "gathering";
    mining.ranks = test::four_ranks();
    mining.tools = {2901, 2901};  // listed twice: bought once
    mining.nodes = {test::node("Copper Vein", 1, 200, 250, {test::zone("Elwynn", 1, 10)})};
    Profession fishing;
    fishing.name = "Fishing";
    fishing.kind = "fishing";
    fishing.ranks = test::four_ranks();
    fishing.tools = {6256};
    const ProfData data =
        test::data_with({mining, fishing}, {{2901, item("Mining Pick", 80)}, {6256, item("Fishing Pole", 23)}});
    struct Case {
        std::string profession;
        bool owned;
        double cost;
    };
    const Case cases[] = {{"Mining", false, 10 + 80}, {"Mining", true, 10}, {"Fishing", false, 10 + 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profession);
        // Skill 50 lies within the first rank, so its fee of 10 is the only one in each sum.
        PlannerInput input = test::input_for(c.profession, 1, 50);
        // One owned pick covers both listings. The tool stays in the result, marked as owned, and
        // its 80 drops out of the cost.
        if (c.owned) input.owned = {{2901, 1}};
        const PlannerResult result = test::run(data, input);
        EXPECT_TRUE(result.shopping.empty());
        EXPECT_TRUE(result.made.empty());
        ASSERT_EQ(result.tools.size(), 1u);
        EXPECT_EQ(result.tools[0].skill, 1);
        EXPECT_EQ(result.tools[0].owned, c.owned);
        EXPECT_DOUBLE_EQ(result.total_cost, c.cost);
    }
}

}  // namespace
}  // namespace hub
