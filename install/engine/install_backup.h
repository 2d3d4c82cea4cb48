#pragma once

// The install backup: before an install changes anything, the suite's add-on folders and the
// whole WTF folder of every target are copied into a new folder of the backups folder, named by
// the local time ("<stamp>" or "<stamp>_<n>"), with a short note at its top. The newest five such
// folders are kept.

#include <cstddef>

#include "core/base/base_strings.h"
#include "install/engine/file_steps.h"

namespace lw {

// The new backup folder (heap text), or null with a message; a partial folder is removed again.
char* backup_addons(const lw::StrList* target_folders, const char* backup_root, const char* game_folder,
                    const char* version, char* message, std::size_t size, const FileSteps& steps = real_file_steps());

// Removes the oldest install backups (byte order of their names) beyond the newest five; `keep`,
// the backup just made, is never removed. A folder that cannot be listed is left as it is.
void keep_newest_install_backups(const char* backup_root, const char* keep);

// The name begins with a stamp "dddd-dd-dd_dd-dd-dd" (d a digit).
bool is_install_backup_name(const char* name);

}  // namespace lw
