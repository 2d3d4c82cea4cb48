// What the page shows of a plan: the summary, the steps, the shopping list and the notes, and
// whether the plan can be sent.

#include <QBrush>
#include <QLabel>
#include <QPushButton>
#include <QTableWidgetItem>

#include <cstddef>

#include "planners/professions/texts/prof_note_texts.h"
#include "planners/professions/texts/prof_step_texts.h"
#include "planners/professions/texts/prof_summary_text.h"
#include "planners/professions/texts/prof_texts.h"
#include "ui/pages/professions/fit_table.h"
#include "ui/pages/professions/plan_cells.h"
#include "ui/pages/professions/professions_page.h"
#include "ui/theme/colors.h"

namespace hubui::prof {
namespace {

// Turns the UTF-8 of the text functions into the UTF-16 Qt works with.
QString qt(const std::string& text) { return QString::fromStdString(text); }

// Sets the cell and gives it back, for a colour.
QTableWidgetItem* put(FitTable* table, int row, int column, const std::string& text, bool right_aligned) {
    QTableWidgetItem* item = make_table_item(qt(text), right_aligned);
    // The table owns the item from here on. The pointer given back is good until the cell is
    // replaced or its row removed.
    table->setItem(row, column, item);
    return item;
}

void paint(QTableWidgetItem* item, const QColor& color) { item->setForeground(QBrush(color)); }

// Training a rank, recipes and tools are errands between the steps that raise the skill.
bool raises_skill(int kind) {
    return kind == hub::ProfPlanStep::craft || kind == hub::ProfPlanStep::gather || kind == hub::ProfPlanStep::fish;
}

}  // namespace

// Puts plan_ on the page. A plan that was not made, or has no steps, shows the summary alone,
// which is how the messages set by replan reach the user.
void ProfessionsPage::show_result() {
    const lw::TextBlock summary = hub::profession_plan_summary(plan_);
    summary_heading_->setText(qt(summary.headline));
    summary_lines_->setText(qt(join_lines(summary.lines)));
    summary_lines_->setVisible(!summary.lines.empty());

    const bool has_steps = plan_.planned && !plan_.steps.empty();
    content_->setVisible(has_steps);
    // Hidden, the tables and notes keep what they showed last.
    if (!has_steps) return;
    show_steps();
    const bool crafting = plan_.result.kind == "crafting";
    // The casts give the list one element type, as the members point to different widget classes.
    // These five belong to crafting plans; for other kinds they are hidden and their texts left as
    // they were.
    for (QWidget* widget : {static_cast<QWidget*>(shopping_title_), static_cast<QWidget*>(shopping_),
                            static_cast<QWidget*>(materials_total_), static_cast<QWidget*>(owned_note_),
                            static_cast<QWidget*>(price_note_)}) {
        widget->setVisible(crafting);
    }
    if (crafting) {
        show_shopping();
        materials_total_->setText(qt(materials_total_text(plan_)));
        const PageCharacter* character = selected_character();
        // same_side_count_ is the number replan took before it called show_result, so the note
        // fits the characters that went into the plan.
        owned_note_->setText(qt(hub::owned_counts_note(character != nullptr ? &character->record : nullptr,
                                                       include_others_, include_bank_, same_side_count_)));
        price_note_->setText(qt(hub::planner_price_note(prices_, plan_.game, clock_())));
    }
    planner_notes_->setText(qt(join_lines(hub::planner_notes(plan_))));
}

// One row for each step. Colours tell the steps apart: training has its skill and its text in the
// heading colour, other errands have only a softer skill cell, and steps that raise the skill keep
// the table's own colour.
void ProfessionsPage::show_steps() {
    // Emptied first: replacing the cells one by one cost twenty times as much (30 ms for a long plan).
    steps_->setRowCount(0);
    steps_->setRowCount(static_cast<int>(plan_.steps.size()));
    for (std::size_t i = 0; i < plan_.steps.size(); ++i) {
        const hub::ProfPlanStep& step = plan_.steps[i];
        const int row = static_cast<int>(i);
        const std::string cost = hub::material_cost_text(step);
        QTableWidgetItem* skill = put(steps_, row, 0, hub::step_skill_text(step), false);
        QTableWidgetItem* what = put(steps_, row, 1, hub::step_text(step, plan_.result.profession), false);
        put(steps_, row, 2, hub::material_list_text(step), false);
        QTableWidgetItem* cost_cell = put(steps_, row, 3, cost, true);
        if (step.kind == hub::ProfPlanStep::training) {
            paint(skill, theme::heading);
            paint(what, theme::heading);
        } else if (!raises_skill(step.kind)) {
            paint(skill, theme::inkSoft);
        }
        // The warning hangs on the wording of the cost text, so a change of "no price yet" in
        // material_cost_text has to be made here too. The phrase has 12 characters, so a shorter
        // text cannot hold it and the search is skipped; a longer text that holds it among other
        // words is painted as well.
        if (cost.size() >= 12 && cost.find("no price yet") != std::string::npos) paint(cost_cell, theme::warn);
    }
    // Comes last, when all rows have their texts.
    fit_table_height(*steps_);
}

// Works like show_steps: emptying the table deletes the old items, and each material then gets a
// row of new ones.
void ProfessionsPage::show_shopping() {
    shopping_->setRowCount(0);
    shopping_->setRowCount(static_cast<int>(plan_.materials.size()));
    for (std::size_t i = 0; i < plan_.materials.size(); ++i) {
        const hub::MaterialRow& material = plan_.materials[i];
        const int row = static_cast<int>(i);
        put(shopping_, row, 0, material.name, false);
        put(shopping_, row, 1, std::to_string(material.needed), true);
        put(shopping_, row, 2, std::to_string(material.owned), true);
        QTableWidgetItem* buy = put(shopping_, row, 3, std::to_string(material.to_get), true);
        QTableWidgetItem* each = put(shopping_, row, 4, hub::price_or_none_text(material.price), true);
        QTableWidgetItem* cost = put(shopping_, row, 5, shopping_cost_text(material), true);
        put(shopping_, row, 6, hub::material_source_label(material), false);
        // Without a source the price cell is painted as a warning whatever the amount, but the
        // cost cell only while at least one is still to get. With nothing left to get, the cost
        // stays plain and the 0 in the buy column goes soft.
        if (material.source == "none") {
            paint(each, theme::warn);
            if (material.to_get >= 1) paint(cost, theme::warn);
        }
        if (material.to_get == 0) paint(buy, theme::inkSoft);
    }
    fit_table_height(*shopping_);
}

// Has to run after plan_ is set, as it does in replan, because it judges by the game the plan was
// made for. Sending takes a plan with at least one segment, a chosen character and the game
// "forever"; if one of them is missing the button is off, and the hint text is set in either case.
void ProfessionsPage::update_send_hint() {
    const PageCharacter* character = selected_character();
    send_->setEnabled(plan_.planned && !plan_.result.segments.empty() && character != nullptr &&
                      plan_.game == "forever");
    // Without a plan, plan_ may hold no more than a message, so the hint goes by the game chosen
    // on the page.
    const std::string game = plan_.planned ? plan_.game : selected_game();
    send_hint_->setText(qt(hub::profession_send_hint(
        game, loaded_.data.count(game) != 0, character != nullptr ? &character->record : nullptr, plan_.planned)));
}

}  // namespace hubui::prof
