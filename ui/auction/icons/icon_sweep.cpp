/*
 * Walks the folder once and removes the stale entries the cache owns. The name decides which rule
 * applies, and the entry's link state, size and time then decide whether it goes.
 */
#include "ui/auction/icons/icon_sweep.h"

#include "ui/auction/icons/cache_files.h"
#include "ui/auction/icons/icon_file_names.h"
#include "ui/auction/icons/icon_timing.h"

namespace hubui::auc {
namespace {

bool should_remove(const std::string& name, const EntryInfo& info, qint64 now) {
    if (is_icon_file_name(name) || is_list_file_name(name))
        return info.is_link || info.size == 0 || !is_fresh_time(now, info.modified);
    // Size is not looked at, since a young empty temporary may belong to a write still running.
    // One changed 86400 seconds ago stays; at 86401 it goes.
    if (is_cache_temporary_name(name)) return !within(now, info.modified, icon_temporary_span);
    return false;
}

}  // namespace

QStringList sweep_icons_folder(lw::IFileSystem& fs, const QString& folder, qint64 now) {
    QStringList removed;
    const EntryInfo where = entry_info(folder);
    if (!where.exists || where.is_link) return removed;
    const std::string base = folder.toStdString() + '/';
    const std::optional<std::vector<std::string>> names = fs.list(folder.toStdString());
    if (!names) return removed;
    for (const std::string& name : *names) {
        const std::string path = base + name;
        const EntryInfo info = entry_info(QString::fromStdString(path));
        if (!info.exists || !should_remove(name, info, now)) continue;
        // A file that could not be removed is not reported, and the walk goes on.
        if (fs.remove(path)) removed.push_back(QString::fromStdString(name));
    }
    return removed;
}

}  // namespace hubui::auc
