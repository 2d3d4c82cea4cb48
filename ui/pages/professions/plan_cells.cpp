/*
 * Makes the cells and the wording a plan is shown with, each function from its arguments alone, so
 * they can be called in any order.
 */
#include "ui/pages/professions/plan_cells.h"

#include <QTableWidgetItem>

#include "auction/money/money_text.h"
#include "planners/professions/texts/prof_texts.h"

namespace hubui::prof {

QTableWidgetItem* make_table_item(const QString& text, bool right_aligned) {
    auto* item = new QTableWidgetItem(text);
    // This replaces the default flags as a whole, which is what takes selecting and editing away.
    item->setFlags(Qt::ItemIsEnabled);
    item->setTextAlignment((right_aligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return item;
}

std::string join_lines(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) {
        // The test is on the joined text, not on the position: "", "a", "", "b" give "a", an empty
        // line, "b".
        if (!joined.empty()) joined += '\n';
        joined += text;
    }
    return joined;
}

std::string materials_total_text(const hub::ProfHubPlan& plan) {
    std::string text = "Materials to buy: " + lw::money_text(plan.material_total) + ".";
    // One unpriced item adds "1 item has no price yet and is not in this total."; none adds
    // nothing.
    const int unpriced = plan.unpriced_materials;
    if (unpriced > 0) {
        text += " " + std::to_string(unpriced) + (unpriced == 1 ? " item has " : " items have ") + "no price yet" +
                " and " + (unpriced == 1 ? "is" : "are") + " not in this total.";
    }
    return text;
}

std::string shopping_cost_text(const hub::MaterialRow& row) {
    // Tested before the amount, so a "mine" row shows a dash even when some of it is still to get.
    if (row.source == "mine") return "-";
    if (row.to_get != 0) return hub::price_or_none_text(row.total);
    return "nothing to buy";
}

}  // namespace hubui::prof
