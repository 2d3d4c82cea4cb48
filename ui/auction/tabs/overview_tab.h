#pragma once

// The Market Overview tab of the Auctions page (stack index 0): the shown house's totals in four
// tiles, a heat map of the nine item categories and the day's top gainers and losers. It shows only
// what the sync computed. Made and owned by the page; see auctions_page.h for what the page gives
// it.

#include <QLabel>

#include <array>
#include <utility>
#include <vector>

class QBoxLayout;
class QWidget;

namespace hubui::auc {

class AuctionsPage;
class ElidedLabel;
class FlexTable;
class HeatFrame;
class MarketModel;

// One cell of the heat map.
struct HeatCell {
    HeatFrame* frame = nullptr;
    ElidedLabel* name = nullptr;
    QLabel* change = nullptr;
    std::array<ElidedLabel*, 3> lines{};
};

class OverviewTab {
public:
    explicit OverviewTab(AuctionsPage& page);
    ~OverviewTab();
    OverviewTab(const OverviewTab&) = delete;
    OverviewTab& operator=(const OverviewTab&) = delete;

    // Builds the tab once, in its place in the page (see AuctionsPage::build_tab).
    QWidget* build(QWidget* parent);
    // From the page's snapshot, after the header.
    void fill();

private:
    void add_movers_table(QBoxLayout* row, const QString& title);

    AuctionsPage& page_;
    QWidget* widget_ = nullptr;
    std::array<std::pair<QLabel*, ElidedLabel*>, 4> tiles_{};
    std::array<HeatCell, 9> cells_{};
    // Gainers first, then losers.
    std::vector<MarketModel*> movers_;
    std::vector<FlexTable*> movers_tables_;
    std::vector<ElidedLabel*> movers_notes_;
};

}  // namespace hubui::auc
