/*
 * Answers questions about running processes from the entries below roots.proc, and about a program
 * path from its text alone. An entry is used only when its owner matches roots.uid. image_of then
 * turns the Windows path in argv[0], or else the exe link, into a Linux path, which
 * is_game_running compares with a folder and process_image_path copies out. open_game_process
 * hands the caller a descriptor that must go back through close_process_handle.
 */
#include "core/base/game_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/ascii_case.h"
#include "core/base/base_strings.h"
#include "core/base/paths.h"
#include "core/base/posix_io.h"
#include "core/base/utf8.h"
#include "core/base/wine_paths.h"
#include "core/base/wine_prefixes.h"

namespace lw {
namespace {

// Names that count as the game running (compared without regard to case).
constexpr std::string_view kRunningNames[] = {"Wow.exe",         "WowClassic.exe", "WowClassicT.exe",
                                              "WowClassicB.exe", "WowT.exe",       "WowB.exe",
                                              "Wow-64.exe",      "WowForever.exe", "WowForeverT.exe"};
// Names that background mode follows. "Wow-64.exe" and "WowForeverT.exe" are missing on purpose.
constexpr std::string_view kFollowedNames[] = {"WowClassic.exe", "WowClassicT.exe", "WowClassicB.exe", "Wow.exe",
                                               "WowT.exe",       "WowB.exe",        "WowForever.exe"};

bool same_ignoring_case(std::string_view a, std::string_view b) { return same_ignoring_ascii_case(a, b); }

bool contains_ignoring_case(std::string_view text, std::string_view part) {
    if (part.size() > text.size()) return false;
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
        if (same_ignoring_case(text.substr(i, part.size()), part)) return true;
    }
    return false;
}

template <std::size_t N>
bool is_one_of(std::string_view name, const std::string_view (&names)[N]) {
    for (const std::string_view n : names) {
        if (same_ignoring_case(name, n)) return true;
    }
    return false;
}

// Takes both kinds of separator and ignores trailing ones: "C:\g\Wow.exe" and "/g/Wow.exe/" both
// give "Wow.exe" or a view starting there. The view points into the caller's text and must not
// outlive it.
std::string_view last_component(std::string_view path) {
    while (!path.empty() && is_separator(path.back()))
        path.remove_suffix(1);
    std::size_t start = path.size();
    while (start > 0 && !is_separator(path[start - 1]))
        --start;
    return path.substr(start);
}

std::string read_small(const std::string& path) {
    std::string text;
    // A command line or environment beyond this is not one we look into.
    if (!io::read_prefix(path, text, 1u << 20)) return {};
    return text;
}

std::string process_folder(const MachineRoots& roots, std::int64_t pid) {
    return join_path(roots.proc, std::to_string(pid));
}

// 1 ours, 0 another user's, -1 gone.
int owned_by_us(const MachineRoots& roots, const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return -1;
    return st.st_uid == roots.uid ? 1 : 0;
}

std::string first_argument(const std::string& folder) {
    const std::string cmdline = read_small(join_path(folder, "cmdline"));
    // The arguments are separated by NUL bytes. Without one, find returns npos and the whole text
    // is taken.
    return cmdline.substr(0, cmdline.find('\0'));
}

// Walks the NUL-separated entries and returns the first match. With "A=1", NUL, "WINEPREFIX=/p"
// the first entry ends at 3, the next starts at 4, and cutting the 11 characters of the key leaves
// "/p". An unset and an empty variable both give an empty string.
std::string wine_prefix_of(const std::string& folder) {
    const std::string environ = read_small(join_path(folder, "environ"));
    constexpr std::string_view key = "WINEPREFIX=";
    std::size_t start = 0;
    while (start < environ.size()) {
        std::size_t end = environ.find('\0', start);
        if (end == std::string::npos) end = environ.size();
        const std::string_view entry = std::string_view(environ).substr(start, end - start);
        // The key must stand at the start of an entry, so a variable whose name merely ends in
        // WINEPREFIX does not match.
        if (entry.substr(0, key.size()) == key) return std::string(entry.substr(key.size()));
        start = end + 1;
    }
    return {};
}

// The program a process runs. Under Wine, /proc/<pid>/exe names Wine's loader, and argv[0] holds
// the game's Windows path; that path is mapped through the process's prefix.
std::string image_of(const MachineRoots& roots, const std::string& folder) {
    const std::string argv0 = first_argument(folder);
    if (is_drive_path(argv0)) {
        std::vector<std::string> prefixes;
        const std::string own = wine_prefix_of(folder);
        // A process that names its prefix is looked up there alone. Otherwise the known prefixes
        // are tried in order, and the first one holding the file wins.
        if (!own.empty()) {
            prefixes.push_back(own);
        } else {
            prefixes = known_wine_prefixes(roots);
        }
        for (const std::string& prefix : prefixes) {
            const std::string mapped = windows_path_in_prefix(prefix, argv0);
            struct stat st {};
            // A path that maps to no regular file is passed over. When no prefix fits, the exe
            // link below is the answer.
            if (mapped.empty() || ::stat(mapped.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            // Links are resolved so that the result can be compared with the link-free folder in
            // is_game_running. If that fails, the mapped path is still usable.
            char* full = ::realpath(mapped.c_str(), nullptr);
            std::string image = full != nullptr ? full : mapped;
            std::free(full);
            return image;
        }
    }
    std::vector<char> buffer(PATH_MAX + 1);
    const std::string link = join_path(folder, "exe");
    const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
    // readlink adds no terminator and cuts silently, so a result that fills the buffer may be
    // incomplete and counts as a failure.
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return {};
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

// A plain prefix test would place "/g/WoW2/a.exe" inside "/g/WoW", so the match must end at a
// separator or at the end of the path. An empty folder contains nothing; is_game_running relies on
// this when realpath fails and full_folder stays empty.
bool inside(std::string_view image, std::string_view folder) {
    if (folder.empty() || image.size() < folder.size() || image.substr(0, folder.size()) != folder) return false;
    return image.size() == folder.size() || image[folder.size()] == '/' || folder.back() == '/';
}

}  // namespace

int is_game_running(const char* game_folder) { return is_game_running(machine_roots(), game_folder); }

int is_game_running(const MachineRoots& roots, const char* game_folder) {
    DIR* dir = ::opendir(roots.proc.c_str());
    if (dir == nullptr) return 0;
    std::string folder = game_folder != nullptr ? game_folder : "";
    // The folder as given, and its link-free form, which is what the system reports for images.
    std::string full_folder;
    if (!folder.empty()) {
        if (char* full = ::realpath(folder.c_str(), nullptr)) {
            full_folder = full;
            std::free(full);
        }
    }
    std::vector<std::string> pids;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // Only names made of digits are processes; /proc holds other entries too. The names are
        // copied because a later readdir may overwrite the entry.
        if (!name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos) pids.emplace_back(name);
    }
    ::closedir(dir);
    for (const std::string& pid : pids) {
        const std::string proc = join_path(roots.proc, pid);
        // Another user's game does not touch this user's files.
        if (owned_by_us(roots, proc) != 1) continue;
        std::string comm = read_small(join_path(proc, "comm"));
        if (!comm.empty() && comm.back() == '\n') comm.pop_back();
        // comm keeps 15 bytes, which holds every name in the table.
        if (is_one_of(comm, kRunningNames) || is_one_of(last_component(first_argument(proc)), kRunningNames)) {
            return 1;
        }
        // The folder does not narrow the name check above, it adds to it: a listed name counts
        // wherever it runs, and with a folder given, so does a program of another name inside it.
        if (folder.empty()) continue;
        const std::string image = image_of(roots, proc);
        if (inside(image, folder) || inside(image, full_folder)) return 1;
    }
    return 0;
}

// Works backwards through the path without touching the disk. For "C:\World of
// Warcraft\_classic_era_\WowClassic.exe" the last part is a followed name, the next gives flavour
// 1, and the one above must be the game folder. The buffer then receives "C:\World of
// Warcraft\_classic_era_".
int game_from_exe_path(const char* exe_path, char* buffer, std::size_t size) {
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    if (exe_path == nullptr) return 0;
    std::string_view path = exe_path;
    if (path.empty() || path.size() > 4096) return 0;
    constexpr std::string_view bundle = ".app/Contents/MacOS/";
    // Cuts a program inside a bundle back to the bundle itself; the 4 keeps ".app", so
    // "/g/X.app/Contents/MacOS/X" becomes "/g/X.app".
    if (const std::size_t at = path.find(bundle); at != std::string_view::npos) path = path.substr(0, at + 4);
    while (!path.empty() && is_separator(path.back()))
        path.remove_suffix(1);

    const std::string_view exe = last_component(path);
    if (exe.empty() || exe.size() > 255) return 0;
    const bool app = exe.size() >= 4 && same_ignoring_case(exe.substr(exe.size() - 4), ".app") &&
                     contains_ignoring_case(exe, "World of Warcraft");
    if (!app && !is_one_of(exe, kFollowedNames)) return 0;

    // Trailing separators are already gone, so the name is exactly the tail of the path and the
    // subtraction leaves the folder with its separator.
    std::string_view flavour_folder = path.substr(0, path.size() - exe.size());
    // A bare file name leaves nothing here, and remove_suffix on an empty view is undefined. The
    // same check guards the game folder below.
    if (flavour_folder.empty()) return 0;
    flavour_folder.remove_suffix(1);  // the separator before the executable
    const std::string_view flavour_name = last_component(flavour_folder);
    if (flavour_name.empty() || flavour_name.size() > 63) return 0;
    int flavour = 0;
    if (same_ignoring_case(flavour_name, "_classic_era_")) {
        flavour = 1;
    } else if (same_ignoring_case(flavour_name, "_forever_")) {
        flavour = 2;
    } else {
        return 0;
    }
    std::string_view game_folder = flavour_folder.substr(0, flavour_folder.size() - flavour_name.size());
    if (game_folder.empty()) return 0;
    game_folder.remove_suffix(1);
    const std::string_view game_name = last_component(game_folder);
    if (game_name.empty() || game_name.size() > 63 || !same_ignoring_case(game_name, "World of Warcraft")) return 0;

    if (buffer != nullptr && size > 0) {
        // A folder that does not fit with its terminator gives 0 and an empty buffer, not a
        // shortened path.
        if (flavour_folder.size() + 1 > size) return 0;
        std::memcpy(buffer, flavour_folder.data(), flavour_folder.size());
        buffer[flavour_folder.size()] = '\0';
    }
    return flavour;
}

std::int64_t open_game_process(std::int64_t pid) { return open_game_process(machine_roots(), pid); }

std::int64_t open_game_process(const MachineRoots& roots, std::int64_t pid) {
    // The upper limit protects the cast to pid_t: 4294967297 would otherwise turn into process 1.
    if (pid <= 0 || pid > INT_MAX) return -2;
    // glibc's pidfd_open declaration does not link from C++ here; the system call does the same.
    const long fd = ::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0);
    if (fd < 0) return errno == ESRCH ? -2 : -1;
    // Checked after the descriptor is held, so a reused process id cannot slip in between.
    const int owner = owned_by_us(roots, process_folder(roots, pid));
    if (owner != 1) {
        ::close(static_cast<int>(fd));
        return owner < 0 ? -2 : -1;
    }
    // An ended process can keep its /proc entry until its parent collects it, so the owner check
    // alone would let it through. The timeout of 0 makes this a test without waiting.
    pollfd p{static_cast<int>(fd), POLLIN, 0};
    if (::poll(&p, 1, 0) > 0) {  // readable: the process has already ended
        ::close(static_cast<int>(fd));
        return -2;
    }
    return fd;
}

void close_process_handle(std::int64_t handle) {
    // The range check keeps the cast from changing the number. A handle may be closed once only,
    // since the system can give the same number to another file afterwards.
    if (handle >= 0 && handle <= INT_MAX) ::close(static_cast<int>(handle));
}

int process_image_path(std::int64_t pid, char* buffer, std::size_t size) {
    return process_image_path(machine_roots(), pid, buffer, size);
}

int process_image_path(const MachineRoots& roots, std::int64_t pid, char* buffer, std::size_t size) {
    if (pid <= 0 || buffer == nullptr || size == 0) return -1;
    const std::string folder = process_folder(roots, pid);
    if (owned_by_us(roots, folder) != 1) return -1;
    const std::string image = image_of(roots, folder);
    // The size must include the terminator. On every failure the buffer is left as it was, unlike
    // in game_from_exe_path.
    if (image.empty() || !is_valid_utf8(image) || image.size() + 1 > size) return -1;
    std::memcpy(buffer, image.c_str(), image.size() + 1);
    return 0;
}

}  // namespace lw
