#pragma once

// What one craft costs in reagents at an auction house and what its output sells for there after
// the house's cut.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "auction/crafts/craft_recipes.h"
#include "prices/documents/house_summary.h"

namespace lw {

struct CraftPricing {
    double cut_rate = 0;      // the share of a sale the house keeps
    bool use_market = false;  // price the output at the market price, not the lowest buyout
    // Reagent prices in copper, taken before the summary's (an override below 0 is ignored).
    std::map<std::int64_t, std::int64_t> price_overrides = {};
};

struct CraftRow {
    std::int64_t recipe_id = 0;
    std::int64_t product_id = 0;
    int makes = 1;
    std::string profession = {};
    std::string product_name = {};
    std::vector<CraftReagent> reagents = {};
    bool priced = false;                     // the output has a price in this house
    bool all_reagents_priced = false;        // set only for a priced output
    std::vector<std::int64_t> missing = {};  // reagents without a price, in recipe order
    std::int64_t reagent_cost = 0;           // copper for the priced reagents of one craft
    std::int64_t sells_for = 0;              // copper for the output of one craft
    std::int64_t cut = 0;                    // the house's cut of sells_for
    std::int64_t profit = 0;                 // sells_for - cut - reagent_cost
    double margin = 0;                       // profit / reagent_cost * 100; 0 without a cost
    std::int64_t turnover = 0;               // the output's turnover over 24 hours in the house

    bool operator==(const CraftRow&) const = default;
};

// Bounds that keep every sum inside 64 bits whatever the recipe or the summary holds.
inline constexpr std::int64_t craft_reagent_count_max = 100'000;
inline constexpr std::int64_t craft_makes_max = 10'000;
inline constexpr std::int64_t craft_cost_max = 4'000'000'000'000'000'000;

CraftRow craft_row(const CraftRecipe& recipe, const V2HouseSummary& summary, const CraftPricing& pricing);

// One row per recipe: rows with every reagent priced first, then priced outputs, then the higher
// profit, then the lower recipe id.
std::vector<CraftRow> craft_rows(const std::vector<CraftRecipe>& recipes, const V2HouseSummary& summary,
                                 const CraftPricing& pricing);

}  // namespace lw
