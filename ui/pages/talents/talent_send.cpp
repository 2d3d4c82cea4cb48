// Copying a plan as import text and sending it to one of the saved characters.

#include "ui/pages/talents/talent_send.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>

#include <string>
#include <vector>

#include "core/addon/plan_file.h"
#include "core/base/paths.h"
#include "core/platform/resolve_case.h"
#include "planners/plans/plan_fields.h"
#include "planners/plans/plan_file_access.h"
#include "planners/plans/plan_texts.h"
#include "planners/talents/talent_import.h"
#include "planners/talents/talent_texts.h"
#include "ui/pages/talents/talent_page.h"

namespace hubui {

// Turns the plan into import text for the clipboard or writes it into the plans add-on for the
// chosen character. send_to_game first checks the page's own state, then builds the plan table and
// passes it to send_talent_plan, which checks the plan and the game folders before hub::send_plan
// is called. Each refusal ends the send early with its own text. The result's text and lines come
// back to the page and are shown as one message.
std::string plan_title_text(const QString& typed) {
    QString title = typed.trimmed();
    // Whole characters only: half a character would not read as text in the game.
    while (static_cast<std::size_t>(title.toUtf8().size()) > plan_title_max_bytes) {
        // QString counts UTF-16 units, and a character such as an emoji takes two of them. Both go
        // together, which takes 4 bytes off the UTF-8 size; the loop then measures again.
        const bool pair =
            title.size() >= 2 && title.back().isLowSurrogate() && title[title.size() - 2].isHighSurrogate();
        title.chop(pair ? 2 : 1);
    }
    return title.toStdString();
}

// The checks run from the plan to the install, its flavour folder and the AddOns folder, so the
// first thing missing decides the text. result.lines holds the single problems behind it.
hub::PlanSendResult send_talent_plan(lw::IFileSystem& fs, const lw::WowInstall& install, const lw::Value& plan,
                                     lw::IClock& clock, const std::string& data_folder) {
    hub::PlanSendResult result;
    // Only the flavor "forever" means game 1; any other value, a missing one included, is treated
    // as game 0.
    const int game = lw::plan_string_field(plan, "flavor") == "forever" ? 1 : 0;
    for (const lw::PlanProblem& problem : lw::check_plan(plan, nullptr))
        result.lines.push_back(problem.message);
    if (lw::plan_string_field(plan, "type") != "spec") result.lines.push_back("this is not a talent plan");
    if (!result.lines.empty()) {
        result.text = hub::talent_send_failure_text(1, game);
        return result;
    }
    if (install.flavours.empty()) {
        result.text = hub::wow_not_found_text();
        return result;
    }
    // The same flavour folder that send_plan writes into.
    const lw::WowFlavor* flavour = hub::plan_flavour(install, game);
    if (flavour == nullptr) {
        result.text = hub::talent_send_failure_text(4, game);
        return result;
    }
    // The folder is looked up ignoring case, so one spelled "interface/addons" is also found on a
    // case-sensitive file system.
    if (!fs.is_dir(lw::resolve_ignoring_case(fs, flavour->folder, "Interface/AddOns"))) {
        result.text = hub::talent_send_failure_text(3, game);
        return result;
    }
    const hub::PlanSendResult sent = hub::send_plan(fs, install, plan, clock, data_folder);
    // Where an unreadable plan file was kept is said in the text, as every send says it, and is
    // no reason the plan was refused.
    const std::string kept = sent.kept_copy.empty() ? std::string() : hub::unreadable_copy_kept_text(sent.kept_copy);
    result.lines = sent.lines;
    // The line must go before the failure code is chosen: a failed send whose only line is this
    // one ends with no lines and gets code 5, where it would otherwise get code 1.
    if (!kept.empty()) std::erase(result.lines, kept);
    result.ok = sent.ok;
    if (sent.ok) {
        result.text =
            hub::talent_sent_text(lw::plan_string_field(plan, "title"), lw::plan_string_field(plan, "character"));
    } else {
        result.text = hub::talent_send_failure_text(result.lines.empty() ? 5 : 1, game);
    }
    // Added after both outcomes, so a successful send reports the kept copy too.
    if (!kept.empty()) result.text += " " + kept;
    return result;
}

// The points summary needs a build, so without one an empty box gives an empty name.
std::string TalentPage::plan_name() const {
    const std::string title = plan_title_text(plan_name_->text());
    if (!title.empty() || !build_) return title;
    return hub::build_points_summary(*build_);
}

std::string TalentPage::current_import_text() const {
    if (!build_) return {};
    // Uses plan_name, so an empty name box still gives the import text a title.
    return hub::import_text(*build_->talent_class, build_->game, plan_name(), build_->spent);
}

void TalentPage::copy_import_text() {
    if (!build_) return;
    if (build_->spent.empty()) {
        show_message("Add at least one talent first.", true, false);
        return;
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(current_import_text()));
    show_message("Copied. In the game, open Class & Spec and use Import text on the Talents tab.", false, false);
}

// The checks go from the plan to the character, and nothing is written until all have passed.
void TalentPage::send_to_game() {
    if (!build_) return;
    const int game = build_->talent_class->game;
    if (build_->spent.empty()) {
        show_message("Add at least one talent first.", true, false);
        return;
    }
    if (characters_.empty()) {
        show_message(hub::no_class_character_text(game_), true, false);
        return;
    }
    // 0 means no character is chosen; the upper bound guards the index taken below.
    if (chosen_character_ <= 0 || chosen_character_ > static_cast<int>(characters_.size())) {
        show_message("Pick a character to send this plan to.", true, false);
        return;
    }
    const TalentCharacter& chosen = characters_[static_cast<std::size_t>(chosen_character_ - 1)];
    // A character whose class is not known is let through, since there is nothing to compare.
    if (!chosen.class_token.empty() && chosen.class_token != build_->talent_class->token) {
        show_message(
            hub::class_mismatch_text(chosen.label, chosen.class_name.empty() ? chosen.class_token : chosen.class_name),
            true, false);
        return;
    }
    const hub::CharacterKey key = hub::parse_character_key(game, chosen.name, chosen.realm);
    hub::PlanHeader header;
    header.character = key.name;
    header.realm = key.realm;
    header.title = plan_name();
    header.stamp = clock_->stamp();
    const lw::Value plan = hub::talent_plan_table(*build_->talent_class, build_->spent, header);
    // The install is looked up in the current scan by the character's own game folder, so the plan
    // goes to the installation that character was read from.
    const lw::WowInstall install = hub::install_at(*hub_.scan(), chosen.game_folder);
    // A job writing prices or tickets into the same add-on on its worker refuses the send at once
    // rather than holding the window until it ends.
    const hub::PlanSendResult result = hub::unless_addon_in_use(install, game, [&] {
        return send_talent_plan(*hub_.setup.fs, install, plan, *clock_, hub_.setup.data_folder);
    });
    // Each line follows in brackets, so two problems read as "text (first) (second)".
    std::string text = result.text;
    for (const std::string& line : result.lines)
        text += " (" + line + ")";
    show_message(text, !result.ok, result.ok);
}

}  // namespace hubui
