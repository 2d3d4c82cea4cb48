#pragma once

// The price history chart of the item terminal: daily candles, the hourly market and lowest
// prices, two moving averages, and a lower panel of listed supply and estimated turnover, with a
// read-out that follows the mouse. Its numbers are worked out when the history, the window or the
// series change; painting and mouse moves only map them to pixels.

#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

#include "prices/documents/item_history.h"
#include "ui/auction/charts/chart_drawing.h"
#include "ui/auction/charts/price_chart_data.h"
#include "ui/auction/charts/price_chart_layout.h"

class QPainter;

namespace hubui::auc {

class PriceChart : public QWidget {
public:
    explicit PriceChart(QWidget* parent = nullptr);
    ~PriceChart() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // A null history means that no item is chosen. `now` is the time the chart counts back from.
    void set_history(std::shared_ptr<const lw::V2ItemHistory> history, double now);
    void set_series(bool candles, bool market, bool lowest, bool sma, bool ema);
    // 0 "24h", 1 "7d", 2 "14d", 3 "30d".
    void set_window(int window);

    PlotRects plot_rects() const;
    std::vector<LegendEntry> legend_entries() const;
    int legend_rows() const;
    QStringList hover_lines() const;
    int nearest_hourly_row(double t) const;
    int daily_row_at(double t) const;

    const PriceChartData& data() const { return data_; }
    // Not `window()`, which names the widget's top-level window.
    int chart_window() const { return window_; }
    // The mouse as a fraction of the plot's width; -1 when it is not over the panels.
    double hover() const { return hover_; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    bool daily_mode() const { return is_daily_window(window_); }

    void paint_price_grid(QPainter& painter, const PlotRects& rects) const;
    void paint_time_grid(QPainter& painter, const PlotRects& rects) const;
    void paint_bars(QPainter& painter, const QRectF& lower) const;
    void paint_candles(QPainter& painter, const QRectF& plot) const;
    void paint_lines(QPainter& painter, const QRectF& plot) const;
    void paint_legends(QPainter& painter, const PlotRects& rects) const;
    void paint_hover(QPainter& painter, const PlotRects& rects) const;

    std::shared_ptr<const lw::V2ItemHistory> history_;
    double now_ = 0;
    int window_ = 1;
    PriceSeries shown_;
    double hover_ = -1.0;
    PriceChartData data_;
};

}  // namespace hubui::auc
