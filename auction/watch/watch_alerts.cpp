/*
 * Compares each watch entry with one price and writes a finished sentence for each target reached.
 * An entry must be enabled and valid, and its house must have a summary; the scan is then looked
 * up and source_label settles on a price, label and age. Both targets are held against that same
 * price, so two alerts for one entry always agree.
 */
#include "auction/watch/watch_alerts.h"

#include "auction/money/money_text.h"
#include "auction/money/price_source.h"
#include "core/base/ascii_case.h"

namespace lw {
namespace {

// The result points into `summaries` and lasts only as long as that vector is left alone. Null
// means the house is not there, and the caller then skips the entry.
const V2HouseSummary* summary_of(const std::vector<V2HouseSummary>& summaries, const std::string& house) {
    const V2HouseSummary* found = nullptr;
    // The last one when a house is held twice.
    for (const V2HouseSummary& s : summaries) {
        if (s.house_id == house) found = &s;
    }
    return found;
}

// Falls back to a text such as "Item 42" without a catalogue, for an unlisted id and for an empty
// name.
std::string item_name(const V2Catalog* catalog, std::int64_t id) {
    if (catalog != nullptr) {
        const V2CatalogItem* item = find_catalog_item(*catalog, id);
        if (item != nullptr && !item->name.empty()) return item->name;
    }
    return "Item " + std::to_string(id);
}

}  // namespace

std::vector<WatchAlert> watch_alerts(const std::vector<WatchItem>& items, const std::vector<V2HouseSummary>& summaries,
                                     const RealmScan* scan, const V2Catalog* catalog, double now) {
    std::vector<WatchAlert> alerts;
    for (const WatchItem& item : items) {
        if (!item.enabled || !is_valid_watch_item(item)) continue;
        const V2HouseSummary* summary = summary_of(summaries, item.houseId);
        if (summary == nullptr) continue;
        const RealmScanItem* seen = nullptr;
        if (scan != nullptr && same_ignoring_ascii_case(scan->faction, summary->faction)) {
            const auto it = scan->items.find(item.itemId);
            if (it != scan->items.end()) seen = &it->second;
        }
        const PriceSource source =
            source_label(item.itemId, find_summary_row(*summary, item.itemId), summary->updated, seen, now);
        // A price of 0 would lie at or below every buy target and raise a false alert.
        if (source.price < 1) continue;
        const std::string name = item_name(catalog, item.itemId);
        const std::string note = " (" + source.label + ", " + age_text(source.age) + ").";
        const auto add = [&](int kind, std::int64_t target, const std::string& middle) {
            WatchAlert alert;
            alert.item = item;
            alert.kind = kind;
            alert.price = source.price;
            alert.target = target;
            alert.label = source.label;
            alert.age = source.age;
            alert.message = name + middle + money_text(source.price) +
                            (kind == 0 ? ", at or below your buy target of " : ", at or above your sell target of ") +
                            money_text(target) + note;
            alerts.push_back(std::move(alert));
        };
        // A target of 0 means none, hence the first test. With buy 500, sell 400 and a price of
        // 450, both this branch and the next one add an alert.
        if (item.targetBuyCopper > 0 && source.price <= item.targetBuyCopper)
            add(0, item.targetBuyCopper, " is listed at ");
        if (item.targetSellCopper > 0 && source.price >= item.targetSellCopper)
            add(1, item.targetSellCopper, "'s lowest listed price is ");
    }
    return alerts;
}

}  // namespace lw
