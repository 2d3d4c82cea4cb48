/*
 * Checks the built-in recipes against a written-out table, then the pricing of single crafts, then
 * the sorting of many. The recipe ids run without gaps from 900001, so index n of the built-in
 * table is recipe 900001 + n; the pricing tests pick their recipes that way. Each test makes a
 * small house summary, passes its own cut rate and compares with amounts worked out by hand, so a
 * change in rounding, fallback prices or limits shows up as a plain number.
 */
#include "auction/crafts/craft_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "auction/crafts/craft_recipes.h"
#include "tests/auction/market/summary_fixture.h"

namespace lw {
namespace {

using test::Row;

// The whole built-in table, one recipe a line: recipe id, product id, makes, then each reagent as
// count x item id. Written out from the recipe book the table was made from.
constexpr const char* expected_table = R"(
900001 Mining 2840 1 1x2770
900002 Mining 3576 1 1x2771
900003 Mining 2841 2 1x2840 1x3576
900004 Mining 2842 1 1x2775
900005 Mining 3575 1 1x2772
900006 Mining 3577 1 1x2776
900007 Mining 3859 1 1x3575 1x3857
900008 Mining 3860 1 1x3858
900009 Mining 6037 1 1x7911
900010 Mining 12359 1 1x10620
900011 Tailoring 2996 1 2x2589
900012 Tailoring 2997 1 3x2592
900013 Tailoring 4305 1 4x4306
900014 Tailoring 4339 1 5x4338
900015 Tailoring 14048 1 5x14047
900016 Leatherworking 2319 1 4x2318
900017 Leatherworking 4234 1 5x2319
900018 Leatherworking 4304 1 6x4234
900019 Leatherworking 8170 1 6x4304
900020 Leatherworking 2304 1 1x2318
900021 Alchemy 118 1 1x2447 1x765 1x3371
900022 Alchemy 2459 1 1x2452 1x2450 1x3371
900023 Alchemy 929 1 1x2453 1x2450 1x3372
900024 Alchemy 1710 1 1x3357 1x3356 1x3372
900025 Alchemy 3928 1 1x8838 1x3358 1x8925
900026 Alchemy 13446 1 2x13464 1x13465 1x8925
900027 Alchemy 13444 1 3x13463 2x13467 1x8925
900028 Alchemy 13452 1 2x13465 2x13466 1x8925
900029 Alchemy 13510 1 30x8846 10x13423 1x13468 1x8925
900030 Alchemy 13511 1 30x13463 10x13467 1x13468 1x8925
900031 Alchemy 13512 1 30x13463 10x13465 1x13468 1x8925
900032 Enchanting 10939 1 3x10938
900033 Enchanting 11082 1 3x10998
900034 Enchanting 11135 1 3x11134
900035 Enchanting 11175 1 3x11174
900036 Enchanting 16203 1 3x16202
900037 Enchanting 11287 1 1x4470 1x10938
900038 Enchanting 11288 1 1x4470 1x10939
900039 Cooking 6657 1 1x6522 1x2678
900040 Cooking 12218 1 1x12207 2x3713
900041 Cooking 18045 1 1x12208 1x3713
900042 Cooking 13931 1 1x13759 1x159
900043 Cooking 13928 1 1x13755 1x3713
900044 Cooking 18254 1 1x18255 1x3713
900045 Cooking 6887 1 1x4603
)";

// Walks the text and the table side by side, so a recipe that is out of order fails just like one
// with a wrong value.
TEST(CraftRecipes, TheBuiltInTable) {
    const std::vector<CraftRecipe>& recipes = builtin_crafts();
    ASSERT_EQ(recipes.size(), 45u);
    std::istringstream lines(expected_table);
    std::string line;
    std::size_t n = 0;
    while (std::getline(lines, line)) {
        // The raw string starts with a line break, which makes its first line empty.
        if (line.empty()) continue;
        // An assertion rather than an expectation, since the next line would read past the end of
        // a table that is too short.
        ASSERT_LT(n, recipes.size());
        const CraftRecipe& recipe = recipes[n++];
        std::istringstream words(line);
        std::int64_t id = 0, product = 0;
        int makes = 0;
        std::string profession;
        words >> id >> profession >> product >> makes;
        // Puts the recipe id into the failure messages of this round.
        SCOPED_TRACE(id);
        EXPECT_EQ(recipe.recipe_id, id);
        EXPECT_EQ(recipe.profession, profession);
        EXPECT_EQ(recipe.product_id, product);
        EXPECT_EQ(recipe.makes, makes);
        EXPECT_FALSE(recipe.product_name.empty());
        std::size_t r = 0;
        std::string reagent;
        // Each remaining word is one reagent: "30x8846" splits at the x into a count of 30 and
        // item 8846. The order of the reagents counts as well.
        while (words >> reagent) {
            ASSERT_LT(r, recipe.reagents.size());
            const std::size_t x = reagent.find('x');
            EXPECT_EQ(recipe.reagents[r].count, std::stoi(reagent.substr(0, x)));
            EXPECT_EQ(recipe.reagents[r].item_id, std::stoll(reagent.substr(x + 1)));
            EXPECT_FALSE(recipe.reagents[r].name.empty());
            ++r;
        }
        // Catches reagents the recipe has beyond those in the text; the assertion in the loop
        // catches the opposite case.
        EXPECT_EQ(r, recipe.reagents.size());
    }
    // Fails if the text has fewer lines than the table has recipes.
    EXPECT_EQ(n, 45u);
    // The text holds no item names, so beyond being non-empty they are checked only by these
    // samples. Index 24 is recipe 900025, whose second reagent is item 3358.
    EXPECT_EQ(recipes[2].product_name, "Bronze Bar");
    EXPECT_EQ(recipes[24].reagents[1].name, "Khadgar's Whisker");
    EXPECT_EQ(recipes[41].reagents[1].name, "Refreshing Spring Water");
    EXPECT_EQ(recipes[44].product_name, "Spotted Yellowtail");
}

// Eight threads ask for the table, possibly at once, and all must get the same address: one shared
// table and not equal copies.
TEST(CraftRecipes, BuiltOnceForEveryCaller) {
    std::vector<const std::vector<CraftRecipe>*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes only its own slot of a vector that no longer grows, so no lock is needed.
    // The slots are read after the joins.
    for (std::size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&seen, t] { seen[t] = &builtin_crafts(); });
    for (std::thread& t : threads)
        t.join();
    for (const auto* table : seen)
        EXPECT_EQ(table, &builtin_crafts());

