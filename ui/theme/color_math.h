#pragma once

// Colour arithmetic and the style-sheet spelling of a colour.

#include <QColor>
#include <QString>

namespace hubui::theme {

// a + (b - a) * t per component, rounded half up; always opaque.
QColor mix(const QColor& a, const QColor& b, double t);

// The colour with a float alpha (kept to 16 bits, so 0.95 reads back as 0.95).
QColor with_alpha(QColor color, double alpha);

// "#rrggbb" when opaque, else "rgba(r, g, b, 0.75)" with the alpha to two decimals.
QString css_color(const QColor& color);

}  // namespace hubui::theme
