#pragma once

// The sort keys of a flat table ranked column by column (sort_keys.h) and kept until the table
// changes, so that a sort compares two integers per comparison. A column is ranked when a sort
// first needs it, or beforehand, one column at a time, while the user looks at the table.

#include <QAbstractItemModel>
#include <QVariant>

#include <cstdint>
#include <vector>

#include "ui/auction/models/sort_keys.h"

namespace hubui::auc {

class ColumnRanks {
public:
    // The table whose keys are ranked, or null; every rank is stale.
    void set_model(const QAbstractItemModel* model);
    const QAbstractItemModel* model() const { return model_; }
    // The table changed: every rank is stale.
    void stale() { ++generation_; }

    // The ranks of the column's rows, made now when stale; null when its keys cannot be ranked.
    const std::vector<int>* of(int column) {
        const auto at = static_cast<std::size_t>(column);
        if (at < columns_.size() && columns_[at].generation == generation_)
            return columns_[at].usable ? &columns_[at].ranks : nullptr;
        return rank(column);
    }
    // Ranks the first stale column; false when every column is ranked or there is no table.
    bool rank_next();

private:
    struct Column {
        std::uint64_t generation = 0;
        bool usable = false;
        std::vector<int> ranks;
    };

    const std::vector<int>* rank(int column);

    const QAbstractItemModel* model_ = nullptr;
    // Counts the table's changes; ranks of an older count are stale.
    std::uint64_t generation_ = 1;
    std::vector<Column> columns_;
    // Room for the next ranking, kept: memory the process touches for the first time costs more
    // than the ranking itself.
    std::vector<QVariant> keys_;
    RankScratch scratch_;
};

}  // namespace hubui::auc
