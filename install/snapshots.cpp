#include "install/snapshots.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "core/base/local_time.h"
#include "core/base/paths.h"
#include "core/saved/saved_file_reader.h"
#include "core/saved/sv_backups.h"
#include "core/text/control_bytes.h"

namespace lw {
namespace {

constexpr std::string_view snapshot_prefix = "snap-";
constexpr std::size_t stamp_size = 19;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

struct HeldFile {
    lw::SavedVarsFile file;
    std::string text;
};

lw::SnapshotOutcome snapshot_outcome(int code, std::string message) {
    lw::SnapshotOutcome outcome;
    outcome.code = code;
    outcome.message = std::move(message);
    return outcome;
}

}  // namespace

std::optional<SnapshotName> parse_snapshot_name(std::string_view name) {
    if (name.size() <= 23 || !name.starts_with(snapshot_prefix)) return std::nullopt;
    const std::string_view stamp = name.substr(snapshot_prefix.size(), stamp_size);
    if (!lw::is_stamp(stamp)) return std::nullopt;
    SnapshotName parsed{std::string(stamp), 1};
    const std::string_view rest = name.substr(snapshot_prefix.size() + stamp_size);
    if (rest.empty()) return parsed;
    if (rest.size() < 2 || rest.front() != '_') return std::nullopt;
    int counter = 0;
    for (const char c : rest.substr(1)) {
        // The bound keeps the counter (and the next one made from it) far from overflow.
        if (!is_digit(c) || counter > 100'000) return std::nullopt;
        counter = counter * 10 + (c - '0');
    }
    parsed.counter = counter;
    return parsed;
}

std::vector<std::string> Snapshotter::list_snapshots() {
    struct Found {
        SnapshotName parsed;
        std::string name;
    };
    std::vector<Found> found;
    if (backups_folder.empty()) return {};
    const auto names = fs->list(backups_folder);
    if (!names) return {};
    for (const std::string& name : *names) {
        std::optional<SnapshotName> parsed = parse_snapshot_name(name);
        if (!parsed || !fs->is_dir(lw::join_path(backups_folder, name))) continue;
        found.push_back(Found{std::move(*parsed), name});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.parsed.stamp != b.parsed.stamp) return a.parsed.stamp < b.parsed.stamp;
        if (a.parsed.counter != b.parsed.counter) return a.parsed.counter < b.parsed.counter;
        return a.name < b.name;
    });
    std::vector<std::string> out;
    out.reserve(found.size());
    for (Found& f : found)
        out.push_back(std::move(f.name));
    return out;
}

lw::SnapshotOutcome Snapshotter::make_snapshot(const lw::WowFlavor& flavour) {
    if (backups_folder.empty()) return snapshot_outcome(2, "no backup folder is set");

    lw::SnapshotOutcome outcome;
    std::vector<HeldFile> held;
    const lw::SavedFileReader reader{fs, lw::saved_file_max_bytes, lw::saved_file_attempts, lw::lua_file_limits};
    for (lw::SavedVarsFile& file : lw::find_saved_vars_files(*fs, flavour)) {
        const std::string path = file.path_on_disk(fs);
        lw::SavedRead read = reader.read(path);
        if (read.code == saved_read_missing) continue;  // gone since it was listed
        if (read.code != 0) {
            outcome.passed_over.push_back(path + ": " + read.message);
            continue;
        }
        held.push_back(HeldFile{std::move(file), std::move(read.text)});
    }
    if (held.empty()) {
        outcome.code = 1;
        outcome.message =
            outcome.passed_over.empty() ? "no saved files were found" : "no saved file could be read whole";
        return outcome;
    }

    const std::string stamp = clock->stamp();
    int largest = 0;
    for (const std::string& name : list_snapshots()) {
        const std::optional<SnapshotName> parsed = parse_snapshot_name(name);
        if (parsed && parsed->stamp == stamp) largest = std::max(largest, parsed->counter);
    }
    std::string name = std::string(snapshot_prefix) + stamp;
    if (largest > 0) name += "_" + std::to_string(largest + 1);
    const std::string folder = lw::join_path(backups_folder, name);
    if (fs->exists(folder)) {
        outcome.code = 3;
        outcome.message = "the snapshot folder name is already taken";
        return outcome;
    }

    for (const HeldFile& one : held) {
        const std::string path = lw::backup_copy_path(folder, one.file);
        std::string back;
        if (!fs->make_dirs(lw::parent_path(path)) || !fs->write_file(path, one.text) || !fs->read_text(path, back) ||
            back != one.text) {
            fs->remove_all(folder);
            outcome.code = 3;
            outcome.message = "a copy could not be made; the unfinished snapshot was removed";
            return outcome;
        }
        ++outcome.files_copied;
    }
    // Each file was flushed as it was written, but not the folders that name them: without this a
    // power cut could leave a snapshot that was reported made and older ones already pruned.
    if (!fs->sync_file_system(folder)) {
        fs->remove_all(folder);
        outcome.code = 3;
        outcome.message = "the copies could not be forced onto the disk; the unfinished snapshot was removed";
        return outcome;
    }
    outcome.snapshot_folder = folder;

    // Oldest first; the new folder counts as one of those kept, whatever its place in the order.
    std::vector<std::string> others = list_snapshots();
    std::erase(others, name);
    const std::size_t others_kept = keep < 2 ? 0 : static_cast<std::size_t>(keep - 1);
    for (std::size_t i = 0; others.size() - i > others_kept; ++i) {
        // A folder that cannot be removed now goes at a later snapshot; this one is made all the same.
        fs->remove_all(lw::join_path(backups_folder, others[i]));
    }
    outcome.code = 0;
    outcome.message = "snapshot made";
    return outcome;
}

TextBlock backup_outcome_text(const lw::SnapshotOutcome& outcome) {
    TextBlock text;
    switch (outcome.code) {
        case snapshot_made:
            text.headline = "Backup made: " + std::to_string(outcome.files_copied) +
                            (outcome.files_copied == 1 ? " saved file copied." : " saved files copied.");
            text.lines.push_back("It is in " + lw::escape_control_bytes(outcome.snapshot_folder) + ".");
            break;
        case snapshot_nothing_to_copy:
            text.headline = outcome.passed_over.empty() ? "There are no Corvane Zovor saved files to back up here yet."
                                                        : "No saved file could be read whole, so no backup was made.";
            break;
        case snapshot_no_backup_folder:
            text.headline = "The Documents folder could not be found, so no backup was made.";
            break;
        case snapshot_copy_failed:
            text.headline = "The backup could not be made. Nothing was left half-done.";
            break;
        default:
            break;
    }
    if (!outcome.passed_over.empty()) {
        const std::size_t k = outcome.passed_over.size();
        text.lines.push_back(std::to_string(k) + (k == 1 ? " file was" : " files were") +
                             " passed over because the game was writing there or the file is not plain saved data:");
        for (const std::string& entry : outcome.passed_over)
            text.lines.push_back(lw::escape_control_bytes(entry));
    }
    text.lines.push_back("Your game's files were only read.");
    return text;
}

}  // namespace lw
