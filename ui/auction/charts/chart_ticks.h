#pragma once

// Where the charts put their grid lines and axis labels. Pure: the same numbers give the same
// ticks; only the labels of `time_ticks` depend on the process's time zone.

#include <QString>

#include <vector>

namespace hubui::auc {

// Round values from min to max, about `count` steps apart (a step of 1, 2 or 5 times a power of
// ten); at most 64. Empty unless min < max and count > 0.
std::vector<double> nice_ticks(double min, double max, int count);

// The compact money texts of axis values. A text equal to the one before it is left empty, so that
// close ticks that round to the same text are labelled once.
std::vector<QString> money_axis_labels(const std::vector<double>& values);

struct TimeTick {
    double time = 0;  // Unix seconds
    QString label;

    bool operator==(const TimeTick&) const = default;
};

// Ticks for a local-time axis from start to end on a plot `width` pixels wide: whole hours
// ("3 PM", or "Mar 4" at midnight) or whole days ("Mar 4"), counted from the local midnight
// before start, so a few labels fit without crowding.
std::vector<TimeTick> time_ticks(double start, double end, double width);

// Ticks for an axis of UTC days, from the day of `first` to the day of `last`, labelled "Mar 4".
std::vector<TimeTick> day_ticks(double first, double last, double width);

}  // namespace hubui::auc
