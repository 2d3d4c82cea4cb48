#include "ui/auction/models/market_model.h"

#include <utility>

namespace hubui::auc {
namespace {

const MarketModel::SharedRows& no_rows() {
    static const MarketModel::SharedRows rows = std::make_shared<const std::vector<lw::MarketRow>>();
    return rows;
}

// The texts of the last rows asked for: the tabs that show one snapshot's rows ask in turn, and
// the controller may have made them ahead. GUI thread only, as the models are.
struct KeptTexts {
    std::weak_ptr<const std::vector<lw::MarketRow>> rows;
    // Held, so that texts made ahead wait for the models; dropped once their rows are gone.
    std::shared_ptr<const std::vector<MarketItemTexts>> texts;
    // Made ahead by the controller's worker for a snapshot's rows.
    bool ahead = false;
};

KeptTexts& kept_texts() {
    static KeptTexts kept;
    return kept;
}

std::shared_ptr<const std::vector<MarketItemTexts>> item_texts_of(const MarketModel::SharedRows& rows) {
    KeptTexts& kept = kept_texts();
    const MarketModel::SharedRows kept_rows = kept.rows.lock();
    if (kept_rows != nullptr && kept_rows.get() == rows.get() && kept.texts != nullptr &&
        kept.texts->size() == rows->size())
        return kept.texts;
    std::shared_ptr<const std::vector<MarketItemTexts>> texts = make_item_texts(*rows);
    // Texts made ahead wait for the tables of their snapshot: the Market Overview's few movers,
    // filled first, must not push out the texts of the 100,000 rows the other tables then show.
    if (!kept.ahead || kept_rows == nullptr) kept = {rows, texts, false};
    return texts;
}
}  // namespace

std::shared_ptr<const std::vector<MarketItemTexts>> make_item_texts(const std::vector<lw::MarketRow>& rows) {
    auto texts = std::make_shared<std::vector<MarketItemTexts>>();
    texts->reserve(rows.size());
    for (const lw::MarketRow& row : rows)
        texts->push_back(market_item_texts(row));
    return texts;
}

void keep_item_texts(const MarketModel::SharedRows& rows, std::shared_ptr<const std::vector<MarketItemTexts>> texts) {
    if (rows == nullptr || texts == nullptr || texts->size() != rows->size()) return;
    kept_texts() = {rows, std::move(texts), true};
}

MarketModel::MarketModel(std::vector<int> columns, QObject* parent)
    : QAbstractTableModel(parent),
      columns_(std::move(columns)),
      rows_(no_rows()),
      texts_(std::make_shared<const std::vector<MarketItemTexts>>()) {}

MarketModel::~MarketModel() = default;

QModelIndex MarketModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column < 0 || static_cast<std::size_t>(row) >= rows_->size() ||
        static_cast<std::size_t>(column) >= columns_.size())
        return {};
    return createIndex(row, column);
}

int MarketModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_->size());
}

int MarketModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant MarketModel::data(const QModelIndex& index, int role) const {
    // An index of this model is one that index() made: inside the table, with no parent.
    if (index.model() != this) return {};
    const auto at = static_cast<std::size_t>(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    if (at >= rows_->size() || column >= columns_.size()) return {};
    return market_cell((*rows_)[at], (*texts_)[at], columns_[column], role, change_shown_);
}

QVariant MarketModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    return market_header(columns_[static_cast<std::size_t>(section)], role);
}

void MarketModel::set_rows(std::vector<lw::MarketRow> rows) {
    share_rows(std::make_shared<const std::vector<lw::MarketRow>>(std::move(rows)));
}

void MarketModel::share_rows(SharedRows rows) {
    if (rows == nullptr) rows = no_rows();
    if (kept_texts().rows.expired()) kept_texts() = {};
    SharedTexts texts = item_texts_of(rows);
    beginResetModel();
    rows_ = std::move(rows);
    texts_ = std::move(texts);
    endResetModel();
}

void MarketModel::drop_rows_unannounced() {
    rows_ = no_rows();
    texts_ = std::make_shared<const std::vector<MarketItemTexts>>();
}

void MarketModel::set_change_columns(bool day, bool week) {
    if (day == change_shown_.day && week == change_shown_.week) return;
    change_shown_ = {day, week};
    if (rows_->empty() || columns_.empty()) return;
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
    return &(*rows_)[static_cast<std::size_t>(row)];
}

int MarketModel::row_of_item(qint64 item_id) const {
    for (std::size_t i = 0; i < rows_->size(); ++i) {
        if ((*rows_)[i].item_id == item_id) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace hubui::auc
