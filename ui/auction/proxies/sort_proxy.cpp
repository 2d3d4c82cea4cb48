#include "ui/auction/proxies/sort_proxy.h"

#include <QAbstractTableModel>

#include <iterator>

#include "ui/auction/models/item_roles.h"
#include "ui/auction/models/market_model.h"
#include "ui/auction/models/sort_keys.h"
#include "ui/auction/proxies/row_signals.h"

namespace hubui::auc {

SortProxy::SortProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(SortKeyRole);
    setDynamicSortFilter(true);
    idle_timer_.setSingleShot(true);
    connect(&idle_timer_, &QTimer::timeout, this, [this] { rank_next_column(); });
}

SortProxy::~SortProxy() = default;

int SortProxy::shown_sort_column() const { return market_ != nullptr ? market_->sort_column() : sortColumn(); }

Qt::SortOrder SortProxy::shown_sort_order() const { return market_ != nullptr ? market_->sort_order() : sortOrder(); }

QVariant SortProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    QVariant value = QSortFilterProxyModel::headerData(section, orientation, role);
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section != shown_sort_column()) return value;
    return value.toString() +
           (shown_sort_order() == Qt::AscendingOrder ? QStringLiteral(" \u25B2") : QStringLiteral(" \u25BC"));
}

void SortProxy::sort(int column, Qt::SortOrder order) {
    if (market_ != nullptr) {
        // The proxy's columns are the model's. A sort that changes nothing moves no arrow either.
        const int was_column = market_->sort_column();
        const Qt::SortOrder was_order = market_->sort_order();
        market_->sort(column, order);
        if (market_->sort_column() == was_column && market_->sort_order() == was_order) return;
    } else {
        // Ranking ahead waits for the pause after a sort; the first sort starts it.
        rank_while_idle();
        QSortFilterProxyModel::sort(column, order);
    }
    const int columns = columnCount();
    if (columns > 0) Q_EMIT headerDataChanged(Qt::Horizontal, 0, columns - 1);
}

void SortProxy::setSourceModel(QAbstractItemModel* model) {
    for (const QMetaObject::Connection& connection : source_connections_)
        disconnect(connection);
    source_connections_.clear();
    // A sort asked for before moves to the side that sorts the new source.
    const int column = shown_sort_column();
    const Qt::SortOrder order = shown_sort_order();
    auto* market = dynamic_cast<MarketModel*>(model);
    if (market != nullptr && sortColumn() >= 0) QSortFilterProxyModel::sort(-1);
    market_ = market;
    ranks_.set_model(market_ != nullptr ? nullptr : dynamic_cast<QAbstractTableModel*>(model));
    if (market_ != nullptr) {
        source_connections_.push_back(connect(market_, &QObject::destroyed, this, [this] { market_ = nullptr; }));
    } else if (model != nullptr) {
        // Connected before the base class connects its own handlers, which re-sort at once on some
        // of these: the ranks must be stale by then. The "about to" signals come before any row
        // moves; dataChanged has none, so this order is what keeps a changed key from being
        // compared by its old rank.
        const auto stale = [this] {
            ranks_.stale();
            rank_while_idle();
        };
        // A change that leaves every sort key as it was keeps the ranks.
        const auto data_changed = [this, stale](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
            if (roles.isEmpty() || roles.contains(SortKeyRole)) stale();
        };
        using Model = QAbstractItemModel;
        source_connections_ = connect_row_changes(model, this, stale);
        const QMetaObject::Connection more[] = {
            connect(model, &Model::dataChanged, this, data_changed),
            connect(model, &Model::columnsAboutToBeInserted, this, stale),
            connect(model, &Model::columnsInserted, this, stale),
            connect(model, &Model::columnsAboutToBeRemoved, this, stale),
            connect(model, &Model::columnsRemoved, this, stale),
            connect(model, &Model::columnsAboutToBeMoved, this, stale),
            connect(model, &Model::columnsMoved, this, stale),
            connect(model, &QObject::destroyed, this, [this] { ranks_.set_model(nullptr); }),
        };
        source_connections_.insert(source_connections_.end(), std::begin(more), std::end(more));
    }
    QSortFilterProxyModel::setSourceModel(model);
    if (column >= 0 && (column != shown_sort_column() || order != shown_sort_order())) {
        if (market_ != nullptr) {
            market_->sort(column, order);
        } else {
            QSortFilterProxyModel::sort(column, order);
        }
    }
    rank_while_idle();
}

namespace {
// How long the table must have been left alone before the ranking starts or goes on.
constexpr int settle_ms = 250;
}  // namespace

void SortProxy::rank_while_idle() {
    // The first column waits until the change has been shown and the window is quiet again, and
    // every further change waits as long again; the others follow one per turn of the event loop,
    // so input is never kept waiting for more than one column.
    if (ranks_.model() == nullptr) return;
    idle_timer_.start(settle_ms);
}

void SortProxy::rank_next_column() {
    // A small table ranks a column faster than a sort needs it, and a table nobody sorts never
    // needs one: ranking it would only hold up the window.
    constexpr int rows_worth_it = 2000;
    if (ranks_.model() == nullptr || sortColumn() < 0 || ranks_.model()->rowCount() < rows_worth_it ||
        !ranks_.rank_next())
        return;
    idle_timer_.start(0);
}

bool SortProxy::lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const {
    // Called some 1.7 million times for a sort of 100,000 rows: the ranked path is kept short.
    const int column = source_left.column();
    if (ranks_.model() != nullptr && source_left.model() == ranks_.model() && source_right.column() == column) {
        const std::vector<int>* ranks = ranks_.of(column);
        const auto left = static_cast<std::size_t>(source_left.row());
        const auto right = static_cast<std::size_t>(source_right.row());
        if (ranks != nullptr && left < ranks->size() && right < ranks->size()) {
            const int left_rank = (*ranks)[left];
            const int right_rank = (*ranks)[right];
            if ((left_rank | right_rank) >= 0) return left_rank < right_rank;
            return rank_less(left_rank, right_rank, sortOrder());
        }
    }
    return sort_key_less(source_left.data(SortKeyRole), source_right.data(SortKeyRole), sortOrder());
}

}  // namespace hubui::auc
