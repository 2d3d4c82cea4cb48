/*
 * Collects the user, folder and program facts that the rest of the code starts from. machine_roots
 * asks the environment first and turns to the account database only for a missing home or user
 * name. Values that fail the UTF-8 or absolute-path checks become empty, and empty means unknown
 * to config_home and data_home, which then try their next choice.
 */
#include "core/base/machine_roots.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "core/base/paths.h"
#include "core/base/utf8.h"

namespace lw {
namespace {

// A relative value is treated as unset, because its meaning would change with the working
// directory.
std::string absolute_or_empty(std::string value) { return !value.empty() && value[0] == '/' ? value : std::string(); }

struct Account {
    std::string name;
    std::string home;
};

// Returns empty fields when the account is unknown. The strings are copied out because the entry
// points into the local buffer.
Account account_of(uid_t uid) {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may answer -1 for "no fixed limit", hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A lookup can succeed and still find nobody: the call returns 0 and leaves the result pointer
    // null.
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
    Account account;
    if (entry.pw_name != nullptr && is_valid_utf8(entry.pw_name)) account.name = entry.pw_name;
    if (entry.pw_dir != nullptr && is_valid_utf8(entry.pw_dir)) account.home = entry.pw_dir;
    return account;
}

std::string own_program() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        // readlink cuts a long target without an error and adds no terminator. A completely filled
        // buffer may therefore hold a cut path, so it is doubled and read again.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<std::size_t>(n));
            return is_usable_path(path) ? path : std::string();
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

std::string env_string(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0' || !is_valid_utf8(value)) return {};
    return value;
}

MachineRoots machine_roots() {
    MachineRoots roots;
    roots.uid = ::getuid();
    roots.home = absolute_or_empty(env_string("HOME"));
    roots.user = env_string("USER");
    // Each field is filled separately, so a usable HOME is kept even when only USER is missing.
    if (roots.home.empty() || roots.user.empty()) {
        const Account account = account_of(roots.uid);
        if (roots.home.empty()) roots.home = absolute_or_empty(account.home);
        if (roots.user.empty()) roots.user = account.name;
    }
    roots.local_app_data = env_string("LOCALAPPDATA");
    roots.xdg_data_home = absolute_or_empty(env_string("XDG_DATA_HOME"));
    roots.xdg_config_home = absolute_or_empty(env_string("XDG_CONFIG_HOME"));
    roots.wine_prefix = env_string("WINEPREFIX");
    roots.tmp_dir = env_string("TMPDIR");
    roots.program_file = own_program();
    // Without a name the join would give "/media/", making every user's folder count.
    if (!roots.user.empty()) {
        roots.media_folders.push_back(join_path("/media", roots.user));
        roots.media_folders.push_back(join_path("/run/media", roots.user));
    }
    roots.media_folders.push_back("/mnt");
    return roots;
}

std::string config_home(const MachineRoots& roots) {
    if (!roots.xdg_config_home.empty()) return roots.xdg_config_home;
    if (!roots.home.empty()) return join_path(roots.home, ".config");
    return {};
}

std::string data_home(const MachineRoots& roots) {
    if (!roots.xdg_data_home.empty()) return roots.xdg_data_home;
    if (!roots.home.empty()) return join_path3(roots.home, ".local", "share");
    return {};
}

}  // namespace lw
