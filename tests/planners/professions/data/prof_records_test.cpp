/*
 * Checks the functions that each turn one Lua value into one record. The inputs are short literals
 * parsed by lua_value, and many results are compared as whole records, so fields that the text
 * leaves out are checked at their defaults too. A value that is no table reads like an empty one
 * instead of failing. Flags such as hasLearn tell a written value from a default, and lists take
 * number keys in ascending order.
 */
#include "planners/professions/data/prof_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "professions/data/prof_fixtures.h"

namespace hub {
namespace {

using test::lua_value;

// The keys classicName, minLevel and kind are in the text but set nothing in the expected record,
// so they must leave no trace in it. The cooldown of 86400 becomes a plain true.
TEST(ReadRecipe, ReadsEveryKey) {
    const ProfRecipe recipe = read_recipe(lua_value(R"({
        ["id"] = 3115, ["name"] = "Rough Sharpening Stone", ["classicName"] = "unread", ["learn"] = 1,
        ["yellow"] = 15, ["green"] = 35, ["grey"] = 55, ["reagents"] = { [2835] = 1 }, ["makes"] = 2862,
        ["makesName"] = "Rough Sharpening Stone", ["count"] = 1, ["source"] = "vendor", ["fee"] = 10,
        ["vendorFee"] = 400, ["recipeItem"] = 2881, ["recipeName"] = "Plans: Runed Copper Breastplate", ["rep"] = true,
        ["cooldown"] = 86400, ["limited"] = true, ["spec"] = "Gnomish", ["target"] = "bracer", ["focus"] = "anvil",
        ["tools"] = { 5956 }, ["vendorSides"] = "A", ["droppedBy"] = { "Defias Pillager", "Defias Looter" },
        ["minLevel"] = 0, ["kind"] = "smelt" })"));
    ProfRecipe expected;
    expected.id = 3115;
    expected.name = "Rough Sharpening Stone";
    expected.hasLearn = true;
    expected.learn = 1;
    expected.yellow = 15;
    expected.green = 35;
    expected.grey = 55;
    expected.reagents = {{2835, 1}};
    expected.makes = 2862;
    expected.makesName = "Rough Sharpening Stone";
    expected.count = 1;
    expected.source = "vendor";
    expected.fee = 10;
    expected.hasVendorFee = true;
    expected.vendorFee = 400;
    expected.recipeItem = 2881;
    expected.recipeName = "Plans: Runed Copper Breastplate";
    expected.rep = true;
    expected.cooldown = true;
    expected.limited = true;
    expected.spec = "Gnomish";
    expected.target = "bracer";
    expected.focus = "anvil";
    expected.tools = {5956};
    expected.hasVendorSides = true;
    expected.vendorSides = "A";
    expected.droppedBy = {"Defias Pillager", "Defias Looter"};
    EXPECT_EQ(recipe, expected);
}

TEST(ReadRecipe, DefaultsOfAnEmptyRecipeOrANonTable) {
    ProfRecipe expected;
    // Checked before the comparisons, since comparing with a default record would not show that
    // these two start at 1 and not at 0.
    EXPECT_EQ(expected.learn, 1);
    EXPECT_EQ(expected.count, 1);
    EXPECT_EQ(read_recipe(lua_value("{}")), expected);
    EXPECT_EQ(read_recipe(lua_value("2330")), expected);
    EXPECT_EQ(read_recipe(lw::Value()), expected);
}

// hasLearn is what separates a missing key from a written 1. The text "75" is no number, so it
// gives the default and leaves the flag false.
TEST(ReadRecipe, LearnAbsentIsOneAndLearnZeroIsKept) {
    const ProfRecipe absent = read_recipe(lua_value("{}"));
    EXPECT_EQ(absent.learn, 1);
    EXPECT_FALSE(absent.hasLearn);
    const ProfRecipe zero = read_recipe(lua_value(R"({ ["learn"] = 0 })"));
    EXPECT_EQ(zero.learn, 0);
    EXPECT_TRUE(zero.hasLearn);
    const ProfRecipe text = read_recipe(lua_value(R"({ ["learn"] = "75" })"));
    EXPECT_EQ(text.learn, 1);
    EXPECT_FALSE(text.hasLearn);
}

// The value is tested by Lua's rule for truth, so 0 counts as a cooldown and false does not.
TEST(ReadRecipe, KeepsOnlyWhetherThereIsACooldown) {
    EXPECT_TRUE(read_recipe(lua_value(R"({ ["cooldown"] = 86400 })")).cooldown);
    EXPECT_TRUE(read_recipe(lua_value(R"({ ["cooldown"] = 0 })")).cooldown);
    EXPECT_TRUE(read_recipe(lua_value(R"({ ["cooldown"] = true })")).cooldown);
    EXPECT_TRUE(read_recipe(lua_value(R"({ ["cooldown"] = "1 day" })")).cooldown);
    EXPECT_FALSE(read_recipe(lua_value(R"({ ["cooldown"] = false })")).cooldown);
    EXPECT_FALSE(read_recipe(lua_value("{}")).cooldown);
}

// The entries come out by item id whatever their order in the text: 3371 is written first but
// follows 765. Ids and counts are both rounded, so a count of 1.5 becomes 2.
TEST(ReadRecipe, SortsReagentsByItemThenCount) {
    EXPECT_EQ(read_recipe(lua_value(R"({ ["reagents"] = { [3371] = 1, [765] = 2 } })")).reagents,
              (std::vector<Reagent>{{765, 2}, {3371, 1}}));
    // Two keys that round to one item keep both entries, the smaller count first.
    EXPECT_EQ(read_recipe(lua_value(R"({ ["reagents"] = { [765.2] = 3, [3371] = 1.5, [764.8] = 2 } })")).reagents,
              (std::vector<Reagent>{{765, 2}, {765, 3}, {3371, 2}}));
    // The entry with a string key and the two whose counts are no numbers are dropped one by one;
    // the good entry, 118, is still read.
    EXPECT_EQ(
        read_recipe(lua_value(R"({ ["reagents"] = { ["765"] = 1, [2447] = "1", [3371] = {}, [118] = 1 } })")).reagents,
        (std::vector<Reagent>{{118, 1}}));
    // The reagents here are items 1 and 2, with counts of 765 and 2447.
    EXPECT_TRUE(read_recipe(lua_value(R"({ ["reagents"] = { 765, 2447 } })")).reagents.size() == 2)
        << "in a list the positions are the item ids";
    EXPECT_TRUE(read_recipe(lua_value(R"({ ["reagents"] = 765 })")).reagents.empty());
}

// The two flags follow different rules. hasVendorSides is set by the key being there, so the
// number 5 sets it while the text stays empty. hasVendorFee needs a number, so 0 sets it and the
// string "25" does not.
TEST(ReadRecipe, VendorSidesArePresentWhenTheKeyIs) {
    const ProfRecipe empty = read_recipe(lua_value(R"({ ["vendorSides"] = "" })"));
    EXPECT_TRUE(empty.hasVendorSides);
    EXPECT_EQ(empty.vendorSides, "");
    const ProfRecipe number = read_recipe(lua_value(R"({ ["vendorSides"] = 5 })"));
    EXPECT_TRUE(number.hasVendorSides);
    EXPECT_EQ(number.vendorSides, "");
    EXPECT_FALSE(read_recipe(lua_value("{}")).hasVendorSides);
    const ProfRecipe fee = read_recipe(lua_value(R"({ ["vendorFee"] = 0 })"));
    EXPECT_TRUE(fee.hasVendorFee);
    EXPECT_EQ(fee.vendorFee, 0);
    EXPECT_FALSE(read_recipe(lua_value(R"({ ["vendorFee"] = "25" })")).hasVendorFee);
}

// The fourth value tells whether the text gave a minimum level. A missing one gives false and 1,
// while a written 0 gives true and 0. The last value is the skill, which may be negative and is
// kept so.
TEST(ReadZoneLevels, ReadsItsKeysWithMinLevelOneByDefault) {
    EXPECT_EQ(
        read_zone_levels(lua_value(
            R"({ ["name"] = "Dun Morogh", ["map"] = 1426, ["count"] = 158, ["minLevel"] = 1, ["maxLevel"] = 10 })")),
        (ProfZone{"Dun Morogh", 1426, 158, true, 1, 10, 0}));
    EXPECT_EQ(read_zone_levels(lua_value(R"({ ["name"] = "Silithus", ["map"] = 1451, ["skill"] = 330 })")),
              (ProfZone{"Silithus", 1451, 0, false, 1, 0, 330}));
    EXPECT_EQ(read_zone_levels(lua_value(R"({ ["skill"] = -70, ["minLevel"] = 0 })")),
              (ProfZone{"", 0, 0, true, 0, 0, -70}));
    EXPECT_EQ(read_zone_levels(lua_value(R"("Dun Morogh")")), (ProfZone{"", 0, 0, false, 1, 0, 0}));
}

// The zones are sorted by their number keys, so The Barrens under 1 comes before Durotar, which is
// written first. The zone under "x" is skipped, as are the number in ore and the text in oreIds.
TEST(ReadNode, TakesTextsAndIdsOfTheirOwnKind) {
    const ProfNode node = read_node(lua_value(R"({ ["name"] = "Copper Vein", ["usable"] = true,
        ["ore"] = { "Copper Ore", 5 }, ["oreIds"] = { 2770, "x" },
        ["zones"] = { [2] = { ["name"] = "Durotar" }, [1] = { ["name"] = "The Barrens" }, ["x"] = { ["name"] = "no" } } })"));
    EXPECT_EQ(node.name, "Copper Vein");
    EXPECT_EQ(node.learn, 1) << "the default when the data gives none";
    EXPECT_TRUE(node.usable);
    EXPECT_EQ(node.ore, std::vector<std::string>{"Copper Ore"});
    EXPECT_EQ(node.oreIds, std::vector<std::int64_t>{2770});
    ASSERT_EQ(node.zones.size(), 2u);
    EXPECT_EQ(node.zones[0].name, "The Barrens");
    EXPECT_EQ(node.zones[1].name, "Durotar");
    EXPECT_EQ(node.zones[1].minLevel, 1);
    EXPECT_EQ(read_node(lua_value(R"({ ["learn"] = 0, ["usable"] = false })")).learn, 0);
    EXPECT_FALSE(read_node(lua_value(R"({ ["usable"] = false })")).usable);
}

// A missing minimum level is 0 for a rank, whereas a zone takes 1. The number under book has no
// place in the expected record, which holds the book's name alone.
TEST(ReadRank, ReadsItsKeys) {
    EXPECT_EQ(read_rank(lua_value(R"({ ["name"] = "Expert", ["max"] = 225, ["minSkill"] = 125, ["minLevel"] = 1,
        ["fee"] = 10000, ["source"] = "book", ["book"] = 16072, ["bookName"] = "Expert Cookbook", ["trainerSides"] = "AH" })")),
              (ProfRank{"Expert", 225, 125, 1, 10000, "book", "Expert Cookbook", "", "", "AH"}));
    EXPECT_EQ(read_rank(lua_value(R"({ ["name"] = "Artisan", ["questTitle"] = "Triage", ["hint"] = "Ask in town." })")),
              (ProfRank{"Artisan", 0, 0, 0, 0, "", "", "Triage", "Ask in town.", ""}));
    EXPECT_EQ(read_rank(lua_value("true")), ProfRank{});
}

// A table under sidePrice sets the flag even when a side in it is not usable: "5" is a string and
// leaves side A empty, while 4.5 rounds to 5 for side H. A plain number under the key counts as no
// side price.
TEST(ReadItem, SidePriceHoldsTheSidesThatAreNumbers) {
    const ProfItem only_a = read_item(lua_value(R"({ ["name"] = "Recipe: Westfall Stew", ["price"] = 200,
        ["priceSource"] = "vendor", ["sidePrice"] = { ["A"] = 200 }, ["vendor"] = true, ["vendorSides"] = "A" })"));
    EXPECT_TRUE(only_a.hasSidePrice);
    EXPECT_EQ(only_a.sidePriceA, std::optional<std::int64_t>(200));
    EXPECT_EQ(only_a.sidePriceH, std::nullopt);
    EXPECT_TRUE(only_a.vendor);
    EXPECT_EQ(only_a.vendorSides, "A");

    const ProfItem text_side = read_item(lua_value(R"({ ["sidePrice"] = { ["A"] = "5", ["H"] = 4.5 } })"));
    EXPECT_TRUE(text_side.hasSidePrice);
    EXPECT_EQ(text_side.sidePriceA, std::nullopt);
    EXPECT_EQ(text_side.sidePriceH, std::optional<std::int64_t>(5));

    const ProfItem no_table = read_item(lua_value(R"({ ["sidePrice"] = 5 })"));
    EXPECT_FALSE(no_table.hasSidePrice);
    EXPECT_EQ(no_table.sidePriceA, std::nullopt);
}

// Each list value gives a farm zone, so the string at the end still adds one with no name, level 1
// and 0 per kill. The word "often" is no number and becomes 0, while 0.332 keeps its fraction.
TEST(ReadItem, ReadsPricesFarmZonesAndFlags) {
    const ProfItem item =
        read_item(lua_value(R"({ ["name"] = "Goretusk Liver", ["price"] = 30, ["priceSource"] = "guess",
        ["farm"] = { { ["name"] = "Westfall", ["map"] = 1436, ["minLevel"] = 12, ["perKill"] = 0.332 },
                     { ["name"] = "Duskwood", ["perKill"] = "often" }, "not a table" },
        ["limited"] = true, ["disenchant"] = true, ["ore"] = false })"));
    EXPECT_EQ(item.name, "Goretusk Liver");
    EXPECT_TRUE(item.hasPrice);
    EXPECT_EQ(item.price, 30);
    EXPECT_EQ(item.priceSource, "guess");
    EXPECT_FALSE(item.hasSidePrice);
    ASSERT_EQ(item.farm.size(), 3u);
    EXPECT_EQ(item.farm[0], (FarmZone{"Westfall", 12, 0.332}));
    EXPECT_EQ(item.farm[1], (FarmZone{"Duskwood", 1, 0}));
    EXPECT_EQ(item.farm[2], (FarmZone{"", 1, 0}));
    EXPECT_TRUE(item.limited);
    EXPECT_TRUE(item.disenchant);
    EXPECT_FALSE(item.ore);
    EXPECT_FALSE(item.vendor);

    // A price written as a string counts as absent, so hasPrice is what tells this 0 from a real
    // price of 0.
    const ProfItem unpriced = read_item(lua_value(R"({ ["price"] = "30" })"));
    EXPECT_FALSE(unpriced.hasPrice);
    EXPECT_EQ(unpriced.price, 0);
}

// Nothing is refused at this level: a missing reliability is simply 0, which read_profession_data
// then turns away. The band limits are rounded, 150.5 to 151, but catches keeps its 3.5. The 7
// still gives a band of zeros. In gatherText the number key is skipped, while Skinning is kept
// with empty words although its value is no table.
TEST(ReadPlannerNumbers, BandsFromEveryListValueAndWordsFromNamedEntries) {
    const PlannerNumbers numbers = read_planner_numbers(lua_value(R"({ ["maxSegment"] = 59.5, ["fishMargin"] = 70.4,
        ["catchesPerPoint"] = { { ["from"] = 0, ["to"] = 74, ["catches"] = 1 }, 7, { ["from"] = 150.5, ["catches"] = 3.5 } },
        ["gatherText"] = { ["Herbalism"] = { ["verb"] = "Pick", ["where"] = "the fields", ["tip"] = "Look closely." },
                           [1] = { ["verb"] = "no" }, ["Skinning"] = "no table" },
        ["rareNodes"] = { "Silver Vein" } })"));
    EXPECT_EQ(numbers.maxSegment, 60);
    EXPECT_EQ(numbers.fishMargin, 70);
    EXPECT_EQ(numbers.reliability, 0);
    EXPECT_EQ(numbers.catchesPerPoint, (std::vector<CatchBand>{{0, 74, 1}, {0, 0, 0}, {151, 0, 3.5}}));
    const std::map<std::string, GatherText> words = {{"Herbalism", {"Pick", "the fields", "Look closely."}},
                                                     {"Skinning", {"", "", ""}}};
    EXPECT_EQ(numbers.gatherText, words);
}

// The name inside the table, "Angling", is ignored in favour of the key. Missing ranks give an
// empty list here; whether that is acceptable is decided in read_profession_data, which knows if
// the profession is offered.
TEST(ReadProfession, TakesItsNameFromTheKey) {
    const Profession profession = read_profession("Fishing", lua_value(R"({ ["name"] = "Angling", ["kind"] = "fishing",
        ["verified"] = true, ["skillLine"] = 356, ["tools"] = { 6256, "pole" },
        ["zones"] = { { ["name"] = "Dun Morogh", ["map"] = 1426, ["minLevel"] = 1, ["skill"] = -70 } } })"));
    EXPECT_EQ(profession.name, "Fishing");
    EXPECT_EQ(profession.kind, "fishing");
    EXPECT_TRUE(profession.verified);
    EXPECT_EQ(profession.tools, std::vector<std::int64_t>{6256});
    ASSERT_EQ(profession.zones.size(), 1u);
    EXPECT_EQ(profession.zones[0], (ProfZone{"Dun Morogh", 1426, 0, true, 1, 0, -70}));
    EXPECT_TRUE(profession.ranks.empty());
}

}  // namespace
}  // namespace hub
