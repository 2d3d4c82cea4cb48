#include "core/platform/resolve_case.h"

#include "core/base/paths.h"
#include "core/base/wine_match.h"

namespace lw {

std::string resolve_ignoring_case(IFileSystem& fs, std::string_view base, std::string_view relative) {
    std::string path(base);
    bool matching = true;
    std::size_t i = 0;
    while (i < relative.size()) {
        std::size_t end = relative.find('/', i);
        if (end == std::string_view::npos) end = relative.size();
        const std::string_view part = relative.substr(i, end - i);
        i = end + 1;
        if (part.empty() || part == ".") continue;
        std::string next = join_path(path, part);
        // The exact name needs no listing, and wins even over a folder that cannot be listed.
        if (matching && !fs.exists(next)) {
            matching = false;
            const auto names = fs.list(path);
            const std::string* name = names ? wine_name_match(*names, part) : nullptr;
            if (name != nullptr) {
                next = join_path(path, *name);
                matching = true;
            }
        }
        path = std::move(next);
    }
    return path;
}

}  // namespace lw
