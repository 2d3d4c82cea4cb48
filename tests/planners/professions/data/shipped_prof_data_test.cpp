// The profession data text the program ships, read whole. The counts below were taken once from
// the text itself with lua5.1 (a script that loads it and counts); the text is generated from
// public data, so they are its own, not those of any other data set.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "planners/professions/data/prof_data_reader.h"

namespace hub {
namespace {

// The text is read and parsed once, on the first call, and later calls get the same object. If the
// read gives no data, callers get an empty ProfData instead of a null, so the reference always
// refers to a real object.
const ProfData& shipped() {
    static const ProfDataResult read = [] {
        // Binary mode keeps the bytes as they are on disk. Text mode would turn line ends into
        // single newlines on Windows, so the size and the text handed to the reader would depend
        // on the platform.
        std::ifstream file(CORVANE_PROFESSION_TEXT, std::ios::binary);
        // The extra parentheses around the first iterator matter: without them C++ takes this line
        // for the declaration of a function named text.
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // A path that does not open gives an empty text, which fails here with the path in the
        // message. This must be an EXPECT, because the ASSERT macros return without a value and
        // the lambda has to return a result.
        EXPECT_GT(text.size(), 900'000u) << CORVANE_PROFESSION_TEXT;
        return read_profession_data(text);
    }();
    // This stands outside the static initialiser, so a read error is reported in each test that
    // calls shipped(), not just in the one that happened to run first.
    EXPECT_EQ(read.error, "");
    // Static because the function returns a reference; a plain local would be gone by the time the
    // caller used it.
    static const ProfData none;
    return read.data ? *read.data : none;
}

TEST(ShippedProfData, ReadsAsTheClassicEraText) {
    const ProfData& data = shipped();
    EXPECT_EQ(data.game, "era");
    // The order is part of what is checked here: the same twelve names in another sequence fail.
    // The secondary professions below are a set, where sequence has no meaning.
    EXPECT_EQ(data.order, (std::vector<std::string>{"Mining", "Herbalism", "Skinning", "Tailoring", "Leatherworking",
                                                    "Blacksmithing", "Engineering", "Alchemy", "Enchanting",
                                                    "First Aid", "Cooking", "Fishing"}));
    EXPECT_EQ(data.secondary, (std::set<std::string>{"Cooking", "First Aid", "Fishing"}));

    // The expected numbers start from a default PlannerNumbers, so a field that is not set here is
    // expected to keep its default.
    PlannerNumbers engine;
    engine.maxSegment = 60;
    engine.secondsPerNode = 50;
    engine.secondsPerCraft = 3;
    engine.secondsPerCatch = 12;
    engine.copperPerSecond = 2;
    engine.ownGatherWeight = 0.15;
    engine.reliability = 1.25;
    engine.fishMargin = 70;
    engine.scoreCheapest = 1020;
    engine.scoreFastest = 1020;
    // Each band is first skill, last skill, catches, with both ends included: skill 74 still takes
    // 1 catch and skill 75 already takes 2.
    engine.catchesPerPoint = {{0, 74, 1}, {75, 149, 2}, {150, 224, 3.5}, {225, 300, 5}};
    engine.gatherText = {
        {"Herbalism", {"Pick", "the fields", "turn on Find Herbs so herbs show on your minimap."}},
        {"Skinning", {"Skin", "the wilds", "kill and loot the beast first, then skin it."}},
    };
    EXPECT_EQ(data.engine, engine);
    // The keys test both sides of a band edge and skills outside the bands. 350 lies above the
    // last band and -5 below the first, and both give 5, the last band's value; a skill below 0
    // does not fall back on the first band's 1.
    for (const auto& [skill, catches] :
         std::map<int, double>{{0, 1}, {74, 1}, {75, 2}, {150, 3.5}, {300, 5}, {350, 5}, {-5, 5}})
        EXPECT_EQ(data.engine.catches_per_point(skill), catches) << skill;
}

// One row of totals for a profession. The expected rows below are filled by position, so moving or
// inserting a field here shifts their numbers. The zero defaults let a new row be added to at
// once.
struct Counts {
    std::string kind;
    std::size_t recipes = 0;
    std::size_t smelting = 0;
    std::size_t nodes = 0;
    std::size_t usable = 0;
    std::size_t zone_entries = 0;  // of all nodes
    std::size_t zones = 0;         // fishing zones
    // Kept as item ids, not as a number of tools, so a different tool in the same place also fails
    // the comparison.
    std::vector<std::int64_t> tools;

    // Comparing two maps of Counts with EXPECT_EQ needs this operator; being defaulted, it takes
    // in new fields by itself.
    bool operator==(const Counts&) const = default;
};

// GoogleTest finds this function by its name and argument type, so it has to stay in the namespace
// of Counts. Without it a failed comparison would print the raw bytes of the struct.
void PrintTo(const Counts& c, std::ostream* out) {
    *out << c.kind << " recipes " << c.recipes << " smelting " << c.smelting << " nodes " << c.nodes << " usable "
         << c.usable << " zone entries " << c.zone_entries << " zones " << c.zones << " tools " << c.tools.size();
}

// Builds one row for each profession found in the data and compares the two maps whole, so a
// missing or an additional profession fails just as a wrong number does.
TEST(ShippedProfData, HoldsItsOwnCountsPerProfession) {
    // Numbers follow the field order of Counts. Mining, for example, has 0 recipes, 12 smelting
    // recipes, 18 nodes of which 6 are usable, 68 zone entries over those 18 nodes, no fishing
    // zones and the tool 2901.
    const std::map<std::string, Counts> expected = {
        {"Alchemy", {"crafting", 111, 0, 0, 0, 0, 0, {}}},
        {"Blacksmithing", {"crafting", 239, 0, 0, 0, 0, 0, {5956}}},
        {"Cooking", {"crafting", 81, 0, 0, 0, 0, 0, {}}},
        {"Enchanting", {"crafting", 151, 0, 0, 0, 0, 0, {}}},
        {"Engineering", {"crafting", 163, 0, 0, 0, 0, 0, {}}},
        {"First Aid", {"crafting", 13, 0, 0, 0, 0, 0, {}}},
        {"Leatherworking", {"crafting", 233, 0, 0, 0, 0, 0, {}}},
        {"Tailoring", {"crafting", 226, 0, 0, 0, 0, 0, {}}},
        {"Mining", {"gathering", 0, 12, 18, 6, 68, 0, {2901}}},
        {"Herbalism", {"gathering", 0, 0, 28, 28, 138, 0, {}}},
        {"Skinning", {"gathering", 0, 0, 11, 11, 64, 0, {7005}}},
        {"Fishing", {"fishing", 0, 0, 0, 0, 0, 43, {6256}}},
    };
    std::map<std::string, Counts> counted;
    for (const auto& [name, profession] : shipped().professions) {
        // The index operator adds a zeroed row on first use, and the sums below build on those
        // zeros.
        Counts& c = counted[name];
        c.kind = profession.kind;
        c.recipes = profession.recipes.size();
        c.smelting = profession.smelting.size();
        c.nodes = profession.nodes.size();
        for (const ProfNode& node : profession.nodes) {
            c.usable += node.usable ? 1 : 0;
            // Added for unusable nodes too. A zone that holds two kinds of node is counted twice,
            // so this is a number of entries and not of different zones.
            c.zone_entries += node.zones.size();
        }
        c.zones = profession.zones.size();
        c.tools = profession.tools;
        // The name is stored twice, as the map key and inside the profession, and the two have to
        // agree.
        EXPECT_EQ(profession.name, name);
        EXPECT_FALSE(profession.verified) << name;
        EXPECT_FALSE(profession.hasForever) << name;
        EXPECT_TRUE(profession.foreverGates.empty()) << name;
    }
    EXPECT_EQ(counted, expected);
}

// Counts over all professions together how often each optional part of a recipe is present. By the
// counts per profession that is 1217 recipes and 12 smelting recipes, 1229 in all.
TEST(ShippedProfData, HoldsItsOwnCountsOfRecipeKeys) {
    std::map<std::string, int> counted;
    for (const auto& [name, profession] : shipped().professions) {
        // Smelting recipes have the same type as crafting recipes but sit in a list of their own,
        // so both lists are walked by pointer.
        for (const auto* list : {&profession.recipes, &profession.smelting}) {
            for (const ProfRecipe& recipe : *list) {
                // Adds the number of different reagents in a recipe, not the amounts needed of
                // them.
                counted["reagents"] += static_cast<int>(recipe.reagents.size());
                // Adding 0 still creates the key, here and in the lines below. That is why parts
                // no recipe has, such as "cooldown", stand in the expected map with 0; adding
                // under an if would leave those keys out and the maps would differ.
                counted["no learn"] += recipe.hasLearn ? 0 : 1;
                counted["vendorFee"] += recipe.hasVendorFee ? 1 : 0;
                counted["vendorSides"] += recipe.hasVendorSides ? 1 : 0;
                counted["recipeItem"] += recipe.recipeItem != 0 ? 1 : 0;
                counted["droppedBy"] += recipe.droppedBy.empty() ? 0 : 1;
                counted["rep"] += recipe.rep ? 1 : 0;
                counted["limited"] += recipe.limited ? 1 : 0;
                counted["cooldown"] += recipe.cooldown ? 1 : 0;
                counted["tools"] += recipe.tools.empty() ? 0 : 1;
                counted["spec"] += recipe.spec.empty() ? 0 : 1;
                counted["target"] += recipe.target.empty() ? 0 : 1;
                counted["focus"] += recipe.focus.empty() ? 0 : 1;
                counted["learnDerived"] += recipe.learnDerived ? 1 : 0;
                counted["foreverMissing"] += recipe.foreverMissing ? 1 : 0;
            }
        }
    }
    const std::map<std::string, int> expected = {
        {"reagents", 3730}, {"no learn", 0}, {"vendorFee", 14}, {"vendorSides", 738}, {"recipeItem", 755},
        {"droppedBy", 154}, {"rep", 87},     {"limited", 142},  {"cooldown", 0},      {"tools", 0},
        {"spec", 76},       {"target", 132}, {"focus", 12},     {"learnDerived", 0},  {"foreverMissing", 0},
    };
    EXPECT_EQ(counted, expected);
}

TEST(ShippedProfData, EveryProfessionHasTheFourRanks) {
    // Cooking, First Aid and Fishing learn Artisan from a quest, from skill 225.
    const std::set<std::string> quest_artisan = {"Cooking", "First Aid", "Fishing"};
    for (const auto& [name, profession] : shipped().professions) {
        // An ASSERT, because the loop below indexes four ranks and would read past the end of a
        // shorter list.
        ASSERT_EQ(profession.ranks.size(), 4u) << name;
        const char* names[] = {"Apprentice", "Journeyman", "Expert", "Artisan"};
        const int caps[] = {75, 150, 225, 300};
        // Built anew for each profession because the last number depends on it: Artisan opens at
        // 225 for Cooking but at 200 for Tailoring. The other ranks open before the previous cap
        // is reached, such as Expert at 125 under Journeyman's cap of 150.
        const int min_skills[] = {0, 50, 125, quest_artisan.count(name) ? 225 : 200};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(profession.ranks[i].name, names[i]) << name;
            EXPECT_EQ(profession.ranks[i].max, caps[i]) << name;
            EXPECT_EQ(profession.ranks[i].minSkill, min_skills[i]) << name << " " << names[i];
        }
    }
    const ProfData& data = shipped();
    // Whole rows are compared for one rank learned from a book, one from a quest and one from a
    // trainer. The first three values are the name, the cap and the lowest skill, as in the loop
    // above.
    EXPECT_EQ(data.find_profession("Cooking")->ranks[2],
              (ProfRank{"Expert", 225, 125, 1, 8250, "book", "Expert Cookbook", "", "", "AH"}));
    EXPECT_EQ(data.find_profession("First Aid")->ranks[3],
              (ProfRank{"Artisan", 300, 225, 35, 0, "quest", "", "Triage", "", "AH"}));
    EXPECT_EQ(data.find_profession("Fishing")->ranks[2].trainerSides, "");
    EXPECT_EQ(data.find_profession("Enchanting")->ranks[3].hint,
              "The only trainer of this rank, Annora, stands inside Uldaman.");
    EXPECT_EQ(data.find_profession("Alchemy")->ranks[0],
              (ProfRank{"Apprentice", 75, 0, 5, 10, "trainer", "", "", "", "AH"}));
}

TEST(ShippedProfData, HoldsItsOwnCountsOfItems) {
    const auto& items = shipped().items;
    // Stops the test when the size is wrong, so the first and last entries are not read from an
    // empty container.
    ASSERT_EQ(items.size(), 2170u);
    // The items are ordered by id, so the two ends are the lowest and the highest id.
    EXPECT_EQ(items.begin()->first, 118);
    EXPECT_EQ(items.rbegin()->first, 22774);
    std::map<std::string, int> counted;
    for (const auto& [id, item] : items) {
        counted["named"] += item.name.empty() ? 0 : 1;
        counted["an item"] += item.name == "an item" ? 1 : 0;
        counted["priced"] += item.hasPrice ? 1 : 0;
        // The key is made from the data, so a price source other than the two expected adds a key
        // of its own and fails the comparison. The two sources must add up to the priced items:
        // 1974 + 130 = 2104.
        if (item.hasPrice) counted["priced by " + item.priceSource] += 1;
        counted["sidePrice"] += item.hasSidePrice ? 1 : 0;
        // One item can have a price for both sides, as item 159 does in the next test, so 122 and
        // 108 add up to more than the 130 items with a side price.
        counted["side A"] += item.sidePriceA ? 1 : 0;
        counted["side H"] += item.sidePriceH ? 1 : 0;
        counted["farm"] += item.farm.empty() ? 0 : 1;
        // Counts places and not items: the 85 items that can be farmed have 222 entries between
        // them.
        counted["farm zones"] += static_cast<int>(item.farm.size());
        counted["limited"] += item.limited ? 1 : 0;
        counted["vendor"] += item.vendor ? 1 : 0;
        counted["disenchant"] += item.disenchant ? 1 : 0;
        counted["ore"] += item.ore ? 1 : 0;
    }
    const std::map<std::string, int> expected = {
        {"named", 2170},
        {"an item", 0},
        {"priced", 2104},
        {"priced by guess", 1974},
        {"priced by vendor", 130},
        {"sidePrice", 130},
        {"side A", 122},
        {"side H", 108},
        {"farm", 85},
        {"farm zones", 222},
        {"limited", 104},
        {"vendor", 253},
        {"disenchant", 24},
        {"ore", 17},
    };
    EXPECT_EQ(counted, expected);
}

// Compares a few complete rows. Each expected row starts from defaults and sets just what the text
// gives, so a value that turns up in a field left alone here is a failure too.
TEST(ShippedProfData, HoldsTellingRowsAsWritten) {
    const ProfData& data = shipped();
    const Profession& alchemy = *data.find_profession("Alchemy");
    // The second recipe is read below, so at least two must be there.
    ASSERT_GE(alchemy.recipes.size(), 2u);
    ProfRecipe potion;
    potion.id = 2330;
    potion.name = "Minor Healing Potion";
    // Presence is a flag of its own beside the number, so the flag has to be set along with the
    // value; the same holds for the vendor sides and the prices further down.
    potion.hasLearn = true;
    potion.learn = 1;
    potion.yellow = 55;
    potion.green = 75;
    potion.grey = 95;
    potion.reagents = {{765, 1}, {2447, 1}, {3371, 1}};
    potion.makes = 118;
    potion.makesName = "Minor Healing Potion";
    potion.count = 1;
    potion.source = "auto";
    EXPECT_EQ(alchemy.recipes[1], potion);

    const Profession& mining = *data.find_profession("Mining");
    ASSERT_GE(mining.smelting.size(), 2u);
    ProfRecipe bronze;
    bronze.id = 2659;
    bronze.name = "Smelt Bronze";
    bronze.hasLearn = true;
    bronze.learn = 65;
    bronze.yellow = 65;
    bronze.green = 90;
    bronze.grey = 115;
    // One each of items 2840 and 3576 go in and two bars come out, so this row also shows that the
    // count made is read apart from the reagent amounts.
    bronze.reagents = {{2840, 1}, {3576, 1}};
    bronze.makes = 2841;
    bronze.makesName = "Bronze Bar";
    bronze.count = 2;
    bronze.source = "trainer";
    bronze.fee = 200;
    bronze.focus = "forge";
    bronze.hasVendorSides = true;
    bronze.vendorSides = "AH";
    EXPECT_EQ(mining.smelting[1], bronze);

    ASSERT_FALSE(mining.nodes.empty());
    ProfNode vein;
    vein.name = "Copper Vein";
    vein.learn = 0;
    vein.yellow = 25;
    vein.green = 50;
    vein.grey = 100;
    vein.usable = true;
    vein.ore = {"Copper Ore", "Rough Stone"};
    // Runs in step with the names above: Copper Ore is 2770 and Rough Stone is 2835.
    vein.oreIds = {2770, 2835};
    // The rows stand in falling order of their third number, from 299 down to 112.
    vein.zones = {
        {"The Barrens", 1413, 299, true, 10, 33, 0},    {"Durotar", 1411, 162, true, 1, 10, 0},
        {"Dun Morogh", 1426, 139, true, 1, 12, 0},      {"Elwynn Forest", 1429, 122, true, 1, 10, 0},
        {"Tirisfal Glades", 1420, 113, true, 1, 12, 0}, {"Darkshore", 1439, 112, true, 11, 19, 0},
    };
    EXPECT_EQ(mining.nodes[0], vein);

    const Profession& fishing = *data.find_profession("Fishing");
    ASSERT_FALSE(fishing.zones.empty());
    // Fishing zones carry their number in the last field and 0 in the third, the other way round
    // from the node zones above. It can be negative, as -70 here, so the sign must survive the
    // read.
    EXPECT_EQ(fishing.zones.front(), (ProfZone{"Dun Morogh", 1426, 0, true, 1, 12, -70}));
    EXPECT_EQ(fishing.zones.back(), (ProfZone{"Winterspring", 1452, 0, true, 55, 60, 330}));

    // An item with a vendor price, a price for each side and places to farm it, all in one row.
    ProfItem water;
    water.name = "Refreshing Spring Water";
    water.hasPrice = true;
    water.price = 5;
    water.priceSource = "vendor";
    water.hasSidePrice = true;
    water.sidePriceA = 5;
    water.sidePriceH = 5;
    water.vendor = true;
    water.vendorSides = "AH";
    water.farm = {{"Tirisfal Glades", 1, 0.068}, {"Teldrassil", 2, 0.064}, {"Dun Morogh", 1, 0.096}};
    // Checked first because the next line dereferences the pointer.
    ASSERT_NE(data.find_item(159), nullptr);
    EXPECT_EQ(*data.find_item(159), water);

    // The counterpart of the water: its price is a guess, and the vendor and side price fields are
    // expected to stay at their defaults.
    ProfItem liver;
    liver.name = "Goretusk Liver";
    liver.hasPrice = true;
    liver.price = 30;
    liver.priceSource = "guess";
    liver.farm = {{"Westfall", 12, 0.333}, {"Redridge Mountains", 16, 0.353}, {"Elwynn Forest", 12, 0.321}};
    ASSERT_NE(data.find_item(723), nullptr);
    EXPECT_EQ(*data.find_item(723), liver);
    EXPECT_EQ(data.item_name(728), "Recipe: Westfall Stew");
}

}  // namespace
}  // namespace hub
