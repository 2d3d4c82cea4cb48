#pragma once

// The Portfolio P&L tab of the Auctions page (stack index 4). Made and owned by the page; see
// auctions_page.h for what the page gives it.

class QWidget;

namespace hubui::auc {

class AuctionsPage;

class PortfolioTab {
public:
    explicit PortfolioTab(AuctionsPage& page);
    ~PortfolioTab();
    PortfolioTab(const PortfolioTab&) = delete;
    PortfolioTab& operator=(const PortfolioTab&) = delete;

    // Builds the tab once; the page's stack takes the widget over.
    QWidget* build();
    // The tiles, chart and tables from the page's portfolio data.
    void fill_tiles();
    // The page took new portfolio data (AuctionsPage::portfolio).
    void show_portfolio();

private:
    AuctionsPage& page_;
    QWidget* widget_ = nullptr;
};

}  // namespace hubui::auc
