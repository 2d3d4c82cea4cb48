#pragma once

// The roles the auction tables carry beside their texts, shared by the models, the proxies, the
// delegates and the tabs: tables show text and sort on the raw value.

#include <Qt>

namespace hubui::auc {

enum ItemRole : int {
    // Text columns: the display text lower-cased (QString); number columns: the value as double;
    // invalid where the cell shows the dash.
    SortKeyRole = Qt::UserRole + 1,
    // The row's item id as qlonglong.
    ItemIdRole = Qt::UserRole + 2,
    // int: the item's quality (1 where a table has none).
    QualityRole = Qt::UserRole + 3,
    // The 30-day trend values as QList<double>, in the trend column only.
    TrendRole = Qt::UserRole + 4,
};

static_assert(SortKeyRole == 257 && TrendRole == 260, "the roles' numbers are part of what the tables promise");

}  // namespace hubui::auc
