#include "ui/auction/proxies/sort_proxy.h"

#include "ui/auction/models/item_roles.h"

namespace hubui::auc {

SortProxy::SortProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(SortKeyRole);
    setDynamicSortFilter(true);
}

SortProxy::~SortProxy() = default;

QVariant SortProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    QVariant value = QSortFilterProxyModel::headerData(section, orientation, role);
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section != sortColumn()) return value;
    return value.toString() +
           (sortOrder() == Qt::AscendingOrder ? QStringLiteral(" \u25B2") : QStringLiteral(" \u25BC"));
}

void SortProxy::sort(int column, Qt::SortOrder order) {
    QSortFilterProxyModel::sort(column, order);
    const int columns = columnCount();
    if (columns > 0) Q_EMIT headerDataChanged(Qt::Horizontal, 0, columns - 1);
}

bool SortProxy::lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const {
    const QVariant left = source_left.data(SortKeyRole);
    const QVariant right = source_right.data(SortKeyRole);
    if (!left.isValid() || !right.isValid()) {
        if (!left.isValid() && !right.isValid()) return false;
        // Qt sorts descending by asking with the sides swapped; answering by the order keeps the
        // cells without a value last both ways.
        return sortOrder() == Qt::AscendingOrder ? left.isValid() : !left.isValid();
    }
    if (left.typeId() == QMetaType::QString) {
        const QString& left_text = *static_cast<const QString*>(left.constData());
        return QString::compare(left_text, right.toString(), Qt::CaseInsensitive) < 0;
    }
    return left.toDouble() < right.toDouble();
}

}  // namespace hubui::auc
