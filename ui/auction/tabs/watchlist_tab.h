#pragma once

// The Watchlist & Alerts tab of the Auctions page (stack index 3). Made and owned by the page; see
// auctions_page.h for what the page gives it.

class QWidget;

namespace hubui::auc {

class AuctionsPage;

class WatchlistTab {
public:
    explicit WatchlistTab(AuctionsPage& page);
    ~WatchlistTab();
    WatchlistTab(const WatchlistTab&) = delete;
    WatchlistTab& operator=(const WatchlistTab&) = delete;

    // Builds the tab once; the page's stack takes the widget over.
    QWidget* build();
    // From the page's working watchlist and snapshot.
    void fill();

private:
    AuctionsPage& page_;
    QWidget* widget_ = nullptr;
};

}  // namespace hubui::auc
