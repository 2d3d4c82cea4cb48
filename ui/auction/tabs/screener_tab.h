#pragma once

// The Screener tab of the Auctions page (stack index 2). Made and owned by the page; see
// auctions_page.h for what the page gives it.

class QWidget;

namespace hubui::auc {

class AuctionsPage;

class ScreenerTab {
public:
    explicit ScreenerTab(AuctionsPage& page);
    ~ScreenerTab();
    ScreenerTab(const ScreenerTab&) = delete;
    ScreenerTab& operator=(const ScreenerTab&) = delete;

    // Builds the tab once; the page's stack takes the widget over.
    QWidget* build();
    // From the page's snapshot.
    void fill();

private:
    AuctionsPage& page_;
    QWidget* widget_ = nullptr;
};

}  // namespace hubui::auc
