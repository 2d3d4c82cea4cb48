/*
 * Turns an item's history into the rows, averages, bars and axis limits that the chart draws, and
 * answers legend and hover questions from that result. price_chart_data fixes the visible range
 * first, because the row filters, the averages and the bars are all cut to it. The price axis
 * comes last, as it is measured over the rows and averages already kept. The hover functions then
 * search only those kept rows, so the read-out cannot name a row outside the range.
 */
#include "ui/auction/charts/price_chart_data.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

#include "auction/money/money_text.h"
#include "auction/schedule/refresh_schedule.h"
#include "ui/theme/colors.h"

namespace hubui::auc {
namespace {

constexpr double day_seconds = 86'400;
constexpr double half_day = 43'200;
constexpr double half_hour = 1'800;
// The server keeps thirty days; older rows of a cached history are not shown.
constexpr double kept_seconds = 2'592'000;

QString qtext(const std::string& text) { return QString::fromStdString(text); }
QString money(std::int64_t copper) { return qtext(lw::money_text(copper)); }
QString count(std::int64_t n) { return qtext(lw::group_digits(n)); }

// Days count only when no hourly row has a time above 0, and then up to their end rather than
// their start. A history without rows gives 0.
double latest_time(const lw::V2ItemHistory& history) {
    double latest = 0;
    for (const lw::V2HourRow& row : history.hourly)
        latest = std::max(latest, row.time);
    if (history.hourly.empty() || latest <= 0) {
        for (const lw::V2DayRow& row : history.daily)
            latest = std::max(latest, row.day + day_seconds);
    }
    return latest;
}

// Needs the range in data to be set already. With a range ending at 10:00, the average of the
// current day would belong to the coming midnight; it is moved back to 10:00 and so stays visible
// instead of being filtered out.
std::vector<lw::SeriesPoint> points_in_range(std::vector<lw::SeriesPoint> points, const PriceChartData& data,
                                             bool daily_mode, double cutoff) {
    std::vector<lw::SeriesPoint> kept;
    for (lw::SeriesPoint point : points) {
        // A day's average belongs to the end of its day, which the range may cut.
        if (daily_mode) point.time = std::min(data.range_end, point.time + day_seconds);
        if (point.time >= data.range_start && point.time <= data.range_end && point.time >= cutoff)
            kept.push_back(point);
    }
    return kept;
}

// Widens [low, high] with every value above 0; the first one sets both ends.
struct PriceSpan {
    bool found = false;
    double low = 0;
    double high = 0;

