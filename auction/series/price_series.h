#pragma once

// Chart series from one item's price history and their moving averages. Windows count points, not
// hours or days: a missing hour or day is simply absent, so a 7-point average may span more than
// 7 days. Too few points give an empty series; nothing here fails or keeps state.

#include <cstddef>
#include <vector>

#include "prices/documents/item_history.h"

namespace lw {

struct SeriesPoint {
    double time = 0;   // Unix seconds, UTC
    double value = 0;  // copper

    bool operator==(const SeriesPoint&) const = default;
};

struct BandPoint {
    double time = 0;
    double middle = 0;  // the window's mean
    double upper = 0;   // mean plus k standard deviations
    double lower = 0;   // mean minus k standard deviations, never below 0

    bool operator==(const BandPoint&) const = default;
};

// One point per hourly row: its time and market price, zeros included, in the rows' order.
std::vector<SeriesPoint> hourly_price_series(const V2ItemHistory& history);
// One point per daily row: the day's start and its closing price.
std::vector<SeriesPoint> daily_price_series(const V2ItemHistory& history);

// count - n + 1 points, each the mean of the n points ending there, at the last one's time.
std::vector<SeriesPoint> sma_series(const std::vector<SeriesPoint>& series, std::size_t n);
// Seeded with the mean of the first n values at the n-th point; then a = 2 / (n + 1).
std::vector<SeriesPoint> ema_series(const std::vector<SeriesPoint>& series, std::size_t n);
// The population standard deviation of each window of n points, times k, around its mean.
std::vector<BandPoint> bollinger_series(const std::vector<SeriesPoint>& series, std::size_t n, double k);

}  // namespace lw
