#include "ui/auction/page/tab_slot.h"

#include <QVBoxLayout>

namespace hubui::auc {

TabSlot::TabSlot(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

TabSlot::~TabSlot() = default;

void TabSlot::hold(QWidget* tab) {
    tab_ = tab;
    layout()->addWidget(tab);
    // A widget added to a shown one is shown only on a later turn of the event loop; the tab must
    // be there, laid out, for the paint that follows this show.
    if (isVisible()) {
        tab->show();
        layout()->activate();
    }
}

void TabSlot::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (on_show_) on_show_();
}

}  // namespace hubui::auc
