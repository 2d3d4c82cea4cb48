/*
 * Words how leaving the note went and names its codes. A refusal by the job itself gets a fixed
 * note code, while a step that ran is worded from its own result. A failed write is passed on to
 * the texts of the saved file editor, so both places tell the user the same reason.
 */
#include "hub/jobs/note_texts.h"

#include <utility>

#include "core/saved/edit_outcome.h"
#include "core/text/control_bytes.h"
#include "hub/jobs/restore_texts.h"
#include "hub/outcome_lines.h"

namespace hub {

NoteOutcome note_failure_outcome(int code, std::string headline) {
    NoteOutcome outcome;
    outcome.code = code;
    // 3 is "needs-yes" in note_code_name. It is set for every refusal made here, whatever its
    // cause, so `code` is the field that tells them apart.
    outcome.note_code = 3;
    outcome.done = false;
    outcome.text = lw::TextBlock{std::move(headline), {nothing_changed_line}};
    return outcome;
}

lw::TextBlock note_outcome_text(const FirstRunOutcome& result) {
    switch (result.code) {
        case first_run_ok: {
            lw::TextBlock text{"The note was saved for Corvane Zovor.", {}};
            if (!result.backup_folder.empty())
                text.lines.push_back("The file as it was just before is in " +
                                     lw::escape_control_bytes(result.backup_folder) + ".");
            text.lines.push_back("Nothing else in the file was changed.");
            return text;
        }
        case first_run_hardcore_refused:
            return {"Hardcore is not available in WoW Forever yet.", {nothing_changed_line}};
        case first_run_hub_file_problem:
            return {"Corvane Hub's own first-run file could not be read.", {nothing_changed_line}};
        case first_run_needs_yes:
            return {"The note needs your yes first.", {nothing_changed_line}};
        case first_run_nothing_chosen:
            return {"There is no answer to write yet. Pick a ruleset or a preset first.", {nothing_changed_line}};
        case first_run_not_forever:
            return {"The note is only for Corvane Zovor's saved data in WoW Forever.", {nothing_changed_line}};
        case first_run_addon_not_set_up:
            return {"Corvane Zovor has not saved its data here yet.",
                    {"Log in to WoW Forever once with Corvane Zovor turned on, log out, then try again.",
                     nothing_changed_line}};
        // The editor's text supplies the headline and the closing line about the state of the
        // file, so nothing_changed_line is not added here as well. A running game, for example,
        // gives the editor's headline, then "The note was not saved.", then the editor's own
        // lines.
        case first_run_write_failed: {
            // The values are matched by position, and the message and the backup folder are easy
            // to swap without noticing; keep them in the order of EditOutcome.
            const lw::EditOutcome edit{result.edit_code, result.edit_message, result.backup_folder,
                                       result.file_as_before};
            lw::TextBlock told = edit_outcome_text(edit);
            lw::TextBlock text{std::move(told.headline), {"The note was not saved."}};
            for (std::string& line : told.lines)
                text.lines.push_back(std::move(line));
            return text;
        }
        default:
            return {"", {nothing_changed_line}};
    }
}

// The position in the table is the code, so a new name goes at the end and the order must stay in
// step with the first-run codes.
std::string note_code_name(int code) {
    static const char* const names[] = {
        "ok",          "not-available",    "hub-file-problem", "needs-yes", "nothing-chosen",
        "not-forever", "addon-not-set-up", "write-failed"};
    // The bound comes from the table itself and grows with it. With eight names, 7 gives
    // "write-failed", while 8 and -1 give "unknown" instead of reading outside the array.
    if (code < 0 || code >= static_cast<int>(sizeof names / sizeof names[0])) return "unknown";
    return names[code];
}

}  // namespace hub
