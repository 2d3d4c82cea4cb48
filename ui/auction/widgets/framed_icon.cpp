/*
 * Draws an icon clipped to a rounded rectangle, then its outline, on a pixmap sized in device
 * pixels but painted in logical ones.
 */
#include "ui/auction/widgets/framed_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <cstdint>
#include <limits>

namespace hubui::auc {
namespace {

constexpr double corner_radius = 6;

// Rounds and clamps to the int range: 45 at a ratio of 1.5 gives 68.
int device_pixels(int logical, double ratio) {
    const double scaled = std::round(static_cast<double>(logical) * ratio);
    // Written as a negation so that NaN, which fails every comparison, is caught here too.
    if (!(scaled > std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (scaled > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<int>(scaled);
}

}  // namespace

QPixmap framed_icon(const QPixmap& icon, QSize size, const QColor& colour, double device_pixel_ratio) {
    QPixmap framed(device_pixels(size.width(), device_pixel_ratio), device_pixels(size.height(), device_pixel_ratio));
    framed.setDevicePixelRatio(device_pixel_ratio);
    framed.fill(Qt::transparent);
    if (framed.isNull()) return framed;

    QPainter painter(&framed);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The half-pixel inset centres the one-pixel pen inside the edge, so no side is cut off.
    const QRectF r = QRectF(0, 0, size.width(), size.height()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath rounded;
    rounded.addRoundedRect(r, corner_radius, corner_radius);
    painter.save();
    painter.setClipPath(rounded);
    painter.drawPixmap(r, icon, QRectF(icon.rect()));
    // Lifts the clip, which would otherwise cut the outer half of the outline.
    painter.restore();
    painter.setPen(QPen(colour, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(r, corner_radius, corner_radius);
    return framed;
}

}  // namespace hubui::auc
