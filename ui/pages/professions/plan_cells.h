#pragma once

// The small pieces the professions page shows a plan with: table cells, joined lines and the
// total under the shopping list.

#include <QString>

#include <string>
#include <vector>

#include "planners/professions/prof_plan.h"

class QTableWidgetItem;

namespace hubui::prof {

// A cell that can be neither selected nor edited, left or right aligned and vertically centred.
QTableWidgetItem* make_table_item(const QString& text, bool right_aligned);

// The texts joined with line breaks; empty texts at the start vanish, later ones give empty lines.
std::string join_lines(const std::vector<std::string>& texts);

// "Materials to buy: 1g 2s 3c." and, when some have no price, how many are not in that sum.
std::string materials_total_text(const hub::ProfHubPlan& plan);

// The "Cost" cell of a shopping row.
std::string shopping_cost_text(const hub::MaterialRow& row);

}  // namespace hubui::prof
