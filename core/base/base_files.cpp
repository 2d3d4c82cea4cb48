#include "core/base/base_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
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
    if (!usable(folder) || list == nullptr) return 1;
    std::vector<std::string> names;
    if (!io::list_names(folder, names)) return 1;
    for (const std::string& name : names) {
        if (!is_valid_utf8(name)) return 1;
    }
    for (const std::string& name : names)
        strlist_append(list, name.c_str());
    std::stable_sort(list->items, list->items + list->count, [](const char* a, const char* b) {
        if (a == nullptr || b == nullptr) return a == nullptr && b != nullptr;
        return std::strcmp(a, b) < 0;
    });
    return 0;
}

int count_files(const char* folder) {
    if (!usable(folder)) return -1;
    std::vector<std::string> names;
    if (!io::list_names(folder, names)) return -1;
    int total = 0;
    for (const std::string& name : names) {
        const std::string path = join(folder, name);
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) return -1;
        if (S_ISDIR(st.st_mode)) {
            const int inner = count_files(path.c_str());
            if (inner < 0) return -1;
            total += inner;
        } else if (!S_ISLNK(st.st_mode) || is_folder(path.c_str()) == 0) {
            total += 1;  // a link to a folder counts nothing, like the folder links it stands for
        }
    }
    return total;
}

int copy_tree(const char* from, const char* to) {
    if (!usable(from) || !usable(to)) return 1;
    if (::mkdir(to, 0777) != 0 && errno != EEXIST) return 1;
    std::vector<std::string> names;
    if (!io::list_names(from, names)) return 1;
    for (const std::string& name : names) {
        const std::string source = join(from, name);
        const std::string target = join(to, name);
        struct stat st {};
        if (::lstat(source.c_str(), &st) != 0) return 1;
        if (S_ISLNK(st.st_mode) && is_folder(source.c_str()) == 1) continue;
        if (S_ISDIR(st.st_mode)) {
            if (copy_tree(source.c_str(), target.c_str()) != 0) return 1;
        } else if (!io::copy_file_contents(source, target, false)) {
            return 1;
        }
    }
    return 0;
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
    for (int attempt = 0; attempt < 6; ++attempt) {
        // Plain rename(2) would replace the target without a word; the installer relies on a
        // move that refuses instead.
        if (::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
        if (errno == EINVAL) {
            // A file system without RENAME_NOREPLACE: for a file, link(2) refuses an existing
            // name just the same.
            struct stat st {};
            if (::lstat(from, &st) == 0 && !S_ISDIR(st.st_mode) && ::link(from, to) == 0) {
                if (::unlink(from) == 0) return 0;
                ::unlink(to);
            }
        }
        io::sleep_ms(250);
    }
    return 1;
}

namespace {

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

}  // namespace lw