    void add(double value) {
        // A price of 0 counts as no price; letting it in would drag the axis down to zero. Written
        // as a negation, the test also turns away NaN.
        if (!(value > 0)) return;
        if (!found) {
            found = true;
            low = high = value;
            return;
        }
        low = std::min(low, value);
        high = std::max(high, value);
    }
};

// Only visible series stretch the axis, so hiding one with extreme prices zooms in on the rest.
// Prices from 100 to 200 get a margin of 8 and an axis from 92 to 208; a flat 100 gets 95 to 105.
// With no price at all the axis runs from 0 to 1, which still has a height.
void set_price_range(PriceChartData& data, const PriceSeries& shown) {
    PriceSpan span;
    for (const lw::V2HourRow& row : data.hourly_rows) {
        if (shown.market) span.add(static_cast<double>(row.market));
        if (shown.lowest) span.add(static_cast<double>(row.lowest));
    }
    if (shown.candles) {
        for (const lw::V2DayRow& row : data.daily_rows) {
            span.add(static_cast<double>(row.high));
            span.add(static_cast<double>(row.low));
        }
    }
    if (shown.sma)
        for (const lw::SeriesPoint& point : data.sma_points)
            span.add(point.value);
    if (shown.ema)
        for (const lw::SeriesPoint& point : data.ema_points)
            span.add(point.value);
    // With every series hidden the axis still follows the market price.
    if (!span.found)
        for (const lw::V2HourRow& row : data.hourly_rows)
            span.add(static_cast<double>(row.market));

    data.price_min = span.low;
    data.price_max = span.high;
    // A flat price still gets room above and below it.
    const double margin = data.price_min < data.price_max ? (data.price_max - data.price_min) * 0.08
                                                          : std::max(data.price_max * 0.05, 1.0);
    // The margin may not push the axis below a price of 0.
    data.price_min = std::max(data.price_min - margin, 0.0);
    data.price_max += margin;
}

// An hourly bar reaches half an hour to each side of its row's time, a daily one from the day's
// start to its end, both cut to the range. A row exactly at range_start therefore gets only the
// right half of its slot.
void add_bars(PriceChartData& data, bool daily_mode) {
    if (daily_mode) {
        for (const lw::V2DayRow& row : data.daily_rows)
            data.bars.push_back({std::max(row.day, data.range_start), std::min(row.day + day_seconds, data.range_end),
                                 static_cast<double>(row.listed), static_cast<double>(row.turnover)});
    } else {
        for (const lw::V2HourRow& row : data.hourly_rows)
            data.bars.push_back({std::max(data.range_start, row.time - half_hour),
                                 std::min(data.range_end, row.time + half_hour), static_cast<double>(row.listed),
                                 static_cast<double>(row.turnover)});
    }
    // Supply and turnover have separate peaks, since each is drawn relative to its own. When there
    // are no positive values the peak stays 0, which paint_bars checks before dividing.
    for (const VolumeBar& bar : data.bars) {
        data.peak_supply = std::max(data.peak_supply, bar.supply);
        data.peak_turnover = std::max(data.peak_turnover, bar.turnover);
    }
}

QString day_open_close(const lw::V2DayRow& row) {
    return QStringLiteral("Day open ") + money(row.open) + QStringLiteral(", close ") + money(row.close);
}

QString day_high_low(const lw::V2DayRow& row) {
    return QStringLiteral("Day high ") + money(row.high) + QStringLiteral(", low ") + money(row.low);
}

}  // namespace

// Other window numbers, including unexpected ones, are treated as hourly.
bool is_daily_window(int window) { return window == 2 || window == 3; }

PriceChartData price_chart_data(const lw::V2ItemHistory* history, double now, int window, const PriceSeries& shown) {
    PriceChartData data;
    const double length = hub::window_seconds(window);
    // Set before the null check, so that a chart without an item still has a time range.
    std::tie(data.range_start, data.range_end) = hub::chart_range(0, now, length);
    if (history == nullptr) return data;

    // Replaces the range above, now that the time of the newest data is known.
    std::tie(data.range_start, data.range_end) = hub::chart_range(latest_time(*history), now, length);
    const double cutoff = now - kept_seconds;
    for (const lw::V2HourRow& row : history->hourly)
        if (row.time >= data.range_start && row.time <= data.range_end && row.time >= cutoff)
            data.hourly_rows.push_back(row);
    // A day is kept when a part of it is visible: with a range starting at 15:00, that day's row
    // stays because its end lies later. Testing the start alone would lose the first, partly
    // visible day.
    for (const lw::V2DayRow& row : history->daily)
        if (row.day + day_seconds > data.range_start && row.day <= data.range_end && row.day + day_seconds > cutoff)
            data.daily_rows.push_back(row);

    // The averages run over the whole history, so that the first visible point has its full window.
    const bool daily_mode = is_daily_window(window);
    const std::vector<lw::SeriesPoint> series =
        daily_mode ? lw::daily_price_series(*history) : lw::hourly_price_series(*history);
    // legend_entries writes these lengths as \"7d\" and \"24h\", so the two places must change
    // together.
    const std::size_t n = daily_mode ? 7 : 24;
    data.sma_points = points_in_range(lw::sma_series(series, n), data, daily_mode, cutoff);
    data.ema_points = points_in_range(lw::ema_series(series, n), data, daily_mode, cutoff);

    // Both calls read the rows filtered above, and set_price_range also reads the averages, so
    // they have to come after those are filled.
    add_bars(data, daily_mode);
    set_price_range(data, shown);
    return data;
}

std::vector<LegendEntry> legend_entries(const PriceChartData& data, const PriceSeries& shown, bool daily_mode) {
    std::vector<LegendEntry> entries;
    const QString span = daily_mode ? QStringLiteral("7d") : QStringLiteral("24h");
    if (shown.candles && !data.daily_rows.empty())
        entries.push_back({theme::up, QStringLiteral("Daily OHLC"), Qt::SolidLine, true});
    if (shown.market && !data.hourly_rows.empty())
        entries.push_back({theme::chartMarket, QStringLiteral("Market"), Qt::SolidLine, false});
    if (shown.lowest && !data.hourly_rows.empty())
        entries.push_back({theme::chartLowest, QStringLiteral("Lowest"), Qt::DashLine, false});
    if (shown.sma && !data.sma_points.empty())
        entries.push_back({theme::chartSma, QStringLiteral("SMA ") + span, Qt::SolidLine, false});
    if (shown.ema && !data.ema_points.empty())
        entries.push_back({theme::chartEma, QStringLiteral("EMA ") + span, Qt::DotLine, false});
    return entries;
}

// Checks every row, so it needs no order. For rows at 3600 and 7200 and t at 5400 both distances
// are 1800, and the strict comparison keeps index 0.
int nearest_hourly_row(const std::vector<lw::V2HourRow>& rows, double t) {
    int best = -1;
    double best_distance = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double distance = std::abs(rows[i].time - t);
        if (best < 0 || distance < best_distance) {
            best = static_cast<int>(i);
            best_distance = distance;
        }
    }
    return best;
}

