#include "core/platform/ownership.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/base/utf8.h"

namespace lw {

bool is_own_folder(const std::string& path) {
    struct stat st {};
    return is_usable_path(path) && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

}  // namespace lw
