#pragma once

// Part of the plain-function base module: the user's Documents folder and local application data
// folder, after the XDG conventions of the desktop. New strings, freed with free(); null when the
// folder is not known.

#include <string>
#include <string_view>

#include "core/base/machine_roots.h"

namespace lw {

// XDG_DOCUMENTS_DIR from user-dirs.dirs in the config home, else ~/Documents.
char* documents_folder();
char* documents_folder(const MachineRoots& roots);
// LOCALAPPDATA when the user set it, else XDG_DATA_HOME, else ~/.local/share. The login helper
// and the hub reach the same folder through this one function.
char* local_app_data_folder();
char* local_app_data_folder(const MachineRoots& roots);

// The documents entry of a user-dirs.dirs text, with $HOME put in; empty when there is none or it
// names the home folder itself (the desktop's way of turning the folder off).
std::string documents_entry(std::string_view user_dirs_text, std::string_view home);

}  // namespace lw
