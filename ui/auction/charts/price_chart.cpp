/*
 * Holds what the price chart is asked to show and turns mouse positions into a hover fraction. The
 * setters store their input and go through rebuild, which recomputes data_ and asks for a repaint,
 * while mouse events change only hover_. The query methods hand this state to free functions, so
 * painting and callers get the same answers.
 */
#include "ui/auction/charts/price_chart.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>

#include <utility>

namespace hubui::auc {

PriceChart::PriceChart(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends move events only while a button is held down.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

PriceChart::~PriceChart() = default;

QSize PriceChart::sizeHint() const { return {640, 420}; }

QSize PriceChart::minimumSizeHint() const { return {360, 240}; }

void PriceChart::set_history(std::shared_ptr<const lw::V2ItemHistory> history, double now) {
    history_ = std::move(history);
    now_ = now;
    rebuild();
}

void PriceChart::set_series(bool candles, bool market, bool lowest, bool sma, bool ema) {
    shown_ = {candles, market, lowest, sma, ema};
    rebuild();
}

void PriceChart::set_window(int window) {
    window_ = window;
    rebuild();
}

// Must run after any change to history_, now_, window_ or shown_, since data_ is derived from all
// four.
void PriceChart::rebuild() {
    data_ = price_chart_data(history_.get(), now_, window_, shown_);
    update();
}

// The legend's row count shifts the panels down, so mouse handling and painting both take their
// rectangles from here.
PlotRects PriceChart::plot_rects() const { return auc::plot_rects(width(), height(), legend_rows()); }

std::vector<LegendEntry> PriceChart::legend_entries() const { return auc::legend_entries(data_, shown_, daily_mode()); }

int PriceChart::legend_rows() const {
    const QFontMetricsF metrics(chart_font(font()));
    std::vector<double> widths;
    for (const LegendEntry& entry : legend_entries())
        widths.push_back(legend_item_width(metrics, entry.label));
    return auc::legend_rows(widths, width());
}

QStringList PriceChart::hover_lines() const { return auc::hover_lines(data_, hover_); }

int PriceChart::nearest_hourly_row(double t) const { return auc::nearest_hourly_row(data_.hourly_rows, t); }

// The nearest-day fallback is switched on only when there are no hourly rows.
int PriceChart::daily_row_at(double t) const {
    return auc::daily_row_at(data_.daily_rows, data_.hourly_rows.empty(), t);
}

void PriceChart::mouseMoveEvent(QMouseEvent* event) {
    const PlotRects rects = plot_rects();
    const QPointF at = event->position();
    // The gap between the panels counts: the read-out follows the time, not the panel.
    const bool over = at.x() >= rects.plot.left() && at.x() <= rects.plot.right() && at.y() >= rects.plot.top() &&
                      at.y() <= rects.lower.bottom();
    // With a plot from x 12 to 574, a mouse at 293 gives 0.5. A fraction, unlike a time, still
    // fits the plot when the range changes under a resting mouse.
    hover_ = over ? (at.x() - rects.plot.left()) / rects.plot.width() : -1.0;
    update();
}

void PriceChart::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    hover_ = -1.0;
    update();
}

}  // namespace hubui::auc
