// The Hub's restore of one saved table from a backup copy: the page's choices, the question and
// the job body. The safe editor does the writing; nothing here touches the live file.

#include <string>
#include <vector>

#include "core/saved/saved_file_reader.h"
#include "core/store/journal.h"
#include "core/text/control_bytes.h"
#include "hub/hub.h"
#include "hub/jobs/journal_lines.h"
#include "hub/jobs/restore_texts.h"
#include "hub/outcome_lines.h"
#include "install/backup_names.h"

namespace hub {
RestoreChoices Hub::restore_choices(const std::string& backup_name, const lw::SavedVarsFile& file) const {
    RestoreChoices choices;
    const std::shared_ptr<const GameRecord> record = game_for_flavor(file.install_folder(), file.flavor);
    std::string copy_path;
    if (const int refusal = backup_copy(record.get(), backup_name, file, copy_path); refusal != 0) {
        choices.text = restore_refusal_text(refusal);
        return choices;
    }
    const lw::SavedFileReader reader{setup.fs, lw::saved_file_max_bytes, lw::saved_file_attempts, lw::lua_file_limits};
    const lw::SavedRead copy = reader.read(copy_path);
    if (copy.code != 0 || !copy.assignments) {
        choices.text = {"This backup copy cannot be read as plain saved data, so nothing can be put back from it.",
                        {nothing_changed_line}};
        return choices;
    }
    for (const lw::LuaAssignment& assignment : *copy.assignments) {
        if (file.has_table(assignment.name)) choices.tables.push_back(assignment.name);
    }
    if (choices.tables.empty()) {
        choices.text = {"This backup copy holds no Corvane Zovor table.", {nothing_changed_line}};
        return choices;
    }
    const std::size_t n = choices.tables.size();
    choices.can_put_back = true;
    choices.text.headline = n == 1 ? "This copy holds one table that can be put back."
                                   : "This copy holds " + std::to_string(n) + " tables that can be put back.";
    choices.text.lines = {
        "Putting a table back replaces only that table in the saved file. The file's other tables stay as they are "
        "now.",
        "Nothing is written until you press the button and say yes."};
    return choices;
}

std::string Hub::restore_question(const RestoreRequest& request) const {
    const std::string label = lw::backup_kind_label(request.backup);
    if (label.empty() || !request.file.is_valid() || !request.file.has_table(request.table)) return {};
    const std::string live_path = request.file.path_on_disk(setup.fs);
    std::string text = "Put " + request.table + " back from this backup?\n\n" + "Backup: " + label + "\n" +
                       "Saved file in the game: " + lw::escape_control_bytes(live_path) + "\n\n" +
                       "Only this one table is replaced. What it has saved since that backup is replaced by the "
                       "older copy. The other tables in the file stay exactly as they are now.\n\n";
    if (setup.fs != nullptr && setup.fs->is_file(live_path)) {
        text += "Before anything changes, the file as it is now is copied to:\n" +
                lw::escape_control_bytes(setup.backups_folder) + "\n\n";
    } else {
        text +=
            "That saved file is not in the game right now, so there is nothing to back up first. Corvane Hub makes "
            "the file again with this one table in it.\n\n";
    }
    int games_with_flavor = 0;
    for (const GameFolder& game : scan()->games) {
        for (const GameRecord& record : game.records) {
            if (record.flavor == request.file.flavor) {
                ++games_with_flavor;
                break;
            }
        }
    }
    if (games_with_flavor >= 2) {
        text += "More than one World of Warcraft folder on this computer has " +
                flavor_name(static_cast<std::int32_t>(request.file.flavor)) +
                ", and a backup does not say which one it came from. Check that the saved file above is the one you "
                "mean.\n\n";
    }
    text += "World of Warcraft must be closed. If any step fails, the old file is put back.";
    return text;
}

RestoreOutcome Hub::restore(const RestoreRequest& request, bool yes) {
    if (!yes) return restore_refusal_outcome(restore_needs_yes);
    scan_games();
    const std::shared_ptr<const GameRecord> record =
        game_for_flavor(request.file.install_folder(), request.file.flavor);
    std::string copy_path;
    if (const int refusal = backup_copy(record.get(), request.backup, request.file, copy_path); refusal != 0)
        return restore_refusal_outcome(refusal);
    if (!request.file.has_table(request.table)) return restore_refusal_outcome(restore_not_our_table);

    const lw::EditOutcome edit = saved_file_writer()->check_backup(request.file, request.table, copy_path);
    RestoreOutcome outcome;
    outcome.code = 0;
    outcome.editor_code = edit.code;
    outcome.done = edit.code == lw::edit_ok;
    outcome.text = edit_outcome_text(edit);
    outcome.backup_path = edit.backup_folder;
    if (outcome.done) outcome.text.headline = request.table + " was put back from the backup.";
    const JournalLine line = edit_journal_line(edit, request.file, request.table + " from " + request.backup);
    if (!add_journal("restore", line.result, line.text)) outcome.text.lines.push_back(journal_not_written_line);
    return outcome;
}

}  // namespace hub
