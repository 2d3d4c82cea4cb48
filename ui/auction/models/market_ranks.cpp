/*
 * Turns the sort keys of market columns into integer ranks, one column at a time, and keeps them
 * by column id. The keys are read as the table shows them, so the result remembers which change
 * columns were shown, and a lookup with other flags finds no ranks for those columns.
 */
#include "ui/auction/models/market_ranks.h"

#include "ui/auction/models/item_roles.h"

namespace hubui::auc {

// Only the two change columns depend on the flags: ranks made with day shown and week hidden still
// serve the 24h column of a table that shows both. The pointer is into this object and lasts no
// longer than it.
const std::vector<int>* MarketColumnRanks::of(int id, ChangeColumns now) const {
    if (id < 0 || id >= market_column::count) return nullptr;
    if (id == market_column::change_24h && now.day != shown.day) return nullptr;
    if (id == market_column::change_7d && now.week != shown.week) return nullptr;
    const std::optional<std::vector<int>>& ranks = by_id[static_cast<std::size_t>(id)];
    return ranks ? &*ranks : nullptr;
}

void market_column_keys(const std::vector<lw::MarketRow>& rows, const std::vector<MarketItemTexts>& texts, int id,
                        ChangeColumns shown, std::vector<QVariant>& keys) {
    keys.resize(rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row)
        keys[row] = market_cell(rows[row], texts[row], id, SortKeyRole, shown);
}

std::shared_ptr<const MarketColumnRanks> make_column_ranks(const std::vector<lw::MarketRow>& rows,
                                                           const std::vector<MarketItemTexts>& texts,
                                                           const std::vector<int>& ids, ChangeColumns shown) {
    auto made = std::make_shared<MarketColumnRanks>();
    made->shown = shown;
    // Keys are read by indexing both vectors with the same row, so a length mismatch yields a
    // result without ranks.
    if (texts.size() != rows.size()) return made;
    std::vector<QVariant> keys;
    RankScratch scratch;
    std::vector<int> ranks;
    for (const int id : ids) {
        if (id < 0 || id >= market_column::count) continue;
        market_column_keys(rows, texts, id, shown, keys);
        // False when the keys mix texts with other values or hold a NaN; the column then stays
        // empty.
        if (rank_sort_keys(keys, ranks, scratch)) made->by_id[static_cast<std::size_t>(id)] = std::move(ranks);
        ranks = {};
    }
    return made;
}

}  // namespace hubui::auc