    std::vector<CraftRecipe> filled;
    // Filling a caller's own vector must give the same recipes in the same order as the shared
    // table.
    fill_builtin_crafts(filled);
    EXPECT_EQ(filled, builtin_crafts());

    // The id counter is passed by reference: the recipe takes 7 and the counter moves on to 8. A
    // reagent is given as item id, count, name.
    std::int64_t next = 7;
    std::vector<CraftRecipe> one;
    add_craft(next, one, "Cooking", 42, "Stew", 3, {{1, 2, "Meat"}});
    EXPECT_EQ(next, 8);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].recipe_id, 7);
    EXPECT_EQ(one[0].makes, 3);
    EXPECT_EQ(one[0].reagents[0].count, 2);
}

// The cut is not set here; each test hands its rate to the pricing.
V2HouseSummary faction_house(const std::vector<Row>& rows) { return test::summary("101-horde", "Horde", rows); }

// One craft traced in full. The reagents cost 30 + 20 = 50, and two bars at 40 sell for 80. The
// cut is 5% of 80, which is 4, and the profit is 80 - 4 - 50 = 26. The margin is the profit as a
// percentage of the reagent cost: 26 / 50 = 52%.
TEST(CraftRows, BronzeBarAtAFactionHouse) {
    const V2HouseSummary house = faction_house({{.id = 2840, .lowest = 30, .turnover = 5},
                                                {.id = 2841, .lowest = 40, .market = 90, .turnover = 77},
                                                {.id = 3576, .lowest = 20}});
    const CraftRow row = craft_row(builtin_crafts()[2], house, {.cut_rate = 0.05});
    EXPECT_EQ(row.recipe_id, 900003);
    EXPECT_EQ(row.product_name, "Bronze Bar");
    EXPECT_TRUE(row.priced);
    EXPECT_TRUE(row.all_reagents_priced);
    EXPECT_TRUE(row.missing.empty());
    EXPECT_EQ(row.reagent_cost, 50);
    EXPECT_EQ(row.sells_for, 80);
    EXPECT_EQ(row.cut, 4);
    EXPECT_EQ(row.profit, 26);
    EXPECT_DOUBLE_EQ(row.margin, 52.0);
    // The turnover is that of the product, 77, and not the 5 of a reagent.
    EXPECT_EQ(row.turnover, 77);

    // Priced at the market price instead: 2 x 90 = 180, a cut of 9.
    const CraftRow market = craft_row(builtin_crafts()[2], house, {.cut_rate = 0.05, .use_market = true});
    EXPECT_EQ(market.sells_for, 180);
    EXPECT_EQ(market.cut, 9);
    // The reagents still cost 50, so 180 - 9 - 50 = 121.
    EXPECT_EQ(market.profit, 121);
}

