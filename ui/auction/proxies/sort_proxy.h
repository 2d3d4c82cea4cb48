#pragma once

// Sorts an auction table on its sort keys (item_roles.h) rather than its texts, so money sorts as
// copper. Cells without a value sort after every cell with one, whichever way the user sorts, and
// the sorted column's title carries the sort arrow: the tables hide the header's own indicator.

#include <QMetaObject>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QVariant>

#include <vector>

#include "ui/auction/proxies/column_ranks.h"

namespace hubui::auc {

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
    // The user is busy with the table (a sort, a search): ranking ahead waits until they pause.
    void defer_idle_ranking();

private:
    // Ranks the columns a sort has not needed yet while nothing else happens, one column per
    // turn of the event loop, so that a click on a header finds its column ranked.
    void rank_while_idle();
    void rank_next_column();

    // Holds no table unless the source is a flat one: ranks are kept by row.
    mutable ColumnRanks ranks_;
    std::vector<QMetaObject::Connection> source_connections_;
    QTimer idle_timer_;
};

}  // namespace hubui::auc
