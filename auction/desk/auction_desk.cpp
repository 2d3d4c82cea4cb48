/*
 * Wires up the desk's members and fetches one item's price history. A history request may run
 * twice: first without a fetcher to see what is kept, then with the caller's fetcher and the age
 * limit the first look settled.
 */
#include "auction/desk/auction_desk.h"

#include <utility>

#include "prices/client/cached_download.h"
#include "prices/settings/price_config.h"

namespace hub {
namespace {

constexpr double history_max_age = 3600;

}  // namespace

// Members are initialised in the order the class declares them, so store has to stay declared
// ahead of prices and ledger, which take its address.
AuctionDesk::AuctionDesk(lw::IFileSystem* fs_in, std::string data_folder)
    : fs(fs_in),
      store{fs_in, std::move(data_folder)},
      prices{true, fs_in, &store},
      ledger{&store, lw::ledger_entries_per_part} {}

ItemHistory AuctionDesk::item_history(std::string region, std::string house_id, std::int64_t item,
                                      lw::IPriceFetcher* fetcher, double now, double summary_time) {
    ItemHistory out;
    out.item_id = item;
    out.house_id = house_id;
    const lw::PriceConfigRead settings = lw::read_price_settings(store);
    // A kept history updated at 5000 under a summary of 6000 drops this to 0.
    double max_age = history_max_age;
    if (fetcher != nullptr && summary_time > 0) {
        const lw::V2Fetched<lw::V2ItemHistory> kept =
            lw::get_item_history(prices, settings, region, house_id, item, nullptr, now, history_max_age);
        // The page shows prices newer than the kept history: ask whatever the copy's age.
        if (kept.doc && summary_time > kept.doc->updated) max_age = 0;
    }
    lw::V2Fetched<lw::V2ItemHistory> got =
        lw::get_item_history(prices, settings, region, house_id, item, fetcher, now, max_age);
    out.history = std::move(got.doc);
    out.message = std::move(got.message);
    // Ensures that a result without a history carries a message.
    if (!out.history && out.message.empty()) out.message = no_history_yet;
    return out;
}

}  // namespace hub
