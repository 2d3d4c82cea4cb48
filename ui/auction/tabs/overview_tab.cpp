#include "ui/auction/tabs/overview_tab.h"

#include <QWidget>

#include "ui/auction/page/auctions_page.h"

namespace hubui::auc {

OverviewTab::OverviewTab(AuctionsPage& page) : page_(page) {}

OverviewTab::~OverviewTab() = default;

QWidget* OverviewTab::build() {
    widget_ = new QWidget;
    widget_->setObjectName(QStringLiteral("aucOverview"));
    return widget_;
}

void OverviewTab::fill() {}

}  // namespace hubui::auc
