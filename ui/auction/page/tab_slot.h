#pragma once

// The place of one tab of the Auctions page in the page's stack. The tab's widgets are made the
// first time the slot is shown (most players open one or two of the five tabs), and the slot says
// so every time it is shown, so that a tab a snapshot arrived for while it was hidden fills then.
// Until the tab is made the slot is an empty widget that costs nothing to build or lay out.

#include <QWidget>

#include <functional>

namespace hubui::auc {

class TabSlot : public QWidget {
public:
    explicit TabSlot(QWidget* parent = nullptr);
    ~TabSlot() override;

    // Called after every show of the slot, the first included, and when the page it is in is
    // shown again; empty calls nothing.
    void set_on_show(std::function<void()> on_show) { on_show_ = std::move(on_show); }
    // Takes the tab's widget, made now, and shows it at once when the slot is shown: no frame may
    // be painted with the slot still empty.
    void hold(QWidget* tab);
    // Null until the tab was made.
    QWidget* tab() const { return tab_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<void()> on_show_;
    QWidget* tab_ = nullptr;
};

}  // namespace hubui::auc
