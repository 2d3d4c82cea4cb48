#pragma once

// The Item Terminal tab of the Auctions page (stack index 1). Made and owned by the page; see
// auctions_page.h for what the page gives it.

class QString;
class QWidget;

namespace hubui::auc {

class AuctionsPage;

class TerminalTab {
public:
    explicit TerminalTab(AuctionsPage& page);
    ~TerminalTab();
    TerminalTab(const TerminalTab&) = delete;
    TerminalTab& operator=(const TerminalTab&) = delete;

    // Builds the tab once; the page's stack takes the widget over.
    QWidget* build();
    // From the page's snapshot.
    void fill();
    // The page took the chosen item's history (AuctionsPage::held_history); the message is the
    // history job's, empty or the reason there is none.
    void show_history(const QString& message);
    // The place changed: the chart shows no history, measured from the reference time.
    void show_no_history(double reference);

private:
    AuctionsPage& page_;
    QWidget* widget_ = nullptr;
};

}  // namespace hubui::auc
