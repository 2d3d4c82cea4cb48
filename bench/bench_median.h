#pragma once

// The median of a run of timings: the figure the benchmarks report, steadier than the mean on a
// shared machine.

#include <algorithm>
#include <cstddef>
#include <vector>

inline double median_of(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
