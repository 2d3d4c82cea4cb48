// The Hub's note for the in-game suite: the question and the job body. What the note holds and
// the write itself belong to the first-run answers (leave_first_run_note).

#include <string>

#include "core/store/journal.h"
#include "core/text/control_bytes.h"
#include "hub/help/getting_started.h"
#include "hub/hub.h"
#include "hub/jobs/journal_lines.h"
#include "hub/jobs/note_texts.h"
#include "hub/outcome_lines.h"

namespace hub {
namespace {

constexpr const char* note_label = "CorvaneSuiteDB.hubFirstRun";

}  // namespace

std::string Hub::note_question(const std::string& game_folder, const std::string& account) const {
    if (setup.data_folder.empty()) return {};
    const std::shared_ptr<const lw::SavedVarsFile> file = account_save(game_folder, account);
    if (file == nullptr) return {};
    // The first-run file only reads through the store here; a copy keeps this call const.
    lw::HubStore first_run_store = store;
    const std::string note = first_run_note_text(FirstRunFile{&first_run_store, setup.clock});
    if (note.empty()) return {};
    return std::string("Leave this note for Corvane Zovor?\n\n") +
           "Corvane Hub would add exactly this to Corvane Zovor's saved data in WoW Forever. Everything that is "
           "already there stays as it is:\n\n" +
           note + "\n\n" + "Saved file: " + lw::escape_control_bytes(file->path_on_disk(setup.fs)) + "\n\n" +
           "Before anything changes, that file is copied to:\n" + lw::escape_control_bytes(setup.backups_folder) +
           "\n\n" +
           "World of Warcraft must be closed. If any step fails, the old file is put back. The game's own settings "
           "are not touched.";
}

NoteOutcome Hub::leave_note(const std::string& game_folder, const std::string& account, bool yes) {
    if (!yes) return note_failure_outcome(1, "The note needs your yes first.");
    if (setup.backups_folder.empty()) {
        return note_failure_outcome(3,
                                    "The Documents folder could not be found, so there is nowhere to put the backup. "
                                    "Nothing is written without a backup.");
    }
    scan_games();
    const std::shared_ptr<const lw::SavedVarsFile> found = account_save(game_folder, account);
    if (found == nullptr) {
        return note_failure_outcome(2,
                                    "Corvane Zovor's saved data for that account was not found in WoW Forever. The "
                                    "note is only written where Corvane Zovor has already saved its own data.");
    }
    const lw::SavedVarsFile file = *found;
    const FirstRunOutcome result =
        leave_first_run_note(FirstRunFile{&store, setup.clock}, *saved_file_writer(), file, yes);

    NoteOutcome outcome;
    outcome.code = 0;
    outcome.note_code = result.code;
    outcome.done = result.code == first_run_ok;
    outcome.text = note_outcome_text(result);
    outcome.backup_path = result.backup_folder;
    // When the safe editor ran, its own outcome is the line; otherwise the note's refusal is.
    JournalLine line{note_code_name(result.code), result.message};
    if (result.code == first_run_ok || result.code == first_run_write_failed) {
        const lw::EditOutcome edit{result.edit_code, result.edit_message, result.backup_folder, result.file_as_before};
        line = edit_journal_line(edit, file, note_label);
    }
    if (!add_journal("first-run", line.result, line.text)) outcome.text.lines.push_back(journal_not_written_line);
    return outcome;
}

}  // namespace hub
