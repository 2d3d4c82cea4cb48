#pragma once

// Everything the platform layer reads of the real machine starts from this record: the user's
// folders, the Wine prefix variable, the process table and the mount table. Production fills it
// from the environment on every call (nothing is cached, so a changed environment counts); tests
// point each root at a temporary folder.

#include <string>
#include <vector>

namespace lw {

struct MachineRoots {
    std::string home;             // HOME
    std::string user;             // the login name, for /media/<user> and /run/media/<user>
    unsigned uid = 0;             // processes of other users are never looked at
    std::string local_app_data;   // LOCALAPPDATA, when the user set it
    std::string xdg_data_home;    // XDG_DATA_HOME (absolute only)
    std::string xdg_config_home;  // XDG_CONFIG_HOME (absolute only)
    std::string wine_prefix;      // WINEPREFIX
    std::string tmp_dir;          // TMPDIR
    std::string proc = "/proc";
    std::string mounts = "/proc/self/mounts";
    // Folders whose mounts count as drives: /media/<user>, /run/media/<user> and /mnt.
    std::vector<std::string> media_folders;
    std::string program_file;  // the running program, as /proc/self/exe names it
};

MachineRoots machine_roots();

// The value of an environment variable when it is set, not empty and valid UTF-8; else empty.
std::string env_string(const char* name);

// XDG_CONFIG_HOME or ~/.config; empty when neither is known.
std::string config_home(const MachineRoots& roots);
// XDG_DATA_HOME or ~/.local/share; empty when neither is known.
std::string data_home(const MachineRoots& roots);

}  // namespace lw
