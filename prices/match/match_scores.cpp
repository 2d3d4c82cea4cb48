/*
 * Measures how closely a scan's items agree with a house's rows, then decides from the scores of
 * several houses whether one stands out. The two score functions index the scan by item id, walk
 * the rows once and return a FitScore; a caller pairs each score with its house and hands the list
 * to the verdict function of the same kind. The loose score accepts differences both ways, while
 * the strict one lets a house be cheaper or fuller than the scan, so their ratios and thresholds
 * are not interchangeable. Nothing is kept between calls.
 */
#include "prices/match/match_scores.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace lw {
namespace {

// Six hours: the time over which the loose tolerances grow to their widest.
constexpr double tolerance_span = 21'600;
constexpr int table_items_needed = 20;
constexpr int hold_items_needed = 40;

// The scan's items by item id, so each of a table's many rows is looked up in constant time.
std::unordered_map<std::int64_t, const ScanItem*> index_items(const HouseScan& scan) {
    // The pointers lead into scan.items, so the index must not outlive the scan or a change to
    // that vector.
    std::unordered_map<std::int64_t, const ScanItem*> index;
    index.reserve(scan.items.size());
    // emplace keeps the first item when an id occurs twice.
    for (const ScanItem& item : scan.items)
        index.emplace(item.id, &item);
    return index;
}

// Best ratio first, equal ratios by house key, so the order in which candidates arrive cannot
// change the verdict or its text.
std::vector<ScoredHouse> sorted_copy(const std::vector<ScoredHouse>& scored) {
    std::vector<ScoredHouse> sorted = scored;
    std::stable_sort(sorted.begin(), sorted.end(), [](const ScoredHouse& a, const ScoredHouse& b) {
        if (a.score.ratio != b.score.ratio) return a.score.ratio > b.score.ratio;
        return a.house < b.house;
    });
    return sorted;
}

std::string count_word(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + (n == 1 ? one : many);
}

std::string whole_text(double x) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::floor(x), std::chars_format::fixed, 0);
    return std::string(buffer, result.ptr);
}

MatchVerdict verdict(int code, std::string text) {
    MatchVerdict v;
    v.code = code;
    v.text = std::move(text);
    return v;
}

}  // namespace

std::string format_ratio(double x) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 2);
    // A number too long for the buffer is shown as 0.00 instead of as cut-off digits.
    if (result.ec != std::errc()) return "0.00";
    return std::string(buffer, result.ptr);
}

std::vector<ScanItem> set_aside_lookalikes(const std::vector<ScanItem>& items, const TableRefs& tables) {
    std::unordered_set<std::int64_t> in_scan;
    for (const ScanItem& item : items)
        in_scan.insert(item.id);
    // The key is the whole triple: an item listed by two houses at price 500 and quantity 3 is set
    // aside, but with quantities 3 and 4 it stays, because the quantity still tells the houses
    // apart.
    std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, int> triples;
    for (const PriceHouseTable* table : tables) {
        if (table == nullptr) continue;
        for (const HouseItem& row : table->items) {
            if (row.price > 0 && in_scan.count(row.item_id) != 0) ++triples[{row.quantity, row.price, row.item_id}];
        }
    }
    std::unordered_set<std::int64_t> aside;
    for (const auto& [triple, count] : triples) {
        // One repeated triple drops the item for the whole comparison, even if other tables list
        // it differently.
        if (count > 1) aside.insert(std::get<2>(triple));
    }
    std::vector<ScanItem> kept;
    for (const ScanItem& item : items) {
        if (aside.count(item.id) == 0) kept.push_back(item);
    }
    return kept;
}

