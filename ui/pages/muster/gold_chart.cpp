/*
 * Draws the points as one line on a rounded card. Each paint scales them afresh, so the first and
 * last times meet the plot's left and right edges and the lowest and highest amounts its bottom
 * and top. With fewer than two points only the card is drawn.
 */
#include "ui/pages/muster/gold_chart.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "ui/theme/colors.h"

namespace hubui::mus {
namespace {

QPen solid_pen(const QColor& color, double width) {
    QPen pen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}

}  // namespace

GoldChart::GoldChart(QWidget* parent) : QWidget(parent) {}

GoldChart::~GoldChart() = default;

void GoldChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Half a pixel in, so the one-pixel outline isn't cut off at the widget's edge.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(solid_pen(theme::hairline, 1));
    painter.setBrush(theme::cardFill);
    painter.drawRoundedRect(card, 8, 8);
    if (points_.size() < 2) return;

    const QRectF plot = card.adjusted(12, 12, -12, -12);
    const auto [low, high] = std::minmax_element(points_.begin(), points_.end(),
                                                 [](const Point& a, const Point& b) { return a.second < b.second; });
    const double min = static_cast<double>(low->second);
    const double max = static_cast<double>(high->second);
    // In doubles: saved times and amounts reach 1e15 each, so their differences stay exact enough
    // for pixels and cannot overflow.
    const double first = static_cast<double>(points_.front().first);
    double span = static_cast<double>(points_.back().first) - first;
    // Points all at one time would otherwise give 0 / 0 for x.
    if (!(span > 1)) span = 1;

    QPainterPath path;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const double x = plot.left() + plot.width() * (static_cast<double>(points_[i].first) - first) / span;
        // y grows downwards: between 100 and 300, an amount of 150 lies a quarter of the way up.
        // Equal amounts run flat through the middle.
        const double y =
            min < max ? plot.bottom() - plot.height() * (static_cast<double>(points_[i].second) - min) / (max - min)
                      : plot.center().y();
        if (i == 0) {
            path.moveTo(x, y);
        } else {
            path.lineTo(x, y);
        }
    }
    // The card's brush is still set and would fill the path.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(solid_pen(theme::chartGrid, 1));
    painter.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));
    painter.setPen(solid_pen(theme::highlight, 2));
    painter.drawPath(path);
}

}  // namespace hubui::mus
