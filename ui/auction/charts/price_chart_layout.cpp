/*
 * Splits the chart's area into a price panel and a lower panel, and maps times and prices onto
 * them. The legend's row count feeds into the split, so it has to be known before the panels are
 * placed.
 */
#include "ui/auction/charts/price_chart_layout.h"

#include <algorithm>
#include <cmath>

namespace hubui::auc {
namespace {

constexpr double legend_row_height = 16;
constexpr double left_margin = 12;
constexpr double right_margin = 66;  // the price labels
constexpr double panel_gap = 24;
constexpr double time_labels = 24;

}  // namespace

// At 640 by 420 with one legend row, top is 28 and h is 344; the prices get 240 and the lower
// panel runs from 292 to 396, leaving 24 for the time labels.
PlotRects plot_rects(double width, double height, int legend_rows) {
    const double top = (legend_rows - 1) * legend_row_height + 28;
    const double h = std::max(height - top - panel_gap - time_labels, 20.0);
    const double main_height = std::floor(h * 0.7);
    const double w = std::max(width - left_margin - right_margin, 10.0);
    return {QRectF(left_margin, top, w, main_height),
            QRectF(left_margin, top + main_height + panel_gap, w, h - main_height)};
}

int legend_rows(const std::vector<double>& entry_widths, double width) {
    double total = 0;
    for (double w : entry_widths)
        total += w;
    // Compares with the same plot width that plot_rects uses; the limits must stay equal.
    return total > std::max(width - left_margin - right_margin, 10.0) ? 2 : 1;
}

double time_x(const QRectF& rect, double t, double start, double end) {
    // Also catches NaN ends, and avoids a division by zero.
    if (!(end > start)) return rect.center().x();
    return rect.left() + rect.width() * (t - start) / (end - start);
}

double price_y(const QRectF& rect, double value, double min, double max) {
    if (min >= max) return rect.center().y();
    return rect.bottom() - rect.height() * (value - min) / (max - min);
}

}  // namespace hubui::auc
