#include "core/base/wine_paths.h"

#include <sys/stat.h>

#include <vector>

#include "core/base/ascii_case.h"
#include "core/base/base_strings.h"
#include "core/base/paths.h"
#include "core/base/posix_io.h"
#include "core/base/wine_match.h"

namespace lw {
namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

bool is_drive_path(std::string_view text) {
    return text.size() >= 3 && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')) &&
           text[1] == ':' && is_separator(text[2]);
}

std::string resolve_ignoring_case(std::string_view base, std::string_view relative) {
    std::string path(base);
    bool matching = true;
    std::size_t i = 0;
    while (i < relative.size()) {
        std::size_t end = i;
        while (end < relative.size() && !is_separator(relative[end]))
            ++end;
        const std::string_view part = relative.substr(i, end - i);
        i = end + 1;
        if (part.empty() || part == ".") continue;
        std::string next = join_path(path, part);
        if (matching && !exists(next)) {
            std::vector<std::string> names;
            matching = false;
            const std::string* name = io::list_names(path, names) ? wine_name_match(names, part) : nullptr;
            if (name != nullptr) {
                next = join_path(path, *name);
                matching = true;
            }
        }
        path = std::move(next);
    }
    return path;
}

std::string windows_path_in_prefix(std::string_view prefix, std::string_view windows_path) {
    if (prefix.empty() || !is_drive_path(windows_path)) return {};
    std::string drive = join_path3(prefix, "dosdevices", std::string{ascii_lower(windows_path[0]), ':'});
    struct stat st {};
    if (::stat(drive.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        // A prefix whose dosdevices were never made still has its C: drive.
        if (ascii_lower(windows_path[0]) != 'c') return {};
        drive = join_path(prefix, "drive_c");
        if (::stat(drive.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    }
    return resolve_ignoring_case(drive, windows_path.substr(3));
}

}  // namespace lw
