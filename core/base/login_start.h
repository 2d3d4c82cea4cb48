#pragma once

// Part of the plain-function base module: starting the login helper when the user logs in to
// the desktop, through an XDG autostart entry ($XDG_CONFIG_HOME/autostart/corvane-hub.desktop).
// The entry is the only setting of the system's own outside its data folder.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/base/machine_roots.h"

namespace lw {

// The helper's file beside the running program. Linux programs carry no ".exe".
inline constexpr const char* kHelperFileName = "Corvane Hub Helper";

// States: 0 helper there, no entry; 1 entry there and on; 2 waiting for the user's approval
// (never reported here, kept for the callers' table); 3 entry there but turned off by the user;
// 4 not available (no helper).
const char* login_start_status_text(int state);

char* helper_exe_path();
char* helper_exe_path(const MachineRoots& roots);
std::string autostart_entry_path(const MachineRoots& roots);

// 1 unless the entry is turned off by the user (Hidden=true or X-GNOME-Autostart-enabled=false,
// which the desktop's settings write; we never do).
int login_start_approved();
int login_start_approved(const MachineRoots& roots);
int autostart_entry_enabled(std::string_view entry_text);
int login_start_registered();
int login_start_registered(const MachineRoots& roots);
int login_start_status();
int login_start_status(const MachineRoots& roots);

// The entry's Exec value: the helper's path quoted and escaped for a desktop entry, then
// " --background". 0, or -1 with the buffer empty. The flag is always 0: an Exec line expands no
// variables, so the absolute path is always written.
int run_command_text(const char* helper_path, const char* local_app_data, char* buffer, std::size_t size,
                     int* expandable);

// 0 registered; 1 turned off by the user (nothing written); -1 failed. The message buffer gets
// the empty text on success, else the sentence for the user.
int login_start_register(char* message, std::size_t size);
int login_start_register(const MachineRoots& roots, char* message, std::size_t size);
// 0 removed or not there; -1 otherwise.
int login_start_unregister(char* message, std::size_t size);
int login_start_unregister(const MachineRoots& roots, char* message, std::size_t size);

}  // namespace lw
