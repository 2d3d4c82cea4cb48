#include <gtest/gtest.h>

#include "professions/planner/planner_fixtures.h"

namespace hub {
namespace {

using test::item;
using test::recipe;

constexpr std::int64_t bolt = 100;        // Bolt of Cloth: bought at the auction house, or woven
constexpr std::int64_t thread = 101;      // Coarse Thread: a vendor's
constexpr std::int64_t dye = 102;         // Dye: sold on the Alliance side only, limited
constexpr std::int64_t hide = 103;        // Hide: enemies drop it, no price
constexpr std::int64_t copper_bar = 104;  // smelted from ore
constexpr std::int64_t copper_ore = 105;
constexpr std::int64_t mystery = 999;  // not in the data

ProfData rules_data() {
    std::map<std::int64_t, ProfItem> items;
    items[bolt] = item("Bolt of Cloth", 100, "guess");
    items[thread] = item("Coarse Thread", 10, "vendor");
    ProfItem dye_item = item("Dye", 7, "guess");
    dye_item.hasSidePrice = true;
    dye_item.sidePriceA = 5;
    dye_item.limited = true;
    items[dye] = dye_item;
    ProfItem hide_item = test::unpriced_item("Hide");
    hide_item.farm = {FarmZone{"Westfall", 12, 0.3}};
    items[hide] = hide_item;
    items[copper_bar] = item("Copper Bar", 200, "guess");
    ProfItem ore = item("Copper Ore", 50, "guess");
    ore.ore = true;
    items[copper_ore] = ore;

    Profession tailoring = test::crafting("Tailoring", {recipe(1, "Bolt of Cloth", 1, 25, 50, {{hide, 1}}, bolt)});
    Profession mining;
    mining.name = "Mining";
    mining.kind = "gathering";
    mining.ranks = test::four_ranks();
    ProfRecipe smelt = recipe(2, "Smelt Copper", 1, 25, 50, {{copper_ore, 1}}, copper_bar, "trainer", 50);
    mining.smelting = {smelt};
    return test::data_with({tailoring, mining}, items);
}

TEST(PlannerPrices, DataPriceTakesTheSidesVendorPriceFirst) {
    const ProfData data = rules_data();
    struct Case {
        std::int64_t item;
        std::string side;
        bool priced;
        std::int64_t price;
        std::string source;
    };
    const Case cases[] = {
        {dye, "A", true, 5, "vendor"},    // the side's own vendor
        {dye, "H", true, 5, "guess"},     // only the other side sells it
        {dye, "", true, 7, "guess"},      // no side: the fallback price
        {bolt, "H", true, 100, "guess"},  // no side prices
        {hide, "", false, 0, ""},        {mystery, "A", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " side " + c.side);
        PlannerInput input = test::input_for("Tailoring");
        input.side = c.side;
        Planner planner(data, input);
        std::optional<DataPrice> price = planner.data_price(c.item);
        ASSERT_EQ(price.has_value(), c.priced);
        if (!price) continue;
        EXPECT_EQ(price->price, c.price);
        EXPECT_EQ(price->source, c.source);
    }
}

TEST(PlannerPrices, ItemPriceOrderAndLimitedStock) {
    ProfData data = rules_data();
    data.items[bolt].priceSource.clear();  // an empty source reads as a guess
    PlannerInput input = test::input_for("Tailoring");
    input.side = "H";
    Planner without_lookup(data, input);
    EXPECT_EQ(without_lookup.item_price(bolt).source, "guess");
    EXPECT_EQ(without_lookup.item_price(mystery).source, "unknown");
    EXPECT_EQ(without_lookup.item_price(mystery).price, 0);

    input.price_lookup = [](std::int64_t id) -> std::optional<std::int64_t> {
        if (id == thread || id == bolt || id == dye) return 999;
        return std::nullopt;
    };
    Planner planner(data, input);
    EXPECT_EQ(planner.item_price(thread).source, "vendor");  // a vendor's price beats the auction house
    EXPECT_EQ(planner.item_price(thread).price, 10);
    EXPECT_EQ(planner.item_price(bolt).source, "auction");  // the auction house beats a guess
    EXPECT_EQ(planner.item_price(bolt).price, 999);
    EXPECT_EQ(planner.item_price(dye).source, "auction");  // the other side's vendor is only a guess
    EXPECT_EQ(planner.item_price(hide).source, "unknown");
    EXPECT_EQ(planner.buy_price(bolt), 999);
    EXPECT_EQ(planner.buy_price(thread), 10);

    // Limited: with a side, exactly when that side has no vendor price; without one, the flag.
    EXPECT_TRUE(planner.vendor_limited(dye));
    EXPECT_FALSE(planner.vendor_limited(bolt));
    EXPECT_FALSE(planner.vendor_limited(mystery));
    input.side = "A";
    EXPECT_FALSE(Planner(data, input).vendor_limited(dye));
    input.side = "";
    EXPECT_TRUE(Planner(data, input).vendor_limited(dye));
}

TEST(PlannerPrices, BuyPriceIsOnlyAVendorsOrTheAuctionHouses) {
    const ProfData data = rules_data();
    PlannerInput input = test::input_for("Tailoring");
    Planner planner(data, input);
    EXPECT_EQ(planner.buy_price(bolt), std::nullopt);  // a guess is no price to pay
    EXPECT_EQ(planner.buy_price(hide), std::nullopt);
    EXPECT_EQ(planner.buy_price(thread), 10);
}

TEST(PlannerItemSources, BuyingFromVendorOrAuctionHouse) {
    const ProfData data = rules_data();
    PlannerInput input = test::input_for("Tailoring");
    input.side = "H";
    Planner planner(data, input);
    const Profession& tailoring = *data.find_profession("Tailoring");
    struct Case {
        std::int64_t item;
        std::string way;
        double money, time;
    };
    const Case cases[] = {
        {thread, "vendor", 10, 2},
        {dye, "ah", 5 * 1.25, 12},  // bought from the other side through the auction house
        {copper_bar, "ah", 250, 12},
        {mystery, "ah", 0, 12},  // no price at all: 0 copper, but it takes a trip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ItemSource source = planner.pick_recipe(tailoring, c.item, 0);
        EXPECT_EQ(source.way, c.way);
        EXPECT_DOUBLE_EQ(source.money, c.money);
        EXPECT_DOUBLE_EQ(source.time, c.time);
        EXPECT_DOUBLE_EQ(source.weighted_time, c.time);
        EXPECT_EQ(source.recipe, nullptr);
    }
    // A hide no one sells: enemies drop it, so it takes longer to find one listed.
    const ItemSource hides = planner.pick_recipe(tailoring, hide, 3);
    EXPECT_EQ(hides.way, "ah");
    EXPECT_DOUBLE_EQ(hides.time, 25);
}

TEST(PlannerItemSources, CheapestCraftsAtEqualMoneyEvenWhenSlower) {
    // A bolt costs 125 at the auction house (100 x 1.25, 12 s); weaving one costs a hide at
    // 0 copper and 25 s + 3 s. Cheapest: 0 <= 125, so it is woven. Fastest: 28 s loses to 12 s.
    const ProfData data = rules_data();
    const Profession& tailoring = *data.find_profession("Tailoring");
    PlannerInput input = test::input_for("Tailoring");
    {
        Planner planner(data, input);
        ItemSource source = planner.pick_recipe(tailoring, bolt, 0);
        EXPECT_EQ(source.way, "craft");
        EXPECT_EQ(source.recipe, &tailoring.recipes[0]);
        EXPECT_DOUBLE_EQ(source.money, 0);
        EXPECT_DOUBLE_EQ(source.time, 28);
        // Past depth 2 nothing is made.
        EXPECT_EQ(planner.pick_recipe(tailoring, bolt, 3).way, "ah");
    }
    input.strategy = "fastest";
    Planner fastest(data, input);
    EXPECT_EQ(fastest.pick_recipe(tailoring, bolt, 0).way, "ah");

    // At equal money the craft wins even though it is slower.
    ProfData same_money = data;
    same_money.items[hide] = item("Hide", 100, "guess");  // 125 at the auction house, 12 s
    const PlannerInput same_input = test::input_for("Tailoring");
    Planner planner(same_money, same_input);
    ItemSource source = planner.pick_recipe(*same_money.find_profession("Tailoring"), bolt, 0);
    EXPECT_EQ(source.way, "craft");
    EXPECT_DOUBLE_EQ(source.money, 125);
    EXPECT_DOUBLE_EQ(source.time, 15);
}

TEST(PlannerItemSources, SmeltingAndMiningOnlyForAMiner) {
    const ProfData data = rules_data();
    const Profession& tailoring = *data.find_profession("Tailoring");
    PlannerInput input = test::input_for("Tailoring");
    {
        Planner planner(data, input);
        EXPECT_EQ(planner.pick_recipe(tailoring, copper_bar, 0).way, "ah");
        EXPECT_EQ(planner.pick_recipe(tailoring, copper_ore, 0).way, "ah");
    }
    input.mine_own = true;
    Planner planner(data, input);
    // Ore: 62.5 + 2 x 12 at the auction house against 15 + 2 x 3.75 mined.
    const ItemSource ore = planner.pick_recipe(tailoring, copper_ore, 0);
    EXPECT_EQ(ore.way, "mine");
    EXPECT_DOUBLE_EQ(ore.money, 15);
    EXPECT_DOUBLE_EQ(ore.time, 25);
    EXPECT_DOUBLE_EQ(ore.weighted_time, 3.75);
    // A bar: 3 s of smelting on top of the mined ore.
    const ItemSource bar = planner.pick_recipe(tailoring, copper_bar, 0);
    EXPECT_EQ(bar.way, "smelt");
    EXPECT_EQ(bar.recipe, &data.find_profession("Mining")->smelting[0]);
    EXPECT_DOUBLE_EQ(bar.money, 15);
    EXPECT_DOUBLE_EQ(bar.time, 28);
    EXPECT_DOUBLE_EQ(bar.weighted_time, 6.75);

    // Fastest: 25 s at a node is slower than 12 s at the auction house.
    input.strategy = "fastest";
    Planner fastest(data, input);
    EXPECT_EQ(fastest.pick_recipe(tailoring, copper_ore, 0).way, "ah");
}

TEST(PlannerItemSources, CraftCostAddsTheReagentsToOneCraftsTime) {
    const ProfData data = rules_data();
    const Profession& tailoring = *data.find_profession("Tailoring");
    const PlannerInput input = test::input_for("Tailoring");
    Planner planner(data, input);
    // Three threads from a vendor (10c, 2 s) and a copper bar at the auction house (250c, 12 s).
    const ItemSource cost = planner.craft_cost(tailoring, recipe(9, "R", 1, 10, 20, {{thread, 3}, {copper_bar, 1}}), 0);
    EXPECT_DOUBLE_EQ(cost.money, 3 * 10 + 250);
    EXPECT_DOUBLE_EQ(cost.time, 3 + 3 * 2 + 12);
    EXPECT_EQ(cost.way, "");
    // A count below 0 in the data costs nothing rather than paying back.
    const ItemSource odd = planner.craft_cost(tailoring, recipe(9, "R", 1, 10, 20, {{thread, -5}}), 0);
    EXPECT_DOUBLE_EQ(odd.money, 0);
    EXPECT_DOUBLE_EQ(odd.time, 3);
}

TEST(PlannerRecipes, AvailabilityReasons) {
    ProfData data = rules_data();
    struct Case {
        std::string name;
        ProfRecipe recipe;
        bool found_allowed;
        bool available;
        std::string reason;
    };
    auto with = [](std::string source, auto change) {
        ProfRecipe r = recipe(9, "R", 1, 10, 20, {}, 0, std::move(source));
        change(r);
        return r;
    };
    auto none = [](ProfRecipe&) {};
    const std::vector<Case> cases = {
        {"auto", with("auto", none), false, true, ""},
        {"trainer", with("trainer", none), false, true, ""},
        {"vendor", with("vendor", none), false, true, ""},
        {"drop, not allowed", with("drop", none), false, false, "drop"},
        {"drop, allowed", with("drop", none), true, true, ""},
        {"known drop", with("drop", [](ProfRecipe& r) { r.name = "Known"; }), false, true, ""},
        {"missing in the game", with("trainer", [](ProfRecipe& r) { r.foreverMissing = true; }), true, false,
         "forever"},
        {"reputation", with("vendor", [](ProfRecipe& r) { r.rep = true; }), true, false, "reputation"},
        {"cooldown", with("trainer", [](ProfRecipe& r) { r.cooldown = true; }), true, false, "cooldown"},
        {"other specialisation", with("trainer", [](ProfRecipe& r) { r.spec = "Goblin"; }), true, false, "spec"},
        {"own specialisation", with("trainer", [](ProfRecipe& r) { r.spec = "Gnomish"; }), true, true, ""},
        {"no source", with("", none), true, false, "unknown"},
        {"quest", with("quest", none), true, false, "unknown"},
        {"vendor of the other side",
         with("vendor",
              [](ProfRecipe& r) {
                  r.hasVendorSides = true;
                  r.vendorSides = "A";
              }),
         false, false, "drop"},
    };
    PlannerInput input = test::input_for("Tailoring");
    input.side = "H";
    input.specialisation = "Gnomish";
    input.known_recipes = {"Known"};
    Planner planner(data, input);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        EXPECT_EQ(planner.recipe_available(c.recipe, c.found_allowed, &reason), c.available);
        EXPECT_EQ(reason, c.reason);
    }
}

TEST(PlannerRecipes, LearnSourceBySide) {
    const ProfData data = rules_data();
    struct Case {
        std::string source;
        bool has_sides;
        std::string sides;
        bool has_vendor_fee;
        std::string side;
        std::string way;
        std::int64_t cost;
    };
    const Case cases[] = {
        {"drop", true, "AH", true, "H", "vendor", 25},    // a vendor on this side sells the drop
        {"drop", true, "AH", false, "H", "vendor", 100},  // without a vendor price, the fee
        {"drop", true, "A", true, "H", "drop", 100},
        {"vendor", true, "A", true, "H", "drop", 100},  // the other side's vendor only
        {"vendor", true, "AH", true, "H", "vendor", 100},
        {"vendor", true, "A", true, "", "vendor", 100},  // no side: the data's own word
        {"vendor", false, "", true, "H", "vendor", 100},
        {"trainer", true, "A", true, "H", "trainer", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source + " " + c.sides + " side " + c.side);
        ProfRecipe r = recipe(9, "R", 1, 10, 20, {}, 0, c.source, 100);
        r.hasVendorSides = c.has_sides;
        r.vendorSides = c.sides;
        r.hasVendorFee = c.has_vendor_fee;
        r.vendorFee = 25;
        PlannerInput input = test::input_for("Tailoring");
        input.side = c.side;
        Planner planner(data, input);
        LearnSource learn = planner.learn_source(r);
        EXPECT_EQ(learn.way, c.way);
        EXPECT_EQ(learn.cost, c.cost);
    }
}

TEST(PlannerRecipes, LevelsAndTheChanceOfASkillUp) {
    const ProfData data = rules_data();
    PlannerInput input = test::input_for("Tailoring");
    RecipeColours seen;
    seen.yellow = 40;
    seen.grey = 60;
    input.colours["Seen"] = seen;
    Planner planner(data, input);
    EXPECT_EQ(planner.recipe_levels("Plain", true, 0, 10, 15, 20), (SkillLevels{1, 10, 15, 20}));
    EXPECT_EQ(planner.recipe_levels("Plain", false, 30, 10, 15, 20), (SkillLevels{1, 10, 15, 20}));
    EXPECT_EQ(planner.recipe_levels("Plain", true, 30, 10, 15, 20), (SkillLevels{30, 10, 15, 20}));
    // What the game showed the character replaces only the values it saved.
    EXPECT_EQ(planner.recipe_levels("Seen", true, 5, 10, 15, 20), (SkillLevels{5, 40, 15, 60}));

    const SkillLevels levels{10, 20, 30, 40};
    const std::pair<int, double> chances[] = {{9, 0}, {10, 1}, {19, 1}, {20, 1}, {30, 0.5}, {39, 0.05}, {40, 0}};
    for (const auto& [skill, chance] : chances)
        EXPECT_DOUBLE_EQ(skill_chance(levels, skill), chance) << skill;
    // Grey at yellow: no skill-up from yellow on, and no division by zero.
    const SkillLevels flat{1, 20, 20, 20};
    EXPECT_DOUBLE_EQ(skill_chance(flat, 19), 1);
    EXPECT_DOUBLE_EQ(skill_chance(flat, 20), 0);
    const SkillLevels reversed{1, 30, 20, 20};
    EXPECT_DOUBLE_EQ(skill_chance(reversed, 19), 1);
    EXPECT_DOUBLE_EQ(skill_chance(reversed, 25), 0);
}

}  // namespace
}  // namespace hub
