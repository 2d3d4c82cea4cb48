/*
 * Makes one pass over the house's items, adding each to its category group, and a second over the
 * groups to turn the sums into averages. Each item is decoded by summary_figures and given a group
 * through its catalogue entry. The two weighted sums live outside the groups, at the same index,
 * until the second pass divides them by the group's listed value.
 */
#include "auction/market/category_heat.h"

#include <algorithm>
#include <string_view>

#include "auction/market/summary_figures.h"
#include "auction/money/money_text.h"

namespace lw {

std::vector<CategoryHeat> category_heat(const V2HouseSummary& summary, const V2Catalog* catalog) {
    std::vector<CategoryHeat> groups(category_groups.size());
    std::vector<double> weighted_24h(category_groups.size(), 0.0);
    std::vector<double> weighted_7d(category_groups.size(), 0.0);
    for (std::size_t g = 0; g < category_groups.size(); ++g)
        groups[g].name = category_groups[g];

    for (const V2SummaryItem& item : summary.items) {
        const SummaryFigures f = summary_figures(item);
        const V2CatalogItem* entry = catalog != nullptr ? find_catalog_item(*catalog, f.item_id) : nullptr;
        const std::string_view name = entry != nullptr ? category_group(entry->category) : "Other";
        const auto at = std::find(category_groups.begin(), category_groups.end(), name);
        // The index is used unchecked, so the name has to be one of category_groups.
        const auto g = static_cast<std::size_t>(at - category_groups.begin());
        CategoryHeat& group = groups[g];
        group.item_count += 1;
        // Both factors become doubles first, so the product cannot overflow a 64-bit integer.
        const double value = static_cast<double>(f.listed) * static_cast<double>(f.market);
        const double change_24h = percent_from_basis_points(f.change_24h);
        const double change_7d = percent_from_basis_points(f.change_7d);
        group.listed_value += value;
        weighted_24h[g] += change_24h * value;
        weighted_7d[g] += change_7d * value;
        // An id of 0 marks that no gainer is held yet. The strict comparison keeps the earlier
        // item on a tie, and an unchanged price is neither gain nor loss.
        if (change_24h > 0 && (group.top_gainer == 0 || change_24h > group.top_gain)) {
            group.top_gainer = f.item_id;
            group.top_gain = change_24h;
        }
        if (change_24h < 0 && (group.top_loser == 0 || change_24h < group.top_loss)) {
            group.top_loser = f.item_id;
            group.top_loss = change_24h;
        }
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        CategoryHeat& group = groups[g];
        group.listed_gold = group.listed_value / 10'000.0;
        // Without listed value the division would be 0 / 0. For example, 100 copper at +10 % and
        // 300 at -2 % give (1,000 - 600) / 400 = 1 %.
        if (group.listed_value > 0) {
            group.change_24h = weighted_24h[g] / group.listed_value;
            group.change_7d = weighted_7d[g] / group.listed_value;
        }
    }
    return groups;
}

}  // namespace lw
