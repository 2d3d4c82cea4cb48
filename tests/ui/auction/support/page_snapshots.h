#pragma once

// Snapshots for the page's tests, built as records: one with the house list only (no house chosen
// yet) and a full one (a chosen house with the player's own match rows, a summary and a watchlist).
// Times lie near 1,700,000,000 (2023-11-14 22:13:20 UTC).

#include <memory>
#include <string>
#include <vector>

#include "auction/desk/auction_snapshot.h"

namespace hubui::auc::test {

inline constexpr double synced = 1'700'000'000;

inline lw::V2House fixture_house(std::string id, std::string name, std::string faction, std::int64_t items) {
    lw::V2House house;
    house.id = std::move(id);
    house.name = std::move(name);
    house.faction = std::move(faction);
    house.itemCount = items;
    house.updated = synced - 3600;
    house.summaryUpdated = synced - 3600;
    return house;
}

inline lw::V2HouseList fixture_houses() {
    lw::V2HouseList list;
    list.region = "eu";
    list.updated = synced - 1800;
    list.houses = {fixture_house("4372-horde", "Stormrage Horde", "Horde", 2),
                   fixture_house("4372-alliance", "Stormrage", "Alliance", 5),
                   fixture_house("77-neutral", "", "Neutral", 0)};
    return list;
}

// The house list arrived; no house could be chosen yet.
inline std::shared_ptr<const hub::AuctionSnapshot> houses_only_snapshot() {
    auto snap = std::make_shared<hub::AuctionSnapshot>();
    snap->synced_at = synced;
    snap->region = "eu";
    snap->houses = fixture_houses();
    snap->message = "Open the auction house in game once so Corvane can find yours";
    return snap;
}

inline lw::WatchItem watch(std::int64_t item, std::string house, std::int64_t buy) {
    lw::WatchItem entry;
    entry.itemId = item;
    entry.houseId = std::move(house);
    entry.targetBuyCopper = buy;
    return entry;
}

// The player's own Horde house on Stormrage, matched from the scans, with a summary of an hour ago
// and a refresh announced in 15 minutes.
inline std::shared_ptr<hub::AuctionSnapshot> full_snapshot() {
    auto snap = std::make_shared<hub::AuctionSnapshot>();
    snap->synced_at = synced;
    snap->region = "eu";
    snap->house_id = "4372-horde";
    snap->houses = fixture_houses();
    snap->poll.next_refresh = synced + 900;
    hub::HouseMatchRow row;
    row.key = "eu|stormrage|Horde";
    row.realm = "Stormrage";
    row.faction = "Horde";
    row.house_id = "4372-horde";
    row.label = "Horde - Stormrage";
    snap->house_matches = {row};
    snap->match_key = row.key;
    snap->match_realm = "Stormrage";
    snap->house_faction = "Horde";
    snap->realms = {"Stormrage", "Salt & Pepper"};
    lw::V2HouseSummary summary;
    summary.house_id = "4372-horde";
    summary.updated = synced - 3600;
    snap->summaries = {summary};
    snap->has_house_summary = true;
    snap->watchlist = {watch(2840, "4372-horde", 40), watch(2770, "4372-horde", 90)};
    return snap;
}

}  // namespace hubui::auc::test
