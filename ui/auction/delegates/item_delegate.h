#pragma once

// The item column of the auction tables: the item's icon from the current icon cache, or a
// lettered badge in the item's quality colour while there is none, then the name, elided.

#include <QString>
#include <QStyledItemDelegate>

namespace hubui::auc {

// The badge's letter: the first letter or digit of the name, upper-cased; "·" when there is none.
QString badge_letter(const QString& name);

class ItemDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~ItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace hubui::auc