FitScore table_fit_score(const HouseScan& scan, double table_updated, std::span<const HouseItem> rows) {
    FitScore score;
    score.items = static_cast<int>(scan.items.size());
    if (score.items == 0) return score;
    // The further the table's time is from the scan's, in either direction, the wider the
    // tolerances. At three hours a is 0.5, which allows 7.5% on price and 37.5% on quantity; from
    // six hours on they stay at 10% and 50%.
    const double a = std::min(std::fabs(table_updated - scan.t) / tolerance_span, 1.0);
    const double price_factor = 0.05 + 0.05 * a;
    const double quantity_factor = 0.25 + 0.25 * a;
    const auto index = index_items(scan);
    for (const HouseItem& row : rows) {
        const auto found = index.find(row.item_id);
        if (found == index.end() || row.price < 1) continue;
        const double ps = static_cast<double>(found->second->price);
        const double ph = static_cast<double>(row.price);
        const double d = std::fabs(ps - ph);
        const double m = std::max(ps, ph);
        // The floor of 2 keeps cheap items comparable: at a price of 10, 5% would allow only half
        // a unit. With a at 0.5, prices 1000 and 1070 differ by 70 against a limit of 80.25, so
        // the row counts as close.
        if (d > std::max(m * price_factor, 2.0)) continue;
        bool quantity_exact = true;
        // A quick scan has no quantities to compare, so there the price alone decides between
        // exact and close.
        if (scan.full) {
            const double qs = static_cast<double>(found->second->quantity);
            const double qh = static_cast<double>(row.quantity);
            const double e = std::fabs(qs - qh);
            const double n = std::max(qs, qh);
            if (e > std::max(n * quantity_factor, 2.0)) continue;
            quantity_exact = e <= std::max(n * 0.002, 1.0);
        }
        const bool exact = quantity_exact && d <= std::max(m * 0.002, 1.0);
        score.weight += exact ? 1.0 : 0.25;
        ++score.counted;
    }
    // Dividing by the scan's items, not by the rows that fit, makes missing items cost the house:
    // 10 exact and 8 close rows for 40 items give 12 / 40 = 0.30.
    score.ratio = score.weight / score.items;
    return score;
}

FitScore table_fit_score(const HouseScan& scan, const PriceHouseTable& table) {
    return table_fit_score(scan, table.updated, table.items);
}

FitScore hold_score(const HouseScan& scan, std::span<const HouseItem> rows) {
    FitScore score;
    score.items = static_cast<int>(scan.items.size());
    if (score.items == 0) return score;
    const auto index = index_items(scan);
    std::unordered_set<std::int64_t> met;
    for (const HouseItem& row : rows) {
        const auto found = index.find(row.item_id);
        // The first priced row of an item settles it. The price is checked before the insert, so a
        // row without a price does not use up the item's turn.
        if (found == index.end() || row.price <= 0 || !met.insert(row.item_id).second) continue;
        const double ps = static_cast<double>(found->second->price);
        const double ph = static_cast<double>(row.price);
        // Only a dearer house fails on price: for a scanned 1000, anything up to 1010 holds. On
        // quantity, a scanned 10 is held by a house with 7 (10.75 allowed) but not by one with 6
        // (9.5).
        bool held = ph <= ps + std::max(ps * 0.01, 2.0);
        if (scan.full)
            held = held && static_cast<double>(found->second->quantity) <= static_cast<double>(row.quantity) * 1.25 + 2;
        if (!held) continue;
        ++score.counted;
        if (std::fabs(ps - ph) <= std::max(std::max(ps, ph) * 0.002, 1.0)) score.weight += 1;
    }
    score.ratio = static_cast<double>(score.counted) / score.items;
    return score;
}

FitScore hold_score(const HouseScan& scan, const PriceHouseTable& table) { return hold_score(scan, table.items); }
FitScore hold_score(const HouseScan& scan, const MatchHourTable& table) { return hold_score(scan, table.rows); }

// The guards run before sorting, so sorted[0] exists further down, and their results carry no
// scores.
MatchVerdict table_verdict(const HouseScan& scan, const std::vector<ScoredHouse>& scored) {
    const std::string prefix = "faction " + scan.faction + ": ";
    const std::size_t items = scan.items.size();
    if (!scan.full)
        return verdict(verdict_not_sure,
                       prefix + "that scan was a quick browse with no quantities; only a full scan can pick a house.");
    if (items < static_cast<std::size_t>(table_items_needed))
        return verdict(verdict_too_few_items, prefix + "the scan was too small to tell (" + std::to_string(items) +
                                                  " items, " + std::to_string(table_items_needed) + " needed).");
    if (scored.empty())
        return verdict(verdict_no_house, prefix + "no auction house of that faction to compare with yet.");

    const std::vector<ScoredHouse> sorted = sorted_copy(scored);
    // The code starts as verdict_not_sure, so the early returns below need only set the text.
    MatchVerdict v;
    v.score = sorted[0].score.ratio;
    v.second = sorted.size() > 1 ? sorted[1].score.ratio : 0;
    const std::string detail = "best " + format_ratio(v.score) + ", next " + format_ratio(v.second) + ", " +
                               count_word(sorted.size(), " house", " houses");
    if (v.score < 0.3) {
        v.text = prefix + "not sure yet (" + detail + "): no house is close enough to the scan.";
        return v;
    }
    // A lone house has a runner-up of 0 and passes. A best of 0.60 matches against 0.30 but not
    // against 0.35, since twice 0.35 exceeds it.
    if (v.second * 2 > v.score || v.score - v.second < 0.15) {
        v.text = prefix + "not sure yet (" + detail + "): the best two are too close to tell apart.";
        return v;
    }
    v.code = verdict_matched;
    v.house = sorted[0].house;
    v.text = prefix + "matched a house (" + detail + ").";
    return v;
}

