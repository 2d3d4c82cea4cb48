/*
 * Turns a house summary into filtered, sorted market rows. Each item is joined with its catalogue
 * entry, tested against the filter in stages as its figures become known, and only then compared
 * with the other houses for its best gap. Lookups go through cursors that remember their last
 * position, one for the catalogue and one per other house, so those lists must be sorted by item
 * id. The surviving rows are sorted through a list of positions, moved into place once, and cut to
 * the limit last.
 */
#include "auction/market/market_rows.h"

#include <algorithm>
#include <string_view>

#include "auction/market/ascending_cursor.h"
#include "auction/market/house_gap.h"
#include "auction/market/market_sort.h"
#include "auction/market/summary_figures.h"
#include "auction/money/money_text.h"
#include "core/base/ascii_case.h"

namespace lw {
namespace {

// The bounds themselves pass, and an unset bound tests nothing.
bool outside(double value, const std::optional<double>& min, const std::optional<double>& max) {
    return (min && value < *min) || (max && value > *max);
}

// Once a minimum is set, a missing value fails it, whatever the minimum is.
bool below(const std::optional<double>& value, const std::optional<double>& min) {
    return min && (!value || *value < *min);
}

// The other houses, each once, never the shown house.
std::vector<const V2HouseSummary*> distinct_others(const V2HouseSummary& summary,
                                                   std::span<const V2HouseSummary> others) {
    // These point into the caller's span, which has to outlive them. Of summaries with the same
    // house id, the first usable one is kept.
    std::vector<const V2HouseSummary*> kept;
    for (const V2HouseSummary& other : others) {
        if (other.house_id.empty() || other.items.empty() || other.house_id == summary.house_id) continue;
        const bool seen = std::any_of(kept.begin(), kept.end(),
                                      [&other](const V2HouseSummary* k) { return k->house_id == other.house_id; });
        if (!seen) kept.push_back(&other);
    }
    return kept;
}

// The cursors' key functions; each must read the id its list is sorted by.
std::int64_t summary_item_id(const V2SummaryItem& item) { return item.columns[0]; }
std::int64_t catalog_item_id(const V2CatalogItem& item) { return item.id; }
using SummaryCursor = AscendingCursor<V2SummaryItem, decltype(&summary_item_id)>;
using CatalogCursor = AscendingCursor<V2CatalogItem, decltype(&catalog_item_id)>;

void find_gap(MarketRow& row, const V2HouseSummary& summary, const V2SummaryItem& item,
              const std::vector<const V2HouseSummary*>& others, std::vector<SummaryCursor>& cursors) {
    // The best candidate so far, by reference; only the winner's house ids are copied.
    std::optional<GapFigures> best;
    // Both are set whenever best is, so they may be dereferenced once best holds a value.
    const V2HouseSummary* best_buy = nullptr;
    const V2HouseSummary* best_sell = nullptr;
    const auto offer = [&](const V2HouseSummary& buy, const V2SummaryItem& buy_row, const V2HouseSummary& sell,
                           const V2SummaryItem& sell_row) {
        const std::optional<GapFigures> candidate = gap_figures(buy, buy_row, sell, sell_row);
        // Only a real profit counts, so an item can end up without a gap although other houses
        // list it.
        if (!candidate || candidate->profit <= 0) return;
        if (best && !gap_before(candidate->profit, buy.house_id, sell.house_id, best->profit, best_buy->house_id,
                                best_sell->house_id)) {
            return;
        }
        best = candidate;
        best_buy = &buy;
        best_sell = &sell;
    };
    // cursors[o] walks the items of others[o], so the two lists must keep the same order and
    // length.
    for (std::size_t o = 0; o < others.size(); ++o) {
        const V2HouseSummary* other = others[o];
        const V2SummaryItem* there = cursors[o].find(row.item_id);
        if (there == nullptr) continue;
        // The pair is tried in both directions, since the shown house may be the cheaper or the
        // dearer one and the cut depends on where the sale happens.
        offer(summary, item, *other, *there);
        offer(*other, *there, summary, item);
    }
    if (best) row.gap = gap_record(row.item_id, *best_buy, *best_sell, *best);
}

}  // namespace

std::vector<MarketRow> market_rows(const V2HouseSummary& summary, const V2Catalog* catalog,
                                   std::span<const V2HouseSummary> others, const MarketFilter& filter, int sort_key,
                                   bool descending, std::size_t limit) {
    // The wanted category passes through category_group just as each row's does, so both sides
    // compare as group names. An empty one stays empty and switches the test off.
    const std::string category = filter.category.empty() ? std::string() : std::string(category_group(filter.category));
    const std::string search = ascii_lowered(filter.search);
    const std::vector<const V2HouseSummary*> other_houses = distinct_others(summary, others);
    // The rows come in rising item id order, so every lookup walks forward.
    std::vector<SummaryCursor> cursors;
    cursors.reserve(other_houses.size());
    for (const V2HouseSummary* other : other_houses)
        cursors.emplace_back(other->items, &summary_item_id);
    const std::vector<V2CatalogItem> no_items;
    CatalogCursor catalog_cursor(catalog != nullptr ? catalog->items : no_items, &catalog_item_id);

    std::vector<MarketRow> rows;
    rows.reserve(summary.items.size());
    for (const V2SummaryItem& item : summary.items) {
        const SummaryFigures f = summary_figures(item);
        const V2CatalogItem* entry = catalog_cursor.find(f.item_id);
        const std::string_view row_category = entry != nullptr ? category_group(entry->category) : "Other";
        if (!category.empty() && row_category != category) continue;
        // An item without a catalogue entry has no name to search, so any search text drops it.
        if (!search.empty() && (entry == nullptr || ascii_lowered(entry->name).find(search) == std::string::npos)) {
            continue;
        }
        // A lowest of 0 fails a set minimum but passes a set maximum.
        if ((filter.min_lowest > 0 && f.lowest < filter.min_lowest) ||
            (filter.max_lowest > 0 && f.lowest > filter.max_lowest) || f.listed < filter.min_supply) {
            continue;
        }
        // Unknown items count as quality 0, so a minimum of 1 or more removes them.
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
        // These tests wait until here because they compare the converted percentages, not the raw
        // summary columns.
        if (below(row.deal_14d, filter.min_deal_14d) || below(row.deal_30d, filter.min_deal_30d) ||
            outside(row.change_24h, filter.min_change_24h, filter.max_change_24h) ||
            outside(row.change_7d, filter.min_change_7d, filter.max_change_7d) ||
            outside(row.volatility, filter.min_volatility, filter.max_volatility)) {
            continue;
        }
        row.vendor_price = entry != nullptr ? bounded(entry->vendor_price, 0, summary_price_max) : 0;
        // With a lowest of 80 and a vendor price of 100 the flip is 20. A lowest of 0 is no price
        // to buy at, so the flip stays 0.
        if (row.lowest > 0 && row.lowest < row.vendor_price) row.vendor_flip = row.vendor_price - row.lowest;
        if (filter.vendor_flips_only && row.vendor_flip <= 0) continue;
        // The gap needs a lookup in every other house, so it comes after the cheaper tests.
        // Skipped items do no harm to the cursors: the ids asked for still rise.
        find_gap(row, summary, item, other_houses, cursors);
        // A row without a gap fails even a minimum of 0 or below.
        if (filter.min_gap_margin && (!row.gap || row.gap->margin < *filter.min_gap_margin)) continue;
        row.trend = item.spark;
        rows.push_back(std::move(row));
    }
    // Sorting positions and moving each row once, in place, is far cheaper than moving rows of
    // strings and trend lists through every step of the sort.
    std::vector<std::size_t> order(rows.size());
    // Starts as the identity; the sorts below rearrange only this list, so the rows and values
    // their comparisons read stay put.
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Names have no numeric sort value, so this key compares the rows themselves.
    if (sort_key == market_key_name) {
        std::stable_sort(order.begin(), order.end(), [&rows, descending](std::size_t a, std::size_t b) {
            return market_column_less(market_key_name, descending, rows[a], rows[b]);
        });
    } else {
        std::vector<MarketSortValue> values(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            values[i] = market_sort_value(sort_key, rows[i]);
        std::stable_sort(order.begin(), order.end(), [&values, descending](std::size_t a, std::size_t b) {
            return market_sort_value_less(descending, values[a], values[b]);
        });
    }
    // Position i takes the row at order[i]: follow each cycle of the permutation once.
    for (std::size_t start = 0; start < order.size(); ++start) {
        // With order {2, 0, 1}, row 0 is held, position 0 takes row 2, position 2 takes row 1, and
        // position 1 takes the held row.
        if (order[start] == start) continue;
        MarketRow held = std::move(rows[start]);
        std::size_t at = start;
        while (order[at] != start) {
            const std::size_t from = order[at];
            rows[at] = std::move(rows[from]);
            // Marks the position as settled, so the outer loop passes over it later.
            order[at] = at;
            at = from;
        }
        rows[at] = std::move(held);
        order[at] = at;
    }
    // Cutting after the sort keeps the first rows of the requested order.
    if (limit > 0 && rows.size() > limit) rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(limit), rows.end());
    return rows;
}

}  // namespace lw
