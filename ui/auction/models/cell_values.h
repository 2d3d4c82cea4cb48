#pragma once

// What the four auction table models give besides their texts: the two alignments, the colours by
// sign, the sort key of a text, and tool tips that always read as plain text.

#include <QColor>
#include <QString>
#include <QVariant>

namespace hubui::auc {

// 129 and 130.
inline constexpr int align_left = Qt::AlignLeft | Qt::AlignVCenter;
inline constexpr int align_right = Qt::AlignRight | Qt::AlignVCenter;

// The theme's up colour above 0, down below 0, inkSoft at 0.
const QColor& sign_color(double x);
// A solid brush of the colour, as the foreground role carries it.
QVariant brush_value(const QColor& color);
// A text column sorts on its text lower-cased.
QVariant text_key(const QString& shown);

// A cell's tool tip. Qt shows a tool tip as rich text whenever it looks like markup, and the texts
// of these tables come from the price server and the player's saved files: such a text is handed
// over escaped, so it shows exactly as the cell does; every other text is handed over unchanged.
QVariant tip_value(const QString& text);

}  // namespace hubui::auc
