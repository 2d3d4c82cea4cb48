/*
 * Words how an install went, as a headline with lines below it. When the installer gave a result,
 * its code picks the headline, and its message, backup folder and log decide which lines follow.
 * When there is no such result, the failure outcome is built from a code and a headline alone. The
 * closing line that nothing was changed goes only with codes that left the game folders untouched.
 */
#include <utility>

#include "core/text/control_bytes.h"
#include "hub/jobs/install_job.h"
#include "hub/outcome_lines.h"

namespace hub {
namespace {

// The installer's message as a sentence, when it has one.
void add_message_line(lw::TextBlock& text, const lw::InstallResult& result) {
    // The full stop is added here, so "disk full" becomes "disk full."; an empty message adds no
    // line, because a lone full stop would be left.
    if (!result.message.empty()) text.lines.push_back(result.message + ".");
}

}  // namespace

InstallOutcome install_failure_outcome(std::int32_t code, std::string headline) {
    InstallOutcome outcome;
    outcome.code = code;
    // No installer result reaches this function, so the installer code is a fixed value and `code`
    // carries the reason.
    outcome.installer_code = lw::install_no_targets;
    outcome.installed = false;
    outcome.text.headline = std::move(headline);
    outcome.text.lines.push_back(nothing_changed_line);
    return outcome;
}

lw::TextBlock install_outcome_text(const lw::InstallResult& result, std::string_view version) {
    lw::TextBlock text;
    const std::string v(version);
    switch (result.code) {
        case lw::install_ok:
            text.headline = "Corvane Zovor " + v + " is installed.";
            // The folder is a path from outside the program's own wording, so its control bytes
            // are escaped before it is shown. Without a backup folder the headline stands alone.
            if (!result.backup_folder.empty())
                text.lines.push_back("A backup of what was there before is in " +
                                     lw::escape_control_bytes(result.backup_folder) + ".");
            break;
        case lw::install_no_targets:
            text.headline = "No game version was chosen.";
            text.lines.push_back(nothing_changed_line);
            break;
        case lw::install_zip_incomplete:
            text.headline = "The zip is not a complete Corvane Zovor " + v + ".";
            add_message_line(text, result);
            text.lines.push_back(nothing_changed_line);
            break;
        case lw::install_wow_running:
            text.headline = "World of Warcraft is running. Close it, then install.";
            text.lines.push_back(nothing_changed_line);
            break;
        case lw::install_not_writable:
            text.headline = "Corvane Hub is not allowed to write into the game folder.";
            text.lines.push_back(
                "Corvane Hub never raises its own rights. Check that your user account may change the World of "
                "Warcraft folder, then try again.");
            text.lines.push_back(nothing_changed_line);
            break;
        case lw::install_backup_failed:
            text.headline = "The backup could not be made, so nothing was installed.";
            add_message_line(text, result);
            text.lines.push_back(nothing_changed_line);
            break;
        // Files had already been touched when this code arises, so the text speaks of putting back
        // and leaves out the line that nothing was changed.
        case lw::install_failed_put_back:
            text.headline = "The install did not finish. Everything was put back as it was.";
            add_message_line(text, result);
            break;
        case lw::install_wow_started_put_back:
            text.headline = "World of Warcraft started during the install. Everything was put back as it was.";
            text.lines.push_back("Close the game and try again.");
            break;
        case lw::install_refused_folder:
            text.headline = "Corvane Hub refused this folder.";
            text.lines.push_back(
                "It only installs into the Classic Era and WoW Forever folders directly inside the World of Warcraft "
                "folder.");
            text.lines.push_back(nothing_changed_line);
            break;
        // A code without a case gives an empty headline and no lines, and returns before the check
        // on the log below.
        default:
            return text;
    }
    // "Everything was put back" must not stand alone when something could not be: the log lines
    // under the outcome name each folder and where it is kept.
    if ((result.code == lw::install_failed_put_back || result.code == lw::install_wow_started_put_back) &&
        !result.log.empty())
        text.lines.push_back("Some folders could not be moved back; the lines below say where each one is kept.");
    return text;
}

// Builds a list for use inside a sentence; no items give an empty string and a single item comes
// back bare.
std::string join_with_and(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The last separator is " and ", the earlier ones are commas. For a, b, c: i = 1 adds ", "
        // and i = 2 adds " and ", giving "a, b and c"; two items give "a and b".
        if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
        out += items[i];
    }
    return out;
}

}  // namespace hub
