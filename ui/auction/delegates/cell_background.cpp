/*
 * Clears text and icon in its own by-value copy of the option, so the caller's option still has
 * both for the drawing that follows.
 */
#include "ui/auction/delegates/cell_background.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QWidget>

namespace hubui::auc {

void paint_cell_background(QPainter* painter, QStyleOptionViewItem option) {
    option.text.clear();
    option.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &option, painter, widget);
}

}  // namespace hubui::auc
