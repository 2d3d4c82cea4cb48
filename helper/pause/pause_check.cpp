#include "helper/pause/pause_check.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/base/base_files.h"
#include "core/base/base_strings.h"
#include "core/base/pause_marker.h"

namespace helper {
namespace {

// The marker's path (a new string), or null for no folder.
char* marker_path(const char* data_folder) {
    if (data_folder == nullptr || *data_folder == '\0') return nullptr;
    return lw::path_join(data_folder, lw::kPauseMarkerName, nullptr);
}

}  // namespace

int clear_pause_marker(const char* data_folder) {
    char* path = marker_path(data_folder);
    if (path == nullptr) return 0;
    int result = 0;
    // The entry itself: a link is removed, never the file it leads to.
    if (lw::path_exists(path) == 1 && ::unlink(path) != 0 && errno != ENOENT) result = -1;
    std::free(path);
    return result;
}

bool pause_marker_exists(const char* data_folder) {
    char* path = marker_path(data_folder);
    if (path == nullptr) return false;
    const bool exists = lw::is_file(path) == 1;
    std::free(path);
    return exists;
}

}  // namespace helper
