#include "helper/run/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "core/base/paths.h"
#include "core/base/posix_io.h"

namespace helper {

std::string lock_folder(const std::string& runtime_dir, const std::string& data_folder) {
    return !runtime_dir.empty() ? runtime_dir : data_folder;
}

int take_single_instance_lock(const std::string& folder) {
    if (folder.empty() || !lw::io::make_dir_chain(folder)) return -1;
    // Close-on-exec: the hub it starts must not carry the lock on after the helper has ended.
    const int fd = lw::io::open_file(lw::join_path(folder, kLockFileName), O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace helper
