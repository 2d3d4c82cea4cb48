// The market sync: settings, region, house list and catalogue, the house to show, up to six house
// summaries, the in-game scan, the watchlist and the history probe, in this order. It never fails:
// each problem leaves its piece empty and, where the page should say something, a sentence in
// `message`. Only a forced sync hands the fetcher on; without one the price client reads its cache.

#include <algorithm>
#include <utility>

#include "auction/desk/auction_desk.h"
#include "auction/desk/house_choice.h"
#include "auction/desk/sync_steps.h"
#include "prices/cache/cache_sweep.h"
#include "prices/client/cached_download.h"
#include "prices/match/house_match_notes.h"
#include "prices/settings/game_region.h"

namespace hub {
namespace {

// These limits are in seconds, so a cached catalogue, summary or history is accepted for one hour.
constexpr double catalog_max_age = 3600;
constexpr double summary_max_age = 3600;
constexpr double history_max_age = 3600;
constexpr std::size_t summaries_max = 6;

constexpr const char* no_market_data =
    "No market data yet. Corvane Hub asks the price server once an hour; Refresh asks now.";
constexpr const char* no_house_found = "Open the auction house in game once so Corvane can find yours";
constexpr const char* no_house_prices = "No prices for this auction house yet.";

// The shown house first, then the busiest others; at most six.
std::vector<const lw::V2House*> summary_houses(const lw::V2HouseList& list, const std::string& shown) {
    // The pointers lead into `list`, so the result is usable only while that list stays alive and
    // unmodified.
    std::vector<const lw::V2House*> order;
    const lw::V2House* first = lw::find_house_by_name(list, shown);
    for (const lw::V2House& house : list.houses) {
        // Compares addresses rather than ids, so the shown house is left out here and cannot
        // appear twice after the insert below. When the name is not listed, `first` is null and
        // every house stays in.
        if (&house != first) order.push_back(&house);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const lw::V2House* a, const lw::V2House* b) { return lw::house_listing_order(*a, *b); });
    // Put in front after the sort and before the cut, so a quiet shown house is never dropped:
    // with nine houses listed, the result is the shown one and five others.
    if (first != nullptr) order.insert(order.begin(), first);
    if (order.size() > summaries_max) order.resize(summaries_max);
    return order;
}

}  // namespace

