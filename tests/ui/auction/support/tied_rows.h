#pragma once

// Market rows drawn at random from few values, so that every column holds many equal keys and
// some cells without a value, and the order a table shows them in (listed_items) can be checked
// against a plain stable sort by the sort key.

#include <QAbstractItemModel>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "auction/market/market_records.h"
#include "ui/auction/models/item_roles.h"
#include "ui/auction/models/market_cells.h"

namespace hubui::auc::test {

inline std::vector<lw::MarketRow> tied_rows(std::size_t count, std::uint32_t seed) {
    std::mt19937 random(seed);
    const auto below = [&](std::uint32_t n) { return static_cast<std::int64_t>(random() % n); };
    const char* const names[] = {"Copper Ore", "copper ore", "Élixir", "elixir", "Bolt", "", "Zinc", "Ärger"};
    const char* const categories[] = {"Herbs", "Ore & Bars", "Other"};
    std::vector<lw::MarketRow> rows(count);
    for (std::size_t i = 0; i < count; ++i) {
        lw::MarketRow& row = rows[i];
        row.item_id = static_cast<std::int64_t>(1000 + i);
        row.name = names[below(std::size(names))];
        // Unnamed rows show "Item <id>": a few of them share an id's text with none other.
        row.category = categories[below(std::size(categories))];
        row.lowest = 100 * below(4);
        row.market = 50 * below(3);
        row.supply = below(5);
        row.auctions = 1 + below(3);
        if (below(3) != 0) row.deal_14d = static_cast<double>(below(4)) - 1.5;
        row.change_24h = static_cast<double>(below(3)) - 1;
        row.change_7d = static_cast<double>(below(3)) * 2.5;
        row.volatility = static_cast<double>(below(3));
        row.turnover = below(3);
        row.vendor_flip = below(2) * 100;
        if (below(2) != 0) {
            lw::HouseGap gap;
            gap.item_id = row.item_id;
            gap.margin = static_cast<double>(below(3));
            row.gap = gap;
        }
        const std::int64_t points = below(3);
        for (std::int64_t p = 0; p <= points; ++p)
            row.trend.push_back(100 * below(3));
    }
    return rows;
}

// The item ids a table lists, top to bottom.
inline std::vector<qint64> listed_items(const QAbstractItemModel& table) {
    std::vector<qint64> ids;
    for (int row = 0; row < table.rowCount(); ++row)
        ids.push_back(table.index(row, 0).data(ItemIdRole).toLongLong());
    return ids;
}

// Two valid keys in ascending order: texts without regard to case, numbers as numbers.
inline bool key_less(const QVariant& a, const QVariant& b) {
    if (a.typeId() == QMetaType::QString) return a.toString().compare(b.toString(), Qt::CaseInsensitive) < 0;
    return a.toDouble() < b.toDouble();
}

// The item ids of `rows`, in the order given, stably sorted by the sort key of column `id`, the
// keys without a value last in either order.
inline std::vector<qint64> plainly_sorted(const std::vector<lw::MarketRow>& rows, int id, Qt::SortOrder order,
                                          ChangeColumns shown = {}) {
    std::vector<std::pair<QVariant, qint64>> keyed;
    for (const lw::MarketRow& row : rows)
        keyed.emplace_back(market_cell(row, market_item_texts(row), id, SortKeyRole, shown), row.item_id);
    std::stable_sort(keyed.begin(), keyed.end(), [order](const auto& left, const auto& right) {
        if (!left.first.isValid() || !right.first.isValid()) return left.first.isValid() && !right.first.isValid();
        return order == Qt::AscendingOrder ? key_less(left.first, right.first) : key_less(right.first, left.first);
    });
    std::vector<qint64> ids;
    for (const auto& [key, item] : keyed)
        ids.push_back(item);
    return ids;
}

}  // namespace hubui::auc::test
