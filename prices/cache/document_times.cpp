/*
 * Works out the newest and oldest time of each document type. The overloads share one name so that
 * the template in the cache sweep can call document_times for whichever type it has read.
 */
#include "prices/cache/document_times.h"

#include <algorithm>

#include "prices/documents/age_rules.h"

namespace lw {

DocumentTimes document_times(const V2Catalog& catalog) { return {catalog.updated, catalog.updated}; }

// Starts from the list's own time, so a list without houses still gives a usable result.
double house_oldest_time(const V2HouseList& list) {
    double oldest = list.updated;
    for (const V2House& house : list.houses)
        oldest = std::min(oldest, house.updated);
    return oldest;
}

DocumentTimes document_times(const V2HouseList& list) { return {list.updated, house_oldest_time(list)}; }

DocumentTimes document_times(const V2HouseSummary& summary) {
    std::size_t longest = 0;
    for (const V2SummaryItem& item : summary.items)
        longest = std::max(longest, item.spark.size());
    // A line of 14 days reaches back 13 days from "updated". Below two entries nothing is
    // subtracted, which also keeps longest - 1 from wrapping round at 0.
    const double oldest =
        longest < 2 ? summary.updated : summary.updated - static_cast<double>(longest - 1) * seconds_in_a_day;
    return {summary.updated, oldest};
}

// Looks only at the first and last row of each array, so both must be in ascending time order.
DocumentTimes document_times(const V2ItemHistory& history) {
    double newest = history.updated;
    if (!history.hourly.empty()) newest = std::max(newest, history.hourly.back().time);
    if (!history.daily.empty()) newest = std::max(newest, history.daily.back().day);
    double oldest = history.updated;
    if (!history.hourly.empty() && !history.daily.empty()) {
        oldest = std::min(history.hourly.front().time, history.daily.front().day);
    } else if (!history.hourly.empty()) {
        oldest = history.hourly.front().time;
    } else if (!history.daily.empty()) {
        oldest = history.daily.front().day;
    }
    return {newest, oldest};
}

}  // namespace lw
