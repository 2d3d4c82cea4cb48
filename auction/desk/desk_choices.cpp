// The desk's store changes: the region, the user's own house, the house looked at, the return to
// automatic matching and the watchlist. Each loads, changes and saves one store while it holds the
// store's guard, so a price pass running on the main window's runner or in the background instance
// never loses the change, nor the desk the pass's.

#include <chrono>
#include <cmath>
#include <utility>

#include "auction/desk/auction_desk.h"
#include "core/store/store_edit_guard.h"
#include "prices/match/house_match_notes.h"
#include "prices/settings/price_checks.h"
#include "prices/settings/price_config.h"

namespace hub {
namespace {

// The store says "saved" on success; a desk result carries a message only when something failed.
DeskResult from_outcome(lw::StoreOutcome outcome) {
    if (outcome.code == 0) return {};
    return {outcome.code, std::move(outcome.message)};
}

double seconds_now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// A stored ruleset the settings accept: a whole number 1 to 999,999; else 0.
std::int32_t stored_ruleset(const lw::StoreRead& loaded) {
    if (loaded.code != lw::store_read_ok && loaded.code != lw::store_missing) return 0;
    const lw::Table* t = loaded.table.as_table();
    const lw::Value* v = t != nullptr ? lw::table_get(*t, "ruleset") : nullptr;
    if (v == nullptr || !v->is_number()) return 0;
    const double x = v->as_number();
    if (!std::isfinite(x) || x != std::floor(x) || x < 1 || x > 999'999) return 0;
    return static_cast<std::int32_t>(x);
}

}  // namespace

DeskResult AuctionDesk::set_price_region(std::string_view region) {
    if (!lw::is_known_region(region)) return {2, "not a region Corvane Hub knows"};
    const lw::StoreEditGuard guard(store, lw::price_config_store);
    const lw::StoreRead loaded = store.load(lw::price_config_store);
    if (loaded.code > lw::store_missing) return {loaded.code, loaded.message};
    lw::Entries entries;
    if (const lw::Table* t = loaded.table.as_table()) {
        for (const lw::Entry& entry : t->entries) {
            // A house belongs to its region: a new region forgets it.
            if (entry.first.is_string() &&
                (entry.first.as_string() == "region" || entry.first.as_string() == "house_id"))
                continue;
            entries.push_back(entry);
        }
    }
    entries.emplace_back(lw::Value("region"), lw::Value(region));
    return from_outcome(
        store.save(lw::price_config_store, lw::value_from_table(std::move(entries)), loaded.code == lw::store_missing));
}

DeskResult AuctionDesk::choose_auction_house(std::string_view house_id, std::string_view region, std::string_view realm,
                                             double time) {
    if (!region.empty() && !realm.empty()) {
        const double at = std::isfinite(time) && time > 0 ? time : seconds_now();
        return from_outcome(lw::set_manual_house_match(store, region, realm, house_id, at));
    }
    // The guard is re-entrant: the ruleset read and the rewrite form one change.
    const lw::StoreEditGuard guard(store, lw::price_config_store);
    const std::int32_t ruleset = stored_ruleset(store.load(lw::price_config_store));
    return from_outcome(lw::set_price_config_house(store, house_id, ruleset));
}

DeskResult AuctionDesk::choose_viewing_house(std::string_view house_id) {
    return from_outcome(lw::set_viewing_choice(store, house_id));
}

DeskResult AuctionDesk::set_viewing_house_note(std::string_view match_key) {
    return from_outcome(lw::set_viewing_house(store, match_key));
}

DeskResult AuctionDesk::forget_house_match(std::string_view match_key) {
    return from_outcome(lw::clear_house_match(store, match_key));
}

DeskResult AuctionDesk::save_watchlist(const std::vector<lw::WatchItem>& items) {
    return from_outcome(lw::write_watchlist(store, items));
}

}  // namespace hub
