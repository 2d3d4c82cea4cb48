#include "ui/auction/icons/cache_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>

#include <cerrno>
#include <memory>
#include <string>

#include "core/base/posix_io.h"
#include "core/files/temporary_files.h"
#include "ui/auction/icons/icon_file_names.h"

namespace hubui::auc {
namespace {

std::string native(const QString& path) { return path.toStdString(); }

// Absolute, but with its links left as they are: the check below is of this very folder.
QString folder_of(const QString& path) { return QFileInfo(path).absolutePath(); }

EntryInfo info_of(const struct stat& st) {
    EntryInfo info;
    info.exists = true;
    info.is_link = S_ISLNK(st.st_mode);
    info.is_regular = S_ISREG(st.st_mode);
    info.size = static_cast<qint64>(st.st_size);
    info.modified = static_cast<qint64>(st.st_mtim.tv_sec);
    return info;
}

}  // namespace

EntryInfo entry_info(const QString& path) {
    struct stat st {};
    if (::lstat(native(path).c_str(), &st) != 0) return {};
    return info_of(st);
}

bool is_symbolic_link(const QString& path) { return entry_info(path).is_link; }

CacheFileRead read_cache_file(const QString& path, qint64 min_size, qint64 max_size,
                              const std::function<bool(qint64, qint64)>& fit) {
    CacheFileRead result;
    // O_NOFOLLOW: a link swapped in after a look at the folder is refused here too. O_NONBLOCK: a
    // named pipe never holds up the open.
    const int fd = lw::io::open_file(native(path), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ELOOP) {
            result.outcome = CacheFileRead::link;
        } else if (errno == ENOENT || errno == ENOTDIR) {
            result.outcome = CacheFileRead::missing;
        }
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        lw::io::close_file(fd);
        return result;
    }
    const EntryInfo info = info_of(st);
    result.size = info.size;
    result.modified = info.modified;
    if (!info.is_regular) {
        lw::io::close_file(fd);
        result.outcome = CacheFileRead::not_regular;
        return result;
    }
    if (info.size < min_size || info.size > max_size || (fit && !fit(info.size, info.modified))) {
        lw::io::close_file(fd);
        result.outcome = CacheFileRead::unfit;
        return result;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.size));
    const bool ok = lw::io::read_up_to(fd, bytes, static_cast<std::size_t>(max_size) + 1);
    lw::io::close_file(fd);
    if (!ok) return result;
    // A file that grew or shrank since the look at its size is judged by what was read.
    const auto read_size = static_cast<qint64>(bytes.size());
    if (read_size < min_size || read_size > max_size) {
        result.outcome = CacheFileRead::unfit;
        return result;
    }
    result.bytes = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    result.size = read_size;
    result.outcome = CacheFileRead::read;
    return result;
}

bool write_cache_file(lw::IFileSystem& fs, const QString& path, const QByteArray& bytes) {
    const QString folder = folder_of(path);
    if (is_symbolic_link(folder) || !fs.make_dirs(native(folder))) return false;
    const std::string target = native(path);
    // rename(2) would put the file in the link's place anyway; removing it first keeps the rule
    // "a link in the folder is removed" in one place for readers and writers alike.
    if (is_symbolic_link(path) && !fs.remove(target)) return false;
    return lw::replace_file(fs, target, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                            icon_temporary_suffix) == lw::ReplaceResult::replaced;
}

bool write_cache_file(const QString& path, const QByteArray& bytes) {
    return write_cache_file(real_cache_file_system(), path, bytes);
}

lw::IFileSystem& real_cache_file_system() {
    // The real file system keeps no state, so one instance serves every thread.
    static const std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
    return *fs;
}

}  // namespace hubui::auc
