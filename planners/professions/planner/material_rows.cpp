/*
 * Turns the result's shopping list into sorted rows for display and adds up what the priced ones
 * cost. Each row is classed as mined, bought or without a source, and the plan's counters follow
 * from that class.
 */
#include <algorithm>
#include <optional>

#include "planners/professions/planner/plan_assembly.h"
#include "planners/professions/planner/plan_math.h"

namespace hub {

void add_material_rows(const Planner& planner, ProfHubPlan& plan) {
    for (const auto& [item, shopping] : plan.result.shopping) {
        MaterialRow row;
        row.item = item;
        row.name = shopping.name;
        row.needed = shopping.needed;
        row.owned = shopping.owned;
        row.to_get = shopping.to_buy;
        const ProfItem* known = planner.data.find_item(item);
        row.enemies_drop_it = known != nullptr && !known->farm.empty();
        row.disenchant = known != nullptr && known->disenchant;
        row.price = planner.buy_price(item);

        // Mining is tested before the price, so a mined material adds nothing to the total even
        // when it has a price.
        if (shopping.way == "mine") {
            row.source = "mine";
            if (row.to_get > 0) ++plan.mined_materials;
        } else if (row.price) {
            row.source = shopping.price_source == "vendor" ? "vendor" : "auction";
            row.limited = row.source == "vendor" && planner.vendor_limited(item);
            // Only the missing amount is paid for: 10 needed, 6 owned and a price of 250 come to
            // 1000.
            row.total = plan_math::mul(*row.price, row.to_get);
            row.bought = true;
            plan.material_total = plan_math::add(plan.material_total, *row.total);
        } else {
            row.source = "none";
            // A material without a price does not count as unpriced when the character already
            // owns enough.
            if (row.to_get > 0) ++plan.unpriced_materials;
        }
        plan.materials.push_back(std::move(row));
    }
    // Byte order of the names, as the in-game list shows them; the item id keeps equal names apart.
    std::sort(plan.materials.begin(), plan.materials.end(), [](const MaterialRow& x, const MaterialRow& y) {
        if (x.name != y.name) return x.name < y.name;
        return x.item < y.item;
    });
}

}  // namespace hub
