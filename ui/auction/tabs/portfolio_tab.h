#pragma once

// The Portfolio P&L tab of the Auctions page (stack index 4): the player's own auction results for
// a period and a character, from their own ledger only, in five tiles, a daily chart and the best
// and worst items, and the export of the ledger as CSV. Made and owned by the page; see
// auctions_page.h for what the page gives it.

#include <QLabel>

#include <array>
#include <utility>

#include "auction/ledger/portfolio_filter.h"

class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QPushButton;
class QWidget;

namespace hubui::auc {

class AuctionsPage;
class ElidedLabel;
class PnlChart;
class PnlModel;

class PortfolioTab {
public:
    explicit PortfolioTab(AuctionsPage& page);
    ~PortfolioTab();
    PortfolioTab(const PortfolioTab&) = delete;
    PortfolioTab& operator=(const PortfolioTab&) = delete;

    // Builds the tab once, in its place in the page (see AuctionsPage::build_tab).
    QWidget* build(QWidget* parent);
    // The tiles, chart and tables from the page's portfolio data, for the chosen period and
    // character. Why a read failed goes to the page's status line through the page, which says
    // so whether the tab is shown or not.
    void fill_tiles();
    // The page took new portfolio data (AuctionsPage::portfolio): the character picker is made
    // anew, keeping the chosen character when it is still there.
    void show_portfolio();
    // The chosen period and character.
    lw::PortfolioFilter current_filter() const;

private:
    PnlModel* add_pnl_table(QBoxLayout* row, const QString& title);

    AuctionsPage& page_;
    QWidget* widget_ = nullptr;
    QButtonGroup* periods_ = nullptr;
    QComboBox* characters_ = nullptr;
    QPushButton* export_ = nullptr;
    std::array<std::pair<QLabel*, ElidedLabel*>, 5> tiles_{};
    PnlChart* chart_ = nullptr;
    PnlModel* winners_ = nullptr;
    PnlModel* losers_ = nullptr;
};

}  // namespace hubui::auc