// The first pass looks for the day that contains t, with its end excluded so that midnight belongs
// to the new day alone. The second pass bridges missing days: with days starting at 0 and 172800
// and t at 130000, the middles are 86800 and 86000 away, so the second day wins.
int daily_row_at(const std::vector<lw::V2DayRow>& daily, bool hourly_empty, double t) {
    for (std::size_t i = 0; i < daily.size(); ++i)
        if (daily[i].day <= t && t < daily[i].day + day_seconds) return static_cast<int>(i);
    if (!hourly_empty) return -1;
    int best = -1;
    double best_distance = 0;
    for (std::size_t i = 0; i < daily.size(); ++i) {
        const double distance = std::abs(daily[i].day + half_day - t);
        if (best < 0 || distance < best_distance) {
            best = static_cast<int>(i);
            best_distance = distance;
        }
    }
    return best;
}

double hover_time(const PriceChartData& data, double hover) {
    return data.range_start + (data.range_end - data.range_start) * hover;
}

QStringList hover_lines(const PriceChartData& data, double hover) {
    QStringList lines;
    // The nearest-row searches would still find something for a negative hover, so the case of no
    // mouse has to end here.
    if (hover < 0 || (data.hourly_rows.empty() && data.daily_rows.empty())) return lines;
    const double t = hover_time(data, hover);
    const int h = nearest_hourly_row(data.hourly_rows, t);
    if (h >= 0) {
        const lw::V2HourRow& row = data.hourly_rows[static_cast<std::size_t>(h)];
        // Hours are shown in the viewer's local time, unlike the UTC days below.
        const QDateTime moment =
            QDateTime::fromSecsSinceEpoch(static_cast<qint64>(std::floor(row.time)), Qt::LocalTime);
        lines << moment.toString(QStringLiteral("MMM d, h:mm AP")) << QStringLiteral("Market ") + money(row.market)
              << QStringLiteral("Lowest ") + money(row.lowest) << QStringLiteral("Listed Supply ") + count(row.listed)
              << QStringLiteral("Est. Turnover ") + count(row.turnover);
        // Looked up by the row's time, not the mouse's, so that the day lines match the hour
        // shown: just after midnight the nearest row may still be from the evening before. Passing
        // false leaves the day lines out rather than borrowing a neighbouring day.
        const int d = daily_row_at(data.daily_rows, false, row.time);
        if (d >= 0) {
            const lw::V2DayRow& day = data.daily_rows[static_cast<std::size_t>(d)];
            lines << day_open_close(day) << day_high_low(day);
        }
        return lines;
    }
    // Reached only without hourly rows, hence the nearest-day fallback.
    const int d = daily_row_at(data.daily_rows, true, t);
    if (d < 0) return lines;
    const lw::V2DayRow& day = data.daily_rows[static_cast<std::size_t>(d)];
    // Days start at midnight UTC; in local time, zones west of it would show the date before.
    const QDateTime start = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(std::floor(day.day)), QTimeZone::utc());
    lines << start.toString(QStringLiteral("MMM d")) + QStringLiteral(" (UTC day)") << day_open_close(day)
          << day_high_low(day)
          << QStringLiteral("Listed Supply ") + count(day.listed) + QStringLiteral(" (day average)")
          << QStringLiteral("Est. Turnover ") + count(day.turnover);
    return lines;
}

}  // namespace hubui::auc
