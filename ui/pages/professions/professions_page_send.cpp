// "Send to game": the plan shown, as a plan table, into the plans add-on of the chosen
// character's game install.

#include <QLabel>
#include <QPushButton>

#include "planners/professions/plan/profession_plan_table.h"
#include "planners/professions/texts/prof_note_texts.h"
#include "ui/pages/professions/plan_cells.h"
#include "ui/pages/professions/profession_sending.h"
#include "ui/pages/professions/professions_page.h"

namespace hubui::prof {

// Sends the plan on show without planning again.
void ProfessionsPage::send_to_game() {
    const PageCharacter* character = selected_character();
    const hub::ProfData* data = current_data();
    // The button's state counts as a condition: replan switches it off while inputs are being
    // read, when plan_ still belongs to the earlier ones.
    if (!send_->isEnabled() || character == nullptr || data == nullptr || !plan_.planned) return;
    const hub::PlannerResult& result = plan_.result;
    // Profession, strategy, mode and goal come from plan_ and not from the input widgets, which
    // may have been edited since.
    const lw::Value table = hub::planner_plan_table(data->game, character->record, result.profession, result.strategy,
                                                    plan_.start_mode, plan_.goal, send_clock_->stamp());
    // The sender takes the game as a number: 1 for "forever", 0 for any other.
    const int game = data->game == "forever" ? 1 : 0;
    const ProfessionSendResult sent =
        send_profession_plan(*hub_.setup.fs, hub::install_at(*hub_.scan(), character->install_folder), game, table,
                             *send_clock_, hub_.setup.data_folder);
    // Built for a failed send too, with the reasons it gave.
    const lw::TextBlock text =
        hub::profession_send_result_text(sent.sent, character->record.label, result.profession, result.strategy,
                                         plan_.goal, plan_.start_mode, sent.reasons, sent.kept_copy);
    std::string shown = text.headline;
    if (!text.lines.empty()) shown += "\n" + join_lines(text.lines);
    send_result_->setText(QString::fromStdString(shown));
    send_result_->show();
}

}  // namespace hubui::prof
