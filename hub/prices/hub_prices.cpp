// The Hub's side of auction prices: one price pass per WoW Forever game folder of the last scan,
// their status for the "Auction prices" card, and the journal line of a pass that changed a price
// file.

#include <algorithm>

#include "hub/hub.h"
#include "hub/prices/prices_status.h"
#include "prices/settings/realm_names.h"

namespace hub {
namespace {

// Picks singular or plural by the count: 1 gives "1 auction house", 2 gives "2 auction houses",
// and 0 has its own wording.
std::string journal_result(int houses) {
    if (houses == 0) return "no prices kept";
    return std::to_string(houses) + (houses == 1 ? " auction house" : " auction houses");
}

}  // namespace

// Runs one keeper pass per WoW Forever record and sums the results. Both wrappers below end here:
// fetch_prices with a fetcher, prices_view with a null one and force off.
PricesView Hub::get_prices(lw::IPriceFetcher* fetcher, double now, bool force) {
    PricesView view;
    const lw::PriceConfigRead settings = lw::read_price_settings(store);
    const lw::PriceKeeper keeper{setup.fs, &store, setup.clock};
    std::vector<lw::PricePass> passes;
    // Holding this pointer keeps the scan alive while the loops use references into it.
    const std::shared_ptr<const GameScan> current = scan();
    for (const GameFolder& folder : current->games) {
        for (const GameRecord& record : folder.records) {
            if (record.flavor != lw::Flavor::forever) continue;
            // Realms are gathered per record and may repeat, once for each character on them. A
            // record that yields no realm still gets its pass.
            std::vector<std::string> realms;
            for (const GameAccount& account : record.accounts) {
                for (const GameCharacter& character : account.characters) {
                    std::string realm = lw::realm_of_name(character.name, character.realm);
                    if (!realm.empty()) realms.push_back(std::move(realm));
                }
            }
            passes.push_back(
                keeper.run(lw::WowFlavor{record.flavor, record.flavor_folder}, realms, settings, fetcher, now, force));
        }
    }

    int files = 0;
    int failures = 0;
    for (const lw::PricePass& pass : passes) {
        // One pass that is not ok makes the view not ok, while one that tried is enough to set
        // tried.
        view.ok = view.ok && pass.ok;
        view.houses += pass.houses;
        view.downloaded += pass.downloaded;
        view.tried = view.tried || pass.tried;
        view.newest = std::max(view.newest, pass.newest);
        for (const std::string& realm : pass.realms) {
            // The linear search drops repeats between passes without losing the order met.
            if (std::find(view.realms.begin(), view.realms.end(), realm) == view.realms.end())
                view.realms.push_back(realm);
        }
        files += pass.files_written;
        failures += pass.file_failures;
    }
    view.text = prices_status_text(passes, now);

    // A failed write is journalled even when no file was written. Downloads alone add no entry, so
    // a pass without file changes leaves the journal as it was.
    if (files > 0 || failures > 0) {
        std::string details;
        if (files >= 1)
            details =
                std::to_string(files) + " price file(s) written for WoW Forever (Interface/AddOns/CorvaneSuite_Plans).";
        if (failures > 0) {
            if (!details.empty()) details += ' ';
            details += "A price file could not be written; it is tried again later.";
        }
        add_journal("Auction prices", journal_result(view.houses), details);
    }
    return view;
}

PricesView Hub::fetch_prices(lw::IPriceFetcher& fetcher, double now, bool force) {
    return get_prices(&fetcher, now, force);
}

PricesView Hub::prices_view(double now) { return get_prices(nullptr, now, false); }

}  // namespace hub
