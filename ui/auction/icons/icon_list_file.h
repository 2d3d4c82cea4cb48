#pragma once

// The icon list as the cache keeps it on disk, one file per region ("list-<region>.json"): a
// header line ("corvane-icons 1", the time the list was last asked for, and the server's tag when
// there is one that may be sent back), then the body exactly as the server sent it.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

#include "core/platform/file_system.h"
#include "ui/auction/icons/icon_list.h"

namespace hubui::auc {

// The body's limit and room for the header line.
inline constexpr qint64 icon_list_file_max_bytes = icon_list_max_bytes + 512;

// A tag the server may be sent back: a valid header token without a space (the header line
// separates its fields with spaces).
bool is_storable_tag(const QByteArray& tag);

QString icon_list_file_name(const QString& region);
QByteArray icon_list_file_text(const QByteArray& body, qint64 asked, const QByteArray& tag);

struct IconListFileParts {
    // 0 when the header's third field is no decimal number.
    qint64 asked = 0;
    // Empty unless a fourth field passes is_storable_tag.
    QByteArray tag;
    QByteArray body;
};
// None when there is no line feed, the header line is empty, or its fields (split at single
// spaces) are fewer than three or do not begin with "corvane-icons" and "1".
std::optional<IconListFileParts> split_icon_list_file(const QByteArray& file);

// False when the region is not known or the file could not be written (see write_cache_file).
bool write_icon_list_file(lw::IFileSystem& fs, const QString& folder, const QString& region, const QByteArray& body,
                          qint64 asked, const QByteArray& tag);
bool write_icon_list_file(const QString& folder, const QString& region, const QByteArray& body, qint64 asked,
                          const QByteArray& tag);

// A region's list file as read from disk; `list` is present only when it was taken.
struct LoadedIconList {
    std::optional<IconList> list;
    QByteArray body;
    qint64 asked = 0;
    QByteArray tag;
};
// Reads the region's list file and takes it when it parses, names this region and was made within
// 30 days of `now`. A file that is a link, too large, unreadable or not taken is removed. Slow for
// a large list: the cache runs it on its worker.
LoadedIconList read_icon_list_file(lw::IFileSystem& fs, const QString& folder, const QString& region, qint64 now);

}  // namespace hubui::auc
