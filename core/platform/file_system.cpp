#include "core/platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/base/posix_io.h"
#include "core/base/utf8.h"
#include "core/platform/error_kind.h"

namespace lw {
namespace {

std::int64_t nanoseconds_since_1970(const timespec& t) {
    // Saturates instead of wrapping: a stamp is only compared, and a wrapped one could equal
    // another file's.
    std::int64_t ns = 0;
    if (__builtin_mul_overflow(static_cast<std::int64_t>(t.tv_sec), std::int64_t{1000000000}, &ns) ||
        __builtin_add_overflow(ns, static_cast<std::int64_t>(t.tv_nsec), &ns)) {
        return t.tv_sec < 0 ? INT64_MIN : INT64_MAX;
    }
    return ns;
}

// Empties a folder given by descriptor, never following links. Takes ownership of `fd`.
bool empty_folder_at(int fd) {
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            ok = ok && errno == 0;
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            break;
        }
        if (S_ISDIR(st.st_mode)) {
            const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0 || !empty_folder_at(child) || ::unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0) {
                ok = false;
                break;
            }
        } else if (::unlinkat(fd, name.c_str(), 0) != 0) {
            ok = false;
            break;
        }
    }
    ::closedir(dir);
    return ok;
}

class RealFileSystem final : public IFileSystem {
public:
    bool is_dir(const std::string& path) override {
        struct stat st {};
        return is_usable_path(path) && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    bool is_file(const std::string& path) override {
        struct stat st {};
        return is_usable_path(path) && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }

    bool exists(const std::string& path) override {
        struct stat st {};
        return is_usable_path(path) && ::lstat(path.c_str(), &st) == 0;
    }

    std::optional<std::vector<std::string>> list(const std::string& folder) override {
        if (!is_usable_path(folder)) return std::nullopt;
        std::vector<std::string> names;
        if (!io::list_names(folder, names)) return std::nullopt;
        // A name that is not UTF-8 cannot be handed on as a path, and failing the whole listing
        // for it would hide every other entry (an AddOns folder with one such add-on would stop
        // every install): it is passed over, and the callers only look names up.
        std::erase_if(names, [](const std::string& name) { return !is_valid_utf8(name); });
        std::sort(names.begin(), names.end());
        return names;
    }

    std::optional<FileStamp> stat(const std::string& path) override {
        struct stat st {};
        if (!is_usable_path(path) || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
        return FileStamp{static_cast<std::uint64_t>(st.st_size), nanoseconds_since_1970(st.st_mtim)};
    }

    bool read_text(const std::string& path, std::string& out) override {
        return io::read_regular_file(path, out, SIZE_MAX);
    }

    bool read_prefix(const std::string& path, std::string& out, std::size_t limit) override {
        return io::read_prefix(path, out, limit);
    }

    bool read_prefix_buffer(const std::string& path, ReadBuffer& out, std::size_t limit) override {
        return read_file_into(path, out, limit == SIZE_MAX ? limit : limit + 1);
    }

    bool write_file(const std::string& path, std::string_view bytes) override {
        return io::write_durably(path, bytes, O_WRONLY | O_CREAT | O_TRUNC);
    }

    bool write_new_file(const std::string& path, std::string_view bytes) override {
        return io::write_durably(path, bytes, O_WRONLY | O_CREAT | O_EXCL);
    }

    bool make_new_private_dir(const std::string& path) override {
        // mkdir never follows a link at the path and fails on anything already there; the umask
        // can only take bits away from 0700.
        return is_usable_path(path) && ::mkdir(path.c_str(), 0700) == 0;
    }

    bool rename(const std::string& from, const std::string& to) override {
        if (!is_usable_path(from) || !is_usable_path(to)) return false;
        // POSIX lets a folder replace an empty folder; the callers were promised that an
        // existing target folder always makes the move fail.
        struct stat target {};
        if (::lstat(to.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) return false;
        if (::rename(from.c_str(), to.c_str()) == 0) {
            // Every caller renames to replace a file for good; the new name lasts a crash only
            // once the folder is flushed.
            io::sync_folder(io::folder_of(to));
            return true;
        }
        if (errno != EXDEV) return false;
        // Another file system: a file is copied and then removed; a folder cannot move there.
        struct stat source {};
        if (::lstat(from.c_str(), &source) != 0 || !S_ISREG(source.st_mode)) return false;
        if (!io::copy_file_contents(from, to, true)) return false;
        io::sync_folder(io::folder_of(to));
        return ::unlink(from.c_str()) == 0;
    }

    bool remove(const std::string& path) override {
        if (!is_usable_path(path)) return false;
        return remove_entry(path) == 0;
    }

    bool remove_all(const std::string& path) override {
        if (!is_usable_path(path)) return false;
        const int first = remove_entry(path);
        if (error_kind(first) != ErrorKind::not_empty) return first == 0;
        const int fd = io::open_file(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        if (fd < 0) {
            if (error_kind(errno) != ErrorKind::missing) return false;
        } else if (!empty_folder_at(fd)) {
            return false;
        }
        // One try: Linux has no scanner that holds a folder for a moment, and an entry another
        // process just made, or a refusal, is still there on an immediate second try.
        return ::rmdir(path.c_str()) == 0;
    }

    bool make_dirs(const std::string& path) override { return is_usable_path(path) && io::make_dir_chain(path); }

    std::optional<std::string> resolve_links(const std::string& path) override {
        if (path.empty() || !is_usable_path(path)) return std::nullopt;
        // The kernel's own limit of links in one lookup; a longer chain is taken for a loop.
        constexpr int most_links = 40;
        std::string at = path;
        for (int links = 0;; ++links) {
            struct stat st {};
            if (::lstat(at.c_str(), &st) != 0) {
                // Nothing at a link's target: the link leads nowhere, and a file written there
                // would be one the player never made. Nothing at the path itself: a new file goes
                // there, wherever its folders really are.
                if (links > 0) return std::nullopt;
                break;
            }
            if (!S_ISLNK(st.st_mode)) break;
            if (links == most_links) return std::nullopt;
            const std::optional<std::string> target = read_link(at);
            if (!target || target->empty()) return std::nullopt;
            at = target->front() == '/' ? *target : io::folder_of(at) + "/" + *target;
        }
        // A path is only as safe as its folders: one of them may be a link too, so a check made on
        // the text asked for could pass a path that really lies somewhere else.
        const std::optional<std::string> resolved = real_place(at);
        if (!resolved || !is_usable_path(*resolved)) return std::nullopt;
        return resolved;
    }

    bool sync_file_system(const std::string& folder) override {
        return is_usable_path(folder) && io::sync_file_system(folder);
    }

private:
    // Absolute, and without links, "." or ".." anywhere: the real path of the longest leading part
    // that exists, then the names below it, which do not exist and so are no links. Empty when a
    // folder on the way is a link that leads nowhere or cannot be looked at.
    static std::optional<std::string> real_place(std::string at) {
        std::string below;  // the missing names, each after a '/'
        for (;;) {
            if (char* real = ::realpath(at.c_str(), nullptr)) {
                std::string place = real;
                std::free(real);
                if (below.empty()) return place;
                if (place.back() == '/') place.pop_back();
                return place + below;
            }
            if (error_kind(errno) != ErrorKind::missing) return std::nullopt;
            struct stat st {};
            if (::lstat(at.c_str(), &st) == 0) return std::nullopt;
            const std::size_t slash = at.rfind('/');
            const std::string name = slash == std::string::npos ? at : at.substr(slash + 1);
            // Below a missing folder the kernel would not resolve "." or ".." either.
            if (name == "." || name == "..") return std::nullopt;
            if (!name.empty()) below.insert(0, "/" + name);
            at = slash == std::string::npos ? "." : slash == 0 ? "/" : at.substr(0, slash);
        }
    }

    static std::optional<std::string> read_link(const std::string& link) {
        std::string buffer(256, '\0');
        for (;;) {
            const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
            if (n < 0) return std::nullopt;
            if (static_cast<std::size_t>(n) < buffer.size()) {
                buffer.resize(static_cast<std::size_t>(n));
                return buffer;
            }
            if (buffer.size() >= PATH_MAX * 4) return std::nullopt;
            buffer.resize(buffer.size() * 2);
        }
    }

    // 0, or the error number of the failed removal; a missing path counts as removed.
    static int remove_entry(const std::string& path) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) return error_kind(errno) == ErrorKind::missing ? 0 : errno;
        const int rc = S_ISDIR(st.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
        if (rc == 0 || errno == ENOENT) return 0;
        return errno;
    }
};

}  // namespace

std::unique_ptr<IFileSystem> make_real_file_system() { return std::make_unique<RealFileSystem>(); }

}  // namespace lw
