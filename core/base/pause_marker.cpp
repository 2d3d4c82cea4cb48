/*
 * Leaves the pause marker in the data folder, creating the folder first because a new user may not
 * have one yet; the path is freed on both routes after it is made.
 */
#include "core/base/pause_marker.h"

#include <cstdlib>
#include <cstring>

#include "core/base/base_files.h"
#include "core/base/base_strings.h"

namespace lw {

int write_pause_marker(const char* data_folder) {
    static constexpr char kText[] =
        "Corvane Hub is paused until the next login (the tray menu's \"Pause until next login\").\n";
    if (data_folder == nullptr || *data_folder == '\0') return -1;
    char* path = path_join(data_folder, kPauseMarkerName, nullptr);
    if (path == nullptr) return -1;
    if (make_folders(data_folder) != 0) {
        std::free(path);
        return -1;
    }
    // The array's size includes the terminator, which must stay out of the file.
    const int result = write_whole_file(path, kText, sizeof kText - 1);
    std::free(path);
    return result;
}

}  // namespace lw
