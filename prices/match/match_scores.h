#pragma once

// How well one in-game scan fits one house's prices, and what the scores of all candidate houses
// say. Pure functions of their arguments: a loose fit (prices and quantities close to the scan's),
// a strict test (the house holds everything the scan saw, at the scanned price or cheaper), and a
// verdict with one sentence for the user for each.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "prices/documents/house_table.h"
#include "prices/match/match_records.h"
#include "prices/scans/auction_scans.h"

namespace lw {

struct FitScore {
    int items = 0;      // the scan's items
    int counted = 0;    // loose: rows close enough; strict: items the house holds
    double weight = 0;  // loose: 1 per exact row, 0.25 per close one; strict: items held at exactly the price
    double ratio = 0;   // loose: weight / items; strict: counted / items

    bool operator==(const FitScore&) const = default;
};

struct ScoredHouse {
    std::string house;
    FitScore score;
};

enum MatchVerdictCode : int {
    verdict_matched = 0,
    verdict_not_sure = 1,
    verdict_too_few_items = 2,
    verdict_no_house = 3,
};

struct MatchVerdict {
    int code = verdict_not_sure;
    std::string house;  // empty unless matched
    double score = 0;   // the best ratio
    double second = 0;  // the next ratio; 0 with fewer than two houses
    std::string text;

    bool operator==(const MatchVerdict&) const = default;
};

// The tables a scan is compared with at the same time.
using TableRefs = std::vector<const PriceHouseTable*>;

// The scan's items without those two tables list at the same price and quantity: they cannot
// tell the houses apart. Scan order is kept.
std::vector<ScanItem> set_aside_lookalikes(const std::vector<ScanItem>& items, const TableRefs& tables);

// Rows are [item id, price, second price, quantity]; only the first price and the quantity count.
FitScore table_fit_score(const HouseScan& scan, double table_updated, std::span<const HouseItem> rows);
FitScore table_fit_score(const HouseScan& scan, const PriceHouseTable& table);
FitScore hold_score(const HouseScan& scan, std::span<const HouseItem> rows);
FitScore hold_score(const HouseScan& scan, const PriceHouseTable& table);
FitScore hold_score(const HouseScan& scan, const MatchHourTable& table);

MatchVerdict table_verdict(const HouseScan& scan, const std::vector<ScoredHouse>& scored);
MatchVerdict hold_verdict(const HouseScan& scan, const std::vector<ScoredHouse>& scored, bool all_compared,
                          bool at_the_hour);

// Two decimals, rounded as printf's "%.2f" rounds, whatever the locale.
std::string format_ratio(double x);

}  // namespace lw
