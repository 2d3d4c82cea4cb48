#include "ui/auction/tabs/portfolio_tab.h"

#include <QWidget>

#include "ui/auction/page/auctions_page.h"

namespace hubui::auc {

PortfolioTab::PortfolioTab(AuctionsPage& page) : page_(page) {}

PortfolioTab::~PortfolioTab() = default;

QWidget* PortfolioTab::build() {
    widget_ = new QWidget;
    widget_->setObjectName(QStringLiteral("aucPortfolio"));
    return widget_;
}

void PortfolioTab::fill_tiles() {}

void PortfolioTab::show_portfolio() {}

}  // namespace hubui::auc
