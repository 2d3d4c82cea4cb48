#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace lw::test {

// Makes a folder (or a file) refuse writing for this process: the immutable flag for root, no write
// permission for anyone else. Undone when it goes. held() is false where neither works (a file
// system without the flag, or a superuser without the capability to set it).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder) : folder_(std::move(folder)) {
        if (::geteuid() != 0) {
            held_ = ::chmod(folder_.c_str(), 0555) == 0;
        } else {
            held_ = std::system(("chattr +i '" + folder_ + "' 2>/dev/null").c_str()) == 0;
        }
    }
    ~ReadOnlyFolder() {
        if (!held_) return;
        if (::geteuid() != 0) {
            ::chmod(folder_.c_str(), 0755);
        } else {
            (void)std::system(("chattr -i '" + folder_ + "' 2>/dev/null").c_str());
        }
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool held() const { return held_; }

private:
    std::string folder_;
    bool held_ = false;
};

}  // namespace lw::test
