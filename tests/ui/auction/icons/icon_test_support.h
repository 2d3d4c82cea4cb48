#pragma once

// What the icon cache's tests share: a fetcher whose answers the test gives and which delivers
// them later on the event loop, a clock the test moves, small pictures, icon addresses and lists.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/net/server_hosts.h"
#include "net/icon_fetcher.h"
#include "prices/settings/price_config.h"
#include "tests/support/temp_folder.h"
#include "ui/auction/icons/icon_cache.h"

namespace hubui::auc::test {

class FakeIconFetcher final : public IconFetcher {
public:
    struct Request {
        QUrl url;
        qint64 max_bytes = 0;
        QByteArray previous_etag;
        std::function<void(IconReply)> done;
        bool answered = false;
    };

    FakeIconFetcher() : home_(std::make_unique<QObject>()) {}

    void fetch(QUrl url, qint64 max_bytes, QByteArray previous_etag, std::function<void(IconReply)> done) override {
        requests_.push_back(Request{std::move(url), max_bytes, std::move(previous_etag), std::move(done), false});
    }

    // Delivers the answer to request i on a later turn of the event loop, as a real fetcher does.
    void answer(std::size_t i, IconReply reply) {
        ASSERT_LT(i, requests_.size());
        ASSERT_FALSE(requests_[i].answered) << "request " << i << " was answered before";
        requests_[i].answered = true;
        QTimer::singleShot(0, home_.get(), [done = requests_[i].done, reply = std::move(reply)] { done(reply); });
    }
    void answer_last(IconReply reply) { answer(requests_.size() - 1, std::move(reply)); }

    const std::vector<Request>& requests() const { return requests_; }
    std::size_t count() const { return requests_.size(); }
    std::size_t unanswered() const {
        std::size_t n = 0;
        for (const Request& r : requests_)
            n += r.answered ? 0 : 1;
        return n;
    }

private:
    std::vector<Request> requests_;
    std::unique_ptr<QObject> home_;
};

// Starts at the real time, so that files written now are fresh; moves only when told.
struct TestClock {
    qint64 now = QDateTime::currentSecsSinceEpoch();
    IconCache::Clock clock() {
        return [this] { return now; };
    }
};

inline IconReply reply_of(int status, QByteArray body = {}, QByteArray etag = {}) {
    IconReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.etag = std::move(etag);
    return reply;
}

inline QByteArray picture_bytes(int width, int height, const QColor& color, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
inline QByteArray png_bytes(int width = 8, int height = 8, const QColor& color = QColor(200, 40, 40)) {
    return picture_bytes(width, height, color, "PNG");
}

inline QString icon_url(const QString& file_name, const QString& region = QStringLiteral("us")) {
    return QStringLiteral("https://") + QString::fromStdString(std::string(lw::icon_host())) + QLatin1Char('/') +
           region + QStringLiteral("/icons/56/") + file_name;
}

inline std::string price_origin() { return lw::built_in_price_origin(); }
inline QString list_url(const QString& region) {
    return QString::fromStdString(price_origin()) + QStringLiteral("/v2/prices/") + region + QStringLiteral("/icons");
}

struct Pair {
    qint64 id;
    QString url;
};
inline QByteArray list_body(const QString& region, qint64 updated, const std::vector<Pair>& pairs) {
    QJsonArray icons;
    for (const Pair& pair : pairs)
        icons.append(QJsonArray{static_cast<double>(pair.id), pair.url});
    QJsonObject top;
    top.insert(QStringLiteral("format"), 2);
    top.insert(QStringLiteral("region"), region);
    top.insert(QStringLiteral("updated"), static_cast<double>(updated));
    top.insert(QStringLiteral("icons"), icons);
    return QJsonDocument(top).toJson(QJsonDocument::Compact);
}

inline void set_modified(const std::string& path, qint64 seconds) {
    struct timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// One turn of the event loop: what was posted before it runs; what that posts waits for the next.
inline void one_turn() { QCoreApplication::sendPostedEvents(); }

// Runs turns of the event loop (sleeping a little while nothing is posted) until the condition
// holds; false after a minute.
inline bool pump_until(const std::function<bool()>& condition) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    return true;
}

// Runs the event loop until the cache has no disk work out and a few turns went by without any.
// A cache over an icons folder whose "us" list gives the item a 32x32 picture of that colour kept on
// disk; the region is set, nothing is read yet.
inline std::unique_ptr<IconCache> cache_with_one_icon(lw::test::TempFolder& temp, TestClock& clock, qint64 item,
                                                      const QColor& color) {
    const QString folder = QString::fromStdString(temp.make_dir("icons"));
    const QByteArray list = "corvane-icons 1 " + QByteArray::number(clock.now) + "\n" +
                            list_body("us", clock.now - 60, {{item, icon_url("inv_ore_copper.png")}});
    temp.write("icons/list-us.json", list.toStdString());
    temp.write("icons/inv_ore_copper.png", png_bytes(32, 32, color).toStdString());
    auto cache = std::make_unique<IconCache>(folder, nullptr, clock.clock());
    cache->set_region(price_origin(), "us", true);
    return cache;
}

inline bool settle(const IconCache& cache) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int quiet_turns = 0;
    while (quiet_turns < 5) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        if (cache.disk_work_pending()) {
            quiet_turns = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            ++quiet_turns;
        }
    }
    return true;
}

}  // namespace hubui::auc::test
