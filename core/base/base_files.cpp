#include "core/base/base_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/ascii_case.h"
#include "core/base/posix_io.h"
#include "core/base/utf8.h"

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace lw {
namespace {

bool usable(const char* path) { return path != nullptr && is_usable_path(path); }

std::string join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

int remove_tree_at(const std::string& path);
int remove_with_tries(const std::string& path);
int copy_tree_at(const std::string& from, const std::string& to);
int count_files_at(const std::string& folder);

// One component as a listing gives it; any bytes but '/' and the zero byte.
bool is_entry_name(const char* name) {
    if (name == nullptr || *name == '\0' || std::strchr(name, '/') != nullptr) return false;
    return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

int append_sorted(const char* folder, StrList* list, bool utf8_only) {
    if (!usable(folder) || list == nullptr) return 1;
    std::vector<std::string> names;
    if (!io::list_names(folder, names)) return 1;
    for (const std::string& name : names) {
        if (!utf8_only || is_valid_utf8(name)) strlist_append(list, name.c_str());
    }
    std::stable_sort(list->items, list->items + list->count, [](const char* a, const char* b) {
        if (a == nullptr || b == nullptr) return a == nullptr && b != nullptr;
        return std::strcmp(a, b) < 0;
    });
    return 0;
}

using MoveCall = int (*)(const char* from, const char* to);

int system_rename_no_replace(const char* from, const char* to) {
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
}

int system_hard_link(const char* from, const char* to) { return ::link(from, to); }

std::atomic<MoveCall> rename_no_replace{&system_rename_no_replace};
std::atomic<MoveCall> hard_link{&system_hard_link};

// NFS, CIFS and FUSE file systems such as ntfs-3g (where many players keep their games) answer
// RENAME_NOREPLACE with EINVAL; kernels older than the call answer ENOSYS.
bool flag_unsupported(int error) { return error == EINVAL || error == ENOSYS; }

// A file system without hard links (FAT, exFAT, many FUSE ones) or with a per-file link limit.
bool links_unsupported(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

// The move for a file system that refuses RENAME_NOREPLACE, still never replacing what is there.
bool move_without_flag(const char* from, const char* to) {
    struct stat source {};
    if (::lstat(from, &source) != 0) return false;
    if (!S_ISDIR(source.st_mode)) {
        // link(2) refuses an existing name just as the flag would, and leaves the source in place.
        if (hard_link.load()(from, to) == 0) {
            if (::unlink(from) == 0) return true;
            ::unlink(to);  // our own second name of the source, nothing else
            return false;
        }
        if (!links_unsupported(errno)) return false;
    }
    struct stat target {};
    if (::lstat(to, &target) == 0 || errno != ENOENT) return false;
    // Narrow window: an entry made at `to` between the check above and this rename would be
    // replaced (a file by a file, an empty folder by a folder). Such a file system offers no move
    // that cannot replace; checking just before the rename keeps the window as small as it gets.
    return ::rename(from, to) == 0;
}

bool move_once(const char* from, const char* to, bool& flag_refused) {
    if (!flag_refused) {
        // Plain rename(2) would replace the target without a word; the installer relies on a
        // move that refuses instead.
        if (rename_no_replace.load()(from, to) == 0) return true;
        if (!flag_unsupported(errno)) return false;
        flag_refused = true;
    }
    return move_without_flag(from, to);
}

}  // namespace

char* full_folder_path(const char* path) {
    if (!usable(path) || *path == '\0') return nullptr;
    char* full = ::realpath(path, nullptr);
    if (full == nullptr) return nullptr;
    struct stat st {};
    if (::stat(full, &st) != 0 || !S_ISDIR(st.st_mode) || !is_valid_utf8(full)) {
        std::free(full);
        return nullptr;
    }
    return full;
}

int path_exists(const char* path) {
    struct stat st {};
    return usable(path) && ::lstat(path, &st) == 0 ? 1 : 0;
}

int is_folder(const char* path) {
    struct stat st {};
    return usable(path) && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

int is_file(const char* path) { return path_exists(path) == 1 && is_folder(path) == 0 ? 1 : 0; }

int has_exe_file(const char* folder) {
    if (!usable(folder)) return 0;
    std::vector<std::string> names;
    if (!io::list_names(folder, names)) return 0;
    for (const std::string& name : names) {
        if (name.size() <= 4) continue;
        if (same_ignoring_ascii_case(std::string_view(name).substr(name.size() - 4), ".exe") &&
            is_folder(join(folder, name).c_str()) == 0)
            return 1;
    }
    return 0;
}

int list_folder(const char* folder, StrList* list) {
    // Failing the whole listing for one such name would hide every other entry from a lookup.
    return append_sorted(folder, list, true);
}

int list_every_name(const char* folder, StrList* list) { return append_sorted(folder, list, false); }

int count_files(const char* folder) {
    if (!usable(folder)) return -1;
    return count_files_at(folder);
}

int copy_tree(const char* from, const char* to) {
    if (!usable(from) || !usable(to)) return 1;
    return copy_tree_at(from, to);
}

int is_folder_named(const char* folder, const char* name) {
    struct stat st {};
    if (!usable(folder) || !is_entry_name(name)) return 0;
    return ::stat(join(folder, name).c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

int copy_tree_named(const char* from, const char* name, const char* to) {
    if (!usable(from) || !usable(to) || !is_entry_name(name)) return 1;
    return copy_tree_at(join(from, name), join(to, name));
}

int remove_path(const char* path) {
    if (!usable(path)) return 1;
    return remove_with_tries(path);
}

namespace {

int remove_with_tries(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? 0 : 1;
    // Linux has no read-only flag to clear: the folder's own permission decides.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int rc = S_ISDIR(st.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
        if (rc == 0 || errno == ENOENT) return 0;
        io::sleep_ms(150);
    }
    return 1;
}

}  // namespace

int remove_tree(const char* path) {
    if (!usable(path)) return 1;
    return remove_tree_at(path);
}

int make_folders(const char* path) {
    if (!usable(path) || *path == '\0') return 1;
    return io::make_dir_chain(path) ? 0 : 1;
}

int read_whole_file(const char* path, char** out) {
    if (!usable(path) || out == nullptr) return 1;
    const int fd = io::open_regular_for_reading(path);
    if (fd < 0) return 1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 0) {
        io::close_file(fd);
        return 1;
    }
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    std::string text;
    const bool ok = io::read_up_to(fd, text, size);
    io::close_file(fd);
    if (!ok || text.size() != size) return 1;
    char* block = static_cast<char*>(std::malloc(size + 1));
    if (block == nullptr) return 1;
    if (size > 0) std::memcpy(block, text.data(), size);
    block[size] = '\0';
    *out = block;
    return 0;
}

int write_whole_file(const char* path, const char* bytes, std::size_t count) {
    if (!usable(path) || (bytes == nullptr && count > 0)) return 1;
    const int fd = io::open_file(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) return 1;
    const bool wrote = count == 0 || io::write_all(fd, bytes, count);
    const bool closed = io::close_file(fd);
    return wrote && closed ? 0 : 1;
}

int move_with_retries(const char* from, const char* to) {
    if (!usable(from) || !usable(to)) return 1;
    // Asked once per move: a file system that refuses the flag refuses it on every try.
    bool flag_refused = false;
    for (int attempt = 0; attempt < 6; ++attempt) {
        if (move_once(from, to, flag_refused)) return 0;
        io::sleep_ms(250);
    }
    return 1;
}

namespace {

// A link to a folder, which walks never enter.
bool is_folder_link(const std::string& path, const struct stat& st) {
    struct stat followed {};
    return S_ISLNK(st.st_mode) && ::stat(path.c_str(), &followed) == 0 && S_ISDIR(followed.st_mode);
}

// Below the checked top, a walk takes every name as the folder gives it, UTF-8 or not: a count
// that failed on one would fail a whole install, and a copy that dropped one would lose it.
int count_files_at(const std::string& folder) {
    std::vector<std::string> names;
    if (!io::list_names(folder, names)) return -1;
    int total = 0;
    for (const std::string& name : names) {
        const std::string path = join(folder, name);
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) return -1;
        if (S_ISDIR(st.st_mode)) {
            const int inner = count_files_at(path);
            if (inner < 0) return -1;
            total += inner;
        } else if (!is_folder_link(path, st)) {
            total += 1;  // a link to a folder counts nothing, like the folder links it stands for
        }
    }
    return total;
}

int copy_tree_at(const std::string& from, const std::string& to) {
    if (::mkdir(to.c_str(), 0777) != 0 && errno != EEXIST) return 1;
    std::vector<std::string> names;
    if (!io::list_names(from, names)) return 1;
    for (const std::string& name : names) {
        const std::string source = join(from, name);
        const std::string target = join(to, name);
        struct stat st {};
        if (::lstat(source.c_str(), &st) != 0) return 1;
        if (is_folder_link(source, st)) continue;
        if (S_ISDIR(st.st_mode)) {
            if (copy_tree_at(source, target) != 0) return 1;
        } else if (!io::copy_file_contents(source, target, false)) {
            return 1;
        }
    }
    return 0;
}

int remove_tree_at(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? 0 : 1;
    // A link (to a folder or not) is removed itself; its target is never entered.
    if (!S_ISDIR(st.st_mode)) return remove_with_tries(path);
    std::vector<std::string> names;
    io::list_names(path, names);  // a folder that cannot be listed counts as having no children
    bool failed = false;
    for (const std::string& name : names) {
        if (remove_tree_at(join(path, name)) != 0) failed = true;
    }
    if (remove_with_tries(path) != 0) failed = true;
    return failed ? 1 : 0;
}

}  // namespace

namespace test_seam {

// Lets a test play a file system that refuses RENAME_NOREPLACE or hard links. No header of the
// program declares these: tests/support/refused_move_calls.h does, for the tests alone.
MoveCall swap_rename_no_replace(MoveCall call) { return rename_no_replace.exchange(call); }
MoveCall swap_hard_link(MoveCall call) { return hard_link.exchange(call); }

}  // namespace test_seam

}  // namespace lw
