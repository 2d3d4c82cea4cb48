/*
 * Replays ledger entries into a period's totals, item rows and chart days. auction_ledger_view
 * hands unsold entries straight to a ViewBuilder, sorts purchases and sales by time, feeds them in
 * that order and calls finish last. The replay covers the whole history, because a purchase made
 * before the period can supply the cost of a sale within it: units bought 40 days ago and sold
 * today keep their cost in a 7-day view. Purchases queue as batches per ledger_item_key, and sales
 * use them up oldest first.
 */
#include "auction/portfolio/ledger_view.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <unordered_map>

#include "auction/portfolio/copper_math.h"

namespace lw {
namespace {

constexpr double day_seconds = 86400.0;

// What is left of one purchase; units and copper shrink together as sales take from it.
struct Batch {
    std::int64_t units = 0;
    std::int64_t copper = 0;
};

struct Trade {
    const LedgerEntry* entry = nullptr;
    int tag = 0;  // 0 bought, 1 sold: a purchase at the same second is matched first
};

// The working state of one run.
class ViewBuilder {
public:
    ViewBuilder(double start) : start_(start) {}

    // A NaN time compares false, so such an entry stays out of the figures and out of day_of,
    // though its units still pass through the queue.
    bool in_period(double time) const { return time >= start_; }

    void add_unsold(const LedgerEntry& entry) {
        if (!in_period(entry.time)) return;
        view_.unsold += 1;
        view_.deposits_lost = copper_add(view_.deposits_lost, entry.deposit);
        PnlItemRow& row = row_of(entry, ledger_item_key(entry));
        row.deposits_lost = copper_add(row.deposits_lost, entry.deposit);
        row.realized = copper_sub(row.realized, entry.deposit);
        PnlDay& day = day_of(entry.time);
        day.realized = copper_sub(day.realized, entry.deposit);
    }

    // The batch is queued before the period test, so older stock stays available to later sales.
    // The price counts as spend here and lowers realized only once the units sell. The bare row_of
    // and day_of calls still create their entries, so a day with purchases alone appears on the
    // chart with 0.
    void add_bought(const LedgerEntry& entry) {
        std::string key = ledger_item_key(entry);
        if (!key.empty() && entry.quantity > 0) batches_[key].push_back({entry.quantity, entry.gross});
        if (!in_period(entry.time)) return;
        view_.purchases += 1;
        view_.spend = copper_add(view_.spend, entry.gross);
        row_of(entry, std::move(key));
        day_of(entry.time);
    }

    void add_sold(const LedgerEntry& entry) {
        std::string key = ledger_item_key(entry);
        // Every sale takes its units out of the queue, also one outside the period or still awaited.
        const std::int64_t cost = match_batches(key, entry.quantity);
        if (!in_period(entry.time)) return;
        view_.sales += 1;
        // The average goes by gross, so an awaited sale counts here even though its net has not
        // arrived.
        if (entry.gross > 0) {
            gross_sum_ = copper_add(gross_sum_, entry.gross);
            gross_count_ += 1;
        }
        // An awaited sale has already used up its batches, but its cost is not booked and it makes
        // no row or day.
        if (entry.net <= 0) {
            view_.awaiting += 1;
            return;
        }
        view_.revenue = copper_add(view_.revenue, entry.net);
        view_.cost_of_sales = copper_add(view_.cost_of_sales, cost);
        const std::int64_t gain = copper_sub(entry.net, cost);
        PnlItemRow& row = row_of(entry, std::move(key));
        row.units = copper_add(row.units, entry.quantity);
        row.revenue = copper_add(row.revenue, entry.net);
        row.cost = copper_add(row.cost, cost);
        row.realized = copper_add(row.realized, gain);
        PnlDay& day = day_of(entry.time);
        day.realized = copper_add(day.realized, gain);
    }

