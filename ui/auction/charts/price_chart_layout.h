#pragma once

// Where the price chart's two panels go and how times and prices map to pixels in them. Pure.

#include <QRectF>

#include <vector>

namespace hubui::auc {

struct PlotRects {
    QRectF plot;   // the prices
    QRectF lower;  // listed supply and estimated turnover
};

// The panels of a chart of that size whose legend takes `legend_rows` rows: price labels on the
// right, the time labels under the lower panel.
PlotRects plot_rects(double width, double height, int legend_rows);

// 2 when the legend entries (each its full width: mark, label and gap) do not fit beside each
// other on a chart of that width, else 1.
int legend_rows(const std::vector<double>& entry_widths, double width);

// X of a time on the rect; the rect's middle for an empty range.
double time_x(const QRectF& rect, double t, double start, double end);
// Y of a price on the rect; the rect's middle for an empty range.
double price_y(const QRectF& rect, double value, double min, double max);

}  // namespace hubui::auc
