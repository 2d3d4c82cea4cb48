#pragma once

// The icon list the price server publishes per region: which picture belongs to which item. The
// reader is strict about the frame (format, region, time, size) and forgiving about single pairs:
// a pair it cannot use is passed over, so one odd entry never costs the whole list.

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace hubui::auc {

// The largest list body the cache takes, and the most pairs in it.
inline constexpr qint64 icon_list_max_bytes = 8 * 1024 * 1024;
inline constexpr qint64 icon_list_max_pairs = 200000;

struct IconList {
    QString region;
    // When the server made the list, in seconds since the epoch.
    qint64 updated = 0;
    // Item id to icon address; every address passed icon_url_ok.
    QHash<qint64, QString> urls;
};

// A finite JSON number that is whole and lies in low..high; none for anything else.
std::optional<qint64> json_integer_in(const QJsonValue& value, qint64 low, qint64 high);

// The icon address rule, applied to the UTF-8 text.
bool icon_url_ok(const QString& url);

// None unless the body is a JSON object of at most icon_list_max_bytes with "format" 2, a known
// "region", an "updated" time of 1 to 100,000,000,000 and an "icons" array of at most
// icon_list_max_pairs entries. Of the pairs [item id, address], those with a valid item id and an
// accepted address are kept; for an id given twice the later pair wins.
std::optional<IconList> parse_icon_list(const QByteArray& body);

}  // namespace hubui::auc
