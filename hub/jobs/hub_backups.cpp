// The Hub's "Back up now" question and job body, and the backup list of the Restore page.

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/paths.h"
#include "core/store/journal.h"
#include "core/text/control_bytes.h"
#include "hub/account/account_texts.h"
#include "hub/hub.h"
#include "hub/jobs/journal_lines.h"
#include "hub/outcome_lines.h"
#include "install/backup_names.h"
#include "install/snapshots.h"

namespace hub {
namespace {

std::string backup_file_label(const GameRecord& record, const std::string& game_folder, bool several_games,
                              const lw::SavedVarsFile& file) {
    std::string label = record.flavor_name + ", ";
    if (file.scope == 1) {
        label += account_label(file.character, file.realm);
    } else {
        label += "account " + file.account + " (shared by all characters)";
    }
    label += file.legacy ? ": Old Lanternway data" : ": Corvane Zovor data";
    if (several_games) label += "  (" + game_folder + ")";
    return label;
}

}  // namespace

std::string Hub::backup_question(const std::string& game_folder, lw::Flavor flavor) const {
    const std::shared_ptr<const GameRecord> record = game_for_flavor(game_folder, flavor);
    if (record == nullptr || setup.backups_folder.empty()) return {};
    std::size_t files = 0;
    for (const GameAccount& account : record->accounts) {
        files += account.files.size();
        for (const GameCharacter& character : account.characters)
            files += character.files.size();
    }
    const std::string shown = flavor_name(static_cast<std::int32_t>(flavor));
    return "Back up Corvane Zovor's saved data from " + shown + " now?\n\n" +
           "Game folder: " + lw::escape_control_bytes(record->game_folder) + "\n\n" +
           "What is copied: the Corvane Zovor saved files (and any old Lanternway ones) of " + shown +
           ", for the account and for each character. " + "Corvane Hub found " + std::to_string(files) +
           " of them when it last looked." + " Other add-ons' files and your game settings are not copied.\n\n" +
           "The copies go to Documents > Lanternway Backups:\n" + lw::escape_control_bytes(setup.backups_folder) +
           "\n\n" +
           "Nothing in the game is changed, so World of Warcraft can stay open. Corvane Hub keeps the 10 newest "
           "\"Back up now\" copies in all (Classic Era and WoW Forever together) and removes older ones.";
}

BackupOutcome Hub::back_up(const std::string& game_folder, lw::Flavor flavor, bool yes) {
    BackupOutcome outcome;
    if (!yes) {
        outcome.code = 1;
        outcome.text = {"The backup needs your yes first.", {"Nothing was copied."}};
        return outcome;
    }
    scan_games();
    const std::shared_ptr<const GameRecord> record = game_for_flavor(game_folder, flavor);
    if (record == nullptr) {
        outcome.code = 2;
        outcome.text.headline = flavor_name(static_cast<std::int32_t>(flavor)) + " was not found in " +
                                lw::escape_control_bytes(game_folder) + ", so no backup was made.";
        return outcome;
    }

    lw::Snapshotter snapshotter{setup.fs, setup.clock, setup.backups_folder, lw::snapshots_kept};
    const lw::SnapshotOutcome snapshot =
        snapshotter.make_snapshot(lw::WowFlavor{record->flavor, record->flavor_folder});
    outcome.code = 0;
    outcome.snapshot_code = snapshot.code;
    outcome.made = snapshot.code == lw::snapshot_made;
    outcome.folder = snapshot.snapshot_folder;
    outcome.text = lw::backup_outcome_text(snapshot);
    const JournalLine line = snapshot_journal_line(snapshot);
    outcome.journal_written = add_journal("snapshot", line.result, line.text);
    if (!outcome.journal_written) outcome.text.lines.push_back(journal_not_written_line);
    return outcome;
}

std::vector<BackupEntry> Hub::backup_list() const {
    if (setup.backups_folder.empty() || setup.fs == nullptr) return {};
    const auto listed = setup.fs->list(setup.backups_folder);
    if (!listed) return {};
    std::vector<std::string> names;
    for (const std::string& name : *listed) {
        if (!lw::is_plain_name(name) || lw::parse_backup_name(name).empty()) continue;
        if (!setup.fs->is_dir(lw::join_path(setup.backups_folder, name))) continue;
        names.push_back(name);
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return lw::backup_newer_first(a, b); });

    const std::shared_ptr<const GameScan> current = scan();
    const bool several_games = current->games.size() >= 2;
    std::vector<BackupEntry> entries;
    for (const std::string& name : names) {
        BackupEntry entry{name, lw::backup_kind_label(name), {}};
        const std::string path = lw::join_path(setup.backups_folder, name);
        // A backup does not say which game folder it came from: its copies are offered for every
        // game folder that has the flavour.
        for (const GameFolder& game : current->games) {
            for (const GameRecord& record : game.records) {
                const std::string inside = lw::join_path(path, lw::flavor_folder_name(record.flavor));
                if (!setup.fs->is_dir(inside)) continue;
                for (lw::SavedVarsFile& file :
                     lw::find_saved_vars_files(*setup.fs, lw::WowFlavor{record.flavor, inside})) {
                    file.folder = record.flavor_folder;
                    std::string label = backup_file_label(record, game.path, several_games, file);
                    entry.files.push_back(BackupFile{std::move(file), std::move(label)});
                }
            }
        }
        if (!entry.files.empty()) entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace hub
