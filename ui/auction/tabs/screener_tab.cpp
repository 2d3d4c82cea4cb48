#include "ui/auction/tabs/screener_tab.h"

#include <QWidget>

#include "ui/auction/page/auctions_page.h"

namespace hubui::auc {

ScreenerTab::ScreenerTab(AuctionsPage& page) : page_(page) {}

ScreenerTab::~ScreenerTab() = default;

QWidget* ScreenerTab::build() {
    widget_ = new QWidget;
    widget_->setObjectName(QStringLiteral("aucScreener"));
    return widget_;
}

void ScreenerTab::fill() {}

}  // namespace hubui::auc
