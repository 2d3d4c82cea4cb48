#pragma once

// The figures of the Portfolio tab, worked out from the player's own auction ledger: counters and
// copper totals of a period, the realized profit and loss with a first-in-first-out cost basis per
// item, the best and worst items, and one point per UTC day for the chart. A pure computation over
// records it only reads; nothing is kept between runs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "auction/portfolio/period_start.h"
#include "prices/characters/auction_characters.h"
#include "prices/characters/ledger_entry.h"

namespace lw {

// One item within the view. Sold figures count completed in-period sales only.
struct PnlItemRow {
    std::int64_t item_id = 0;  // 0 for items pooled by link or name
    std::string name;          // the first non-empty entry name met
    std::int64_t units = 0;
    std::int64_t revenue = 0;  // copper that reached the mailbox
    std::int64_t cost = 0;     // the matched purchase batches
    std::int64_t deposits_lost = 0;
    std::int64_t realized = 0;  // revenue - cost - deposits_lost

    bool operator==(const PnlItemRow&) const = default;
};

// One UTC day of the chart.
struct PnlDay {
    double start = 0;  // the day's 00:00 UTC in Unix seconds
    std::int64_t realized = 0;
    std::int64_t cumulative = 0;  // running sum over the listed days, this one included

    bool operator==(const PnlDay&) const = default;
};

struct LedgerView {
    std::int32_t sales = 0;  // those still awaiting mail included
    std::int32_t purchases = 0;
    std::int32_t unsold = 0;    // expired and cancelled alike
    std::int32_t awaiting = 0;  // sales whose money is not in the mailbox yet
    std::int64_t revenue = 0;
    std::int64_t spend = 0;
    std::int64_t deposits_lost = 0;
    std::int64_t cost_of_sales = 0;
    std::int64_t realized = 0;
    double sell_through = 0;          // sales / (sales + unsold)
    std::int64_t average_sale = 0;    // mean gross of the sales with a gross
    std::vector<PnlItemRow> winners;  // best first
    std::vector<PnlItemRow> losers;   // worst first
    std::vector<PnlDay> days;         // ascending

    bool operator==(const LedgerView&) const = default;
};

// `now` is when the portfolio data arrived; `limit` caps winners and losers each.
LedgerView auction_ledger_view(const std::vector<AuctionCharacter>& characters, const PortfolioFilter& filter,
                               double now, std::size_t limit);

// The text that pools the entries of one item: "i" and the id, else "h" and the link, else "n" and
// the name with ASCII capitals lowered, else empty.
std::string ledger_item_key(const LedgerEntry& entry);

// The copper of `take` units out of a batch of `units` units that holds `copper`, rounded to the
// nearest copper; the whole batch's copper once `take` reaches `units`.
std::int64_t batch_share(std::int64_t copper, std::int64_t take, std::int64_t units);

}  // namespace lw
