/*
 * Answers the page's questions about names, price sources and times from the gathered record,
 * falling back step by step when a part is absent.
 */
#include "auction/desk/auction_snapshot.h"

namespace hub {

lw::PriceConfigRead AuctionSnapshot::default_price_settings() {
    lw::PriceConfigRead settings;
    settings.endpoint = lw::built_in_price_origin();
    return settings;
}

std::string AuctionSnapshot::item_display_name(std::int64_t item_id) const {
    if (catalog) {
        // An item with an empty catalogue name is treated like an unknown one: id 2840 becomes
        // "Item 2840".
        const lw::V2CatalogItem* item = lw::find_catalog_item(*catalog, item_id);
        if (item != nullptr && !item->name.empty()) return item->name;
    }
    return "Item " + std::to_string(item_id);
}

lw::PriceSource AuctionSnapshot::item_source_line(std::int64_t item_id) const {
    const lw::V2HouseSummary* s = shown_summary();
    const lw::V2SummaryItem* row = s != nullptr ? lw::find_summary_row(*s, item_id) : nullptr;
    const lw::RealmScanItem* seen = nullptr;
    // The scan entry is passed on by pointer into this snapshot, and stays null when the item was
    // not seen.
    if (scan) {
        const auto it = scan->items.find(item_id);
        if (it != scan->items.end()) seen = &it->second;
    }
    return lw::source_label(item_id, row, s != nullptr ? s->updated : 0, seen, synced_at);
}

double AuctionSnapshot::prices_time() const {
    if (has_house_summary) return summaries.front().updated;
    if (houses) return houses->updated;
    return 0;
}

double AuctionSnapshot::next_refresh_time() const {
    if (poll.next_refresh > 0) return poll.next_refresh;
    const double prices = prices_time();
    // Prices made at 10000 give 13600; unknown prices give 0, not 3600.
    return prices > 0 ? prices + 3600 : 0;
}

}  // namespace hub
