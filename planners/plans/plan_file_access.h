#pragma once

// The plan file of one game as the plan operations reach it: which flavour folder holds it,
// whether it can be read whole just now, and a copy of a file that is about to be started again.

#include <string>

#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"

namespace hub {

// The first flavour of the install whose game index is `game`; null when it has none.
const lw::WowFlavor* plan_flavour(const lw::WowInstall& install, int game);

struct PlanFileLook {
    bool there = false;  // a regular file
    // The file is there but cannot be read whole within the add-on's read limit (the game or
    // another program may be writing it).
    bool busy = false;
    std::string bytes;  // the whole file when it is there and not busy
};
PlanFileLook look_at_plan_file(lw::IFileSystem& fs, const lw::WowFlavor& flavour);

struct KeptCopy {
    bool ok = false;
    std::string path;
};
// Writes `bytes` into the data folder as a new file "plans-unreadable-<game>-<stamp>.lua" (a
// number added when that name is taken; an earlier copy is never replaced) and reads it back.
KeptCopy keep_unreadable_plan_file(lw::IFileSystem& fs, const std::string& data_folder, const lw::WowFlavor& flavour,
                                   const std::string& bytes, const std::string& stamp);

}  // namespace hub
