/*
 * Turns a range of values or times, and the room for it, into tick positions and labels, keeping
 * no state between calls. The tick builders return an empty list for ends that are not finite or
 * run backwards; otherwise they choose a step that fits and walk along the range with it. Times
 * are Unix seconds throughout, but time_ticks counts from a local midnight and day_ticks from UTC
 * ones.
 */
#include "ui/auction/charts/chart_ticks.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "auction/money/money_text.h"

namespace hubui::auc {
namespace {

constexpr std::size_t max_ticks = 64;
constexpr double day_seconds = 86'400;
// Widths beyond what a widget can have, and times beyond any date the price server sends, would
// only ask for absurd numbers of ticks.
constexpr double widest = 16'777'215;
constexpr double latest_time = 1e13;

bool usable_time(double t) { return std::isfinite(t) && std::abs(t) <= latest_time; }
// A width that is not finite becomes 0, so the casts to integers and the divisions further down
// get a bounded number.
double usable_width(double width) { return std::isfinite(width) ? std::clamp(width, 0.0, widest) : 0.0; }

QDateTime local_moment(double seconds) {
    // Floor rather than a plain cast, which would move times before 1970 forward to the next
    // second.
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(std::floor(seconds)), Qt::LocalTime);
}

QString day_label(const QDateTime& moment) { return moment.toString(QStringLiteral("MMM d")); }

}  // namespace

std::vector<double> nice_ticks(double min, double max, int count) {
    std::vector<double> ticks;
    // Written as a negated comparison so that NaN is turned away as well.
    if (!(min < max) || count <= 0 || !std::isfinite(min) || !std::isfinite(max)) return ticks;
    const double raw = (max - min) / count;
    // Two finite ends can still lie so far apart that their difference overflows to infinity.
    if (!(raw > 0) || !std::isfinite(raw)) return ticks;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double r = raw / magnitude;
    // Rounds the raw step up to 1, 2, 5 or 10 times its power of ten. From 0 to 950 with count 3,
    // raw is about 317, magnitude 100 and r 3.17, so the step is 500 and the ticks are 0 and 500.
    const double step = magnitude * (r <= 1 ? 1 : r <= 2 ? 2 : r <= 5 ? 5 : 10);
    const double first = std::ceil(min / step) * step;
    // Counted from the first value rather than summed, so that 0.1 steps do not drift.
    for (std::size_t i = 0; i < max_ticks; ++i) {
        const double value = first + static_cast<double>(i) * step;
        // The small tolerance keeps a last tick that floating-point rounding puts just above max.
        if (value > max + step * 1e-9) break;
        ticks.push_back(value);
    }
    return ticks;
}

std::vector<QString> money_axis_labels(const std::vector<double>& values) {
    std::vector<QString> labels;
    QString previous;
    for (double value : values) {
        QString label = QString::fromStdString(lw::format_money(value));
        labels.push_back(label == previous ? QString() : label);
        // Remembers the full text, not the blank that may have been stored, so a third equal label
        // in a row is left empty too.
        previous = std::move(label);
    }
    return labels;
}

std::vector<TimeTick> time_ticks(double start, double end, double width) {
    std::vector<TimeTick> ticks;
    if (!(start < end) || !usable_time(start) || !usable_time(end)) return ticks;
    static constexpr std::array<double, 10> steps = {3'600,  7'200,   10'800,  21'600,  43'200,
                                                     86'400, 172'800, 432'000, 604'800, 864'000};
    // Allows 86 px for each step, and at least two steps on a narrow plot. A width of 430 gives 5,
    // so one day takes the 6-hour step: 86400 / 21600 is 4, while 3 hours would need 8.
    const double fit = std::max(std::floor(usable_width(width) / 86), 2.0);
    double step = steps.back();
    for (double candidate : steps) {
        if ((end - start) / candidate <= fit) {
            step = candidate;
            break;
        }
    }

    const QDate base_date = local_moment(start).date();
    if (step < day_seconds) {
        const double base = static_cast<double>(base_date.startOfDay(Qt::LocalTime).toSecsSinceEpoch());
        for (double t = base; t <= end; t += step) {
            // Counting starts at midnight and not at start, so the labels fall on even hours of
            // the step instead of moving with the range.
            if (t < start) continue;
            const QDateTime moment = local_moment(t);
            ticks.push_back(
                {t, moment.time().hour() == 0 ? day_label(moment) : moment.toString(QStringLiteral("h AP"))});
        }
        return ticks;
    }
    // Calendar days, so that every tick stays on a local midnight across a change of summer time.
    const int days = static_cast<int>(step / day_seconds);
    for (int k = 0; k < static_cast<int>(max_ticks); k += days) {
        const QDateTime moment = base_date.addDays(k).startOfDay(Qt::LocalTime);
        const double t = static_cast<double>(moment.toSecsSinceEpoch());
        if (t > end) break;
        if (t < start) continue;
        ticks.push_back({t, day_label(moment)});
    }
    return ticks;
}

std::vector<TimeTick> day_ticks(double first, double last, double width) {
    std::vector<TimeTick> ticks;
    if (!usable_time(first) || !usable_time(last)) return ticks;
    // Whole days since 1970 in UTC; floor puts a time before 1970 in the day it belongs to.
    const auto d0 = static_cast<std::int64_t>(std::floor(first / day_seconds));
    const auto d1 = static_cast<std::int64_t>(std::floor(last / day_seconds));
    if (d1 < d0) return ticks;
    const std::int64_t per = std::max<std::int64_t>(static_cast<std::int64_t>(usable_width(width) / 70), 1);
    // The number of days, both ends included, divided by the labels that fit, rounded up. For 30
    // days on 350 px, per is 5 and need is (29 + 5) / 5 = 6, so the step becomes 7 and five ticks
    // are made.
    const std::int64_t need = (d1 - d0 + per) / per;
    static constexpr std::array<std::int64_t, 13> steps = {1, 2, 3, 5, 7, 10, 14, 15, 30, 60, 90, 180, 365};
    // Stays in use when need is above 365, the largest listed step.
    std::int64_t step = need;
    for (std::int64_t candidate : steps) {
        if (candidate >= need) {
            step = candidate;
            break;
        }
    }
    for (std::int64_t day = d0; day <= d1; day += step) {
        const double t = static_cast<double>(day) * day_seconds;
        ticks.push_back(
            {t, QDateTime::fromSecsSinceEpoch(day * 86'400, QTimeZone::utc()).toString(QStringLiteral("MMM d"))});
    }
    return ticks;
}

}  // namespace hubui::auc
