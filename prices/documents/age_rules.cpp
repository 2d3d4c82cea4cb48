/*
 * Trims price documents in place by the age of their time stamps and reports whether the rest is
 * worth keeping. Nothing is stored between calls; the caller passes the time. Cutting to a count
 * relies on rows that run from oldest to newest.
 */
#include "prices/documents/age_rules.h"

#include <algorithm>
#include <cmath>

namespace lw {
namespace {

// A time ahead of `now` gives a negative age and is not old.
bool is_old(double time, double now) { return now - time > seconds_in_30_days; }

template <typename Row>
void keep_newest(std::vector<Row>& rows, std::size_t count) {
    // Erases from the front: of 35 rows with a count of 30, the first 5 go.
    if (rows.size() > count) rows.erase(rows.begin(), rows.end() - static_cast<std::ptrdiff_t>(count));
}

}  // namespace

bool trim_catalog(V2Catalog& catalog, double now) {
    if (!is_old(catalog.updated, now)) return true;
    catalog.items.clear();
    return false;
}

bool trim_house_list(V2HouseList& list, double now) {
    std::erase_if(list.houses, [now](const V2House& house) { return is_old(house.updated, now); });
    if (!is_old(list.updated, now)) return true;
    list.houses.clear();
    return false;
}

bool trim_house_summary(V2HouseSummary& summary, double now) {
    const double age = now - summary.updated;
    if (age > seconds_in_30_days) {
        summary.items.clear();
        return false;
    }
    // At an age of 2.5 days, floor(27.5) + 1 keeps 28 values. A future stamp counts as age 0.
    const double days_left = std::floor((seconds_in_30_days - std::max(age, 0.0)) / seconds_in_a_day) + 1;
    const std::size_t keep = static_cast<std::size_t>(std::min(static_cast<double>(spark_kept_days), days_left));
    for (V2SummaryItem& item : summary.items)
        keep_newest(item.spark, keep);
    return true;
}

bool trim_item_history(V2ItemHistory& history, double now) {
    std::erase_if(history.hourly, [now](const V2HourRow& row) { return is_old(row.time, now); });
    std::erase_if(history.daily, [now](const V2DayRow& row) { return is_old(row.day, now); });
    keep_newest(history.hourly, history_kept_hours);
    keep_newest(history.daily, history_kept_days);
    if (history.depth.size() > history_kept_depth) history.depth.resize(history_kept_depth);
    const bool old = is_old(history.updated, now);
    if (old) history.depth.clear();
    // An old history survives while rows remain.
    return !(old && history.hourly.empty() && history.daily.empty());
}

}  // namespace lw
