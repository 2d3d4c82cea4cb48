#include "ui/auction/models/market_model.h"

#include <utility>

#include "ui/auction/models/market_columns.h"
#include "ui/auction/models/row_order.h"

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

// The column ranks made ahead for a snapshot's rows, kept until those rows are gone.
struct KeptRanks {
    std::weak_ptr<const std::vector<lw::MarketRow>> rows;
    std::shared_ptr<const MarketColumnRanks> ranks;
};

KeptRanks& kept_ranks() {
    static KeptRanks kept;
    return kept;
}

std::shared_ptr<const MarketColumnRanks> ranks_ahead_of(const MarketModel::SharedRows& rows) {
    KeptRanks& kept = kept_ranks();
    const MarketModel::SharedRows kept_rows = kept.rows.lock();
    if (kept_rows == nullptr) {
        kept = {};
        return nullptr;
    }
    return kept_rows.get() == rows.get() ? kept.ranks : nullptr;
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

void keep_column_ranks(const MarketModel::SharedRows& rows, std::shared_ptr<const MarketColumnRanks> ranks) {
    if (rows == nullptr || ranks == nullptr) return;
    for (const std::optional<std::vector<int>>& column : ranks->by_id) {
        if (column && column->size() != rows->size()) return;
    }
    kept_ranks() = {rows, std::move(ranks)};
}

MarketRowsAhead make_rows_ahead(const std::vector<lw::MarketRow>& rows, ChangeColumns shown) {
    MarketRowsAhead ahead;
    auto texts = make_item_texts(rows);
    ahead.ranks = make_column_ranks(rows, *texts, screener_columns, shown);
    ahead.texts = std::move(texts);
    return ahead;
}

void keep_rows_ahead(const MarketModel::SharedRows& rows, const MarketRowsAhead& ahead) {
    keep_item_texts(rows, ahead.texts);
    keep_column_ranks(rows, ahead.ranks);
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
    const auto column = static_cast<std::size_t>(index.column());
    if (static_cast<std::size_t>(index.row()) >= rows_->size() || column >= columns_.size()) return {};
    const std::size_t at = stored(index.row());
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
    std::shared_ptr<const MarketColumnRanks> ranks = ranks_ahead_of(rows);
    beginResetModel();
    rows_ = std::move(rows);
    texts_ = std::move(texts);
    ranks_ahead_ = std::move(ranks);
    own_ranks_.clear();
    // New rows come sorted, each set by its own keys, equal keys in the snapshot's order.
    put_in_order(true, false);
    endResetModel();
}

void MarketModel::drop_rows_unannounced() {
    rows_ = no_rows();
    texts_ = std::make_shared<const std::vector<MarketItemTexts>>();
    order_.clear();
    ranks_ahead_.reset();
    own_ranks_.clear();
}

void MarketModel::set_change_columns(bool day, bool week) {
    if (day == change_shown_.day && week == change_shown_.week) return;
    // The ids whose keys come or go.
    const ChangeColumns was = change_shown_;
    const auto changes = [&](int id) {
        return (id == market_column::change_24h && day != was.day) ||
               (id == market_column::change_7d && week != was.week);
    };
    change_shown_ = {day, week};
    for (std::size_t column = 0; column < own_ranks_.size(); ++column) {
        if (changes(columns_[column])) own_ranks_[column] = {};
    }
    if (rows_->empty() || columns_.empty()) return;
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {});
    // The sorted column's keys changed: the rows are sorted again as new rows would be. (The tabs
    // set the flags just before they give the model new rows, so this order is never shown.)
    if (sort_column_ >= 0 && changes(columns_[static_cast<std::size_t>(sort_column_)])) put_in_order(true, true);
}

void MarketModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columnCount()) column = -1;
    // Sorting again the same way moves nothing (a view asks twice for each click on a header).
    if (column == sort_column_ && order == sort_order_) return;
    const bool same_column = column == sort_column_;
    const bool snapshot_ties = ties_in_snapshot_order_;
    sort_column_ = column;
    sort_order_ = order;
    put_in_order(false, true);
    // Equal keys that were in the snapshot's order under this column stay so, either way round.
    if (same_column && snapshot_ties) ties_in_snapshot_order_ = true;
}

