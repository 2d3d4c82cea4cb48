/*
 * Finds item prices for the planner from copies already on disk. planner_prices turns the game and
 * faction into a list of candidate factions, then tries the kept house summaries, for one game
 * only, and after them the player's own scans. Within each source the candidates are tried in
 * order and the first with at least one usable price supplies the whole answer; prices of
 * different factions or sources are never mixed. If nothing is found the result is a default
 * PlannerPrices.
 */
#include "planners/professions/inputs/planner_price_lookup.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "auction/desk/house_choice.h"
#include "auction/market/summary_figures.h"
#include "auction/scans/scan_table.h"
#include "core/saved/saved_file_reader.h"
#include "prices/characters/auction_characters.h"
#include "prices/client/cached_download.h"
#include "prices/match/house_match_notes.h"
#include "prices/settings/game_region.h"
#include "prices/settings/price_config.h"

namespace hub {
namespace {

// Only the age the kept copies are asked with; with no fetcher any kept copy is handed back.
constexpr double kept_copy_max_age = 3600;

// The chosen character's faction, else the factions the player's characters of the game have, in
// the order the price lookups try them.
std::vector<std::string> candidate_factions(lw::IFileSystem& fs, const AuctionInputs& inputs, lw::Flavor flavor,
                                            std::string_view faction) {
    // A given faction is the only candidate, so a character never gets the other side's prices,
    // even when its own side has none.
    if (!faction.empty()) return {std::string(faction)};
    std::vector<std::pair<std::string, double>> seen;
    for (const lw::WowFlavor& install : inputs.installs) {
        // Only installs of the wanted game count; characters of another game must not influence
        // the order.
        if (install.flavor != flavor) continue;
        for (const lw::AuctionCharacter& character : lw::auction_characters(fs, install))
            seen.emplace_back(character.faction, character.seen);
    }
    std::vector<std::string> order;
    for (const std::string& name : lw::house_factions_order(seen)) {
        // Other names, such as an empty or neutral faction, are passed over.
        if (name != "Alliance" && name != "Horde") continue;
        // The ordered names are checked against the factions seen, so a side on which the player
        // has no character never becomes a candidate.
        const bool present =
            std::any_of(seen.begin(), seen.end(), [&name](const auto& pair) { return pair.first == name; });
        if (present) order.push_back(name);
    }
    return order;
}

// The house the notes give for the faction, or the likeliest house of the kept house list.
std::optional<std::string> faction_house(const lw::HouseMatchNotes& notes, const lw::V2HouseList* list,
                                         const std::string& region, const std::vector<std::string>& realm_keys,
                                         std::int32_t ruleset, const std::string& faction, double now, bool& several) {
    // Cleared first, so it is true only when the house came from the list and more than one would
    // have fitted. A match from the notes leaves it false.
    several = false;
    if (notes.ok) {
        // The notes go before the guess from the list. Without a kept list the match is taken as
        // it stands; with one, the house must still be in it, or the list decides below.
        if (const std::optional<lw::HouseMatch> match = lw::find_house_match(notes, region, faction, realm_keys)) {
            // A house the list no longer has is gone from the server.
            if (list == nullptr || (!list->houses.empty() && lw::find_house_by_name(*list, match->house) != nullptr))
                return match->house;
        }
    }
    if (list == nullptr) return std::nullopt;
    std::size_t count = 0;
    const lw::V2House* house = lw::house_for_realm(*list, faction, ruleset, now, &count);
    if (house == nullptr) return std::nullopt;
    several = count > 1;
    return house->id;
}

std::optional<PlannerPrices> house_prices(lw::IFileSystem& fs, const std::string& data_folder,
                                          const AuctionInputs& inputs, const std::vector<std::string>& candidates,
                                          double now) {
    const lw::HubStore store{&fs, data_folder};
    const lw::PriceConfigRead settings = lw::read_price_settings(store);
    const std::string region = lw::price_region(&fs, settings, inputs.installs);
    const lw::V2PriceClient client{false, &fs, &store};
    // Never a fetcher: this runs on the GUI thread, and keeping the copies fresh is the Auctions
    // page's business.
    const lw::V2Fetched<lw::V2HouseList> houses =
        lw::get_houses(client, settings, region, nullptr, now, kept_copy_max_age);
    // Points into houses, so houses has to stay alive for as long as list is used in the loop
    // below.
    const lw::V2HouseList* list = houses.doc ? &*houses.doc : nullptr;
    const lw::HouseMatchNotes notes = lw::load_house_match_notes(store);
    const std::vector<std::string> realm_keys = realm_key_set(inputs.realms);
    // Unreadable settings give ruleset 0 instead of ending the lookup.
    const std::int32_t ruleset = settings.ok ? settings.ruleset : 0;

    for (const std::string& faction : candidates) {
        bool several = false;
        const std::optional<std::string> house =
            faction_house(notes, list, region, realm_keys, ruleset, faction, now, several);
        // No house, no kept summary or no usable price each move on to the next faction; none of
        // them ends the search.
        if (!house) continue;
        const lw::V2Fetched<lw::V2HouseSummary> summary =
            lw::get_house_summary(client, settings, region, *house, nullptr, now, kept_copy_max_age);
        if (!summary.doc) continue;
        PlannerPrices out;
        for (const lw::V2SummaryItem& row : summary.doc->items) {
            const lw::SummaryFigures figures = lw::summary_figures(row);
            // The lowest asking price is preferred and the market figure stands in when there is
            // none: lowest 0 and market 450 gives 450. If neither is above zero, the item gets no
            // entry, so a missing price is not taken for a free item.
            const std::int64_t price = figures.lowest > 0 ? figures.lowest : figures.market;
            if (figures.item_id > 0 && price > 0) out.prices[figures.item_id] = price;
        }
        // An empty summary must not win, or it would hide a later faction or the scans.
        if (out.prices.empty()) continue;
        out.source_kind = "house";
        out.name = faction;
        out.several = several;
        out.time = summary.doc->updated;
        return out;
    }
    return std::nullopt;
}

std::optional<PlannerPrices> scan_prices(lw::IFileSystem& fs, const AuctionInputs& inputs, lw::Flavor flavor,
                                         const std::vector<std::string>& candidates) {
    lw::SavedFileReader reader{&fs};
    reader.keep_text = false;
    const lw::ScanDb scans = lw::flavour_scans(reader, inputs.installs, flavor);
    for (const std::string& faction : candidates) {
        // The scans are looked up by the faction's name, with letter case folded.
        const lw::RealmScan* scan = lw::find_by_folded_name(scans, faction);
        if (scan == nullptr) continue;
        PlannerPrices out;
        for (const auto& [id, item] : scan->items) {
            const std::int64_t price = item.lowest > 0 ? item.lowest : item.price2;
            if (id > 0 && price > 0) out.prices[id] = price;
        }
        if (out.prices.empty()) continue;
        out.source_kind = "scan";
        out.name = faction;
        out.time = scan->time;
        return out;
    }
    return std::nullopt;
}

}  // namespace

PlannerPrices planner_prices(lw::IFileSystem& fs, const std::string& data_folder, const AuctionInputs& inputs,
                             std::string_view game, std::string_view faction, double now) {
    // Any other game name, even an unknown one, is treated as Classic Era.
    const bool forever = game == "forever";
    const lw::Flavor flavor = forever ? lw::Flavor::forever : lw::Flavor::classic_era;
    const std::vector<std::string> candidates = candidate_factions(fs, inputs, flavor, faction);
    // Classic Era has no price server data: its prices are the player's own scans.
    if (forever && !data_folder.empty()) {
        // Returns only on success; otherwise control falls through to the scans, which are tried
        // with the same candidates.
        if (std::optional<PlannerPrices> found = house_prices(fs, data_folder, inputs, candidates, now))
            return std::move(*found);
    }
    if (std::optional<PlannerPrices> found = scan_prices(fs, inputs, flavor, candidates)) return std::move(*found);
    return {};
}

}  // namespace hub
