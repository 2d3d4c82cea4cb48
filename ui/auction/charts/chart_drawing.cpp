/*
 * Draws the parts that charts share with a painter the caller has already begun. The legend and
 * empty-text functions use whatever font that painter holds, so the caller sets chart_font on it
 * first. A legend is laid out by passing the x returned by one draw_legend_item call into the
 * next.
 */
#include "ui/auction/charts/chart_drawing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include "ui/theme/colors.h"

namespace hubui::auc {
namespace {

// Measured from the mark's start to the label: the line is 13 px long and the box ends at 10, so
// both stay clear of the text.
constexpr double mark_width = 18;
constexpr double entry_gap = 14;

}  // namespace

QFont chart_font(const QFont& widget_font) {
    QFont font = widget_font;
    font.setPixelSize(11);
    return font;
}

double legend_item_width(const QFontMetricsF& metrics, const QString& label) {
    return metrics.horizontalAdvance(label) + mark_width + entry_gap;
}

void draw_card(QPainter& painter, const QRectF& rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(theme::hairline, 1, Qt::SolidLine));
    painter.setBrush(theme::cardFill);
    // The half-pixel inset keeps the 1 px outline wholly inside the rect, on whole pixels.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.restore();
}

double draw_legend_item(QPainter& painter, double x, double y, double right, const QColor& colour, const QString& label,
                        Qt::PenStyle style, bool boxed) {
    const QFontMetricsF metrics(painter.font());
    const double advance = metrics.horizontalAdvance(label);
    // The trailing gap counts too: a 40 px label at x 100 is drawn only if right is at least 172.
    if (x + advance + mark_width + entry_gap > right) return x;
    painter.save();
    if (boxed) {
        painter.setPen(QPen(colour, 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(x + 3, y - 5, 7, 10));
    } else {
        painter.setPen(QPen(colour, 2, style));
        painter.drawLine(QPointF(x, y), QPointF(x + 13, y));
    }
    painter.setPen(theme::chartLabel);
    painter.drawText(QRectF(x + mark_width, y - 8, advance + 2, 16), Qt::AlignLeft | Qt::AlignVCenter, label);
    painter.restore();
    return x + advance + mark_width + entry_gap;
}

double draw_legend_item(QPainter& painter, double x, double y, double right, const LegendEntry& entry) {
    return draw_legend_item(painter, x, y, right, entry.colour, entry.label, entry.style, entry.boxed);
}

void draw_empty_text(QPainter& painter, const QRectF& widget_rect, const QString& text) {
    painter.save();
    painter.setPen(theme::chartLabel);
    painter.drawText(widget_rect.adjusted(16, 8, -16, -8), Qt::AlignCenter | Qt::TextWordWrap, text);
    painter.restore();
}

}  // namespace hubui::auc