void MarketModel::sort_ties_by_snapshot() {
    if (!ties_in_snapshot_order_) put_in_order(true, true);
}

void MarketModel::put_in_order(bool from_snapshot, bool announce) {
    const bool sorted = sort_column_ >= 0 && !rows_->empty();
    if (!sorted && order_.empty()) {
        ties_in_snapshot_order_ = true;
        return;
    }
    QModelIndexList moved;
    std::vector<std::size_t> moved_rows;
    if (announce) {
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        moved = persistentIndexList();
        moved_rows.reserve(static_cast<std::size_t>(moved.size()));
        for (const QModelIndex& index : moved)
            moved_rows.push_back(stored(index.row()));
    }
    const bool from_listed = !from_snapshot && !order_.empty();
    ties_in_snapshot_order_ = !from_listed;
    if (!sorted) {
        order_.clear();
        ties_in_snapshot_order_ = true;
    } else {
        std::vector<int> from = from_listed ? std::move(order_) : snapshot_order(rows_->size());
        if (const std::vector<int>* ranks = ranks_of(sort_column_)) {
            order_ = order_by_ranks(*ranks, from, sort_order_);
        } else {
            std::vector<QVariant> keys;
            market_column_keys(*rows_, *texts_, columns_[static_cast<std::size_t>(sort_column_)], change_shown_, keys);
            order_ = order_by_keys(keys, std::move(from), sort_order_);
        }
    }
    if (!announce) return;
    if (!moved.isEmpty()) {
        std::vector<int> listed_at(rows_->size());
        for (std::size_t row = 0; row < rows_->size(); ++row)
            listed_at[stored(static_cast<int>(row))] = static_cast<int>(row);
        QModelIndexList to;
        to.reserve(moved.size());
        for (qsizetype i = 0; i < moved.size(); ++i) {
            const std::size_t at = moved_rows[static_cast<std::size_t>(i)];
            to.append(at < listed_at.size() ? index(listed_at[at], moved[i].column()) : QModelIndex());
        }
        changePersistentIndexList(moved, to);
    }
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

const std::vector<int>* MarketModel::ranks_of(int column) {
    const int id = columns_[static_cast<std::size_t>(column)];
    if (ranks_ahead_ != nullptr) {
        if (const std::vector<int>* ahead = ranks_ahead_->of(id, change_shown_)) return ahead;
    }
    own_ranks_.resize(columns_.size());
    OwnRanks& own = own_ranks_[static_cast<std::size_t>(column)];
    if (!own.made) {
        own.made = true;
        market_column_keys(*rows_, *texts_, id, change_shown_, keys_);
        std::vector<int> ranks;
        if (rank_sort_keys(keys_, ranks, scratch_)) own.ranks = std::move(ranks);
        // The keys hold the rows' texts; they are not kept beyond the ranking.
        for (QVariant& key : keys_)
            key = QVariant();
    }
    return own.ranks ? &*own.ranks : nullptr;
}

int MarketModel::column_of(int column_id) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i] == column_id) return static_cast<int>(i);
    }
    return -1;
}

const lw::MarketRow* MarketModel::row_at(int row) const {
    if (row < 0 || row >= rowCount()) return nullptr;
    return &(*rows_)[stored(row)];
}

std::vector<char> MarketModel::rows_kept(const Keep& keep) const {
    std::vector<char> kept(rows_->size());
    for (std::size_t at = 0; at < kept.size(); ++at)
        kept[at] = keep((*rows_)[at], (*texts_)[at]) ? 1 : 0;
    if (order_.empty()) return kept;
    std::vector<char> listed(kept.size());
    for (std::size_t row = 0; row < listed.size(); ++row)
        listed[row] = kept[static_cast<std::size_t>(order_[row])];
    return listed;
}

int MarketModel::row_of_item(qint64 item_id) const {
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row) {
        if ((*rows_)[stored(row)].item_id == item_id) return row;
    }
    return -1;
}

}  // namespace hubui::auc
