// The picture half of the icon cache: the look-up that painting makes, the turn-by-turn look at
// the disk, the downloads and their back-off, and the merged change notice.

#include <QTimer>
#include <QUrl>

#include <string>

#include "core/net/icon_address.h"
#include "ui/auction/icons/cache_files.h"
#include "ui/auction/icons/icon_cache.h"
#include "ui/auction/icons/icon_decode.h"
#include "ui/auction/icons/icon_file_names.h"
#include "ui/auction/icons/icon_timing.h"

namespace hubui::auc {
namespace {

// Per turn of the event loop, so that scrolling through thousands of rows never floods the disk
// or the network.
constexpr int names_per_turn = 16;
constexpr int max_downloads = 4;
// Emptied whole when full; the pictures come back from disk as they are painted again.
constexpr qsizetype max_pictures = 3000;

QString icon_name_of(const QString& url) { return QString::fromStdString(lw::icon_key(url.toStdString())); }

qint64 failure_wait(int earlier_failures) {
    if (earlier_failures <= 0) return 900;
    if (earlier_failures == 1) return 3600;
    return 21600;
}

}  // namespace

QPixmap IconCache::icon_pixmap(qint64 item_id) {
    const auto url = urls_.constFind(item_id);
    if (url == urls_.constEnd()) return {};
    const QString name = icon_name_of(*url);
    const auto picture = pictures_.find(name);
    if (picture != pictures_.end()) {
        if (is_fresh(picture->time)) return picture->pixmap;
        pictures_.erase(picture);
    }
    queue_download(name, *url);
    return {};
}

void IconCache::queue_download(const QString& name, const QString& url) {
    if (pending_.contains(name)) return;
    const auto retry = retry_times_.constFind(name);
    if (retry != retry_times_.constEnd() && now() < *retry) return;
    pending_.insert(name, url);
    pending_list_.append(name);
    schedule_pending();
}

void IconCache::schedule_pending() {
    if (pending_scheduled_) return;
    pending_scheduled_ = true;
    QTimer::singleShot(0, timers_.get(), [this] { process_pending(); });
}

void IconCache::process_pending() {
    pending_scheduled_ = false;
    bool changed = false;
    int looked_at = 0;
    while (!pending_list_.isEmpty()) {
        if (looked_at == names_per_turn) {
            schedule_pending();
            break;
        }
        ++looked_at;
        const QString name = pending_list_.takeFirst();
        if (load_icon_file(name)) {
            pending_.remove(name);
            changed = true;
        } else if (fetcher_ != nullptr && downloads_on_) {
            download_queue_.append(name);
        } else {
            // Not a failure of the picture: it is looked at again once downloads may run.
            pending_.remove(name);
            retry_times_.insert(name, now() + icon_retry_wait);
        }
    }
    while (downloads_on_ && downloads_running_ < max_downloads && !download_queue_.isEmpty())
        download(download_queue_.takeFirst());
    if (changed) schedule_notify();
}

bool IconCache::load_icon_file(const QString& name) {
    if (!is_icon_file_name(name.toStdString()) || is_symbolic_link(folder_)) return false;
    const QString path = folder_ + QLatin1Char('/') + name;
    const qint64 t = now();
    const CacheFileRead file =
        read_cache_file(path, 1, icon_max_bytes, [t](qint64, qint64 modified) { return is_fresh_time(t, modified); });
    if (file.outcome == CacheFileRead::missing || file.outcome == CacheFileRead::not_regular) return false;
    const QPixmap pixmap = file.outcome == CacheFileRead::read ? decode_icon(file.bytes) : QPixmap();
    if (pixmap.isNull()) {
        // A link, an empty, old, oversized, unreadable or undecodable file: gone, and downloaded
        // again.
        fs_->remove(path.toStdString());
        return false;
    }
    keep_picture(name, pixmap, file.modified);
    return true;
}

void IconCache::keep_picture(const QString& name, const QPixmap& pixmap, qint64 time) {
    if (pictures_.size() >= max_pictures) pictures_.clear();
    pictures_.insert(name, Picture{pixmap, time});
}

void IconCache::download(const QString& name) {
    const QString url = pending_.value(name);
    if (fetcher_ == nullptr || !icon_url_ok(url) || icon_name_of(url) != name) {
        pending_.remove(name);
        note_download_failure(name);
        return;
    }
    ++downloads_running_;
    fetcher_->fetch(QUrl(url, QUrl::StrictMode), icon_max_bytes, QByteArray(),
                    [this, alive = alive_, name](IconReply reply) {
                        if (!*alive) return;
                        on_icon_reply(name, reply);
                    });
}

void IconCache::on_icon_reply(const QString& name, const IconReply& reply) {
    --downloads_running_;
    pending_.remove(name);
    const QPixmap pixmap = reply.status == 200 ? decode_icon(reply.body) : QPixmap();
    if (pixmap.isNull()) {
        note_download_failure(name);
    } else {
        // A failed write is not reported: the picture is used all the same, for this run.
        worker_.finish([fs = fs_, path = folder_ + QLatin1Char('/') + name, body = reply.body] {
            write_cache_file(*fs, path, body);
        });
        keep_picture(name, pixmap, now());
        failure_counts_.remove(name);
        retry_times_.remove(name);
        schedule_notify();
    }
    // The next queued download may start.
    schedule_pending();
}

void IconCache::note_download_failure(const QString& name) {
    const int earlier = failure_counts_.value(name, 0);
    failure_counts_.insert(name, earlier + 1);
    retry_times_.insert(name, now() + failure_wait(earlier));
}

void IconCache::schedule_notify() {
    if (notify_scheduled_) return;
    notify_scheduled_ = true;
    QTimer::singleShot(0, timers_.get(), [this] { notify_changed(); });
}

void IconCache::notify_changed() {
    notify_scheduled_ = false;
    if (icons_changed) icons_changed();
}

}  // namespace hubui::auc
