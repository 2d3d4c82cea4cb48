#include "ui/auction/tabs/watchlist_tab.h"

#include <QWidget>

#include "ui/auction/page/auctions_page.h"

namespace hubui::auc {

WatchlistTab::WatchlistTab(AuctionsPage& page) : page_(page) {}

WatchlistTab::~WatchlistTab() = default;

QWidget* WatchlistTab::build() {
    widget_ = new QWidget;
    widget_->setObjectName(QStringLiteral("aucWatchlist"));
    return widget_;
}

void WatchlistTab::fill() {}

}  // namespace hubui::auc
