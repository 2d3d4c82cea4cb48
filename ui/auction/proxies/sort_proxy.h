#pragma once

// Sorts an auction table on its sort keys (item_roles.h) rather than its texts, so money sorts as
// copper. Cells without a value sort after every cell with one, whichever way the user sorts, and
// the sorted column's title carries the sort arrow: the tables hide the header's own indicator.

#include <QSortFilterProxyModel>

namespace hubui::auc {

class SortProxy : public QSortFilterProxyModel {
public:
    explicit SortProxy(QObject* parent);
    ~SortProxy() override;

    // The sorted column's title reads "<title> ▲" in ascending and "<title> ▼" in descending order.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const override;
};

}  // namespace hubui::auc
