#pragma once

// The part of a table cell the style draws: selection, hover and alternating rows. The delegates
// draw text and icon themselves on top of it.

#include <QStyleOptionViewItem>

class QPainter;

namespace hubui::auc {

// Lets the style of the option's widget (else the application's) draw the item-view item with
// the option's text and icon taken out.
void paint_cell_background(QPainter* painter, QStyleOptionViewItem option);

}  // namespace hubui::auc