AuctionSnapshot AuctionDesk::sync_auctions(const AuctionInputs& inputs, lw::IPriceFetcher* fetcher, double now,
                                           bool forced) {
    lw::IPriceFetcher* const asking = forced ? fetcher : nullptr;
    AuctionSnapshot snap;
    snap.synced_at = now;
    snap.price_settings = lw::read_price_settings(store);
    snap.region = lw::price_region(fs, snap.price_settings, inputs.installs);

    {
        lw::V2Fetched<lw::V2HouseList> list = lw::get_houses(prices, snap.price_settings, snap.region, asking, now, 0);
        // The document moves into the snapshot first, which is why the poll check below asks
        // `snap.houses`, not `list.doc`, whether there is one.
        snap.houses = std::move(list.doc);
        snap.message = std::move(list.message);
        snap.poll.answered =
            poll_answered(list.asked, list.not_modified, list.status, snap.houses.has_value(), list.from_cache);
        snap.poll.unchanged = list.asked && list.not_modified;
    }
    snap.catalog = lw::get_catalog(prices, snap.price_settings, snap.region, asking, now, catalog_max_age).doc;
    snap.realms = inputs.realms;

    lw::carry_over_config_house(store);
    // Read a second time because the carry-over works on the same store; the house choice and the
    // downloads below must use the settings as they stand after it.
    snap.price_settings = lw::read_price_settings(store);

    const lw::HouseMatchNotes notes = lw::load_house_match_notes(store);
    const std::vector<std::string> keys = realm_key_set(inputs.realms);
    snap.house_matches = house_match_rows(notes, snap.region, keys);
    // Null stands for both a missing and an empty list, so the later steps need one test only.
    // Otherwise it points into `snap.houses`, which must not be replaced while `list` is in use.
    const lw::V2HouseList* list = snap.houses && !snap.houses->houses.empty() ? &*snap.houses : nullptr;
    const std::int32_t ruleset = snap.price_settings.ok ? snap.price_settings.ruleset : 0;
    const HouseChoice choice = choose_house(notes, snap.house_matches, list, snap.region, keys, ruleset, now,
                                            [&] { return forever_character_factions(*this, inputs.installs); });
    snap.house_id = choice.house_id;
    snap.house_claimed = choice.house_claimed;
    snap.house_unsure = choice.house_unsure;
    snap.house_faction = choice.house_faction;
    snap.match_key = choice.match_key;
    snap.match_realm = choice.match_realm;
    snap.match_manual = choice.match_manual;
    snap.viewing_other = choice.viewing_other;

    if (list != nullptr && !snap.house_id.empty()) {
        std::optional<lw::V2HouseSummary> shown;
        std::vector<lw::V2HouseSummary> others;
        for (const lw::V2House* house : summary_houses(*list, snap.house_id)) {
            const bool is_shown = house->id == snap.house_id;
            // The first look passes no fetcher, so even a forced sync starts from the cached copy
            // and asks the server only for houses that need it.
            lw::V2Fetched<lw::V2HouseSummary> kept = lw::get_house_summary(prices, snap.price_settings, snap.region,
                                                                           house->id, nullptr, now, summary_max_age);
            // The house list tells when each summary was made. A copy from 5000 is stale when the
            // list says 5600 and current when it says 5000, which spares a download.
            const bool stale = !kept.doc || house->summaryUpdated > kept.doc->updated;
            if (forced && stale) {
                lw::V2Fetched<lw::V2HouseSummary> fresh =
                    lw::get_house_summary(prices, snap.price_settings, snap.region, house->id, fetcher, now, 0);
                // Only the shown house may report a problem, and only when the house list left no
                // sentence; trouble with the other houses stays silent.
                if (is_shown && snap.message.empty()) snap.message = fresh.message;
                // A failed download keeps the older cached summary, so the page still has prices
                // to show.
                if (fresh.doc) kept.doc = std::move(fresh.doc);
            }
            if (!kept.doc) continue;
            if (is_shown)
                shown = std::move(kept.doc);
            else
                others.push_back(std::move(*kept.doc));
        }
        // The shown summary goes first and the flag is set with it: while `has_house_summary` is
        // true, `summaries.front()` is the shown house, and the refresh time below relies on that.
        // Without it the other summaries are still kept, with the flag false.
        if (shown) {
            snap.summaries.push_back(std::move(*shown));
            snap.has_house_summary = true;
        }
        for (lw::V2HouseSummary& s : others)
            snap.summaries.push_back(std::move(s));
    }

    if (const lw::V2HouseSummary* s = snap.shown_summary()) {
        snap.poll.updated = s->updated;
    } else if (snap.houses) {
        snap.poll.updated = snap.houses->updated;
    }
    // The shown house's announced refresh comes before the list's. Zero counts as not announced,
    // and when neither has one the field keeps its default of 0.
    if (snap.has_house_summary && snap.summaries.front().nextRefresh > 0) {
        snap.poll.next_refresh = snap.summaries.front().nextRefresh;
    } else if (snap.houses && snap.houses->nextRefresh > 0) {
        snap.poll.next_refresh = snap.houses->nextRefresh;
    }

    // The fallback sentence names the first step that came up empty: no list, then no house, then
    // no summary. A message from an earlier step is kept.
    if (snap.message.empty() && !snap.has_house_summary) {
        if (!snap.houses)
            snap.message = no_market_data;
        else if (snap.house_id.empty())
            snap.message = no_house_found;
        else
            snap.message = no_house_prices;
    }

    if (const lw::V2HouseSummary* s = snap.shown_summary()) {
        // The saved files are read only when there is a shown summary, since its faction is the
        // key for the lookup. The match is copied because `scans` ends with this block.
        const lw::ScanDb scans = forever_scans(*this, inputs.installs);
        if (const lw::RealmScan* scan = lw::find_by_folded_name(scans, s->faction)) snap.scan = *scan;
    }

    {
        lw::WatchlistRead watch = lw::read_watchlist(store);
        snap.watchlist_ok = watch.ok;
        snap.watchlist = std::move(watch.items);
    }

    if (const lw::V2HouseSummary* s = snap.shown_summary(); s != nullptr && !s->items.empty()) {
        // One item stands in for the whole house: the first hourly point of its history tells how
        // far back the prices go. With `updated` 90,000 seconds after that point, the tables
        // report a day of history (84,600) but not a week (603,000). If no point is found, they
        // judge by non-zero change columns instead.
        const std::int64_t probe = busiest_item(*s);
        const lw::V2Fetched<lw::V2ItemHistory> history = lw::get_item_history(
            prices, snap.price_settings, snap.region, snap.house_id, probe, asking, now, history_max_age);
        if (history.doc && !history.doc->hourly.empty()) snap.history_start = history.doc->hourly.front().time;
    }

    // Needs the summaries, catalogue and `history_start` in place, so it runs after all the
    // downloads.
    snap.fill_snapshot_tables();
    snap.alerts = lw::watch_alerts(snap.watchlist, snap.summaries, snap.scan ? &*snap.scan : nullptr,
                                   snap.catalog ? &*snap.catalog : nullptr, now);
    lw::sweep_price_cache(prices, now);
    return snap;
}

}  // namespace hub
