#pragma once

// Sorts an auction table on its sort keys (item_roles.h) rather than its texts, so money sorts as
// copper. Cells without a value sort after every cell with one, whichever way the user sorts, and
// the sorted column's title carries the sort arrow: the tables hide the header's own indicator.
//
// Over a `MarketModel` the sort is the model's own (MarketModel::sort): the model puts its rows
// in order from its columns' ranks in one pass, and the proxy lists them as they come, so a new
// snapshot, a new filter or a click on a header of a house of 100,000 items is not held up by a
// comparison sort. Over any other model the proxy sorts, comparing ranks of the column's keys.

#include <QMetaObject>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QVariant>

#include <vector>

#include "ui/auction/proxies/column_ranks.h"

namespace hubui::auc {

class MarketModel;

class SortProxy : public QSortFilterProxyModel {
public:
    explicit SortProxy(QObject* parent);
    ~SortProxy() override;

    // The sorted column's title reads "<title> ▲" in ascending and "<title> ▼" in descending order.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    void setSourceModel(QAbstractItemModel* model) override;

protected:
    bool lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const override;
    // The source when it is a market model, which sorts itself; else null.
    MarketModel* market_source() const { return market_; }

private:
    int shown_sort_column() const;
    Qt::SortOrder shown_sort_order() const;

    // Ranks the columns a sort has not needed yet while nothing else happens, one column per
    // turn of the event loop, so that a click on a header finds its column ranked.
    void rank_while_idle();
    void rank_next_column();

    MarketModel* market_ = nullptr;
    // Holds no table unless the source is a flat one other than a market model: ranks are kept by
    // row.
    mutable ColumnRanks ranks_;
    std::vector<QMetaObject::Connection> source_connections_;
    QTimer idle_timer_;
};

}  // namespace hubui::auc
