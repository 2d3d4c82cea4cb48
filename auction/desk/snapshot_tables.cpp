// The tables of a snapshot, made once by the sync from the shown house's summary.

#include "auction/desk/auction_snapshot.h"

namespace hub {
namespace {

// A day and a week, each less half an hour, of hourly history before the summary.
constexpr double day_of_history = 84'600;
constexpr double week_of_history = 603'000;

}  // namespace

void AuctionSnapshot::fill_snapshot_tables() {
    totals = MarketTotals{};
    const lw::V2HouseSummary* s = shown_summary();
    if (s == nullptr) return;
    // The summary reader bounds every figure (prices 10^13, units 10^12, auctions 10^9, at most
    // 100,000 rows), so the sums below stay far inside 64 bits.
    for (const lw::V2SummaryItem& row : s->items) {
        const auto& c = row.columns;
        ++totals.listed_items;
        totals.listed_auctions += c[6];
        totals.listed_units += c[5];
        totals.turnover_units += c[15];
        totals.listed_value += static_cast<double>(c[2]) * static_cast<double>(c[5]);
        if (c[7] > 0)
            ++totals.rising;
        else if (c[7] < 0)
            ++totals.falling;
        else
            ++totals.unchanged;
        if (history_start <= 0) {
            totals.has_day_history = totals.has_day_history || c[7] != 0;
            totals.has_week_history = totals.has_week_history || c[8] != 0;
        }
    }
    if (history_start > 0) {
        const double age = s->updated - history_start;
        totals.has_day_history = age >= day_of_history;
        totals.has_week_history = age >= week_of_history;
    }
}

}  // namespace hub