    // Call it once, after the last entry, because it moves the rows and the view out of the
    // builder.
    LedgerView finish(std::size_t limit) {
        view_.realized = copper_sub(copper_sub(view_.revenue, view_.cost_of_sales), view_.deposits_lost);
        // Widened before adding, since the sum of two 32-bit counters could overflow.
        const std::int64_t counted = std::int64_t{view_.sales} + view_.unsold;
        view_.sell_through = counted > 0 ? static_cast<double>(view_.sales) / static_cast<double>(counted) : 0.0;
        view_.average_sale = gross_count_ > 0 ? gross_sum_ / gross_count_ : 0;

        std::vector<PnlItemRow> ranked;
        ranked.reserve(rows_.size());
        for (auto& [key, row] : rows_)
            ranked.push_back(std::move(row));
        // Rows arrive in key order, which the stable sort keeps for ties that remain after id and
        // name.
        std::stable_sort(ranked.begin(), ranked.end(), [](const PnlItemRow& a, const PnlItemRow& b) {
            if (a.realized != b.realized) return a.realized > b.realized;
            if (a.item_id != b.item_id) return a.item_id < b.item_id;
            return a.name < b.name;
        });
        for (auto it = ranked.begin(); it != ranked.end() && view_.winners.size() < limit; ++it) {
            if (it->realized > 0) view_.winners.push_back(*it);
        }
        // Walking backwards gives the worst first. With results 50, 0, -10 and -30 the losers are
        // -30, -10, and the 0 row enters neither list.
        for (auto it = ranked.rbegin(); it != ranked.rend() && view_.losers.size() < limit; ++it) {
            if (it->realized < 0) view_.losers.push_back(*it);
        }
        std::int64_t running = 0;
        view_.days.reserve(days_.size());
        // The running sum relies on the map's ascending day numbers: results of 100, -30 and 50
        // accumulate to 100, 70 and 120.
        for (auto& [number, day] : days_) {
            running = copper_add(running, day.realized);
            day.cumulative = running;
            view_.days.push_back(day);
        }
        return std::move(view_);
    }

private:
    // Units beyond what the queue holds carry no cost.
    std::int64_t match_batches(const std::string& key, std::int64_t quantity) {
        if (key.empty() || quantity <= 0) return 0;
        const auto found = batches_.find(key);
        if (found == batches_.end()) return 0;
        std::deque<Batch>& queue = found->second;
        std::int64_t cost = 0;
        std::int64_t remaining = quantity;
        while (remaining > 0 && !queue.empty()) {
            Batch& batch = queue.front();
            const std::int64_t take = std::min(batch.units, remaining);
            // The share is taken from what the batch still holds, so rounding leaves no copper
            // behind. With 3 units for 100 copper, a sale of 2 costs 67 and leaves 1 unit with 33,
            // which the next sale takes whole.
            const std::int64_t share = batch_share(batch.copper, take, batch.units);
            cost = copper_add(cost, share);
            batch.copper = copper_sub(batch.copper, share);
            batch.units -= take;
            remaining -= take;
            if (batch.units <= 0) queue.pop_front();
        }
        return cost;
    }

    // Entries without id, link and name share the row of the empty key.
    PnlItemRow& row_of(const LedgerEntry& entry, std::string key) {
        PnlItemRow& row = rows_[std::move(key)];
        if (row.item_id == 0) row.item_id = entry.item_id;
        if (row.name.empty()) row.name = entry.name;
        return row;
    }

    PnlDay& day_of(double time) {
        // Floor puts a time in the day that contains it: 90,000 / 86,400 is about 1.04, so day 1,
        // which starts at 86,400.
        const std::int64_t number = whole_toward_zero(std::floor(time / day_seconds));
        PnlDay& day = days_[number];
        day.start = static_cast<double>(number) * day_seconds;
        return day;
    }

    double start_;
    LedgerView view_;
    std::int64_t gross_sum_ = 0;
    std::int64_t gross_count_ = 0;
    std::unordered_map<std::string, std::deque<Batch>> batches_;
    std::map<std::string, PnlItemRow> rows_;
    std::map<std::int64_t, PnlDay> days_;
};

}  // namespace

LedgerView auction_ledger_view(const std::vector<AuctionCharacter>& characters, const PortfolioFilter& filter,
                               double now, std::size_t limit) {
    ViewBuilder builder(period_start(filter.period, now));
    std::vector<Trade> trades;
    for (const AuctionCharacter& character : characters) {
        if (!matches_filter(character, filter)) continue;
        for (const LedgerEntry& entry : character.unsold)
            builder.add_unsold(entry);
        for (const LedgerEntry& entry : character.bought)
            trades.push_back({&entry, 0});
        for (const LedgerEntry& entry : character.sold)
            trades.push_back({&entry, 1});
    }
    // A time that is not a number sorts first, so the order stays strict.
    const auto sort_time = [](const LedgerEntry& entry) {
        return std::isnan(entry.time) ? -std::numeric_limits<double>::infinity() : entry.time;
    };
    // Entries equal in time and tag keep the order in which the characters list them.
    std::stable_sort(trades.begin(), trades.end(), [&](const Trade& a, const Trade& b) {
        const double ta = sort_time(*a.entry);
        const double tb = sort_time(*b.entry);
        if (ta != tb) return ta < tb;
        return a.tag < b.tag;
    });
    for (const Trade& trade : trades) {
        if (trade.entry->kind == 1) {
            builder.add_bought(*trade.entry);
        } else {
            builder.add_sold(*trade.entry);
        }
    }
    return builder.finish(limit);
}

// The leading letter keeps the three kinds of key apart, so an item named "i5" cannot share a
// batch queue with item id 5.
std::string ledger_item_key(const LedgerEntry& entry) {
    if (entry.item_id != 0) return "i" + std::to_string(entry.item_id);
    if (!entry.link.empty()) return "h" + entry.link;
    if (entry.name.empty()) return {};
    std::string key = "n" + entry.name;
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

std::int64_t batch_share(std::int64_t copper, std::int64_t take, std::int64_t units) {
    if (units <= 0 || take <= 0) return 0;
    if (take >= units) return copper;
    // Multiplying as doubles avoids an int64 overflow of copper times take; adding 0.5 before the
    // floor rounds 66.67 to 67.
    return whole_toward_zero(
        std::floor(static_cast<double>(copper) * static_cast<double>(take) / static_cast<double>(units) + 0.5));
}

}  // namespace lw
