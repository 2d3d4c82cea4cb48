#pragma once

// The core side of the auction pages. The desk owns the data folder's store handle and the price
// client and performs every auction operation that reads files or asks the price server; the
// auctions controller runs each as a job on its own runner, one at a time, so the desk keeps no
// state between calls and needs no lock of its own. The stores it shares with the price pass
// ("price-config", "house-match") are changed only under their StoreEditGuard.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "auction/desk/auction_snapshot.h"
#include "auction/desk/desk_result.h"
#include "auction/desk/item_history.h"
#include "auction/ledger/ledger_store.h"
#include "auction/ledger/portfolio_filter.h"
#include "auction/portfolio/ledger_export.h"
#include "auction/portfolio/portfolio_data.h"
#include "auction/watch/watchlist.h"
#include "core/platform/file_system.h"
#include "core/store/hub_store.h"
#include "hub/hub.h"
#include "prices/client/price_client.h"
#include "prices/net/price_fetcher.h"

namespace hub {

class AuctionDesk {
public:
    AuctionDesk(lw::IFileSystem* fs, std::string data_folder);
    // The members point at one another.
    AuctionDesk(const AuctionDesk&) = delete;
    AuctionDesk& operator=(const AuctionDesk&) = delete;

    // The market sync; never fails. Without `forced` it asks the price server nothing and shows
    // what the cache holds.
    AuctionSnapshot sync_auctions(const AuctionInputs& inputs, lw::IPriceFetcher* fetcher, double now, bool forced);

    // One item's history in the shown house. Asked again when the kept copy is an hour old, or
    // older than the summary the page shows (`summary_time`, 0 when it shows none).
    ItemHistory item_history(std::string region, std::string house_id, std::int64_t item, lw::IPriceFetcher* fetcher,
                             double now, double summary_time);

    // The player's own auction records of every install taken into the ledger, then the whole
    // ledger read back for the portfolio.
    PortfolioData load_portfolio(const AuctionInputs& inputs);
    // The ledger rows the filter keeps, written as CSV to the chosen file (never inside a game
    // folder; an existing file stays as it was when the write fails).
    ExportOutcome export_ledger_csv(const std::vector<lw::AuctionCharacter>& characters,
                                    const lw::PortfolioFilter& filter, double now, std::string path,
                                    const AuctionInputs& inputs);

    // The store changes of the page. Each is one short load-change-save.
    DeskResult set_price_region(std::string_view region);
    // Claims the house for the realm (both region and realm given), else keeps it as the price
    // settings' house. A time of 0 or less stamps the claim with the current time.
    DeskResult choose_auction_house(std::string_view house_id, std::string_view region, std::string_view realm,
                                    double time);
    DeskResult choose_viewing_house(std::string_view house_id);
    DeskResult set_viewing_house_note(std::string_view match_key);
    DeskResult forget_house_match(std::string_view match_key);
    DeskResult save_watchlist(const std::vector<lw::WatchItem>& items);

    lw::IFileSystem* fs = nullptr;  // not owned
    lw::HubStore store;
    lw::V2PriceClient prices;
    // The stored auction ledger, in parts of 20,000 entries of each kind.
    lw::LedgerStore ledger;
};

}  // namespace hub
