/*
 * Keeps one region's icon list in step with the disk and the price server. set_region chooses the
 * list and has its file read on the worker; take_loaded_list takes that in, and ask_list_when_due
 * then asks the server if the last answer is old enough. An answer goes through on_list_reply and
 * handle_list_reply to the worker for parsing, and comes back in take_answered_list. Region,
 * address or read count may change during those waits, so results are compared with the current
 * ones before use.
 */
#include "ui/auction/icons/icon_cache.h"

#include <QDateTime>
#include <QUrl>

#include <utility>

#include "prices/settings/price_addresses.h"
#include "ui/auction/icons/cache_files.h"
#include "ui/auction/icons/icon_sweep.h"
#include "ui/auction/icons/icon_timing.h"

namespace hubui::auc {

IconCache::IconCache(QString folder, IconFetcher* fetcher, Clock clock, lw::IFileSystem* fs)
    : folder_(std::move(folder)),
      fetcher_(fetcher),
      clock_(std::move(clock)),
      fs_(fs != nullptr ? fs : &real_cache_file_system()),
      timers_(std::make_unique<QObject>()),
      alive_(std::make_shared<bool>(true)) {
    sweep_folder();
}

// The flag outlives this object in the copies the replies hold, so they can still read it.
IconCache::~IconCache() { *alive_ = false; }

qint64 IconCache::now() const { return clock_ ? clock_() : QDateTime::currentSecsSinceEpoch(); }

bool IconCache::is_fresh(qint64 t) const { return is_fresh_time(now(), t); }

void IconCache::sweep_folder() {
    last_sweep_ = now();
    worker_.compute<QStringList>(
        [fs = fs_, folder = folder_, at = last_sweep_] { return sweep_icons_folder(*fs, folder, at); },
        [this](QStringList removed) {
            // A picture whose file the sweep removed leaves memory too.
            for (const QString& name : removed)
                pictures_.remove(name);
        });
}

void IconCache::sweep_when_due() {
    const qint64 t = now();
    // The second test is for a clock set back: a last sweep lying ahead by more than the slack
    // would otherwise put off the next one until the clock caught up.
    if (last_sweep_ < t - icon_sweep_interval || t + icon_clock_slack < last_sweep_) sweep_folder();
}

void IconCache::set_region(const std::string& price_server, const std::string& region, bool downloads_allowed) {
    if (downloads_allowed && !downloads_on_) {
        // Names that waited only because downloads were off may be tried at once.
        for (auto it = retry_times_.begin(); it != retry_times_.end();) {
            // A name with a failure count keeps its wait, so switching downloads off and on does
            // not cut it short.
            if (failure_counts_.contains(it.key())) {
                ++it;
            } else {
                it = retry_times_.erase(it);
            }
        }
    }
    downloads_on_ = downloads_allowed;
    if (!downloads_allowed) {
        for (const QString& name : std::as_const(download_queue_))
            pending_.remove(name);
        download_queue_.clear();
    }

    // Both stay empty when there is no valid address; then no list file is read and no list is
    // asked for.
    QString new_region;
    QString new_url;
    if (const std::optional<std::string> url = lw::icon_list_url(price_server, region)) {
        const QString text = QString::fromStdString(*url);
        if (QUrl(text, QUrl::StrictMode).isValid()) {
            new_region = QString::fromStdString(region);
            new_url = text;
        }
    }

    if (new_region == region_ && new_url == list_url_) {
        if (!urls_.isEmpty() && !is_fresh(list_updated_)) {
            // Dropping also zeroes list_asked_, so the call at the end may ask at once, unless a
            // retry wait or a running request holds it back.
            drop_list();
            schedule_notify();
        }
    } else {
        const bool had_list = !urls_.isEmpty();
        region_ = new_region;
        list_url_ = new_url;
        drop_list();
        list_retry_time_ = 0;
        // Makes a read still on the worker out of date even when no new one starts.
        // take_loaded_list returns early for such a read, so list_loading_ has to be cleared here.
        ++list_load_generation_;
        list_loading_ = false;
        if (held_list_reply_) {
            // An answer for the list that was being read: that list is no longer the one wanted.
            held_list_reply_.reset();
            // The held answer would have cleared this flag; left set, it would block later
            // requests. A request still under way keeps it until its own reply arrives.
            list_request_running_ = false;
        }
        if (!region_.isEmpty()) load_list_file();
        if (had_list) schedule_notify();
    }
    sweep_when_due();
    // Does nothing while the list file is being read; take_loaded_list asks again afterwards.
    ask_list_when_due();
}

void IconCache::drop_list() {
    release_urls();
    list_body_.clear();
    list_tag_.clear();
    list_asked_ = 0;
    list_updated_ = 0;
}

void IconCache::release_urls() {
    if (urls_.isEmpty()) return;
    // Up to 200,000 addresses: freeing them is the worker's, not a pause of the window.
    worker_.finish([urls = std::exchange(urls_, {})]() mutable { urls = {}; });
}

void IconCache::load_list_file() {
    list_loading_ = true;
    const quint64 generation = ++list_load_generation_;
    worker_.compute<LoadedIconList>(
        [fs = fs_, folder = folder_, region = region_, at = now()] {
            return read_icon_list_file(*fs, folder, region, at);
        },
        [this, generation](LoadedIconList loaded) { take_loaded_list(generation, std::move(loaded)); });
}

void IconCache::take_loaded_list(quint64 generation, LoadedIconList loaded) {
    // A newer read is on its way (the region changed meanwhile); it decides.
    if (generation != list_load_generation_) return;
    list_loading_ = false;
    if (loaded.list) {
        release_urls();
        urls_ = std::move(loaded.list->urls);
        list_body_ = std::move(loaded.body);
        list_updated_ = loaded.list->updated;
        list_asked_ = loaded.asked;
        list_tag_ = std::move(loaded.tag);
        if (!urls_.isEmpty()) schedule_notify();
    }
    // Only now is it known whether there is a body for a 304 to confirm.
    if (held_list_reply_) {
        const HeldReply held = std::exchange(held_list_reply_, std::nullopt).value();
        handle_list_reply(held.region, held.url, held.reply);
        return;
    }
    ask_list_when_due();
}

void IconCache::ask_list_when_due() {
    if (!downloads_on_ || fetcher_ == nullptr || list_request_running_ || list_loading_ || list_url_.isEmpty()) return;
    const qint64 t = now();
    // Zero means no answer yet for this list. A time too far ahead of the clock counts as long
    // ago, as with the sweep.
    const bool asked_long_ago =
        list_asked_ <= 0 || list_asked_ <= t - icon_list_ask_interval || t + icon_clock_slack < list_asked_;
    if (!asked_long_ago || t < list_retry_time_) return;
    list_request_running_ = true;
    // The tag goes along only with a body in hand, since a 304 brings none.
    fetcher_->fetch(QUrl(list_url_, QUrl::StrictMode), icon_list_max_bytes,
                    list_body_.isEmpty() ? QByteArray() : list_tag_,
                    [this, alive = alive_, region = region_, url = list_url_](IconReply reply) {
                        // Has to come before any use of a member: the cache may be gone by now.
                        if (!*alive) return;
                        on_list_reply(region, url, std::move(reply));
                    });
}

void IconCache::on_list_reply(const QString& region, const QString& url, IconReply reply) {
    if (list_loading_) {
        // The answer is judged against the list on disk, which is still being read.
        held_list_reply_ = HeldReply{region, url, std::move(reply)};
        return;
    }
    handle_list_reply(region, url, reply);
}

void IconCache::handle_list_reply(const QString& region, const QString& url, const IconReply& reply) {
    list_request_running_ = false;
    // The answer belongs to an earlier region or address; the current list could not be asked for
    // while this request ran.
    if (region != region_ || url != list_url_) {
        ask_list_when_due();
        return;
    }
    const qint64 t = now();
    if (reply.status == 304 && !list_body_.isEmpty()) {
        // Only the time of asking moves on; list_updated_ stays, so an unchanged list still ages.
        // The file is rewritten to keep the new time.
        list_asked_ = t;
        worker_.finish([fs = fs_, folder = folder_, region, body = list_body_, tag = list_tag_, t] {
            write_icon_list_file(*fs, folder, region, body, t, tag);
        });
        return;
    }
    if (reply.status == 200 && reply.body.size() <= icon_list_max_bytes) {
        // Still running until the parsed list is taken in: no second request meanwhile.
        list_request_running_ = true;
        const QByteArray tag = is_storable_tag(reply.etag) ? reply.etag : QByteArray();
        worker_.compute<std::optional<IconList>>(
            [fs = fs_, folder = folder_, region, body = reply.body, tag, t]() -> std::optional<IconList> {
                std::optional<IconList> list = parse_icon_list(body);
                // These checks come before the write, so a body that does not parse, names another
                // region or is out of date leaves the file as it was.
                if (!list || list->region != region || !is_fresh_time(t, list->updated)) return std::nullopt;
                write_icon_list_file(*fs, folder, region, body, t, tag);
                return list;
            },
            [this, region, url, t, tag, body = reply.body](std::optional<IconList> list) {
                take_answered_list(region, url, t, tag, body, std::move(list));
            });
        return;
    }
    // Reached by any other status, a body over the limit, or a 304 with no body to confirm; the
    // list in use stays.
    list_retry_time_ = t + icon_retry_wait;
}

void IconCache::take_answered_list(const QString& region, const QString& url, qint64 asked, const QByteArray& tag,
                                   const QByteArray& body, std::optional<IconList> list) {
    list_request_running_ = false;
    // The region can also change while the worker parses, so the comparison is made again.
    if (region != region_ || url != list_url_) {
        ask_list_when_due();
        return;
    }
    if (!list) {
        list_retry_time_ = now() + icon_retry_wait;
        return;
    }
    release_urls();
    urls_ = std::move(list->urls);
    list_updated_ = list->updated;
    list_body_ = body;
    list_tag_ = tag;
    // The time the answer came, not the time parsing ended, so memory and file agree.
    list_asked_ = asked;
    list_retry_time_ = 0;
    schedule_notify();
}

}  // namespace hubui::auc
