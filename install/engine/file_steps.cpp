/*
 * Fills the table of file steps with the base library's functions, and flushes a set of folders
 * through whichever table it is given. The wrappers ignore the context pointer and turn the true
 * or false of the sync calls into the table's 0 or 1.
 */
#include "install/engine/file_steps.h"

#include <sys/stat.h>

#include <algorithm>

#include "core/base/base_files.h"
#include "core/base/posix_io.h"

namespace lw {
namespace {

int real_copy_tree(void*, const char* from, const char* to) { return lw::copy_tree(from, to); }

int real_copy_named(void*, const char* from_folder, const char* name, const char* to_folder) {
    return lw::copy_tree_named(from_folder, name, to_folder);
}

int real_move(void*, const char* from, const char* to) { return lw::move_with_retries(from, to); }

int real_sync_file_system(void*, const char* folder) {
    return folder != nullptr && lw::io::sync_file_system(folder) ? 0 : 1;
}

int real_sync_folder(void*, const char* folder) { return folder != nullptr && lw::io::sync_folder(folder) ? 0 : 1; }

}  // namespace

const FileSteps& real_file_steps() {
    static const FileSteps steps{nullptr,   real_copy_tree,        real_copy_named,
                                 real_move, real_sync_file_system, real_sync_folder};
    return steps;
}

int sync_file_systems_of(const FileSteps& steps, const std::vector<std::string>& folders) {
    std::vector<dev_t> synced;
    for (const std::string& folder : folders) {
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0) return 1;
        // Folders are told apart by device number: three folders on devices 5, 5 and 9 cause two
        // syncs. The first failure ends the loop, so later file systems are then not flushed.
        if (std::find(synced.begin(), synced.end(), st.st_dev) != synced.end()) continue;
        if (steps.sync_file_system(steps.context, folder.c_str()) != 0) return 1;
        synced.push_back(st.st_dev);
    }
    return 0;
}

}  // namespace lw
