/*
 * Draws each day's realized result as a bar and the running total as a line, on two value scales
 * that share one plot rectangle. set_days stores the days and asks for a repaint; paintEvent then
 * derives the scales, ticks and pixel positions afresh from days_, so nothing has to be kept in
 * step between paints. Horizontal positions come from time, not from the index, so days without an
 * entry leave a gap. The zero line belongs to the daily scale; the running total's own zero can
 * lie at another height.
 */
#include "ui/auction/charts/pnl_chart.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/auction/charts/chart_drawing.h"
#include "ui/auction/charts/chart_ticks.h"
#include "ui/theme/colors.h"

namespace hubui::auc {
namespace {

constexpr double day_seconds = 86'400;

double pixel_centre(double at) { return std::round(at) + 0.5; }

// Y grows downwards, so low lands on the bottom edge and high on the top one. The scale must have
// high above low, which value_scale ensures.
double scale_y(const QRectF& plot, const ValueScale& scale, double value) {
    return plot.bottom() - plot.height() * (value - scale.low) / (scale.high - scale.low);
}

}  // namespace

// Both ends start at 0, which is why zero stays on the axis. {-50, 100} has a range of 150 and a
// margin of 12, giving -62 to 112; {100} gives 0 to 108, with the bars standing on the bottom
// edge.
ValueScale value_scale(const std::vector<double>& values) {
    ValueScale scale{0, 0};
    for (double v : values) {
        scale.low = std::min(scale.low, v);
        scale.high = std::max(scale.high, v);
    }
    // No values, or only zeros, leave both ends at 0; without this scale_y would divide by zero.
    if (scale.high - scale.low <= 0) scale.high = scale.low + 1;
    // Taken before either end moves, so that both get the same margin.
    const double margin = (scale.high - scale.low) * 0.08;
    if (scale.low < 0) scale.low -= margin;
    scale.high += margin;
    return scale;
}

PnlChart::PnlChart(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding); }

PnlChart::~PnlChart() = default;

QSize PnlChart::sizeHint() const { return {640, 240}; }

QSize PnlChart::minimumSizeHint() const { return {320, 150}; }

void PnlChart::set_days(std::vector<lw::PnlDay> days) {
    days_ = std::move(days);
    update();
}

// The lower limits of 10 keep the rectangle from turning inside out on a tiny widget. At 640 by
// 240 it is 506 wide and 184 high.
QRectF PnlChart::plot_rect(int width, int height) {
    // Daily labels on the left, running-total labels on the right, the legend above, days below.
    return {64, 30, std::max(width - 64.0 - 70.0, 10.0), std::max(height - 30.0 - 26.0, 10.0)};
}

void PnlChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    draw_card(painter, QRectF(rect()));
    painter.setFont(chart_font(font()));
    if (days_.empty()) {
        draw_empty_text(painter, QRectF(rect()),
                        QStringLiteral("No sales or purchases in this time yet. Your ledger fills as Corvane Zovor "
                                       "records your auctions in the game."));
        return;
    }

    const QRectF plot = plot_rect(width(), height());
    std::vector<double> realized;
    std::vector<double> cumulative;
    for (const lw::PnlDay& day : days_) {
        realized.push_back(static_cast<double>(day.realized));
        cumulative.push_back(static_cast<double>(day.cumulative));
    }
    const ValueScale daily = value_scale(realized);
    const ValueScale running = value_scale(cumulative);
    // The early return above guarantees a first and a last day here.
    const double t0 = days_.front().start;
    // Days out of order would give no width; one day's width keeps the mapping finite.
    const double span = std::max(days_.back().start + day_seconds - t0, day_seconds);
    // Gives the middle of a day: with seven days in a row, the first sits at 1/14 of the width and
    // the last at 13/14, so outer bars keep room beside them.
    const auto x_of = [&](double start) { return plot.left() + plot.width() * (start + day_seconds / 2 - t0) / span; };

    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetricsF metrics(painter.font());
    const std::vector<double> left_ticks =
        nice_ticks(daily.low, daily.high, std::max(2, static_cast<int>(plot.height() / 40)));
    const std::vector<QString> left_labels = money_axis_labels(left_ticks);
    for (std::size_t i = 0; i < left_ticks.size(); ++i) {
        const double y = pixel_centre(scale_y(plot, daily, left_ticks[i]));
        painter.setPen(QPen(theme::chartGrid, 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        // The grid line is already drawn; only the text is left out.
        if (left_labels[i].isEmpty()) continue;
        painter.setPen(theme::chartLabel);
        painter.drawText(QRectF(4, y - 8, 56, 16), Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(left_labels[i], Qt::ElideRight, 56));
    }
    // The running total has labels only: a second grid would cross the first.
    const std::vector<double> right_ticks = nice_ticks(running.low, running.high, 3);
    const std::vector<QString> right_labels = money_axis_labels(right_ticks);
    painter.setPen(theme::chartTurnover);
    for (std::size_t i = 0; i < right_ticks.size(); ++i) {
        if (right_labels[i].isEmpty()) continue;
        const double y = pixel_centre(scale_y(plot, running, right_ticks[i]));
        painter.drawText(QRectF(plot.right() + 6, y - 8, 62, 16), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(right_labels[i], Qt::ElideRight, 62));
    }

    // The bars start from the daily scale's zero, which lies inside the plot because value_scale
    // includes it.
    const double y0 = pixel_centre(scale_y(plot, daily, 0));
    // A bar takes 64 % of its day's width within limits: on a 506 pixel plot, 30 days give about
    // 10.8 pixels, while 7 days would give 46 and are held at 22.
    const double bar_width = std::clamp(plot.width() * (day_seconds / span) * 0.64, 2.0, 22.0);
    painter.setPen(Qt::NoPen);
    for (const lw::PnlDay& day : days_) {
        if (day.realized == 0) continue;
        const double x = x_of(day.start);
        const double y = scale_y(plot, daily, static_cast<double>(day.realized));
        // Taking the smaller y as the top lets one rectangle serve gains and losses, and the
        // minimum height of 1 keeps a tiny result visible.
        painter.fillRect(QRectF(x - bar_width / 2, std::min(y0, y), bar_width, std::max(std::abs(y0 - y), 1.0)),
                         day.realized > 0 ? theme::up : theme::down);
    }
    // Drawn after the bars, so that the axis stays unbroken across their ends.
    painter.setPen(QPen(theme::chartAxis, 1));
    painter.drawLine(QPointF(plot.left(), y0), QPointF(plot.right(), y0));

    painter.setRenderHint(QPainter::Antialiasing, true);
    const auto total_at = [&](const lw::PnlDay& day) {
        return QPointF(x_of(day.start), scale_y(plot, running, static_cast<double>(day.cumulative)));
    };
    QPainterPath total(total_at(days_.front()));
    for (std::size_t i = 1; i < days_.size(); ++i)
        total.lineTo(total_at(days_[i]));
    painter.setPen(QPen(theme::chartTurnover, 1.8, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(total);
    if (days_.size() == 1) {
        // A single day has no line to draw.
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::chartTurnover);
        painter.drawEllipse(total_at(days_.front()), 3, 3);
    }

    painter.setPen(theme::chartLabel);
    // Starts well left of the plot, so that the first label passes the overlap test.
    double next_left = plot.left() - 100;
    for (const TimeTick& tick : day_ticks(days_.front().start, days_.back().start, plot.width())) {
        const double w = metrics.horizontalAdvance(tick.label) + 4;
        // Labels are pushed inwards at both ends; the left edge wins when one is wider than the
        // plot.
        const double left = std::max(plot.left(), std::min(x_of(tick.time) - w / 2, plot.right() - w));
        if (left < next_left) continue;
        painter.drawText(QRectF(left, plot.bottom() + 5, w, 16), Qt::AlignCenter, tick.label);
        next_left = left + w + 8;
    }

    const double x =
        draw_legend_item(painter, plot.left(), 15, plot.right(), theme::up,
                         QStringLiteral("Daily Realized P&L (gain above the line, loss below)"), Qt::SolidLine, true);
    // Starts where the first entry ended and may run 60 pixels into the right-hand label margin,
    // which is 70 wide.
    draw_legend_item(painter, x, 15, plot.right() + 60, theme::chartTurnover, QStringLiteral("Running total"),
                     Qt::SolidLine, false);
}

}  // namespace hubui::auc