MatchVerdict hold_verdict(const HouseScan& scan, const std::vector<ScoredHouse>& scored, bool all_compared,
                          bool at_the_hour) {
    const std::string prefix =
        "faction " + scan.faction + (at_the_hour ? ", at the scan's hour: " : ", as a part of a house: ");
    const std::size_t items = scan.items.size();
    if (!scan.full)
        return verdict(verdict_not_sure, prefix + "that scan was a quick browse; only a full scan can pick a house.");
    if (items < static_cast<std::size_t>(hold_items_needed))
        return verdict(verdict_too_few_items, prefix + "too few items to tell (" + std::to_string(items) + " items, " +
                                                  std::to_string(hold_items_needed) + " needed).");
    if (scored.empty())
        return verdict(verdict_no_house, prefix + "no auction house of that faction to compare with yet.");

    const std::vector<ScoredHouse> sorted = sorted_copy(scored);
    MatchVerdict v;
    v.score = sorted[0].score.ratio;
    v.second = sorted.size() > 1 ? sorted[1].score.ratio : 0;
    const std::string detail = "best fit " + format_ratio(v.score) + ", next " + format_ratio(v.second) + ", " +
                               count_word(sorted.size(), " house, ", " houses, ") + std::to_string(items) + " items";
    // A house that was not compared could hold the scan just as well, so even a perfect fit is not
    // accepted here.
    if (!all_compared) {
        v.text = prefix + "not sure yet (" + detail + "): not every auction house of the faction could be compared.";
        return v;
    }
    const ScoredHouse* holder = nullptr;
    // The list falls by ratio, so the first house under 0.95 ends the search. Among the holders,
    // most exact prices wins, and a tie stays with the one sorted earlier.
    for (const ScoredHouse& house : sorted) {
        if (house.score.ratio < 0.95) break;
        if (holder == nullptr || house.score.weight > holder->score.weight) holder = &house;
    }
    if (holder == nullptr) {
        v.text = prefix + "not sure yet (" + detail + "): no house holds the whole scan.";
        return v;
    }
    const FitScore& held = holder->score;
    const std::string exact = ", " + whole_text(held.weight) + " at exactly its lowest price";
    // A house that undercuts everything also passes the strict test, so a tenth of the items must
    // match on price as well: 6 of 60.
    if (held.weight < 0.1 * static_cast<double>(items)) {
        v.text = prefix + "not sure yet (" + detail + exact +
                 "): a house holds the scan only the way a bigger, cheaper one would.";
        return v;
    }
    double second = 0;
    for (const ScoredHouse& other : sorted) {
        if (&other == holder) continue;
        second = std::max(second, other.score.ratio);
        const FitScore& o = other.score;
        // The small addition keeps a house exactly 0.1 behind from counting as close through
        // rounding.
        const bool close = o.ratio > held.ratio - 0.1 + 1e-9;
        // A close house under 0.95 is a rival whatever its weight. One at 0.95 or more is harmless
        // only if the holder has at least twice its exact prices and 5 more: 30 against 12 passes,
        // 30 against 16 does not.
        const bool rival = close && (o.ratio < 0.95 || held.weight < 2 * o.weight || held.weight - o.weight < 5);
        if (rival) {
            v.text = prefix + "not sure yet (" + detail + exact + "): two houses hold the scan about as well.";
            return v;
        }
    }
    v.code = verdict_matched;
    v.house = holder->house;
    // The holder need not be sorted[0], so both figures are set again here, and second may exceed
    // score.
    v.score = held.ratio;
    v.second = second;
    v.text = prefix + "matched a house (" + detail + exact + ").";
    return v;
}

}  // namespace lw
