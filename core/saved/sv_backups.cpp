#include "core/saved/sv_backups.h"

#include <algorithm>
#include <set>

#include "core/base/local_time.h"
#include "core/base/paths.h"
#include "core/saved/saved_file_writer.h"

namespace lw {
namespace {

constexpr std::string_view stamp_form = "dddd-dd-dd_dd-dd-dd";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

struct ParsedName {
    std::string name;
    std::string stamp;
    int counter = 0;
};

}  // namespace

std::string backup_copy_path(std::string_view backup_folder, const SavedVarsFile& file) {
    return join_path3(backup_folder, flavor_folder_name(file.flavor), file.relative_path());
}

bool parse_sv_backup_name(std::string_view name, std::string& stamp, int& counter) {
    if (name.size() < 3 + stamp_form.size() || name.substr(0, 3) != "sv-") return false;
    const std::string_view stamp_part = name.substr(3, stamp_form.size());
    if (!is_stamp(stamp_part)) return false;
    std::string_view rest = name.substr(3 + stamp_form.size());
    int value = 1;
    if (!rest.empty()) {
        if (rest.size() < 2 || rest[0] != '_') return false;
        rest.remove_prefix(1);
        value = 0;
        for (const char c : rest) {
            // Bounded so the counter never overflows: at most 1,000,009.
            if (!is_digit(c) || value > 100000) return false;
            value = value * 10 + (c - '0');
        }
    }
    stamp.assign(stamp_part);
    counter = value;
    return true;
}

std::string next_sv_backup_name(const std::vector<std::string>& existing, const std::string& stamp) {
    int highest = 0;
    for (const std::string& name : existing) {
        std::string their_stamp;
        int counter = 0;
        if (parse_sv_backup_name(name, their_stamp, counter) && their_stamp == stamp)
            highest = std::max(highest, counter);
    }
    if (highest == 0) return "sv-" + stamp;
    return "sv-" + stamp + "_" + std::to_string(highest + 1);
}

std::string last_path_part(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::vector<std::string> SavedFileWriter::list_backups() {
    std::vector<ParsedName> found;
    const auto names = fs->list(backups_folder);
    if (names) {
        for (const std::string& name : *names) {
            ParsedName parsed{name, {}, 0};
            if (parse_sv_backup_name(name, parsed.stamp, parsed.counter) &&
                fs->is_dir(join_path(backups_folder, name))) {
                found.push_back(std::move(parsed));
            }
        }
    }
    // The stamp's fixed form makes its byte order the time order.
    std::sort(found.begin(), found.end(), [](const ParsedName& a, const ParsedName& b) {
        if (a.stamp != b.stamp) return a.stamp < b.stamp;
        if (a.counter != b.counter) return a.counter < b.counter;
        return a.name < b.name;
    });
    std::vector<std::string> out;
    out.reserve(found.size());
    for (ParsedName& parsed : found)
        out.push_back(std::move(parsed.name));
    return out;
}

void SavedFileWriter::prune_backups(const std::string& spare_folder) {
    std::set<std::string> spared;
    if (!spare_folder.empty()) spared.insert(spare_folder);
    // The first backup of each file this run holds the file as it was before the program touched
    // it at all; it is never pruned and does not count.
    for (const auto& [path, name] : first_backups)
        spared.insert(name);
    std::vector<std::string> names = list_backups();
    std::erase_if(names, [&](const std::string& name) { return spared.count(name) != 0; });
    const std::size_t keep_count = keep > 0 ? static_cast<std::size_t>(keep) : 0;
    for (std::size_t i = 0; i + keep_count < names.size(); ++i) {
        // Dropped from the count whether or not the removal worked.
        fs->remove_all(join_path(backups_folder, names[i]));
    }
}

}  // namespace lw
