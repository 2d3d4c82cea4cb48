/*
 * Fills and refreshes the cached sort ranks of a table's columns. Each ranking is stamped with the
 * current generation, so raising that counter makes every column stale without freeing its
 * storage.
 */
#include "ui/auction/proxies/column_ranks.h"

#include "ui/auction/models/item_roles.h"

namespace hubui::auc {

void ColumnRanks::set_model(const QAbstractItemModel* model) {
    model_ = model;
    ++generation_;
}

bool ColumnRanks::rank_next() {
    if (model_ == nullptr) return false;
    const int columns = model_->columnCount();
    for (int column = 0; column < columns; ++column) {
        const auto at = static_cast<std::size_t>(column);
        // A column whose keys could not be ranked carries the stamp too, so it is passed over here
        // rather than tried again until the table changes.
        if (at < columns_.size() && columns_[at].generation == generation_) continue;
        rank(column);
        return true;
    }
    return false;
}

const std::vector<int>* ColumnRanks::rank(int column) {
    if (model_ == nullptr || column < 0 || column >= model_->columnCount()) return nullptr;
    const auto rows = static_cast<std::size_t>(model_->rowCount());
    keys_.resize(rows);
    for (std::size_t row = 0; row < rows; ++row)
        keys_[row] = model_->data(model_->index(static_cast<int>(row), column), SortKeyRole);
    const auto at = static_cast<std::size_t>(column);
    // Growing may move the Column objects, so a pointer returned by an earlier call must not be
    // kept across this one.
    if (columns_.size() <= at) columns_.resize(at + 1);
    Column& ranked = columns_[at];
    ranked.generation = generation_;
    ranked.usable = rank_sort_keys(keys_, ranked.ranks, scratch_);
    // The keys hold the model's texts; they are not kept beyond the ranking.
    for (QVariant& key : keys_)
        key = QVariant();
    return ranked.usable ? &ranked.ranks : nullptr;
}

}  // namespace hubui::auc
