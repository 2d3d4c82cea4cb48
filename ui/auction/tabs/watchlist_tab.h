#pragma once

// The Watchlist & Alerts tab of the Auctions page (stack index 3): the player's watched items with
// their buy and sell targets, an editor for one entry, the alerts of the latest sync and where the
// prices come from. Made and owned by the page; see auctions_page.h for what the page gives it.
//
// The tab changes the page's working watchlist only through AuctionsPage::change_watchlist, which
// hands the whole new list on. The editor remembers the entry it edits by item and house: a
// snapshot may replace the working list while the editor is open, and a row number would then
// name another entry.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/auction/page/auctions_page.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace hubui::auc {

class FlexTable;
class WatchModel;

class WatchlistTab {
public:
    explicit WatchlistTab(AuctionsPage& page);
    ~WatchlistTab();
    WatchlistTab(const WatchlistTab&) = delete;
    WatchlistTab& operator=(const WatchlistTab&) = delete;

    // Builds the tab once, in its place in the page (see AuctionsPage::build_tab).
    QWidget* build(QWidget* parent);
    // From the page's working watchlist and snapshot: the table, the buttons, the alerts and the
    // source card.
    void fill();

private:
    // The entry the editor changes: its item and house, and the row it had when the editor opened.
    struct Editing {
        WatchKey key;
        int row = -1;
    };

    // The item text the editor put in, and its item.
    struct Prefilled {
        QString text;
        std::int64_t item = 0;
    };

    QWidget* build_list_card();
    QFrame* build_editor();
    QWidget* build_side_column();
    void connect_controls();

    // A row outside the list adds a new entry.
    void open_editor(int row);
    // False, with the reason in the editor's status line, when the input cannot be kept; nothing
    // else changes then.
    bool save_entry(const QString& item_text, const QString& buy_text, const QString& sell_text,
                    const QString& note_text, bool enabled);
    void remove_current_entry();
    // The working list's index of the entry the editor changes, or -1 when it adds one (or the
    // entry is gone).
    int edited_index() const;
    std::optional<std::int64_t> resolve_item(const QString& text) const;
    void refresh_completer();

    void fill_rows();
    void fill_alerts();
    void fill_source_card();

    AuctionsPage& page_;
    std::optional<Editing> editing_;
    std::optional<Prefilled> prefilled_;

    WatchModel* model_ = nullptr;
    FlexTable* table_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* remove_ = nullptr;
    QFrame* editor_ = nullptr;
    QLineEdit* item_box_ = nullptr;
    QLineEdit* buy_box_ = nullptr;
    QLineEdit* sell_box_ = nullptr;
    QLineEdit* note_box_ = nullptr;
    QCheckBox* alerts_on_ = nullptr;
    QLabel* editor_status_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QVBoxLayout* alert_body_ = nullptr;
    std::vector<QWidget*> alert_labels_;
    QLabel* source_badge_ = nullptr;
    QLabel* source_note_ = nullptr;
};

}  // namespace hubui::auc
