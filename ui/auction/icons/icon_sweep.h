#pragma once

// The daily clean-up of the icons folder: old pictures and lists, empty files, links and the
// temporary files of interrupted writes go. Names the cache does not own are left alone.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "core/platform/file_system.h"

namespace hubui::auc {

// Removes, directly in `folder`: icon and list files that are links, empty, or changed more than
// 30 days from `now` either way; temporary files changed more than a day from `now` either way.
// Nothing when the folder is missing or is a link. Gives the names removed.
QStringList sweep_icons_folder(lw::IFileSystem& fs, const QString& folder, qint64 now);

}  // namespace hubui::auc
