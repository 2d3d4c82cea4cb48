/*
 * Words two kinds of result for putting a table back: refusals made before the saved file editor
 * is asked, and outcomes of the editor itself. A refusal always ends with the line that nothing
 * was changed. An editor outcome ends with a line chosen from its file_as_before flag, except
 * where the file did change or could not be put back. The note texts use the editor wording too.
 */
#include "hub/jobs/restore_texts.h"

#include "hub/outcome_lines.h"

#include "core/text/control_bytes.h"

namespace hub {

lw::TextBlock restore_refusal_text(int code) {
    lw::TextBlock text;
    switch (code) {
        case restore_needs_yes:
            text.headline = "Putting a table back needs your yes first.";
            break;
        case restore_no_backups_folder:
            text.headline = "The Documents folder could not be found, so there are no backups to use.";
            break;
        case restore_copy_missing:
            text.headline = "That backup, or its copy of this saved file, is not there any more.";
            break;
        case restore_not_our_file:
            text.headline =
                "Corvane Hub only puts tables back into Corvane Zovor's saved files in the Classic Era and WoW "
                "Forever folders it found itself.";
            break;
        case restore_not_our_table:
            text.headline = "That is not one of Corvane Zovor's tables for this saved file.";
            break;
        // An unknown code leaves the headline empty but still gets the closing line below.
        default:
            break;
    }
    text.lines.push_back(nothing_changed_line);
    return text;
}

RestoreOutcome restore_refusal_outcome(int code) {
    RestoreOutcome outcome;
    outcome.code = code;
    // No editor outcome reaches this function, so this is a fixed value; `code` holds the actual
    // reason and also picks the text.
    outcome.editor_code = 1;
    outcome.done = false;
    outcome.text = restore_refusal_text(code);
    return outcome;
}

lw::TextBlock edit_outcome_text(const lw::EditOutcome& outcome) {
    lw::TextBlock text;
    // Chosen once for all cases that break out of the switch. With file_as_before set, a failed
    // swap reads "The new file could not be moved into place." and then "The saved file is exactly
    // as it was."; without it the second line is nothing_changed_line.
    const std::string final_line =
        outcome.file_as_before ? "The saved file is exactly as it was." : nothing_changed_line;
    switch (outcome.code) {
        // Returns here because the file was changed, so either version of the closing line would
        // be untrue.
        case lw::edit_ok:
            text.headline = "Done. The saved file was updated.";
            if (!outcome.backup_folder.empty())
                text.lines.push_back("The file as it was just before is in " +
                                     lw::escape_control_bytes(outcome.backup_folder) + ".");
            return text;
        case lw::edit_not_our_file:
            text.headline =
                "Corvane Hub refused this file: it is not one of Corvane Zovor's saved files, or its folder is not "
                "there.";
            break;
        case lw::edit_table_not_allowed:
            text.headline = "That table does not belong in this saved file.";
            break;
        case lw::edit_bad_value:
            text.headline = "The backup copy cannot be used.";
            // The message becomes a sentence of its own, with control bytes escaped and the full
            // stop added; an empty one is left out so that no bare full stop is shown.
            if (!outcome.message.empty()) text.lines.push_back(lw::escape_control_bytes(outcome.message) + ".");
            break;
        case lw::edit_wow_running:
            text.headline = "World of Warcraft is running. Close it, then try again.";
            break;
        case lw::edit_file_not_readable:
            text.headline = "The saved file in the game cannot be read as plain saved data, so it was left alone.";
            break;
        case lw::edit_backup_failed:
            text.headline = "The backup could not be made, so nothing was written.";
            break;
        case lw::edit_write_failed:
            text.headline = "The new file could not be written.";
            break;
        case lw::edit_wow_started:
            text.headline = "World of Warcraft started, so the change was dropped.";
            break;
        case lw::edit_file_changed:
            text.headline = "The saved file changed while Corvane Hub was working, so it was left as it is.";
            break;
        case lw::edit_swap_failed:
            text.headline = "The new file could not be moved into place.";
            break;
        case lw::edit_verify_failed:
            text.headline = "The new file did not read back right, so the old file was put back.";
            break;
        case lw::edit_wow_started_put_back:
            text.headline = "World of Warcraft started, so the old file was put back.";
            break;
        // The old file is not back in place, so this case returns before the closing line, which
        // would claim the opposite. The backup folder matters most here, as it tells the user
        // where a copy of the old file is.
        case lw::edit_put_back_failed:
            text.headline = "Something went wrong, and the old file could not be put back.";
            if (!outcome.message.empty()) text.lines.push_back(lw::escape_control_bytes(outcome.message) + ".");
            if (!outcome.backup_folder.empty())
                text.lines.push_back("A copy of the old file is in " + lw::escape_control_bytes(outcome.backup_folder) +
                                     ".");
            return text;
        // A code without a case keeps an empty headline and still receives the closing line.
        default:
            break;
    }
    text.lines.push_back(final_line);
    return text;
}

}  // namespace hub
