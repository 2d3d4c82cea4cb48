/*
 * Manages the desktop entry that starts the helper at login, and reports its state. The entry file
 * itself is the state: each query looks at the disk again, and nothing is remembered between
 * calls. Registering finds the helper beside the running program, respects an entry the user has
 * turned off, builds the escaped command and replaces the entry through a rename. Unregistering
 * deletes the file. The overloads without roots gather them from the real machine and pass them
 * on, so the logic lives in the versions that take them.
 */
#include "core/base/login_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/base_files.h"
#include "core/base/base_strings.h"
#include "core/base/lines.h"
#include "core/base/paths.h"
#include "core/base/posix_io.h"
#include "core/base/utf8.h"

namespace lw {
namespace {

constexpr const char* kEntryName = "corvane-hub.desktop";
constexpr std::size_t kMaxEntry = 65536;

constexpr const char* kTooLong = "The helper's folder name is too long to start at login.";
constexpr const char* kNotUsable = "The helper's folder name could not be used.";
constexpr const char* kNotAdded = "The system did not let Corvane Hub add itself to your startup programs.";
constexpr const char* kNotRemoved = "The system did not let Corvane Hub take itself out of your startup programs.";

// The message is optional: a null or zero-sized buffer is left alone, and a longer text is cut to
// fit with its terminator kept.
void say(char* message, std::size_t size, const char* text) {
    if (message != nullptr && size > 0) std::snprintf(message, size, "%s", text);
}

// False covers a missing, unreadable or oversized entry alike; the size test works because
// read_prefix may return one byte past the limit.
bool read_entry(const MachineRoots& roots, std::string& text) {
    const std::string path = autostart_entry_path(roots);
    return !path.empty() && io::read_prefix(path, text, kMaxEntry) && text.size() <= kMaxEntry;
}

// '\r' is dropped at the end only, so entries with Windows line ends compare equal to the plain
// ones.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

// The returned texts are literals, so the caller must not free them. An unknown state gives the
// empty text rather than null.
const char* login_start_status_text(int state) {
    switch (state) {
        case 0:
            return "Corvane Hub does not start when you log in.";
        case 1:
            return "Corvane Hub starts when you log in, and waits for World of Warcraft.";
        case 2:
            return "Allow Corvane Hub Helper in System Settings > General > Login Items to finish turning this on.";
        case 3:
            return "You turned Corvane Hub off in your desktop's Startup Applications (or System Settings > "
                   "Autostart). Turn it on there; Corvane will not do it for you.";
        case 4:
            return "Starting at login is not available on this computer or in this copy of Corvane Hub.";
        default:
            return "";
    }
}

char* helper_exe_path() { return helper_exe_path(machine_roots()); }

// Returns newly allocated text that the callers here release with free(), or null when the
// program's own path is unknown. A program at "/app" has its slash at 0, so the folder is kept as
// "/" instead of becoming empty.
char* helper_exe_path(const MachineRoots& roots) {
    const std::string& program = roots.program_file;
    const std::size_t slash = program.rfind('/');
    if (program.empty() || slash == std::string::npos) return nullptr;
    const std::string folder = slash == 0 ? "/" : program.substr(0, slash);
    return path_join(folder.c_str(), kHelperFileName, nullptr);
}

// The empty result must be tested by callers: joining onto an empty config folder would otherwise
// name "/autostart" at the root of the file system.
std::string autostart_entry_path(const MachineRoots& roots) {
    const std::string config = config_home(roots);
    return config.empty() ? std::string() : join_path3(config, "autostart", kEntryName);
}

// Scans the entry for the two switches a desktop writes when the user turns it off. The first one
// found decides, and a text without either counts as on, including an empty text.
int autostart_entry_enabled(std::string_view text) {
    bool in_main_group = false;
    LineReader lines(text);
    for (std::string_view raw; lines.next(raw);) {
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Each group header resets the flag, so a Hidden key under another group, such as a
            // desktop action, has no effect.
            in_main_group = line == "[Desktop Entry]";
            continue;
        }
        if (!in_main_group) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        // Both sides of '=' are trimmed, so "Hidden = true" reads the same as "Hidden=true".
        const std::string_view key = trim(line.substr(0, eq));
        const std::string_view value = trim(line.substr(eq + 1));
        if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false")) return 0;
    }
    return 1;
}

int login_start_approved() { return login_start_approved(machine_roots()); }

// No readable entry counts as approved. Registration relies on this: a first-time user has no
// entry yet and must not be told that they turned it off.
int login_start_approved(const MachineRoots& roots) {
    std::string text;
    if (!read_entry(roots, text)) return 1;
    return autostart_entry_enabled(text);
}

int login_start_registered() { return login_start_registered(machine_roots()); }

int login_start_registered(const MachineRoots& roots) {
    const std::string path = autostart_entry_path(roots);
    return !path.empty() && path_exists(path.c_str()) == 1 ? 1 : 0;
}

int login_start_status() { return login_start_status(machine_roots()); }

// The helper file's presence decides only when there is no entry, between 0 and 4. With an entry
// in place the answer is 1 or 3, depending on the user's switch.
int login_start_status(const MachineRoots& roots) {
    char* helper = helper_exe_path(roots);
    if (helper == nullptr) return 4;
    const int helper_there = is_file(helper);
    std::free(helper);
    if (login_start_registered(roots) == 0) return helper_there == 1 ? 0 : 4;
    return login_start_approved(roots) == 1 ? 1 : 3;
}

int run_command_text(const char* helper_path, const char* /*local_app_data*/, char* buffer, std::size_t size,
                     int* expandable) {
    // Both outputs are set before the arguments are checked, so an early return never leaves the
    // caller with stale text.
    if (expandable != nullptr) *expandable = 0;
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    if (helper_path == nullptr || *helper_path == '\0' || buffer == nullptr || size == 0) return -1;
    std::string command = "\"";
    for (const char* p = helper_path; *p != '\0'; ++p) {
        const char c = *p;
        // A line break or other control byte cannot stand in one line of the entry.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return -1;
        // Two layers: inside the quotes '"', '`', '$' and '\' take a backslash; then the value's
        // own escaping doubles every backslash. A '%' would start a field code, so it is doubled.
        if (c == '"' || c == '`' || c == '$') {
            // The literal is two backslashes in the file: "/opt/a$b" is written as "/opt/a\\$b".
            // Reading the value halves them, and the remaining one protects the '$' inside the
            // quotes.
            command += "\\\\";
            command += c;
        } else if (c == '\\') {
            // One backslash becomes four: doubled once for the quotes and once more for the
            // value's own escaping.
            command += "\\\\\\\\";
        } else if (c == '%') {
            command += "%%";
        } else {
            command += c;
        }
    }
    // The quote closes before the flag, so a path with spaces stays one argument and the flag is a
    // second one.
    command += "\" --background";
    // A command exactly as long as the buffer is refused too, since the terminator needs a byte.
    if (command.size() >= size) return -1;
    std::memcpy(buffer, command.c_str(), command.size() + 1);
    return 0;
}

int login_start_register(char* message, std::size_t size) {
    return login_start_register(machine_roots(), message, size);
}

// The checks run before anything is written, so each early return leaves an existing entry
// untouched. The helper text is freed on every path out.
int login_start_register(const MachineRoots& roots, char* message, std::size_t size) {
    char* helper = helper_exe_path(roots);
    if (helper == nullptr || is_file(helper) == 0) {
        std::free(helper);
        say(message, size, login_start_status_text(4));
        return -1;
    }
    // This must come before the write: the new text carries no Hidden key, so replacing the file
    // would undo the user's choice.
    if (login_start_approved(roots) == 0) {
        std::free(helper);
        say(message, size, login_start_status_text(3));
        return 1;
    }
    char command[2048];
    const int made = run_command_text(helper, nullptr, command, sizeof command, nullptr);
    // Taken before the free, because the helper text is gone by the time the result is used.
    const bool valid = is_valid_utf8(helper);
    std::free(helper);
    if (made != 0) {
        say(message, size, kTooLong);
        return -1;
    }
    if (!valid) {
        say(message, size, kNotUsable);
        return -1;
    }
    const std::string entry = autostart_entry_path(roots);
    if (entry.empty()) {
        say(message, size, kNotAdded);
        return -1;
    }
    const std::string text = std::string("[Desktop Entry]\nType=Application\nName=Corvane Hub\nExec=") + command + "\n";
    // Through a sibling and a rename, so the desktop never reads half an entry and a failed
    // write leaves the old one as it was.
    const std::string folder = io::folder_of(entry);
    // The new file sits in the entry's own folder, since a rename is atomic only within one file
    // system.
    const std::string fresh = entry + ".hub-new";
    // The order matters: the folder must exist before the write, and the rename happens only once
    // the bytes have been flushed. On failure the leftover sibling is removed.
    if (!io::make_dir_chain(folder) || !io::write_durably(fresh, text, O_WRONLY | O_CREAT | O_TRUNC) ||
        ::rename(fresh.c_str(), entry.c_str()) != 0) {
        ::unlink(fresh.c_str());
        say(message, size, kNotAdded);
        return -1;
    }
    // The rename changes the folder, not the file, so the folder is flushed as well. A failure
    // here does not change the result, as the entry is already in place.
    io::sync_folder(folder);
    say(message, size, "");
    return 0;
}

int login_start_unregister(char* message, std::size_t size) {
    return login_start_unregister(machine_roots(), message, size);
}

int login_start_unregister(const MachineRoots& roots, char* message, std::size_t size) {
    const std::string entry = autostart_entry_path(roots);
    if (entry.empty()) {  // no config folder at all, so no entry either
        say(message, size, "");
        return 0;
    }
    // Only "not there" counts as removed; anything else leaves the start at login in place.
    if (::unlink(entry.c_str()) != 0 && errno != ENOENT) {
        say(message, size, kNotRemoved);
        return -1;
    }
    say(message, size, "");
    return login_start_registered(roots) == 1 ? -1 : 0;
}

}  // namespace lw
