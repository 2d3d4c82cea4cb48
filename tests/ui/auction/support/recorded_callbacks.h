/*
 * Turns the page's events into lines of one shared list, so a test can compare the order of calls
 * across different handlers, while two side lists keep the full values that the text only counts
 * or names. A test makes the recorder first, hands the result of callbacks() to the page, acts on
 * the page and then reads the lists.
 */
#pragma once

// The page's handlers, each recording its calls in order as one line of text, so a test states
// exactly what the page reported: "region us", "claim 4372-horde|Salt & Pepper", ...

#include <string>
#include <vector>

#include "ui/auction/page/auctions_page.h"

namespace hubui::auc::test {

struct RecordedCallbacks {
    std::vector<std::string> calls;
    std::vector<std::vector<lw::WatchItem>> watchlists;
    std::vector<lw::PortfolioFilter> filters;

    // The lambdas hold a pointer to this object, so it must stay at its address and outlive the
    // page.
    AuctionsPage::Callbacks callbacks() {
        AuctionsPage::Callbacks c;
        c.refresh_clicked = [this] { calls.push_back("refresh"); };
        c.region_chosen = [this](std::string region) { calls.push_back("region " + region); };
        c.house_chosen = [this](std::string house) { calls.push_back("house " + house); };
        c.own_house_chosen = [this](std::string key) { calls.push_back("own " + key); };
        c.claim_chosen = [this](std::string house, std::string realm) {
            calls.push_back("claim " + house + "|" + realm);
        };
        c.automatic_chosen = [this](std::string key) { calls.push_back("automatic " + key); };
        c.item_selected = [this](std::int64_t item) { calls.push_back("item " + std::to_string(item)); };
        c.watchlist_changed = [this](std::vector<lw::WatchItem> items) {
            // The size is read first, because the next line moves the items away.
            calls.push_back("watchlist " + std::to_string(items.size()));
            watchlists.push_back(std::move(items));
        };
        c.portfolio_wanted = [this] { calls.push_back("portfolio"); };
        c.export_requested = [this](lw::PortfolioFilter filter) {
            calls.push_back("export");
            filters.push_back(std::move(filter));
        };
        return c;
    }
};

}  // namespace hubui::auc::test