// The recipe makes one bar, so the expected amount is the unit price itself. The chosen price
// falls back to the other one in both directions, and the output is unpriced only when neither
// exists.
TEST(CraftRows, OutputPrices) {
    const CraftRecipe& copper = builtin_crafts()[0];
    const struct {
        Row output;
        bool use_market;
        bool priced;
        std::int64_t sells_for;
    } cases[] = {
        {{.id = 2840, .lowest = 50, .market = 70}, false, true, 50},
        {{.id = 2840, .lowest = 50, .market = 70}, true, true, 70},
        {{.id = 2840, .lowest = 0, .market = 70}, false, true, 70},  // no lowest: the market price
        {{.id = 2840, .lowest = 50, .market = 0}, true, true, 50},   // no market: the lowest
        {{.id = 2840, .lowest = 0, .market = 0, .turnover = 9}, false, false, 0},
        {{.id = 2841, .lowest = 50, .market = 70}, false, false, 0},  // the house does not list it
    };
    for (const auto& c : cases) {
        const V2HouseSummary house = faction_house({{.id = 2770, .lowest = 10}, c.output});
        const CraftRow row = craft_row(copper, house, {.cut_rate = 0.15, .use_market = c.use_market});
        // Packs the case into one number: 50, 70 and true give 50071.
        SCOPED_TRACE(c.output.lowest * 1000 + c.output.market + c.use_market);
        EXPECT_EQ(row.priced, c.priced);
        EXPECT_EQ(row.sells_for, c.sells_for);
        // The reagent cost is worked out even when the output has no price.
        EXPECT_EQ(row.reagent_cost, 10);
        // An unpriced output also clears the flag for the reagents, although the one reagent here
        // has a price. The profit is 0 and not the -10 that a sale for nothing would give.
        if (!c.priced) {
            EXPECT_FALSE(row.all_reagents_priced);
            EXPECT_EQ(row.cut, 0);
            EXPECT_EQ(row.profit, 0);
            EXPECT_EQ(row.margin, 0);
        }
    }
}

