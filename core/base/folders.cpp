/*
 * Builds three folder paths from a MachineRoots: two append a fixed name to a folder that
 * known_folders supplies, and the third trims and checks the temporary folder. The overloads
 * without an argument pass on machine_roots(). Nothing is created here, and a missing base folder
 * gives an empty string.
 */
#include "core/base/folders.h"

#include <sys/stat.h>

#include <cstdlib>

#include "core/base/known_folders.h"
#include "core/base/paths.h"
#include "core/base/utf8.h"

namespace lw {
namespace {

std::string take(char* text) {
    if (text == nullptr) return {};
    std::string result = text;
    std::free(text);
    return result;
}

}  // namespace

std::string data_folder() { return data_folder(machine_roots()); }

std::string data_folder(const MachineRoots& roots) {
    const std::string base = take(local_app_data_folder(roots));
    return base.empty() ? std::string() : join_path(base, "CorvaneHub");
}

std::string backups_root() { return backups_root(machine_roots()); }

std::string backups_root(const MachineRoots& roots) {
    const std::string documents = take(documents_folder(roots));
    return documents.empty() ? std::string() : join_path(documents, "Lanternway Backups");
}

std::string temp_folder() { return temp_folder(machine_roots()); }

std::string temp_folder(const MachineRoots& roots) {
    std::string folder = roots.tmp_dir.empty() ? std::string("/tmp") : roots.tmp_dir;
    // A lone "/" is kept, so "/tmp//" becomes "/tmp" but the root does not shrink to an empty
    // string.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    struct stat st {};
    if (!is_usable_path(folder) || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return folder;
}

}  // namespace lw
