#pragma once

// The ranks of the sort keys of a snapshot's market rows (sort_keys.h), column by column. Touches
// no Qt object, so the controller's worker makes them with the snapshot for every column the
// Screener sorts by, and a sort on the GUI thread only puts the rows in order (row_order.h): reading
// and ranking one column's 100,000 keys costs that thread 10 to 40 ms, the item names the most.

#include <QVariant>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "auction/market/market_records.h"
#include "ui/auction/models/market_cells.h"
#include "ui/auction/models/market_columns.h"
#include "ui/auction/models/sort_keys.h"

namespace hubui::auc {

struct MarketColumnRanks {
    // The change columns the keys were read with: a hidden 24h or 7d column has none.
    ChangeColumns shown;
    // One rank per row, by column id; none where not made or where the keys cannot be ranked.
    std::array<std::optional<std::vector<int>>, market_column::count> by_id;

    // The ranks of the column as a table that shows `now` reads its keys, or null.
    const std::vector<int>* of(int id, ChangeColumns now) const;
};

// The sort keys of column `id`, one per row, as the market model gives them.
void market_column_keys(const std::vector<lw::MarketRow>& rows, const std::vector<MarketItemTexts>& texts, int id,
                        ChangeColumns shown, std::vector<QVariant>& keys);
// The ranks of each column in `ids`; the texts must be the rows' own.
std::shared_ptr<const MarketColumnRanks> make_column_ranks(const std::vector<lw::MarketRow>& rows,
                                                           const std::vector<MarketItemTexts>& texts,
                                                           const std::vector<int>& ids, ChangeColumns shown);

}  // namespace hubui::auc
