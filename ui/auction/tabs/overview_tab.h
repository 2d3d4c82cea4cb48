#pragma once

// The Market Overview tab of the Auctions page (stack index 0). Made and owned by the page; see
// auctions_page.h for what the page gives it.

class QWidget;

namespace hubui::auc {

class AuctionsPage;

class OverviewTab {
public:
    explicit OverviewTab(AuctionsPage& page);
    ~OverviewTab();
    OverviewTab(const OverviewTab&) = delete;
    OverviewTab& operator=(const OverviewTab&) = delete;

    // Builds the tab once; the page's stack takes the widget over.
    QWidget* build();
    // From the page's snapshot, after the header.
    void fill();

private:
    AuctionsPage& page_;
    QWidget* widget_ = nullptr;
};

}  // namespace hubui::auc
