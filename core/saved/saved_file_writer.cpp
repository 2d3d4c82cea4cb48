#include "core/saved/saved_file_writer.h"

#include <algorithm>
#include <utility>

#include "core/base/paths.h"
#include "core/files/temporary_files.h"
#include "core/luatext/lua_printer.h"
#include "core/luatext/lua_reader.h"
#include "core/saved/saved_file_reader.h"

namespace lw {
namespace {

EditOutcome outcome(int code, std::string message, bool file_as_before, std::string backup_folder = {}) {
    return EditOutcome{code, std::move(message), std::move(backup_folder), file_as_before};
}

std::string_view slice(const std::string& text, const LuaAssignment& assignment) {
    const std::uint64_t start = std::min<std::uint64_t>(assignment.start, text.size());
    const std::uint64_t end = std::min<std::uint64_t>(std::max(assignment.end, assignment.start), text.size());
    return std::string_view(text).substr(start, end - start);
}

// The new table's text, checked to be one plain assignment, so a printed value that somehow does
// not read back is refused before anything is written.
std::optional<EditOutcome> printed_assignment(const std::string& table, const Value& value, std::string& out) {
    out = trim_right(print_assignment(table, value));
    return check_one_assignment(out, table);
}

// Whether the file now on disk is exactly the one the editor meant to write: the whole text, the
// new table, and every other table of the old file byte for byte.
bool reads_back_right(const SavedRead& back, const std::string& new_file_text, const std::string& table,
                      const std::string& new_assignment, const SavedRead& old) {
    if (back.code != 0 || back.text != new_file_text) return false;
    if (back.assignment_text(table) != new_assignment) return false;
    if (old.code != 0 || !old.assignments) return true;
    for (const LuaAssignment& assignment : *old.assignments) {
        if (assignment.name == table) continue;
        if (slice(old.text, assignment) != back.assignment_text(assignment.name)) return false;
    }
    return true;
}

}  // namespace

std::string trim_right(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return std::string(text);
}

std::optional<EditOutcome> check_one_assignment(std::string_view text, std::string_view table) {
    const LuaParseResult parsed = parse_lua_text(text, lua_file_limits);
    if (!parsed.ok()) return outcome(3, "the new text is not plain SavedVariables: " + parsed.error->message, true);
    if (parsed.assignments.size() != 1 || parsed.assignments[0].name != table || parsed.assignments[0].start != 0 ||
        parsed.assignments[0].end != text.size()) {
        return outcome(3, "the new text must be exactly one assignment of " + std::string(table), true);
    }
    return std::nullopt;
}

Value merge_table_values(const Value& old_value, const Value& new_value) {
    if (!old_value.is_table() || !new_value.is_table()) return new_value;
    Entries entries = copy_table_entries(*old_value.as_table());
    Value merged = value_from_table(std::move(entries));
    Table& built = *merged.as_table();
    for (const Entry& entry : new_value.as_table()->entries) {
        const Value* existing = nullptr;
        for (const Entry& have : built.entries) {
            if (values_equal(have.first, entry.first)) {
                existing = &have.second;
                break;
            }
        }
        Value value = existing != nullptr ? merge_table_values(*existing, entry.second) : entry.second;
        table_set(built, entry.first, std::move(value));
    }
    return merged;
}

EditOutcome SavedFileWriter::edit_saved_table(const SavedVarsFile& file, const std::string& table,
                                              const SavedTableEdit& edit_fn) {
    if (!is_lua_name(table) || !edit_fn) return outcome(2, "not a table name", false);
    return edit(file, table, {}, std::nullopt, {}, {}, edit_fn);
}

EditOutcome SavedFileWriter::set_saved_key(const SavedVarsFile& file, const std::string& table, const std::string& key,
                                           const Value& value) {
    if (!is_lua_name(table)) return outcome(2, "not a table name", false);
    if (key.empty() || !value.is_table() || table_get(*value.as_table(), key) == nullptr) {
        return outcome(3, "the value does not hold the key to set", true);
    }
    return edit(file, table, {}, value, {}, key, {});
}

EditOutcome SavedFileWriter::check_backup(const SavedVarsFile& file, const std::string& table,
                                          const std::string& copy_path) {
    const SavedRead copy = SavedFileReader{fs}.read(copy_path);
    if (copy.code != 0) return outcome(3, "the backup file cannot be used: " + copy.message, false);
    const std::string text = copy.assignment_text(table);
    if (text.empty()) return outcome(3, "the backup has no " + table, false);
    // A restore from an "sv-" folder must not prune away the very folder it restores from.
    std::string spare;
    const std::string prefix = join_path(backups_folder, "");
    if (!backups_folder.empty() && copy_path.size() > prefix.size() &&
        copy_path.compare(0, prefix.size(), prefix) == 0) {
        const std::string rest = copy_path.substr(prefix.size());
        spare = rest.substr(0, rest.find('/'));
    }
    return edit(file, table, text, std::nullopt, spare, {}, {});
}

EditOutcome SavedFileWriter::edit(const SavedVarsFile& file, const std::string& table, std::string_view new_text,
                                  const std::optional<Value>& new_value, const std::string& spare_folder,
                                  const std::string& key, const SavedTableEdit& edit_fn) {
    if (!file.is_valid()) return outcome(1, "not a Corvane Zovor or Lanternway SavedVariables file", true);
    if (!file.has_table(table)) {
        return outcome(2, table + " is not a table of " + file.file_name() + " at this level", true);
    }
    std::string assignment;
    if (!edit_fn) {
        assignment = new_value ? trim_right(print_assignment(table, *new_value)) : trim_right(new_text);
        if (auto bad = check_one_assignment(assignment, table)) return *bad;
    }

    const std::string path = file.path_on_disk(fs);
    const std::string game_folder = file.install_folder();
    if (!fs->is_dir(parent_path(path))) return outcome(1, "the SavedVariables folder does not exist", true);
    if (wow->is_running(game_folder)) return outcome(4, "World of Warcraft is running; nothing was changed", true);

    // A saved file that is a symbolic link (players link them to share or sync them) stays one:
    // every step below reads, compares and replaces the file the link leads to.
    const std::optional<std::string> resolved = fs->resolve_links(path);
    if (!resolved) return outcome(5, "the current file was left alone: it is a link that leads to no file", true);
    const std::string& target = *resolved;

    const SavedFileReader reader{fs};
    const SavedRead old = reader.read(target);
    if (old.code != saved_read_ok && old.code != saved_read_missing)
        return outcome(5, "the current file was left alone: " + old.message, true);
    const bool existed = old.code == 0;
    const LuaAssignment* old_assignment = existed ? find_assignment(*old.assignments, table) : nullptr;

    if (edit_fn) {
        if (old_assignment == nullptr) return outcome(0, "nothing to change: the file has no " + table, true);
        const std::optional<Value> changed = edit_fn(old_assignment->value);
        if (!changed) return outcome(0, "nothing to change", true);
        if (!changed->is_table()) return outcome(3, "the edit did not give a table", true);
        if (auto bad = printed_assignment(table, *changed, assignment)) return *bad;
    } else if (new_value && old_assignment != nullptr) {
        Value merged = merge_table_values(old_assignment->value, *new_value);
        if (!key.empty() && merged.is_table() && new_value->is_table()) {
            if (const Value* entry = table_get(*new_value->as_table(), key)) {
                // The merge may share its table with new_value; change a copy, never an input.
                Value copy = value_from_table(copy_table_entries(*merged.as_table()));
                table_set(*copy.as_table(), Value(key), *entry);
                merged = std::move(copy);
            }
        }
        if (auto bad = printed_assignment(table, merged, assignment)) return *bad;
    }

    std::string new_file_text;
    if (old_assignment != nullptr) {
        new_file_text.append(std::string_view(old.text).substr(0, old_assignment->start));
        new_file_text.append(assignment);
        if (old_assignment->end < old.text.size())
            new_file_text.append(std::string_view(old.text).substr(old_assignment->end));
    } else {
        if (existed) {
            new_file_text = old.text;
            if (!new_file_text.empty() && new_file_text.back() != '\n') new_file_text.push_back('\n');
        }
        new_file_text.append(assignment);
        new_file_text.push_back('\n');
    }

    std::string backup_folder;
    if (existed) {
        if (backups_folder.empty()) return outcome(6, "no backup folder is set; nothing was changed", true);
        const std::string name = next_sv_backup_name(list_backups(), clock->stamp());
        backup_folder = join_path(backups_folder, name);
        if (fs->exists(backup_folder)) {
            return outcome(6, "the backup folder name is already taken; nothing was changed", true);
        }
        const std::string copy_path = backup_copy_path(backup_folder, file);
        std::string copied;
        if (!fs->make_dirs(parent_path(copy_path)) || !fs->write_file(copy_path, old.text) ||
            !fs->read_text(copy_path, copied) || copied != old.text) {
            fs->remove_all(backup_folder);
            return outcome(6, "the backup could not be made; nothing was changed", true);
        }
        first_backups.try_emplace(path, name);
    }

    // Leftovers of a writer that was killed midway are never data; clear them before making ours.
    sweep_temporary_siblings(*fs, target, saved_new_suffix);
    sweep_temporary_siblings(*fs, target, saved_restore_suffix);
    const std::string temporary = write_temporary_sibling(*fs, target, saved_new_suffix, new_file_text);
    if (temporary.empty()) {
        return outcome(7, "the new file could not be written; the old file is untouched", true, backup_folder);
    }
    if (wow->is_running(game_folder)) {
        fs->remove(temporary);
        return outcome(8, "World of Warcraft started; the new file was dropped and the old file is untouched", true,
                       backup_folder);
    }
    // The game may have saved since the read: its file wins, ours is dropped.
    bool unchanged = false;
    if (existed) {
        const std::optional<FileStamp> now = fs->stat(target);
        unchanged = now && now->size == old.stamp.size && now->modified == old.stamp.modified;
    } else {
        unchanged = !fs->exists(target);
    }
    if (!unchanged) {
        fs->remove(temporary);
        return outcome(9, "the file changed while the new one was being made; it was left as it is", true,
                       backup_folder);
    }
    if (!fs->rename(temporary, target)) {
        fs->remove(temporary);
        return outcome(10, "the new file could not be moved into place; the old file is untouched", true,
                       backup_folder);
    }

    const std::optional<std::string> old_text = existed ? std::optional<std::string>(old.text) : std::nullopt;
    std::string reason;
    if (!reads_back_right(reader.read(target), new_file_text, table, assignment, old)) {
        if (put_back(target, old_text, reason)) {
            return outcome(11, "the new file did not read back right; the old file was put back", true, backup_folder);
        }
        return outcome(13,
                       "the new file did not read back right and the old one could not be put back (" + reason +
                           "); the old file is in " + backup_folder,
                       false, backup_folder);
    }
    if (wow->is_running(game_folder)) {
        if (put_back(target, old_text, reason)) {
            return outcome(12, "World of Warcraft started; the old file was put back", true, backup_folder);
        }
        return outcome(13,
                       "World of Warcraft started and the old file could not be put back (" + reason +
                           "); the old file is in " + backup_folder,
                       false, backup_folder);
    }
    prune_backups(spare_folder);
    return outcome(0, "written", false, backup_folder);
}

bool SavedFileWriter::put_back(const std::string& live_path, const std::optional<std::string>& old_text,
                               std::string& reason) {
    if (old_text) {
        const std::string temporary = write_temporary_sibling(*fs, live_path, saved_restore_suffix, *old_text);
        if (temporary.empty()) {
            reason = "the old file could not be written back";
            return false;
        }
        if (!fs->rename(temporary, live_path)) {
            fs->remove(temporary);
            reason = "the old file could not be moved back";
            return false;
        }
        std::string back;
        if (!fs->read_text(live_path, back) || back != *old_text) {
            reason = "the old file did not read back the same";
            return false;
        }
        return true;
    }
    if (fs->exists(live_path) && !fs->remove(live_path)) {
        reason = "the new file could not be removed";
        return false;
    }
    if (fs->exists(live_path)) {
        reason.clear();
        return false;
    }
    return true;
}

}  // namespace lw
