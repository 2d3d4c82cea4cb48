#pragma once

// The item icons of the auction pages. Which picture belongs to which item comes from the price
// server's icon list for the region; the pictures come from the game maker's image host. Both are
// kept in one folder of the data folder, the pictures also in memory. Painting asks for a
// picture and gets it at once or not at all: what is missing is looked for on disk, then
// downloaded, a few at a time on later turns of the event loop, and icons_changed tells the owner
// to paint again.
//
// GUI thread only. The icon list (up to 8 MiB of JSON) is read, parsed and written on a worker
// thread of the cache's own; the GUI thread only takes the parsed list in.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/platform/file_system.h"
#include "net/icon_fetcher.h"
#include "ui/auction/icons/icon_list.h"
#include "ui/auction/icons/icon_list_file.h"
#include "ui/auction/icons/icon_worker.h"

namespace hubui::auc {

class IconCache {
public:
    // Seconds since the epoch.
    using Clock = std::function<qint64()>;

    // `folder` is the absolute path of the icons folder; `fetcher` (not owned, may be null: then
    // nothing is downloaded) must outlive the cache. Without a clock the system time is used;
    // without a file system the real one. Sweeps the folder once; reads nothing yet.
    IconCache(QString folder, IconFetcher* fetcher, Clock clock = {}, lw::IFileSystem* fs = nullptr);
    ~IconCache();
    IconCache(const IconCache&) = delete;
    IconCache& operator=(const IconCache&) = delete;

    // Set by the owner; called once per turn of the event loop in which pictures or the list
    // changed.
    std::function<void()> icons_changed;

    // After each market sync: the price server's address, the region and whether downloads are
    // allowed. Switches to that region's list.
    void set_region(const std::string& price_server, const std::string& region, bool downloads_allowed);

    // The item's picture, or a null pixmap when it is not there yet (asking queues it). Cheap:
    // painting calls it for every item cell.
    QPixmap icon_pixmap(qint64 item_id);

    // Whether disk work of the cache is queued or running, or its result has not been taken in.
    bool disk_work_pending() const { return worker_.outstanding() > 0; }

private:
    struct Picture {
        QPixmap pixmap;
        // The file's modification time, or when it was downloaded.
        qint64 time = 0;
    };

    qint64 now() const;
    bool is_fresh(qint64 t) const;
    void sweep_folder();
    void sweep_when_due();
    void load_list_file();
    void take_loaded_list(quint64 generation, LoadedIconList loaded);
    void drop_list();
    void ask_list_when_due();
    void on_list_reply(const QString& region, const QString& url, IconReply reply);
    void handle_list_reply(const QString& region, const QString& url, const IconReply& reply);
    void take_answered_list(const QString& region, const QString& url, qint64 asked, const QByteArray& tag,
                            const QByteArray& body, std::optional<IconList> list);
    void release_urls();
    void queue_download(const QString& name, const QString& url);
    void schedule_pending();
    void process_pending();
    bool load_icon_file(const QString& name);
    void download(const QString& name);
    void on_icon_reply(const QString& name, const IconReply& reply);
    void keep_picture(const QString& name, const QPixmap& pixmap, qint64 time);
    void note_download_failure(const QString& name);
    void schedule_notify();
    void notify_changed();

    QString folder_;
    IconFetcher* fetcher_;
    Clock clock_;
    lw::IFileSystem* fs_;
    // Owns the zero-millisecond single shots, so that none outlives the cache.
    std::unique_ptr<QObject> timers_;
    // False once the cache is going; fetch replies hold a copy and then do nothing.
    std::shared_ptr<bool> alive_;

    QString region_;
    QString list_url_;
    QHash<qint64, QString> urls_;
    QByteArray list_body_;
    QByteArray list_tag_;
    qint64 list_updated_ = 0;
    qint64 list_asked_ = 0;
    qint64 list_retry_time_ = 0;
    bool list_request_running_ = false;
    // A read of the region's list file is on the worker; the list is not asked for meanwhile.
    bool list_loading_ = false;
    // Counts the list reads, so that only the newest one's result is taken.
    quint64 list_load_generation_ = 0;
    // A list answer that came while the list file was being read waits for that read.
    struct HeldReply {
        QString region;
        QString url;
        IconReply reply;
    };
    std::optional<HeldReply> held_list_reply_;
    bool downloads_on_ = false;

    QHash<QString, Picture> pictures_;
    QHash<QString, QString> pending_;
    QList<QString> pending_list_;
    QList<QString> download_queue_;
    QHash<QString, int> failure_counts_;
    QHash<QString, qint64> retry_times_;
    int downloads_running_ = 0;
    bool pending_scheduled_ = false;
    bool notify_scheduled_ = false;
    qint64 last_sweep_ = 0;

    // Last, so that it goes first: its destructor waits for the disk work, whose results refer to
    // the members above.
    IconWorker worker_;
};

// The cache painting code uses: null until the owner sets it. GUI thread only.
IconCache* current_icon_cache();
void set_current_icon_cache(IconCache* cache);

}  // namespace hubui::auc