// Covers reagents without a price and the order in which price sources are tried.
TEST(CraftRows, ReagentPricesAndOverrides) {
    const CraftRecipe& potion = builtin_crafts()[20];  // Peacebloom, Silverleaf, Empty Vial
    const V2HouseSummary house = faction_house(
        {{.id = 118, .lowest = 1'000}, {.id = 765, .lowest = 0, .market = 400}, {.id = 2447, .lowest = 100}});
    // Silverleaf has no lowest and the vial is not listed: both missing, in recipe order.
    const CraftRow partly = craft_row(potion, house, {.cut_rate = 0.05});
    // Item 765 has a market price of 400 and is still missing: with the lowest price asked for, a
    // reagent does not fall back to the market price as an output does.
    EXPECT_EQ(partly.missing, (std::vector<std::int64_t>{765, 3371}));
    EXPECT_EQ(partly.reagent_cost, 100);
    EXPECT_TRUE(partly.priced);
    EXPECT_FALSE(partly.all_reagents_priced);
    // The missing reagents add nothing to the cost, so this profit is too high by their price. The
    // flag above is what tells a caller so.
    EXPECT_EQ(partly.profit, 1'000 - 50 - 100);
    EXPECT_DOUBLE_EQ(partly.margin, 850.0);

    // An override of 0 makes the vial free and priced; a negative one is ignored; an override
    // wins over the summary's price.
    CraftPricing pricing{.cut_rate = 0.05, .price_overrides = {{3371, 0}, {765, -1}, {2447, 7}}};
    const CraftRow overridden = craft_row(potion, house, pricing);
    // Only item 765 is left without a price, and the cost is 7 + 0 from the two overrides that
    // count.
    EXPECT_EQ(overridden.missing, (std::vector<std::int64_t>{765}));
    EXPECT_EQ(overridden.reagent_cost, 7);
    pricing.price_overrides[765] = 3;
    const CraftRow all = craft_row(potion, house, pricing);
    EXPECT_TRUE(all.missing.empty());
    EXPECT_TRUE(all.all_reagents_priced);
    // 7 for the first reagent, 3 for the second and 0 for the vial.
    EXPECT_EQ(all.reagent_cost, 10);

    // Nothing priced: no cost, margin 0.
    pricing.price_overrides = {};
    const CraftRow free = craft_row(builtin_crafts()[44], faction_house({{.id = 6887, .lowest = 30}}), pricing);
    EXPECT_EQ(free.reagent_cost, 0);
    // The cut on 30 is 1.5 and is rounded down to 1, which leaves 29. A rounding to the nearest
    // would give 28.
    EXPECT_EQ(free.profit, 29);
    // With a cost of 0 there is nothing to divide by, so the margin is set to 0.
    EXPECT_EQ(free.margin, 0);
    EXPECT_FALSE(free.all_reagents_priced);
}

// The reagents come to 45,000 + 8,000 + 300,000 + 25 = 353,025. Leaving out a count would shrink
// the first two to 1,500 and 800.
TEST(CraftRows, CountsMultiplyUnitPrices) {
    // Flask of the Titans: 30 Gromsblood, 10 Stonescale Oil, a Black Lotus and a Crystal Vial.
    const V2HouseSummary house = faction_house({{.id = 8846, .lowest = 1'500},
                                                {.id = 8925, .lowest = 25},
                                                {.id = 13423, .lowest = 800},
                                                {.id = 13468, .lowest = 300'000},
                                                {.id = 13510, .lowest = 450'000}});
    const CraftRow row = craft_row(builtin_crafts()[28], house, {.cut_rate = 0.05});
    EXPECT_EQ(row.reagent_cost, 30 * 1'500 + 10 * 800 + 300'000 + 25);
    EXPECT_EQ(row.cut, 22'500);
    EXPECT_EQ(row.profit, 450'000 - 22'500 - 353'025);
}

// Every built-in recipe against one house: fully priced rows first by profit, then partly priced,
// then unpriced outputs; equal profits keep recipe order.
TEST(CraftRows, TheWholeTableSorted) {
    // Many items are both a product and a reagent, or are used by several recipes; the set lists
    // each of them once in the house.
    std::set<std::int64_t> items;
    for (const CraftRecipe& recipe : builtin_crafts()) {
        items.insert(recipe.product_id);
        for (const CraftReagent& reagent : recipe.reagents)
            items.insert(reagent.item_id);
    }
    // Every item at 100 copper, except: the vials are missing, the cooking outputs are missing,
    // and Tin Bar (3576) and Iron Bar (3575) at 200.
    std::vector<Row> rows;
    for (const std::int64_t id : items) {
        if (id == 3371 || id == 3372 || id == 8925) continue;
        if (id == 6657 || id == 12218 || id == 18045 || id == 13931 || id == 13928 || id == 18254 || id == 6887)
            continue;
        rows.push_back({.id = id, .lowest = id == 3576 || id == 3575 ? 200 : 100});
    }
    // Two rows by hand: 900002 sells for 200 less 10 and costs 100, so +90; 900003 sells 2 x 100
    // less 10 and costs 100 + 200, so -110. For a flask such as 900029 the 41 units with a price
    // cost 4,100 against 95, so -4,005.
    const std::vector<CraftRow> table = craft_rows(builtin_crafts(), faction_house(rows), {.cut_rate = 0.05});
    // Worked by hand: a craft sells for 100 (200 for Bronze Bar, which makes two, and for Tin and
    // Iron Bars) less a cut of 5 (10), and costs 100 per reagent unit (200 for Tin and Iron Bars).
    const std::vector<std::int64_t> expected = {900002, 900005,                                          // +90
                                                900001, 900004, 900006, 900008, 900009, 900010, 900020,  // -5
                                                900011, 900037, 900038,                                  // -105
                                                900003,                                                  // -110
                                                900007, 900012, 900032, 900033, 900034, 900035, 900036,  // -205
                                                900013, 900016,                                          // -305
                                                900014, 900015, 900017,                                  // -405
                                                900018, 900019,                                          // -505
                                                // A vial is missing: behind every fully priced row, by profit.
                                                900021, 900022, 900023, 900024, 900025,  // -105
                                                900026,                                  // -205
                                                900028,                                  // -305
                                                900027,                                  // -405
                                                900029, 900030, 900031,                  // -4,005
                                                // The dishes are not listed: unpriced, in recipe order.
                                                900039, 900040, 900041, 900042, 900043, 900044, 900045};
    ASSERT_EQ(table.size(), expected.size());
    // The limits follow from the groups above: 27 rows are fully priced, the next 11 lack a vial,
    // and the last 7 have no output price.
    for (std::size_t n = 0; n < table.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(table[n].recipe_id, expected[n]);
        EXPECT_EQ(table[n].all_reagents_priced, n < 27);
        EXPECT_EQ(table[n].priced, n < 38);
        // The dishes have an empty missing list although they are not fully priced: it names
        // reagents only, and theirs are all listed.
        EXPECT_EQ(table[n].missing.empty(), n < 27 || n >= 38);
    }
    EXPECT_EQ(table[0].profit, 90);
    EXPECT_EQ(table[12].profit, -110);
    EXPECT_EQ(table[26].profit, -505);
    // The first of the three flasks; their equal profits leave them in recipe order.
    EXPECT_EQ(table[35].profit, -4'005);
    EXPECT_EQ(table[35].missing, (std::vector<std::int64_t>{8925}));
    EXPECT_EQ(table[38].profit, 0);
    // The reagents of an unpriced dish are still added up: two units at 100.
    EXPECT_EQ(table[38].reagent_cost, 200);
}

// The potion has one reagent priced at 1 and two missing, so its profit is 900,000,000 -
// 45,000,000 - 1. The bar earns 11 - 0 - 10 = 1, its cut of 0.55 being rounded down, and still
// comes first.
TEST(CraftRows, PartlyPricedSortsBehindHoweverLargeItsProfit) {
    const V2HouseSummary house = faction_house({{.id = 118, .lowest = 900'000'000},
                                                {.id = 2770, .lowest = 10},
                                                {.id = 2840, .lowest = 11},
                                                {.id = 2447, .lowest = 1}});
    // The potion is put in first, so keeping the input order would fail the test.
    const std::vector<CraftRecipe> recipes = {builtin_crafts()[20], builtin_crafts()[0]};
    const std::vector<CraftRow> rows = craft_rows(recipes, house, {.cut_rate = 0.05});
    EXPECT_EQ(rows[0].recipe_id, 900001);
    EXPECT_EQ(rows[1].recipe_id, 900021);
    EXPECT_GT(rows[1].profit, rows[0].profit);
}

// Uses the largest counts and prices the types can hold. Multiplied as they stand they would
// overflow a signed 64-bit integer, which is undefined in C++, so the amounts expected here are
// the limits.
TEST(CraftRows, ExtremeCountsAndPricesStayInRange) {
    const std::int64_t big = std::numeric_limits<std::int64_t>::max();
    std::vector<CraftReagent> reagents;
    for (int i = 0; i < 100; ++i)
        reagents.push_back({1 + i, std::numeric_limits<int>::max(), "r"});
    // A count below zero is mixed in; the total must still end at the upper limit.
    reagents.push_back({200, -5, "negative count"});
    std::int64_t id = 1;
    std::vector<CraftRecipe> recipes;
    add_craft(id, recipes, "Test", 500, "Everything", std::numeric_limits<int>::max(), reagents);
    // A recipe that makes less than nothing and needs no reagents.
    add_craft(id, recipes, "Test", 500, "Nothing", -3, {});
    std::vector<Row> rows;
    for (int i = 0; i < 100; ++i)
        rows.push_back({.id = 1 + i, .lowest = big});
    rows.push_back({.id = 200, .lowest = 5});
    rows.push_back({.id = 500, .lowest = big, .market = big, .turnover = big});
    const V2HouseSummary house = test::summary("1-neutral", "Neutral", rows);
    // Item 7 also gets the largest price as an override, so that source is held to the limits too.
    const CraftRow row = craft_row(recipes[0], house, {.cut_rate = 0.15, .price_overrides = {{7, big}}});
    EXPECT_EQ(row.reagent_cost, craft_cost_max);
    // The sale shows two limits at work: 10,000 pieces at 10,000,000,000,000 each give 10^17. The
    // cut is 15% of that, 1.5 x 10^16, and the profit starts from these limited amounts.
    EXPECT_EQ(row.sells_for, 10'000 * 10'000'000'000'000);
    EXPECT_EQ(row.cut, 15'000'000'000'000'000);
    EXPECT_EQ(row.profit, 100'000'000'000'000'000 - 15'000'000'000'000'000 - craft_cost_max);
    // The turnover has a limit of its own, 10^12.
    EXPECT_EQ(row.turnover, 1'000'000'000'000);
    const CraftRow none = craft_row(recipes[1], house, {.cut_rate = 0.15});
    // The product has a price, so the row counts as priced; making -3 is taken as making 0, which
    // leaves the sale, the cut and the profit at 0 rather than below it.
    EXPECT_TRUE(none.priced);
    EXPECT_EQ(none.sells_for, 0);
    EXPECT_EQ(none.cut, 0);
    EXPECT_EQ(none.profit, 0);
}

}  // namespace
}  // namespace lw
