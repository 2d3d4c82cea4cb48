#pragma once

// The item terminal's tile picture: the item's icon with rounded corners and a one-pixel outline in
// the item's quality colour, drawn sharp for the screen's pixel ratio.

#include <QColor>
#include <QPixmap>
#include <QSize>

namespace hubui::auc {

// A transparent pixmap of `size` logical pixels at `device_pixel_ratio`, holding the whole icon
// scaled into a rounded rectangle and its outline in `colour`.
QPixmap framed_icon(const QPixmap& icon, QSize size, const QColor& colour, double device_pixel_ratio);

}  // namespace hubui::auc
