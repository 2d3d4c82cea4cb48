/*
 * Paints how many units are on offer up to each price, as a filled staircase over a grid.
 * set_levels replaces the rows and asks for a repaint; paintEvent then works out scales, grid,
 * steps and labels afresh from levels_ and the widget's size. The rows must come in rising order
 * of price with running totals in cumulative, because the first and last rows alone set both
 * scales.
 */
#include "ui/auction/charts/depth_chart.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "auction/money/money_text.h"
#include "ui/auction/charts/chart_drawing.h"
#include "ui/auction/charts/chart_ticks.h"
#include "ui/theme/colors.h"

namespace hubui::auc {
namespace {

QString qtext(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

DepthChart::DepthChart(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

DepthChart::~DepthChart() = default;

QSize DepthChart::sizeHint() const { return {280, 170}; }

QSize DepthChart::minimumSizeHint() const { return {200, 120}; }

void DepthChart::set_levels(std::vector<lw::V2DepthRow> levels) {
    levels_ = std::move(levels);
    update();
}

QRectF DepthChart::plot_rect(int width, int height) {
    // Unit labels on the left, price labels below.
    return {46, 12, std::max(width - 46.0 - 14.0, 10.0), std::max(height - 12.0 - 24.0, 10.0)};
}

void DepthChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    draw_card(painter, QRectF(rect()));
    painter.setFont(chart_font(font()));
    if (levels_.empty()) {
        draw_empty_text(painter, QRectF(rect()), QStringLiteral("No listings to show the depth of."));
        return;
    }

    const QRectF plot = plot_rect(width(), height());
    const auto p0 = static_cast<double>(levels_.front().price);
    const auto p1 = static_cast<double>(levels_.back().price);
    // The last price stays clear of the right edge; a single price still gets a width.
    const double span = p1 > p0 ? (p1 - p0) * 1.08 : std::max(p0 * 0.1, 1.0);
    // At least 1, because y_of divides by it.
    const double units_max = std::max(static_cast<double>(levels_.back().cumulative), 1.0);
    // With prices from 100 to 200 the span is 108, so the last price lands about 93% of the way
    // across.
    const auto x_of = [&](double price) { return plot.left() + plot.width() * (price - p0) / span; };
    // Screen y grows downwards, so units are subtracted from the bottom; the 6 px leave room above
    // the highest step.
    const auto y_of = [&](double units) { return plot.bottom() - (plot.height() - 6) * units / units_max; };

    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetricsF metrics(painter.font());
    for (double units : nice_ticks(0, units_max, 3)) {
        // The middle of a pixel row, so the 1 px grid line falls on one row.
        const double y = std::round(y_of(units)) + 0.5;
        painter.setPen(QPen(theme::chartGrid, 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(theme::chartLabel);
        const QString label = qtext(lw::group_digits(static_cast<std::int64_t>(units)));
        painter.drawText(QRectF(2, y - 8, 40, 16), Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(label, Qt::ElideRight, 40));
    }

    // Starts on the baseline at the first price, so the first segment rises straight up to that
    // level's total.
    QPainterPath steps(QPointF(plot.left(), plot.bottom()));
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        const double x = x_of(static_cast<double>(levels_[i].price));
        // A level's total holds until the next price, and the last one runs on to the plot's right
        // edge.
        const double next = i + 1 < levels_.size() ? x_of(static_cast<double>(levels_[i + 1].price)) : plot.right();
        const double y = y_of(static_cast<double>(levels_[i].cumulative));
        steps.lineTo(x, y);
        steps.lineTo(next, y);
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    // The fill needs a closed shape, but the outline is stroked from the open path; otherwise the
    // accent line would also run down the right side and along the bottom.
    QPainterPath area = steps;
    area.lineTo(plot.right(), plot.bottom());
    area.closeSubpath();
    QColor fill = theme::accent;
    fill.setAlpha(48);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(area);
    painter.setPen(QPen(theme::accent, 1.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(steps);

    // Drawn after the fill so that the axis stays visible on top of it.
    painter.setPen(QPen(theme::chartAxis, 1));
    painter.drawLine(QPointF(plot.left(), plot.bottom() + 0.5), QPointF(plot.right(), plot.bottom() + 0.5));

    painter.setPen(theme::chartLabel);
    // Each price label gets half the width and is shortened to 4 px less, so the two cannot run
    // into each other.
    const double half = plot.width() / 2;
    painter.drawText(QRectF(plot.left(), plot.bottom() + 4, half, 16), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(qtext(lw::money_text(levels_.front().price)), Qt::ElideRight, half - 4));
    // With a single price both labels would be the same, so only the left one is drawn.
    if (p1 > p0) {
        painter.drawText(QRectF(plot.center().x(), plot.bottom() + 4, half, 16), Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(qtext(lw::money_text(levels_.back().price)), Qt::ElideLeft, half - 4));
    }
}

}  // namespace hubui::auc
