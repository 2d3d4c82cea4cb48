#include "core/store/journal.h"

#include <algorithm>

#include "core/base/paths.h"
#include "core/files/temporary_files.h"
#include "core/store/store_edit_guard.h"
#include "core/text/control_bytes.h"

namespace lw {
namespace {

// No store has this name; the journal's own lock file is "journal.lock".
constexpr std::string_view journal_guard_name = "journal";

bool usable(const Journal& journal) {
    return journal.store != nullptr && journal.store->fs != nullptr && journal.store->folder_is_safe();
}

std::string journal_path(const Journal& journal) { return join_path(journal.store->folder, journal_file_name); }

// A field with a tab or a line break in it would split its line or the file's columns; those
// become spaces. Other control bytes (and bytes that are not UTF-8) come with names from zips,
// folders and saved files, and are shown escaped.
std::string one_line(std::string_view field) {
    std::string out(field);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return escape_control_bytes(out);
}

JournalEntry entry_of_line(std::string_view line) {
    JournalEntry entry;
    std::string* fields[] = {&entry.stamp, &entry.kind, &entry.result};
    for (std::string* field : fields) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            *field = std::string(line);
            return entry;
        }
        *field = std::string(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    entry.text = std::string(line);
    return entry;
}

}  // namespace

std::vector<JournalEntry> journal_read(const Journal& journal) {
    std::vector<JournalEntry> entries;
    if (!usable(journal)) return entries;
    std::string text;
    if (!journal.store->fs->read_text(journal_path(journal), text)) return entries;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty()) entries.push_back(entry_of_line(line));
    }
    return entries;
}

bool journal_add(const Journal& journal, std::string_view kind, std::string_view result, std::string_view text) {
    if (!usable(journal) || journal.clock == nullptr) return false;
    IFileSystem& fs = *journal.store->fs;
    const std::string& folder = journal.store->folder;
    const std::string path = journal_path(journal);
    const StoreEditGuard guard(*journal.store, journal_guard_name);

    // A journal that is there but cannot be read is never replaced by a fresh one: that would lose
    // every line it holds.
    if (fs.exists(path)) {
        std::string ignored;
        if (!fs.read_text(path, ignored)) return false;
    } else if (fs.exists(folder)) {
        const std::optional<std::vector<std::string>> names = fs.list(folder);
        if (!names || std::find(names->begin(), names->end(), journal_file_name) != names->end()) return false;
    }

    // A journal that is a link stays one: its target is replaced, never the link.
    std::string refusal;
    const std::optional<std::string> target = journal.store->file_to_replace(path, refusal);
    if (!target) return false;

    std::vector<JournalEntry> entries = journal_read(journal);
    entries.push_back({journal.clock->stamp(), one_line(kind), one_line(result), one_line(text)});
    if (journal.limit > 0 && entries.size() > static_cast<std::size_t>(journal.limit)) {
        entries.erase(entries.begin(), entries.end() - journal.limit);
    }

    // Lines read from the file go back exactly as read; only the new line is cleaned.
    std::string out;
    for (const JournalEntry& entry : entries) {
        out += entry.stamp;
        out += '\t';
        out += entry.kind;
        out += '\t';
        out += entry.result;
        out += '\t';
        out += entry.text;
        out += '\n';
    }

    if (!fs.make_dirs(folder)) return false;
    return replace_file(fs, *target, out, store_temporary_suffix) == ReplaceResult::replaced;
}

}  // namespace lw
