/*
 * Turns snapshot and edit outcomes into a short result name and one sentence for the journal.
 */
#include "hub/jobs/journal_lines.h"

namespace hub {

JournalLine snapshot_journal_line(const lw::SnapshotOutcome& outcome) {
    // The default covers every code not tested below, so a new snapshot code is journalled as a
    // failure, never as "ok".
    const char* result = "copy-failed";
    if (outcome.code == lw::snapshot_made) {
        result = "ok";
    } else if (outcome.code == lw::snapshot_nothing_to_copy) {
        result = "nothing-to-copy";
    } else if (outcome.code == lw::snapshot_no_backup_folder) {
        result = "no-backup-folder";
    }
    // Message "Saved", 3 files, folder "D:/b" and 2 passed over give "Saved, 3 file(s) (D:/b), 2
    // skipped".
    std::string text = outcome.message;
    text += ", ";
    text += std::to_string(outcome.files_copied);
    text += " file(s)";
    if (!outcome.snapshot_folder.empty()) text += " (" + outcome.snapshot_folder + ")";
    if (!outcome.passed_over.empty()) text += ", " + std::to_string(outcome.passed_over.size()) + " skipped";
    return {result, text};
}

// Reads as label, flavour folder and file, message, then the backup folder if one was made.
JournalLine edit_journal_line(const lw::EditOutcome& outcome, const lw::SavedVarsFile& file, std::string_view label) {
    std::string text(label);
    text += " in ";
    text += lw::flavor_folder_name(file.flavor);
    text += '/';
    text += file.relative_path();
    text += ": ";
    text += outcome.message;
    if (!outcome.backup_folder.empty()) text += " (backup: " + outcome.backup_folder + ")";
    return {lw::edit_code_name(outcome.code), text};
}

}  // namespace hub
