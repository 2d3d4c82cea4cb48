#include "auction/market/market_rows.h"

#include <algorithm>
#include <string_view>

#include "auction/market/house_gap.h"
#include "auction/market/market_sort.h"
#include "auction/market/summary_figures.h"
#include "auction/money/money_text.h"
#include "core/base/ascii_case.h"

namespace lw {
namespace {

bool outside(double value, const std::optional<double>& min, const std::optional<double>& max) {
    return (min && value < *min) || (max && value > *max);
}

bool below(const std::optional<double>& value, const std::optional<double>& min) {
    return min && (!value || *value < *min);
}

// The other houses, each once, never the shown house.
std::vector<const V2HouseSummary*> distinct_others(const V2HouseSummary& summary,
                                                   std::span<const V2HouseSummary> others) {
    std::vector<const V2HouseSummary*> kept;
    for (const V2HouseSummary& other : others) {
        if (other.house_id.empty() || other.items.empty() || other.house_id == summary.house_id) continue;
        const bool seen = std::any_of(kept.begin(), kept.end(),
                                      [&other](const V2HouseSummary* k) { return k->house_id == other.house_id; });
        if (!seen) kept.push_back(&other);
    }
    return kept;
}

void find_gap(MarketRow& row, const V2HouseSummary& summary, const V2SummaryItem& item,
              const std::vector<const V2HouseSummary*>& others) {
    const auto offer = [&row](const std::optional<HouseGap>& candidate) {
        if (!candidate || candidate->profit <= 0) return;
        if (!row.gap || better_gap(*candidate, *row.gap)) row.gap = candidate;
    };
    for (const V2HouseSummary* other : others) {
        const V2SummaryItem* there = find_summary_row(*other, row.item_id);
        if (there == nullptr) continue;
        offer(house_gap(row.item_id, summary, item, *other, *there));
        offer(house_gap(row.item_id, *other, *there, summary, item));
    }
}

}  // namespace

std::vector<MarketRow> market_rows(const V2HouseSummary& summary, const V2Catalog* catalog,
                                   std::span<const V2HouseSummary> others, const MarketFilter& filter, int sort_key,
                                   bool descending, std::size_t limit) {
    const std::string category = filter.category.empty() ? std::string() : std::string(category_group(filter.category));
    const std::string search = ascii_lowered(filter.search);
    const std::vector<const V2HouseSummary*> other_houses = distinct_others(summary, others);

    std::vector<MarketRow> rows;
    rows.reserve(summary.items.size());
    for (const V2SummaryItem& item : summary.items) {
        const SummaryFigures f = summary_figures(item);
        const V2CatalogItem* entry = catalog != nullptr ? find_catalog_item(*catalog, f.item_id) : nullptr;
        const std::string_view row_category = entry != nullptr ? category_group(entry->category) : "Other";
        if (!category.empty() && row_category != category) continue;
        if (!search.empty() && (entry == nullptr || ascii_lowered(entry->name).find(search) == std::string::npos)) {
            continue;
        }
        if ((filter.min_lowest > 0 && f.lowest < filter.min_lowest) ||
            (filter.max_lowest > 0 && f.lowest > filter.max_lowest) || f.listed < filter.min_supply) {
            continue;
        }
        const int quality = entry != nullptr ? static_cast<int>(bounded(entry->quality, 0, 5)) : 0;
        if (quality < filter.min_quality) continue;

        MarketRow row;
        row.item_id = f.item_id;
        if (entry != nullptr) row.name = entry->name;
        row.category = row_category;
        row.quality = quality;
        row.lowest = f.lowest;
        row.market = f.market;
        row.supply = f.listed;
        row.auctions = f.auctions;
        row.listed_value = static_cast<double>(f.listed) * static_cast<double>(f.market);
        row.deal_14d = deal_percent(f.lowest, f.avg_14d);
        row.deal_30d = deal_percent(f.lowest, f.avg_30d);
        row.spread = spread_fraction(f);
        row.change_24h = percent_from_basis_points(f.change_24h);
        row.change_7d = percent_from_basis_points(f.change_7d);
        row.volatility = percent_from_basis_points(f.volatility_30d);
        row.turnover = f.turnover_24h;
        if (below(row.deal_14d, filter.min_deal_14d) || below(row.deal_30d, filter.min_deal_30d) ||
            outside(row.change_24h, filter.min_change_24h, filter.max_change_24h) ||
            outside(row.change_7d, filter.min_change_7d, filter.max_change_7d) ||
            outside(row.volatility, filter.min_volatility, filter.max_volatility)) {
            continue;
        }
        row.vendor_price = entry != nullptr ? bounded(entry->vendor_price, 0, summary_price_max) : 0;
        if (row.lowest > 0 && row.lowest < row.vendor_price) row.vendor_flip = row.vendor_price - row.lowest;
        if (filter.vendor_flips_only && row.vendor_flip <= 0) continue;
        find_gap(row, summary, item, other_houses);
        if (filter.min_gap_margin && (!row.gap || row.gap->margin < *filter.min_gap_margin)) continue;
        row.trend = item.spark;
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [sort_key, descending](const MarketRow& a, const MarketRow& b) {
        return market_column_less(sort_key, descending, a, b);
    });
    if (limit > 0 && rows.size() > limit) rows.resize(limit);
    return rows;
}

}  // namespace lw
