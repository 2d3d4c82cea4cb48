/*
 * Prices recipes against one house's summary and ranks the results. craft_rows calls craft_row for
 * each recipe, which sums the reagents through reagent_price, then prices the output and takes off
 * the cut. A missing price does not drop a recipe: the row records what is lacking and the sort
 * moves it down.
 */
#include "auction/crafts/craft_rows.h"

#include <algorithm>

#include "auction/market/house_gap.h"
#include "auction/market/summary_figures.h"

namespace lw {
namespace {

// The unit price of a reagent; false when it has none.
bool reagent_price(std::int64_t item_id, const V2HouseSummary& summary, const CraftPricing& pricing,
                   std::int64_t& price) {
    const auto override_at = pricing.price_overrides.find(item_id);
    // An override of 0 counts as a price, for a reagent the player gets free, whereas a summary
    // price of 0 below means no price.
    if (override_at != pricing.price_overrides.end() && override_at->second >= 0) {
        price = override_at->second;
        return true;
    }
    const V2SummaryItem* row = find_summary_row(summary, item_id);
    if (row == nullptr) return false;
    price = summary_figures(*row).lowest;
    return price > 0;
}

}  // namespace

CraftRow craft_row(const CraftRecipe& recipe, const V2HouseSummary& summary, const CraftPricing& pricing) {
    CraftRow row;
    row.recipe_id = recipe.recipe_id;
    row.product_id = recipe.product_id;
    row.makes = recipe.makes;
    row.profession = recipe.profession;
    row.product_name = recipe.product_name;
    row.reagents = recipe.reagents;

    for (const CraftReagent& reagent : recipe.reagents) {
        std::int64_t price = 0;
        if (!reagent_price(reagent.item_id, summary, pricing, price)) {
            // The cost leaves this reagent out, so the row's profit looks better than it is; the
            // sort puts such rows after the fully priced ones for that reason.
            row.missing.push_back(reagent.item_id);
            continue;
        }
        price = std::min(price, summary_price_max);
        const std::int64_t count = bounded(reagent.count, 0, craft_reagent_count_max);
        // Each term is at most 10^18 and the sum stays at most 4 * 10^18: no overflow.
        row.reagent_cost = std::min(row.reagent_cost + price * count, craft_cost_max);
    }

    std::int64_t unit = 0;
    if (const V2SummaryItem* output = find_summary_row(summary, recipe.product_id)) {
        const SummaryFigures f = summary_figures(*output);
        unit = pricing.use_market ? f.market : f.lowest;
        // Falls back to the other figure when the preferred one is not above 0: with use_market
        // set, a market price of 0 and a lowest buyout of 80 give 80.
        if (unit <= 0) unit = pricing.use_market ? f.lowest : f.market;
        row.turnover = f.turnover_24h;
    }
    row.priced = unit > 0;
    // Leaves sale, cut, profit and margin at 0, while reagent_cost and missing stay filled.
    if (!row.priced) return row;
    row.sells_for = bounded(recipe.makes, 0, craft_makes_max) * std::min(unit, summary_price_max);
    row.cut = house_cut(row.sells_for, pricing.cut_rate);
    // Two items at 100 copper with a cut of 10 and reagents of 150 give 200 - 10 - 150 = 40, a
    // margin of about 26.7 percent.
    row.profit = row.sells_for - row.cut - row.reagent_cost;
    if (row.reagent_cost > 0) {
        row.margin = static_cast<double>(row.profit) / static_cast<double>(row.reagent_cost) * 100.0;
    }
    row.all_reagents_priced = row.missing.empty();
    return row;
}

std::vector<CraftRow> craft_rows(const std::vector<CraftRecipe>& recipes, const V2HouseSummary& summary,
                                 const CraftPricing& pricing) {
    std::vector<CraftRow> rows;
    rows.reserve(recipes.size());
    for (const CraftRecipe& recipe : recipes)
        rows.push_back(craft_row(recipe, summary, pricing));
    std::stable_sort(rows.begin(), rows.end(), [](const CraftRow& a, const CraftRow& b) {
        if (a.all_reagents_priced != b.all_reagents_priced) return a.all_reagents_priced;
        if (a.priced != b.priced) return a.priced;
        if (a.profit != b.profit) return a.profit > b.profit;
        return a.recipe_id < b.recipe_id;
    });
    return rows;
}

}  // namespace lw
