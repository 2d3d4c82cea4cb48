#pragma once

// File steps of the icon cache. The folder lives in the user's data folder, so nothing here ever
// follows a symbolic link: a link where a cache file should be is removed, never read or written
// through, and a folder that is itself a link is not used at all. Files are replaced whole
// through the core's temporary sibling and rename, so a reader sees the old file or the new one.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

#include "core/platform/file_system.h"

namespace hubui::auc {

// What lstat says of a path (the path itself, never a link's target).
struct EntryInfo {
    bool exists = false;
    bool is_link = false;
    bool is_regular = false;
    qint64 size = 0;
    // Last change in whole seconds since the epoch.
    qint64 modified = 0;
};
EntryInfo entry_info(const QString& path);
bool is_symbolic_link(const QString& path);

// One read of a file opened without following a link.
struct CacheFileRead {
    enum Outcome {
        read,         // `bytes` holds the whole file
        missing,      // nothing at the path
        link,         // a symbolic link stands there
        not_regular,  // a folder, a pipe, a device
        unfit,        // opened, but its size is outside the bounds asked for, or `fit` said no
        failed,       // it could not be opened or read
    };
    Outcome outcome = failed;
    QByteArray bytes;
    qint64 size = 0;
    qint64 modified = 0;
};
// Reads the file when its size is min_size to max_size bytes and `fit` (when given; it is passed
// the size and the modification time in seconds) accepts it. Size and time are those of the open
// file, so a file replaced meanwhile is judged by what is read.
CacheFileRead read_cache_file(const QString& path, qint64 min_size, qint64 max_size,
                              const std::function<bool(qint64 size, qint64 modified)>& fit = {});

// Writes `bytes` to `path`, replacing the file there. False when the folder of the file is a
// symbolic link or cannot be made, when a link at the path cannot be removed, or when the
// replacement failed; the old file is then untouched.
bool write_cache_file(lw::IFileSystem& fs, const QString& path, const QByteArray& bytes);
bool write_cache_file(const QString& path, const QByteArray& bytes);

// The file system the cache uses unless it is given one: the real one, shared by every thread.
lw::IFileSystem& real_cache_file_system();

}  // namespace hubui::auc
