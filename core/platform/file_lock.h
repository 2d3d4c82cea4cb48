#pragma once

// A lock that holds between processes: flock(2) on a lock file. The window and the background
// instance of the program may run at once over one data folder, and a mutex holds only inside one
// of them. The kernel lets go of the lock when its holder's process ends, however it ends, so a
// crashed instance never leaves anything locked, and a lock file left on disk means nothing.

#include <string>

namespace lw {

class FileLock {
public:
    // Holds nothing.
    FileLock() = default;
    ~FileLock() { release(); }
    FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Waits until this process holds the lock of the file at `path`, which is made (for this user
    // alone) when it is missing. Gives a lock that holds nothing when the file cannot be opened or
    // locked: a missing folder, a read-only folder without the file, a link or anything but a
    // regular file at the path, a file system without locks. Waiting has no end of its own; the
    // holders only keep the lock for short steps on the disk.
    static FileLock take(const std::string& path);

    bool held() const { return fd_ >= 0; }
    void release();

private:
    explicit FileLock(int fd) : fd_(fd) {}

    int fd_ = -1;
};

}  // namespace lw
