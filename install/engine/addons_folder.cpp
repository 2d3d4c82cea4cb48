/*
 * Answers questions about a game's folders by looking at the disk. Nothing is kept between calls,
 * so each answer describes the folder as it is at that moment. The Duskmoor path is resolved
 * ignoring letter case before it is examined.
 */
#include "install/engine/addons_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "core/base/ascii_case.h"
#include "core/base/base_files.h"
#include "core/base/posix_io.h"
#include "core/base/wine_paths.h"
#include "install/engine/install_names.h"
#include "install/engine/step_text.h"
#include "install/engine/toc_files.h"

namespace lw {
namespace {

bool equal_ignoring_case(const char* a, const char* b) { return lw::same_ignoring_ascii_case(a, b); }

}  // namespace

bool can_write_folder(const char* folder) {
    if (folder == nullptr) return false;
    // The process id in the name keeps two running installers from using the same probe file.
    const std::string name = write_test_prefix + std::to_string(static_cast<unsigned long>(::getpid()));
    const std::string path = joined(folder, name.c_str());
    if (path.empty()) return false;
    // Never follows a link that happens to carry the name, and truncates nothing.
    const int fd = lw::io::open_file(path, O_WRONLY | O_CREAT | O_NOFOLLOW);
    if (fd < 0) return false;
    lw::io::close_file(fd);
    lw::remove_path(path.c_str());
    return true;
}

bool is_data_folder(const char* name) {
    if (name == nullptr) return false;
    for (const char* data : data_folders) {
        if (equal_ignoring_case(name, data)) return true;
    }
    return false;
}

int duskmoor_state(const char* flavour_folder) {
    if (flavour_folder == nullptr) return duskmoor_absent;
    const std::string folder =
        lw::resolve_ignoring_case(flavour_folder, std::string("Interface/AddOns/") + duskmoor_folder);
    if (lw::path_exists(folder.c_str()) == 0) return duskmoor_absent;
    if (lw::is_folder(folder.c_str()) == 1 && is_stand_in_folder(folder.c_str(), duskmoor_folder))
        return duskmoor_stand_in;
    return duskmoor_real;
}

}  // namespace lw
