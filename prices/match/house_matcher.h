#pragma once

// Which of the region's realm-less auction houses is the player's, per faction. The newest in-game
// scan of each faction is compared with each candidate house's current prices (a loose fit, and a
// strict test of whether the house holds everything the scan saw); when that leaves doubt and the
// scan is a full one of at least 40 items, the item histories of the candidates are asked for the
// scan's hour. The answer goes into the house-match notes; what cannot be settled is kept as an
// unsure scan, so later passes redo only what their inputs changed. Asks of the price server are
// bounded everywhere: each house's table once per run, 24 candidates, 60 items per house, 320 per
// scan and 640 a day.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "core/store/hub_store.h"
#include "prices/documents/house_table.h"
#include "prices/documents/item_history.h"
#include "prices/match/match_records.h"
#include "prices/scans/auction_scans.h"

namespace lw {

struct HouseMatchResult {
    int scans = 0;            // scans read, at most one per faction
    int matched = 0;          // scans that got a house in this run
    int unsure = 0;           // scans compared in this run that stayed unsure
    int tables_asked = 0;     // calls of fetch_table
    int houses_asked = 0;     // calls of hour_table
    int histories_asked = 0;  // item histories the hour tables fetched
    bool changed = false;     // the notes changed and were saved
    bool notes_ok = true;     // false when the notes could not be read or saved
    std::vector<std::string> messages;
};

using ListMatchHouses = std::function<std::vector<MatchHouse>()>;
using FetchHouseTable = std::function<std::optional<PriceHouseTable>(const MatchHouse&)>;
using FetchHourTable =
    std::function<MatchHourTable(const MatchHouse&, const std::vector<std::int64_t>& item_ids, double hour)>;

inline constexpr std::size_t match_max_candidates = 24;
inline constexpr double hour_row_max_distance = 10'800;

// Any callback may be empty: no houses, no tables, and without hour_table no hour comparison.
HouseMatchResult match_houses_to_scans(IFileSystem& fs, const HubStore& store, const WowFlavor& flavour,
                                       std::string_view region, const std::vector<std::string>& realms,
                                       const ListMatchHouses& list_houses, std::int32_t ruleset, double now,
                                       const FetchHouseTable& fetch_table, const FetchHourTable& hour_table);

// The scan's faction's houses with listings, updated within 30 days and (ruleset 0: any) serving
// the ruleset; by key, the first 24.
std::vector<const MatchHouse*> candidate_houses(const std::vector<MatchHouse>& houses, const HouseScan& scan,
                                                double now, std::int32_t ruleset);

// The hourly row nearest the hour (the first on a tie), when within three hours.
std::optional<V2HourRow> nearest_hour_row(const std::vector<V2HourRow>& rows, double hour);

}  // namespace lw
