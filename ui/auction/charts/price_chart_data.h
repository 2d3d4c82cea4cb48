#pragma once

// The numbers the price chart draws, worked out once whenever its history, window or series
// change, so that painting and mouse moves only map them to pixels. Pure functions over a
// history; only the hover read-out's hourly time depends on the process's time zone.

#include <QString>
#include <QStringList>

#include <vector>

#include "auction/series/price_series.h"
#include "prices/documents/item_history.h"
#include "ui/auction/charts/chart_drawing.h"

namespace hubui::auc {

// One slot of the lower panel: an hour or the visible part of a day.
struct VolumeBar {
    double start = 0;
    double end = 0;
    double supply = 0;
    double turnover = 0;

    bool operator==(const VolumeBar&) const = default;
};

// Which series the chart shows.
struct PriceSeries {
    bool candles = true;
    bool market = true;
    bool lowest = true;
    bool sma = true;
    bool ema = true;
};

struct PriceChartData {
    double range_start = 0;  // the visible times, Unix seconds
    double range_end = 0;
    std::vector<lw::V2HourRow> hourly_rows;  // inside the range
    std::vector<lw::V2DayRow> daily_rows;    // overlapping the range
    std::vector<lw::SeriesPoint> sma_points;
    std::vector<lw::SeriesPoint> ema_points;
    std::vector<VolumeBar> bars;
    double price_min = 0;  // the price axis, copper
    double price_max = 0;
    double peak_supply = 0;
    double peak_turnover = 0;
};

// The 14d and 30d windows draw days; 24h and 7d draw hours.
bool is_daily_window(int window);

// `history` may be null (no item chosen): then only the range is set, ending at now.
PriceChartData price_chart_data(const lw::V2ItemHistory* history, double now, int window, const PriceSeries& shown);

// The legend of the price plot, in drawing order: only the series that are shown and have data.
std::vector<LegendEntry> legend_entries(const PriceChartData& data, const PriceSeries& shown, bool daily_mode);

// The hourly row nearest to t (the first on a tie), or -1 when there is none.
int nearest_hourly_row(const std::vector<lw::V2HourRow>& rows, double t);

// The daily row whose day holds t. When there are no hourly rows to point at instead, the day whose
// middle is nearest to t (the first on a tie). Else -1.
int daily_row_at(const std::vector<lw::V2DayRow>& daily, bool hourly_empty, double t);

// The read-out for the mouse at `hover` (a fraction of the plot's width; below 0: none): the
// hourly row nearest to it and its day, or the day alone when there are no hourly rows.
QStringList hover_lines(const PriceChartData& data, double hover);

// The time under the mouse.
double hover_time(const PriceChartData& data, double hover);

}  // namespace hubui::auc
