#pragma once

// The installer's file steps whose order decides what a power cut or a failure leaves behind: the
// copies into the install backup and the staging folders, the moves of the swap and its rollback,
// and the flushes that make them last. They go through this table so that a test can watch their
// order and make any one of them fail; the installer uses the real ones unless given others.

#include <string>
#include <vector>

namespace lw {

struct FileSteps {
    void* context = nullptr;  // handed to every step
    // Each gives 0, or 1 on failure, as the base module's file functions do.
    int (*copy_tree)(void* context, const char* from, const char* to) = nullptr;
    // The same for the entry `name` of `from_folder`, copied to the same name in `to_folder`; the
    // name is carried byte for byte, UTF-8 or not (as the base module's copy_tree_named does).
    int (*copy_named)(void* context, const char* from_folder, const char* name, const char* to_folder) = nullptr;
    // Never replaces an existing target.
    int (*move)(void* context, const char* from, const char* to) = nullptr;
    // Everything written so far to the file system that holds the folder reaches the disk.
    int (*sync_file_system)(void* context, const char* folder) = nullptr;
    // The folder's own entries reach the disk, so that moves into and out of it last.
    int (*sync_folder)(void* context, const char* folder) = nullptr;
};

// The base module's copy and move, and syncfs(2) and fsync(2) of a folder.
const FileSteps& real_file_steps();

// Brings every file system that holds one of the folders onto the disk, one sync_file_system per
// file system (the first of its folders stands for it): 0, or 1 when a folder cannot be looked at
// or a sync failed.
int sync_file_systems_of(const FileSteps& steps, const std::vector<std::string>& folders);

}  // namespace lw
