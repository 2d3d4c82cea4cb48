#include "core/platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "core/base/posix_io.h"
#include "core/base/utf8.h"

namespace lw {
namespace {

// Never through a link: a link in the data folder could otherwise make us create or lock a file
// somewhere else. Non-blocking open, so a named pipe put there never stalls the open.
constexpr int open_flags = O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;

int open_lock_file(const std::string& path) {
    int fd = io::open_file(path, O_RDWR | O_CREAT | open_flags, 0600);
    // flock needs no write access: a lock file that is there already is used in a folder we may
    // not create in.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = io::open_file(path, O_RDONLY | open_flags);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        io::close_file(fd);
        return -1;
    }
    return fd;
}

}  // namespace

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FileLock FileLock::take(const std::string& path) {
    if (path.empty() || !is_usable_path(path)) return {};
    const int fd = open_lock_file(path);
    if (fd < 0) return {};
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        io::close_file(fd);
        return {};
    }
    return FileLock(fd);
}

void FileLock::release() {
    if (fd_ < 0) return;
    // Unlocked before the close, so a descriptor that a child process took along cannot keep it.
    ::flock(fd_, LOCK_UN);
    io::close_file(fd_);
    fd_ = -1;
}

}  // namespace lw
