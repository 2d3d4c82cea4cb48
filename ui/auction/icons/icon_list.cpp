/*
 * Turns the JSON text of an icon list into a hash from item id to address. parse_icon_list checks
 * the frame first and gives up at the first fault; only then does it walk the pairs. Numbers go
 * through json_integer_in and addresses through icon_url_ok, so both rules are kept in one place
 * each.
 */
#include "ui/auction/icons/icon_list.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

#include "core/net/icon_address.h"
#include "prices/documents/text_scan.h"
#include "prices/settings/price_checks.h"

namespace hubui::auc {
namespace {

constexpr qint64 max_updated_time = 100000000000;
// Ids the list may carry at all; the item-id rule below it is narrower.
constexpr qint64 max_listed_id = 1000000000;

}  // namespace

std::optional<qint64> json_integer_in(const QJsonValue& value, qint64 low, qint64 high) {
    if (!value.isDouble()) return std::nullopt;
    const double x = value.toDouble();
    // Infinity equals its own floor, so it needs the separate test. 2.0 passes, 2.5 does not.
    if (!std::isfinite(x) || std::floor(x) != x) return std::nullopt;
    // Compared as doubles first, so a value far outside every int64 is never converted.
    if (x < static_cast<double>(low) || x > static_cast<double>(high)) return std::nullopt;
    const auto n = static_cast<qint64>(x);
    // A bound above 2^53 can round when made a double: 2^53 + 3 becomes 2^53 + 4 and lets that
    // value through above, so the exact integers are compared once more.
    if (n < low || n > high) return std::nullopt;
    return n;
}

bool icon_url_ok(const QString& url) { return lw::is_icon_url(url.toUtf8().toStdString()); }

std::optional<IconList> parse_icon_list(const QByteArray& body) {
    if (body.size() > icon_list_max_bytes) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject top = document.object();

    // Equal bounds make this a test for exactly 2. A missing key gives an undefined value, which
    // fails as well.
    if (!json_integer_in(top.value(QLatin1String("format")), 2, 2)) return std::nullopt;
    const QJsonValue region = top.value(QLatin1String("region"));
    if (!region.isString() || !lw::is_known_region(region.toString().toStdString())) return std::nullopt;
    const std::optional<qint64> updated = json_integer_in(top.value(QLatin1String("updated")), 1, max_updated_time);
    if (!updated) return std::nullopt;
    const QJsonValue icons = top.value(QLatin1String("icons"));
    if (!icons.isArray()) return std::nullopt;
    const QJsonArray pairs = icons.toArray();
    // Too many pairs refuse the whole list; it is not cut short. This also bounds the reserve
    // below.
    if (pairs.size() > icon_list_max_pairs) return std::nullopt;

    IconList list;
    list.region = region.toString();
    list.updated = *updated;
    list.urls.reserve(pairs.size());
    for (const QJsonValue& entry : pairs) {
        if (!entry.isArray()) continue;
        const QJsonArray pair = entry.toArray();
        if (pair.size() != 2) continue;
        const std::optional<qint64> id = json_integer_in(pair.at(0), 1, max_listed_id);
        if (!id || !lw::is_item_id(*id)) continue;
        const QJsonValue url = pair.at(1);
        if (!url.isString()) continue;
        QString text = url.toString();
        if (!icon_url_ok(text)) continue;
        // A pair refused above leaves an earlier good one for the same id in place.
        list.urls.insert(*id, std::move(text));
    }
    // An empty array still gives a list, with no addresses in it.
    return list;
}

}  // namespace hubui::auc
