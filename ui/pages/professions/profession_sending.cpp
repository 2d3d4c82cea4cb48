/*
 * Checks a plan table, writes it if the check finds nothing, and turns either outcome into one
 * result. A result with sent false has at least one reason.
 */
#include "ui/pages/professions/profession_sending.h"

#include "core/addon/plan_file.h"
#include "planners/plans/plan_sending.h"

namespace hubui::prof {

ProfessionSendResult send_profession_plan(lw::IFileSystem& fs, const lw::WowInstall& install, int game,
                                          const lw::Value& table, lw::IClock& clock, const std::string& data_folder) {
    ProfessionSendResult result;
    // All problems are gathered before returning, so the player sees them together.
    for (const lw::PlanProblem& problem : lw::check_plan(table, nullptr))
        result.reasons.push_back(problem.message);
    if (!result.reasons.empty()) return result;
    const hub::PlanSendResult written =
        hub::unless_addon_in_use(install, game, [&] { return hub::send_plan(fs, install, table, clock, data_folder); });
    // Copied before the outcome is looked at, so a kept copy is reported after a failed write too.
    result.kept_copy = written.kept_copy;
    if (written.ok) {
        result.sent = true;
        return result;
    }
    result.reasons = written.lines;
    // The written lines come first, then the single text, then a general sentence, so a failure is
    // never silent.
    if (result.reasons.empty())
        result.reasons.push_back(written.text.empty() ? "The plan could not be written." : written.text);
    return result;
}

}  // namespace hubui::prof
