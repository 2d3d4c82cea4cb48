/*
 * Wraps the POSIX file calls so that interrupted calls, short transfers and failed closes are
 * handled in one place. Readers go through open_regular_for_reading and read_up_to, writers
 * through open_file and write_all, and failures come back as a plain false or -1. Durable writing
 * takes two calls: write_durably flushes the file's bytes, and sync_folder afterwards flushes the
 * name that a create or rename put in the folder.
 */
#include "core/base/posix_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>

#include "core/base/utf8.h"

namespace lw::io {

// Retries when a signal interrupts the open. O_CLOEXEC is always added, so programs started later
// do not inherit the descriptor.
int open_file(const std::string& path, int flags, unsigned mode) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode));
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int open_regular_for_reading(const std::string& path) {
    // O_NONBLOCK changes nothing for a regular file's reads, and it keeps open(2) from waiting for
    // the writer of a named pipe.
    const int fd = open_file(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    // The check is made on the open descriptor, not the path, so the file tested is the one that
    // will be read even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close_file(fd);
        return -1;
    }
    return fd;
}

// An interrupted close counts as done: Linux has already released the descriptor, and a second
// close could hit one that another thread just opened.
bool close_file(int fd) { return ::close(fd) == 0 || errno == EINTR; }

// write may accept fewer bytes than asked, so the loop continues from where it stopped. A zero
// return is a failure, since repeating it might never end.
bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Appends to the text, and the limit counts what was already in it. Reaching the limit is still
// true, so the caller has to compare sizes to notice a longer file.
bool read_up_to(int fd, std::string& out, std::size_t limit) {
    constexpr std::size_t chunk = 65536;
    while (out.size() < limit) {
        const std::size_t want = std::min(chunk, limit - out.size());
        const std::size_t old = out.size();
        // The text grows before the read to give it room, then shrinks to the bytes that really
        // arrived; after an error it returns to its old length.
        out.resize(old + want);
        const ssize_t n = ::read(fd, out.data() + old, want);
        if (n < 0) {
            out.resize(old);
            if (errno == EINTR) continue;
            return false;
        }
        out.resize(old + static_cast<std::size_t>(n));
        if (n == 0) break;
    }
    return true;
}

bool read_regular_file(const std::string& path, std::string& out, std::size_t limit) {
    if (!is_usable_path(path)) return false;
    const int fd = open_regular_for_reading(path);
    if (fd < 0) return false;
    std::string text;
    struct stat st {};
    // The size is only a hint for the reservation. Files under /proc report 0 yet have content, so
    // reading goes on to the end regardless.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        text.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), limit));
    }
    const bool ok = read_up_to(fd, text, limit);
    close_file(fd);
    if (!ok) return false;
    // The caller's text is replaced only after a full success; a failed read leaves it as it was.
    out = std::move(text);
    return true;
}

bool read_prefix(const std::string& path, std::string& out, std::size_t limit) {
    // Reads one byte past the limit so that callers can tell "exactly full" from "too long": with
    // 65536, a result of 65537 means too long. The largest value is passed unchanged because
    // adding one would wrap to 0.
    return read_regular_file(path, out, limit == SIZE_MAX ? limit : limit + 1);
}

bool write_durably(const std::string& path, std::string_view bytes, int flags) {
    if (!is_usable_path(path)) return false;
    const int fd = open_file(path, flags);
    if (fd < 0) return false;
    // Every step runs even after a failed one, so the descriptor is always closed.
    const bool wrote = write_all(fd, bytes.data(), bytes.size());
    const bool synced = ::fsync(fd) == 0;
    const bool closed = close_file(fd);
    return wrote && synced && closed;
}

// Copies the bytes and, for a newly created target, the permission bits less the umask. A failure
// midway leaves a partial target behind, so the caller has to deal with it.
bool copy_file_contents(const std::string& from, const std::string& to, bool durable) {
    const int in = open_regular_for_reading(from);
    if (in < 0) return false;
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        close_file(in);
        return false;
    }
    const int out = open_file(to, O_WRONLY | O_CREAT | O_TRUNC, st.st_mode & 07777);
    if (out < 0) {
        close_file(in);
        return false;
    }
    bool ok = true;
    std::string buffer;
    for (;;) {
        // read_up_to counts bytes already present, so without the clear the second round would
        // read nothing and write the same block again.
        buffer.clear();
        if (!read_up_to(in, buffer, 65536)) {
            ok = false;
            break;
        }
        if (buffer.empty()) break;
        if (!write_all(out, buffer.data(), buffer.size())) {
            ok = false;
            break;
        }
    }
    if (ok && durable && ::fsync(out) != 0) ok = false;
    // Some file systems report a failed write only at close, so this result counts for the target
    // but not for the source.
    if (!close_file(out)) ok = false;
    close_file(in);
    return ok;
}

bool sync_folder(const std::string& folder) {
    const int fd = open_file(folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    close_file(fd);
    return ok;
}

// Flushes the whole file system that holds the folder, which covers many files at once but can
// take much longer than sync_folder.
bool sync_file_system(const std::string& folder) {
    const int fd = open_file(folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool ok = ::syncfs(fd) == 0;
    close_file(fd);
    return ok;
}

bool make_dir_chain(const std::string& path) {
    if (path.empty()) return false;
    // Every prefix that ends before a '/' is one level; the root itself is never made.
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        // Skips the root and repeated slashes: "/a//b" makes "/a" and then "/a//b".
        if (path[i - 1] == '/') continue;
        const std::string level = path.substr(0, i);
        if (::mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    // EEXIST also comes back when a plain file has the name, so the last level is checked to be a
    // folder.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool list_names(const std::string& folder, std::vector<std::string>& names) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return false;
    std::vector<std::string> found;
    bool ok = true;
    for (;;) {
        // readdir returns null both at the end and on an error; only a cleared errno tells them
        // apart.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            ok = errno == 0;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        found.emplace_back(name);
    }
    ::closedir(dir);
    if (!ok) return false;
    // Names are added after the whole listing succeeded, so a failure never leaves a partial list.
    names.insert(names.end(), found.begin(), found.end());
    return true;
}

std::string folder_of(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

void sleep_ms(int ms) {
    // 1500 ms becomes 1 s and 500000000 ns, as the nanosecond field must stay below one second. An
    // interrupted sleep stores the remainder in the same variable, so the loop sleeps only what is
    // left.
    timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace lw::io
