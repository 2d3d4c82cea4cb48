#include "ui/auction/models/market_model.h"

#include <utility>

namespace hubui::auc {

MarketModel::MarketModel(std::vector<int> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

MarketModel::~MarketModel() = default;

QModelIndex MarketModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column < 0 || static_cast<std::size_t>(row) >= rows_.size() ||
        static_cast<std::size_t>(column) >= columns_.size())
        return {};
    return createIndex(row, column);
}

int MarketModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int MarketModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant MarketModel::data(const QModelIndex& index, int role) const {
    // An index of this model is one that index() made: inside the table, with no parent.
    if (index.model() != this) return {};
    const auto at = static_cast<std::size_t>(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    if (at >= rows_.size() || column >= columns_.size()) return {};
    return market_cell(rows_[at], texts_[at], columns_[column], role, change_shown_);
}

QVariant MarketModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    return market_header(columns_[static_cast<std::size_t>(section)], role);
}

void MarketModel::set_rows(std::vector<lw::MarketRow> rows) {
    std::vector<MarketItemTexts> texts;
    texts.reserve(rows.size());
    for (const lw::MarketRow& row : rows)
        texts.push_back(market_item_texts(row));
    beginResetModel();
    rows_ = std::move(rows);
    texts_ = std::move(texts);
    endResetModel();
}

void MarketModel::set_change_columns(bool day, bool week) {
    if (day == change_shown_.day && week == change_shown_.week) return;
    change_shown_ = {day, week};
    if (rows_.empty() || columns_.empty()) return;
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {});
}

int MarketModel::column_of(int column_id) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i] == column_id) return static_cast<int>(i);
    }
    return -1;
}

const lw::MarketRow* MarketModel::row_at(int row) const {
    if (row < 0 || row >= rowCount()) return nullptr;
    return &rows_[static_cast<std::size_t>(row)];
}

int MarketModel::row_of_item(qint64 item_id) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].item_id == item_id) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace hubui::auc
