/*
 * Turns literal rows into recipe records and hands out one shared constant table of them. The
 * first call of builtin_crafts runs fill_builtin_crafts, which passes its rows one by one through
 * add_craft; a counter kept for the length of that fill gives out the ids. Ids therefore follow
 * row order: a row inserted in the middle renumbers the ones after it, while a row added at the
 * end leaves the earlier ids as they were. Prices are later looked up by item id, so the names
 * beside the ids serve as text.
 */
#include "auction/crafts/craft_recipes.h"

#include <utility>

namespace lw {

// Copies both views into the recipe's own strings, so the caller's text need only live through the
// call. The append may move the vector's storage, which ends references to earlier elements. A
// product already in the vector is not refused: two ways to make one item stand as two recipes
// with their own ids.
void add_craft(std::int64_t& next_id, std::vector<CraftRecipe>& recipes, std::string_view profession,
               std::int64_t product_id, std::string_view product_name, int makes, std::vector<CraftReagent> reagents) {
    CraftRecipe recipe;
    // The recipe takes the value from before the step: with the counter at 900001 it gets 900001
    // and leaves 900002 for the next.
    recipe.recipe_id = next_id++;
    recipe.product_id = product_id;
    recipe.makes = makes;
    recipe.profession = profession;
    recipe.product_name = product_name;
    recipe.reagents = std::move(reagents);
    recipes.push_back(std::move(recipe));
}

// The counter starts afresh on each call, so filling a vector that already holds the table would
// give the same ids twice.
void fill_builtin_crafts(std::vector<CraftRecipe>& recipes) {
    std::int64_t id = first_builtin_recipe_id;
    // The counter is captured by reference so that it carries on from row to row. The reagent list
    // arrives by value and is moved on, so its strings are not copied again on the way into the
    // recipe.
    const auto add = [&id, &recipes](std::string_view profession, std::int64_t product_id,
                                     std::string_view product_name, int makes, std::vector<CraftReagent> reagents) {
        add_craft(id, recipes, profession, product_id, product_name, makes, std::move(reagents));
    };
    const std::string_view mining = "Mining";
    add(mining, 2840, "Copper Bar", 1, {{2770, 1, "Copper Ore"}});
    add(mining, 3576, "Tin Bar", 1, {{2771, 1, "Tin Ore"}});
    // The one row that makes more than one item, so its output is worth two bars against one set
    // of reagents. At 50 copper a bar the craft sells for 2 * 50 = 100 before the cut.
    add(mining, 2841, "Bronze Bar", 2, {{2840, 1, "Copper Bar"}, {3576, 1, "Tin Bar"}});
    add(mining, 2842, "Silver Bar", 1, {{2775, 1, "Silver Ore"}});
    add(mining, 3575, "Iron Bar", 1, {{2772, 1, "Iron Ore"}});
    add(mining, 3577, "Gold Bar", 1, {{2776, 1, "Gold Ore"}});
    add(mining, 3859, "Steel Bar", 1, {{3575, 1, "Iron Bar"}, {3857, 1, "Coal"}});
    add(mining, 3860, "Mithril Bar", 1, {{3858, 1, "Mithril Ore"}});
    add(mining, 6037, "Truesilver Bar", 1, {{7911, 1, "Truesilver Ore"}});
    add(mining, 12359, "Thorium Bar", 1, {{10620, 1, "Thorium Ore"}});

    const std::string_view tailoring = "Tailoring";
    add(tailoring, 2996, "Bolt of Linen Cloth", 1, {{2589, 2, "Linen Cloth"}});
    add(tailoring, 2997, "Bolt of Woolen Cloth", 1, {{2592, 3, "Wool Cloth"}});
    add(tailoring, 4305, "Bolt of Silk Cloth", 1, {{4306, 4, "Silk Cloth"}});
    add(tailoring, 4339, "Bolt of Mageweave", 1, {{4338, 5, "Mageweave Cloth"}});
    add(tailoring, 14048, "Bolt of Runecloth", 1, {{14047, 5, "Runecloth"}});

    const std::string_view leatherworking = "Leatherworking";
    add(leatherworking, 2319, "Medium Leather", 1, {{2318, 4, "Light Leather"}});
    // A reagent that is itself made by another row is still costed as something bought. With Light
    // Leather at 10 and Medium Leather at 60, the row above costs 4 * 10 = 40, but this one costs
    // 5 * 60 = 300, not 5 * 40.
    add(leatherworking, 4234, "Heavy Leather", 1, {{2319, 5, "Medium Leather"}});
    add(leatherworking, 4304, "Thick Leather", 1, {{4234, 6, "Heavy Leather"}});
    add(leatherworking, 8170, "Rugged Leather", 1, {{4304, 6, "Thick Leather"}});
    add(leatherworking, 2304, "Light Armor Kit", 1, {{2318, 1, "Light Leather"}});

    const std::string_view alchemy = "Alchemy";
    add(alchemy, 118, "Minor Healing Potion", 1,
        {{2447, 1, "Peacebloom"}, {765, 1, "Silverleaf"}, {3371, 1, "Empty Vial"}});
    add(alchemy, 2459, "Swiftness Potion", 1,
        {{2452, 1, "Swiftthistle"}, {2450, 1, "Briarthorn"}, {3371, 1, "Empty Vial"}});
    add(alchemy, 929, "Healing Potion", 1,
        {{2453, 1, "Bruiseweed"}, {2450, 1, "Briarthorn"}, {3372, 1, "Leaded Vial"}});
    add(alchemy, 1710, "Greater Healing Potion", 1,
        {{3357, 1, "Liferoot"}, {3356, 1, "Kingsblood"}, {3372, 1, "Leaded Vial"}});
    add(alchemy, 3928, "Superior Healing Potion", 1,
        {{8838, 1, "Sungrass"}, {3358, 1, "Khadgar's Whisker"}, {8925, 1, "Crystal Vial"}});
    add(alchemy, 13446, "Major Healing Potion", 1,
        {{13464, 2, "Golden Sansam"}, {13465, 1, "Mountain Silversage"}, {8925, 1, "Crystal Vial"}});
    add(alchemy, 13444, "Major Mana Potion", 1,
        {{13463, 3, "Dreamfoil"}, {13467, 2, "Icecap"}, {8925, 1, "Crystal Vial"}});
    add(alchemy, 13452, "Elixir of the Mongoose", 1,
        {{13465, 2, "Mountain Silversage"}, {13466, 2, "Plaguebloom"}, {8925, 1, "Crystal Vial"}});
    // Counts are per craft and multiply the unit price: Gromsblood at 100 copper adds 30 * 100 =
    // 3000 to the cost.
    add(alchemy, 13510, "Flask of the Titans", 1,
        {{8846, 30, "Gromsblood"},
         {13423, 10, "Stonescale Oil"},
         {13468, 1, "Black Lotus"},
         {8925, 1, "Crystal Vial"}});
    add(alchemy, 13511, "Flask of Distilled Wisdom", 1,
        {{13463, 30, "Dreamfoil"}, {13467, 10, "Icecap"}, {13468, 1, "Black Lotus"}, {8925, 1, "Crystal Vial"}});
    add(alchemy, 13512, "Flask of Supreme Power", 1,
        {{13463, 30, "Dreamfoil"},
         {13465, 10, "Mountain Silversage"},
         {13468, 1, "Black Lotus"},
         {8925, 1, "Crystal Vial"}});

    const std::string_view enchanting = "Enchanting";
    add(enchanting, 10939, "Greater Magic Essence", 1, {{10938, 3, "Lesser Magic Essence"}});
    add(enchanting, 11082, "Greater Astral Essence", 1, {{10998, 3, "Lesser Astral Essence"}});
    add(enchanting, 11135, "Greater Mystic Essence", 1, {{11134, 3, "Lesser Mystic Essence"}});
    add(enchanting, 11175, "Greater Nether Essence", 1, {{11174, 3, "Lesser Nether Essence"}});
    add(enchanting, 16203, "Greater Eternal Essence", 1, {{16202, 3, "Lesser Eternal Essence"}});
    // Reagent prices and overrides go by item id, so one override for 10938 changes this row and
    // the essence row that uses three of it.
    add(enchanting, 11287, "Lesser Magic Wand", 1, {{4470, 1, "Simple Wood"}, {10938, 1, "Lesser Magic Essence"}});
    add(enchanting, 11288, "Greater Magic Wand", 1, {{4470, 1, "Simple Wood"}, {10939, 1, "Greater Magic Essence"}});

    const std::string_view cooking = "Cooking";
    add(cooking, 6657, "Savory Deviate Delight", 1, {{6522, 1, "Deviate Fish"}, {2678, 1, "Mild Spices"}});
    add(cooking, 12218, "Monster Omelet", 1, {{12207, 1, "Giant Egg"}, {3713, 2, "Soothing Spices"}});
    add(cooking, 18045, "Tender Wolf Steak", 1, {{12208, 1, "Tender Wolf Meat"}, {3713, 1, "Soothing Spices"}});
    add(cooking, 13931, "Nightfin Soup", 1, {{13759, 1, "Raw Nightfin Snapper"}, {159, 1, "Refreshing Spring Water"}});
    add(cooking, 13928, "Grilled Squid", 1, {{13755, 1, "Winter Squid"}, {3713, 1, "Soothing Spices"}});
    add(cooking, 18254, "Runn Tum Tuber Surprise", 1, {{18255, 1, "Runn Tum Tuber"}, {3713, 1, "Soothing Spices"}});
    add(cooking, 6887, "Spotted Yellowtail", 1, {{4603, 1, "Raw Spotted Yellowtail"}});
}

// Later calls return the same object, so a caller may keep the reference. Should the build throw,
// the static stays unset and the next call tries again.
const std::vector<CraftRecipe>& builtin_crafts() {
    static const std::vector<CraftRecipe> recipes = [] {
        std::vector<CraftRecipe> built;
        // Matches the number of rows, so the vector does not reallocate while it fills. A longer
        // table would still be built correctly, with a reallocation on the way.
        built.reserve(45);
        fill_builtin_crafts(built);
        return built;
    }();
    return recipes;
}

}  // namespace lw
