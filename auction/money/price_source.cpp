/*
 * Collects the summary's and the scan's figures for one item, then picks one of them as the shown
 * price. Both sets stay in the result whichever is chosen. Times are made finite before they are
 * stored, so the comparison that decides between them always has an order.
 */
#include "auction/money/price_source.h"

#include <algorithm>
#include <cmath>

#include "auction/market/summary_figures.h"

namespace lw {
namespace {

// A time that is not a number would make every comparison false; it counts as no time at all.
double finite_or_zero(double t) { return std::isfinite(t) ? t : 0.0; }

// A time ahead of the clock gives age 0: now 100, then 130.
double age_of(double now, double then) { return std::max(0.0, finite_or_zero(now) - finite_or_zero(then)); }

}  // namespace

PriceSource source_label(std::int64_t item_id, const V2SummaryItem* row, double summary_time, const RealmScanItem* scan,
                         double now) {
    PriceSource source;
    source.item_id = item_id;
    if (row != nullptr) {
        const SummaryFigures f = summary_figures(*row);
        if (f.lowest > 0 || f.market > 0) {
            source.has_server = true;
            source.server_lowest = f.lowest;
            source.server_market = f.market;
            source.server_time = finite_or_zero(summary_time);
        }
    }
    if (scan != nullptr && scan->lowest > 0) {
        source.has_scan = true;
        // Already above 0 here, so only the upper limit applies; the next figure is unchecked and
        // needs both.
        source.scan_lowest = std::min(scan->lowest, summary_price_max);
        source.scan_price2 = bounded(scan->price2, 0, summary_price_max);
        source.scan_number3 = scan->number3;
        source.scan_time = finite_or_zero(scan->time);
        source.scan_age = age_of(now, source.scan_time);
    }
    // With the summary at 150, a scan at 200 wins, and at now 260 its age is 60.
    if (source.has_scan && (!source.has_server || source.scan_time > source.server_time)) {
        source.from_scan = true;
        source.label = scan_source_label;
        source.price = source.scan_lowest;
        source.age = source.scan_age;
    } else if (source.has_server) {
        source.label = server_source_label;
        source.price = source.server_lowest;
        source.age = age_of(now, source.server_time);
    }
    return source;
}

}  // namespace lw
