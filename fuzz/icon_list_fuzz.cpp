// Reads any bytes as the price server's icon list. A list that reads must keep only what the rules
// allow (a known region, a time in range, item ids, accepted addresses, no more pairs than the
// limit), read the same twice, and read to the same list again when written back out as JSON.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "prices/documents/text_scan.h"
#include "prices/settings/price_checks.h"
#include "ui/auction/icons/icon_list.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "icon list check failed: %s\n", what);
    std::abort();
}

bool same(const hubui::auc::IconList& a, const hubui::auc::IconList& b) {
    return a.region == b.region && a.updated == b.updated && a.urls == b.urls;
}

void check_kept(const hubui::auc::IconList& list) {
    if (!lw::is_known_region(list.region.toStdString())) fail("an unknown region");
    if (list.updated < 1 || list.updated > 100000000000) fail("a time out of range");
    if (list.urls.size() > hubui::auc::icon_list_max_pairs) fail("more pairs than the limit");
    for (auto it = list.urls.cbegin(); it != list.urls.cend(); ++it) {
        if (!lw::is_item_id(it.key())) fail("an item id out of range");
        if (!hubui::auc::icon_url_ok(it.value())) fail("a refused address");
    }
}

// The list as the server would send it, one pair per kept item.
QByteArray list_text(const hubui::auc::IconList& list) {
    QJsonArray icons;
    for (auto it = list.urls.cbegin(); it != list.urls.cend(); ++it)
        icons.append(QJsonArray{static_cast<double>(it.key()), it.value()});
    QJsonObject top;
    top.insert(QStringLiteral("format"), 2);
    top.insert(QStringLiteral("region"), list.region);
    top.insert(QStringLiteral("updated"), static_cast<double>(list.updated));
    top.insert(QStringLiteral("icons"), icons);
    return QJsonDocument(top).toJson(QJsonDocument::Compact);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<hubui::auc::IconList> first = hubui::auc::parse_icon_list(body);
    const std::optional<hubui::auc::IconList> second = hubui::auc::parse_icon_list(body);
    if (first.has_value() != second.has_value() || (first && !same(*first, *second))) fail("two reads differ");
    if (!first) return 0;
    check_kept(*first);
    const std::optional<hubui::auc::IconList> again = hubui::auc::parse_icon_list(list_text(*first));
    if (!again || !same(*first, *again)) fail("the list written back out reads to another list");
    return 0;
}
