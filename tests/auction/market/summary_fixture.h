#pragma once

// Small builders of house summaries and catalogues for the market, craft and series tests. Rows
// are given by name, so a test says which figure it sets.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "prices/documents/catalog.h"
#include "prices/documents/house_summary.h"

namespace lw::test {

struct Row {
    std::int64_t id = 0;
    std::int64_t lowest = 0;
    std::int64_t market = 0;
    std::int64_t p25 = 0;
    std::int64_t p75 = 0;
    std::int64_t listed = 0;
    std::int64_t auctions = 0;
    std::int64_t change_24h = 0;
    std::int64_t change_7d = 0;
    std::int64_t change_30d = 0;
    std::int64_t avg_14d = 0;
    std::int64_t avg_30d = 0;
    std::int64_t low_30d = 0;
    std::int64_t high_30d = 0;
    std::int64_t volatility = 0;
    std::int64_t turnover = 0;
    std::vector<std::int64_t> spark = {};
};

inline V2SummaryItem summary_item(const Row& r) {
    V2SummaryItem item;
    item.columns = {r.id,        r.lowest,     r.market,  r.p25,     r.p75,     r.listed,   r.auctions,   r.change_24h,
                    r.change_7d, r.change_30d, r.avg_14d, r.avg_30d, r.low_30d, r.high_30d, r.volatility, r.turnover};
    item.spark = r.spark;
    return item;
}

// Rows must come in rising item id order, as the document reader keeps them.
inline V2HouseSummary summary(std::string house_id, std::string faction, const std::vector<Row>& rows) {
    V2HouseSummary s;
    s.region = "us";
    s.house_id = std::move(house_id);
    s.faction = std::move(faction);
    s.name = "House " + s.house_id;
    s.updated = 1'700'000'000;
    for (const Row& r : rows)
        s.items.push_back(summary_item(r));
    return s;
}

inline V2CatalogItem catalog_item(std::int64_t id, std::string name, std::string category, int quality = 1,
                                  std::int64_t vendor_price = 0) {
    V2CatalogItem item;
    item.id = id;
    item.name = std::move(name);
    item.category = std::move(category);
    item.quality = quality;
    item.vendor_price = vendor_price;
    return item;
}

// Items must come in rising id order.
inline V2Catalog catalog(std::vector<V2CatalogItem> items) {
    V2Catalog c;
    c.region = "us";
    c.updated = 1'700'000'000;
    c.items = std::move(items);
    return c;
}

}  // namespace lw::test
