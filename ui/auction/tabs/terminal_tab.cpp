#include "ui/auction/tabs/terminal_tab.h"

#include <QWidget>

#include "ui/auction/page/auctions_page.h"

namespace hubui::auc {

TerminalTab::TerminalTab(AuctionsPage& page) : page_(page) {}

TerminalTab::~TerminalTab() = default;

QWidget* TerminalTab::build() {
    widget_ = new QWidget;
    widget_->setObjectName(QStringLiteral("aucTerminal"));
    return widget_;
}

void TerminalTab::fill() {}

void TerminalTab::show_history(const QString& message) { (void)message; }

void TerminalTab::show_no_history(double reference) { (void)reference; }

}  // namespace hubui::auc
