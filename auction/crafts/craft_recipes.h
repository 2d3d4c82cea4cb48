#pragma once

// The built-in craft recipes whose margins the auction pages show: common bars, bolts, leathers,
// potions, flasks, essences, wands and dishes, each with the reagents of one craft. Compiled in;
// built once on first use and never changed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

struct CraftReagent {
    std::int64_t item_id = 0;
    int count = 0;  // needed per craft
    std::string name = {};

    bool operator==(const CraftReagent&) const = default;
};

struct CraftRecipe {
    std::int64_t recipe_id = 0;
    std::int64_t product_id = 0;  // the item made
    int makes = 1;                // items made by one craft
    std::string profession = {};
    std::string product_name = {};
    std::vector<CraftReagent> reagents = {};

    bool operator==(const CraftRecipe&) const = default;
};

// The recipes are numbered in table order from here.
inline constexpr std::int64_t first_builtin_recipe_id = 900'001;

// The 45 built-in recipes. The first call builds them (a function-local static, so concurrent first
// callers wait for one build); the table lives until the program ends.
const std::vector<CraftRecipe>& builtin_crafts();

// Fills an empty vector with the built-in table.
void fill_builtin_crafts(std::vector<CraftRecipe>& recipes);

// Appends one recipe numbered `next_id`, then counts `next_id` on.
void add_craft(std::int64_t& next_id, std::vector<CraftRecipe>& recipes, std::string_view profession,
               std::int64_t product_id, std::string_view product_name, int makes, std::vector<CraftReagent> reagents);

}  // namespace lw
