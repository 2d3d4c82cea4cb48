/*
 * Turns history rows into points of time and value and runs windowed calculations over such
 * points. The two row readers make the input; the three window functions accept any series and
 * share one shape, with their first result at the n-th input point. Points are taken in the order
 * given, since nothing here sorts them.
 */
#include "auction/series/price_series.h"

#include <algorithm>
#include <cmath>

#include "auction/market/summary_figures.h"

namespace lw {
namespace {

// History prices are bounded like every other price from the server before they are summed.
double price_value(std::int64_t copper) { return static_cast<double>(bounded(copper, 0, summary_price_max)); }

}  // namespace

std::vector<SeriesPoint> hourly_price_series(const V2ItemHistory& history) {
    std::vector<SeriesPoint> series;
    series.reserve(history.hourly.size());
    for (const V2HourRow& row : history.hourly)
        series.push_back({row.time, price_value(row.market)});
    return series;
}

std::vector<SeriesPoint> daily_price_series(const V2ItemHistory& history) {
    std::vector<SeriesPoint> series;
    series.reserve(history.daily.size());
    for (const V2DayRow& row : history.daily)
        series.push_back({row.day, price_value(row.close)});
    return series;
}

std::vector<SeriesPoint> sma_series(const std::vector<SeriesPoint>& series, std::size_t n) {
    std::vector<SeriesPoint> out;
    // Besides the division by n, this protects the unsigned size() - n + 1 below, which would wrap
    // to a huge count for a series shorter than the window.
    if (n == 0 || series.size() < n) return out;
    out.reserve(series.size() - n + 1);
    double sum = 0;
    for (std::size_t i = 0; i < series.size(); ++i) {
        sum += series[i].value;
        // The oldest value must leave before the mean is taken, or the window would hold n + 1
        // values. With n = 3 and 10, 20, 30, 40 the sum is 60, then 100 - 10 = 90, giving means of
        // 20 and 30.
        if (i >= n) sum -= series[i - n].value;
        if (i + 1 >= n) out.push_back({series[i].time, sum / static_cast<double>(n)});
    }
    return out;
}

std::vector<SeriesPoint> ema_series(const std::vector<SeriesPoint>& series, std::size_t n) {
    std::vector<SeriesPoint> out;
    if (n == 0 || series.size() < n) return out;
    out.reserve(series.size() - n + 1);
    double seed = 0;
    for (std::size_t i = 0; i < n; ++i)
        seed += series[i].value;
    double previous = seed / static_cast<double>(n);
    out.push_back({series[n - 1].time, previous});
    // For n = 3 the weight is 0.5, so a seed of 20 followed by a value of 40 gives 30.
    const double a = 2.0 / (static_cast<double>(n) + 1.0);
    for (std::size_t i = n; i < series.size(); ++i) {
        previous = a * series[i].value + (1.0 - a) * previous;
        out.push_back({series[i].time, previous});
    }
    return out;
}

std::vector<BandPoint> bollinger_series(const std::vector<SeriesPoint>& series, std::size_t n, double k) {
    std::vector<BandPoint> out;
    if (n == 0 || series.size() < n) return out;
    out.reserve(series.size() - n + 1);
    // Each window is summed afresh: a running sum of squares can go below zero by rounding.
    for (std::size_t end = n - 1; end < series.size(); ++end) {
        const std::size_t first = end + 1 - n;
        double sum = 0;
        for (std::size_t i = first; i <= end; ++i)
            sum += series[i].value;
        const double mean = sum / static_cast<double>(n);
        double squares = 0;
        for (std::size_t i = first; i <= end; ++i)
            squares += (series[i].value - mean) * (series[i].value - mean);
        // The values 0 and 4 with n = 2 and k = 2 have mean 2 and deviation 2, so s is 4: the
        // upper edge is 6 and the lower, -2, is raised to 0.
        const double s = k * std::sqrt(squares / static_cast<double>(n));
        out.push_back({series[end].time, mean, mean + s, std::max(mean - s, 0.0)});
    }
    return out;
}

}  // namespace lw
