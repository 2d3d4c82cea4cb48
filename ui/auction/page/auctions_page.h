#pragma once

// The "Auctions" page of the main window: a header (title, region and house pickers, Refresh, the
// house line with its two house buttons, the age of the shown prices and a status line), five tab
// buttons over a stack of five tabs, and the credit footer. The page never reads files and runs no
// work of its own: the auctions controller hands it every result, and the page turns the player's
// clicks into calls of its Callbacks. Everything here runs on the GUI thread. Texts from servers
// and saved files (house and realm names, messages) are shown as plain text only.
//
// The tabs are small classes of their own in ui/auction/tabs/, owned by the page. The stack holds
// one TabSlot per tab, and a tab's widgets are made the first time its slot is shown (the page
// shown with the tab chosen). What the page gives each:
// - Every tab: the page itself, through which it reads snapshot(), callbacks() and the state
//   below; build() the first time the tab is shown; the tab classes are friends of the page, so
//   its private page operations are theirs to call.
// - fill(): whenever the page's data changed, but only while the tab is shown. A tab that is not
//   shown is marked stale instead and fills once, from the newest data, when it is next shown, so
//   a snapshot costs only the header and the tab in view. Made, the Market Overview, the Watchlist
//   and the Portfolio fill at once (their empty state is a fill); the Item Terminal and the
//   Screener only once a snapshot came.
// - OverviewTab (stack 0, "Market Overview"): fill() after each snapshot.
// - TerminalTab (stack 1, "Item Terminal"): fill() after each snapshot; the page decides the
//   chosen item and asks for its history itself, so a hidden terminal never holds that up.
//   show_history(message) once the page took a history for the chosen item (held_history(),
//   held_history_item()); show_no_history(reference) when the held history was dropped. Before
//   the tab is made it keeps only what its chart is to show.
// - ScreenerTab (stack 2, "Screener"): fill() after each snapshot.
// - WatchlistTab (stack 3, "Watchlist & Alerts"): fill() after each snapshot. It edits only
//   through change_watchlist() and keys the entry it edits by WatchKey, finding it again with
//   watch_index(): a snapshot may replace the working list while the editor is open, so a row
//   number can point at another entry.
// - PortfolioTab (stack 4, "Portfolio P&L"): fill_tiles() after each snapshot; show_portfolio()
//   once the page took new data (portfolio(), portfolio_time()). Its Export CSV button calls
//   callbacks().export_requested. A failed portfolio read goes to the status line whether the
//   tab is shown or not.

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "auction/desk/auction_snapshot.h"
#include "auction/ledger/portfolio_filter.h"
#include "auction/portfolio/portfolio_data.h"
#include "auction/watch/watchlist.h"
#include "prices/documents/item_history.h"
#include "ui/auction/page/terminal_parts.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QMenu;
class QModelIndex;
class QPushButton;
class QStackedWidget;

namespace hubui::auc {

class ElidedLabel;
class OverviewTab;
class PortfolioTab;
class ScreenerTab;
class TabSlot;
class TerminalTab;
class WatchlistTab;

// One watchlist entry as the player knows it: the item on an auction house.
struct WatchKey {
    std::int64_t item = 0;
    std::string house;

    bool operator==(const WatchKey&) const = default;
};

class AuctionsPage : public QWidget {
    Q_OBJECT

public:
    // What the player does, for the controller. Any handler may be empty.
    struct Callbacks {
        std::function<void()> refresh_clicked;
        std::function<void(std::string region)> region_chosen;
        std::function<void(std::string house)> house_chosen;
        std::function<void(std::string key)> own_house_chosen;
        std::function<void(std::string house, std::string realm)> claim_chosen;
        std::function<void(std::string key)> automatic_chosen;
        std::function<void(std::int64_t item)> item_selected;
        std::function<void(std::vector<lw::WatchItem> items)> watchlist_changed;
        std::function<void()> portfolio_wanted;
        std::function<void(lw::PortfolioFilter filter)> export_requested;
    };

    explicit AuctionsPage(Callbacks callbacks, QWidget* parent = nullptr);
    ~AuctionsPage() override;

    // --- what the controller feeds it ---
    // A new snapshot replaces the old one whole; null shows the empty state. The working watchlist
    // becomes the snapshot's.
    void apply_snapshot(std::shared_ptr<const hub::AuctionSnapshot> snapshot);
    // The same for a snapshot whose sync began when the working watchlist's generation was
    // `watchlist_generation`: when the player changed the list since, the snapshot's copy is older
    // than the working list and does not replace it (the save of the change is still on its way).
    void apply_snapshot(std::shared_ptr<const hub::AuctionSnapshot> snapshot, std::uint64_t watchlist_generation);
    void set_status(const QString& text);
    // While busy the Refresh button is disabled and says so.
    void set_refreshing(bool busy);
    // The history job's result; kept only when it is the chosen item's.
    void show_history(std::int64_t item, std::shared_ptr<const lw::V2ItemHistory> history, const QString& message);
    // The portfolio job's result and the time it arrived.
    void show_portfolio(std::shared_ptr<const hub::PortfolioData> data, double now);
    // Replaces the handlers, for example with none when the controller goes before the page.
    void set_callbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }
    // Shows the chosen item's icon on the Item Terminal's tile, or its letter while there is none;
    // the controller calls it again when new icons arrived.
    void tint_item_tile();

    // --- the working watchlist, which the Watchlist tab edits ---
    const std::vector<lw::WatchItem>& working_watchlist() const { return watchlist_; }
    // Counts the player's changes of the working list; a snapshot replaces the list only when no
    // change came after its sync began.
    std::uint64_t watchlist_generation() const { return watchlist_generation_; }
    // The index of the entry with that item and house in the working list (the last one when there
    // are several), or -1.
    int watch_index(const WatchKey& key) const;
    // The player's change: the whole new list becomes the working list, a new generation begins,
    // and watchlist_changed gets a copy.
    void change_watchlist(std::vector<lw::WatchItem> items);

    // --- what the tabs read ---
    const Callbacks& callbacks() const { return callbacks_; }
    const std::shared_ptr<const hub::AuctionSnapshot>& snapshot() const { return snapshot_; }
    std::int64_t chosen_item() const { return chosen_item_; }
    const std::shared_ptr<const lw::V2ItemHistory>& held_history() const { return history_; }
    std::int64_t held_history_item() const { return history_item_; }
    const std::shared_ptr<const hub::PortfolioData>& portfolio() const { return portfolio_; }
    double portfolio_time() const { return portfolio_time_; }
    bool portfolio_asked() const { return portfolio_asked_; }

    // --- the header and frame, for the tabs and tests ---
    QComboBox* region_picker() const { return region_; }
    QComboBox* house_picker() const { return house_; }
    QPushButton* refresh_button() const { return refresh_; }
    ElidedLabel* house_line() const { return house_line_; }
    QPushButton* claim_button() const { return claim_; }
    QMenu* claim_menu() const { return claim_menu_; }
    QPushButton* automatic_button() const { return automatic_; }
    QLabel* age_line() const { return age_; }
    ElidedLabel* status_line() const { return status_; }
    QButtonGroup* tab_buttons() const { return tab_group_; }
    // The stack holds one slot per tab, in button order.
    QStackedWidget* tab_stack() const { return stack_; }
    // The tab's own widget once it was made (the first time it was shown), else null.
    QWidget* tab_widget(int id) const;
    QLabel* footer() const { return footer_; }

private:
    friend class OverviewTab;
    friend class TerminalTab;
    friend class ScreenerTab;
    friend class WatchlistTab;
    friend class PortfolioTab;

    enum TabId { overview_id = 0, terminal_id, screener_id, watchlist_id, portfolio_id, tab_count };

    // A tab's place in the stack, and whether what it shows is older than the page's data.
    struct TabState {
        TabSlot* slot = nullptr;
        bool stale = false;
    };

    void build_header();
    void build_tabs();
    void connect_controls();
    // The pickers, the house line and its buttons, the claim menu, the age and status lines, from
    // the held snapshot.
    void fill_house_picker();
    void fill_house_entries();
    void fill_house_line(std::string& pending_status);
    void fill_claim_menu();
    void show_tab(int id);
    // The tab's slot was shown: the tab is made the first time, and fills when it is stale.
    void tab_shown(int id);
    QWidget* build_tab(int id);
    void fill_tab(int id);
    // The page's data changed: a shown tab fills now, a hidden one when it is next shown.
    void refresh_tab(int id);
    // The chosen item stays when the snapshot lists it; otherwise the first item listed is chosen.
    void follow_chosen_item();
    // Drops the held history unless it is the item's, and asks for the item's.
    void want_history_of(std::int64_t item);
    // A portfolio read that failed says why on the status line.
    void report_portfolio_failure();
    void region_picked(int index);
    void house_picked(int index);
    void back_to_automatic();

    // --- the item operations the tabs share (auctions_page_items.cpp) ---
    // Makes the item the chosen one (nothing for an id of 0 or less), shows it in the Item
    // Terminal's list and, when show_terminal, switches to that tab. An item other than the held
    // history's drops that history and asks for the item's through item_selected.
    void select_item(std::int64_t item, bool show_terminal);
    // The one handler by which every item table of the other tabs opens its row's item in the Item
    // Terminal; all of them connect it to a double-click, so that a click only selects a row.
    void open_in_terminal(const QModelIndex& index);
    // Widens or narrows the Item Terminal's list pane to its item names, as far as the other panes
    // allow.
    void fit_terminal_list();

    Callbacks callbacks_;
    std::shared_ptr<const hub::AuctionSnapshot> snapshot_;
    std::shared_ptr<const lw::V2ItemHistory> history_;
    std::int64_t history_item_ = 0;
    std::shared_ptr<const hub::PortfolioData> portfolio_;
    double portfolio_time_ = 0;
    bool portfolio_asked_ = false;
    std::int64_t chosen_item_ = 0;
    std::vector<lw::WatchItem> watchlist_;
    std::uint64_t watchlist_generation_ = 0;
    // Set by the Item Terminal when it builds.
    TerminalParts terminal_parts_;
    std::array<TabState, tab_count> tabs_{};
    // Portfolio data the Portfolio tab has not shown yet: its character picker is made anew.
    bool portfolio_unseen_ = false;

    QComboBox* region_ = nullptr;
    QComboBox* house_ = nullptr;
    QPushButton* refresh_ = nullptr;
    ElidedLabel* house_line_ = nullptr;
    QPushButton* claim_ = nullptr;
    QPushButton* automatic_ = nullptr;
    QMenu* claim_menu_ = nullptr;
    QLabel* age_ = nullptr;
    ElidedLabel* status_ = nullptr;
    QButtonGroup* tab_group_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QLabel* footer_ = nullptr;

    std::unique_ptr<OverviewTab> overview_;
    std::unique_ptr<TerminalTab> terminal_;
    std::unique_ptr<ScreenerTab> screener_;
    std::unique_ptr<WatchlistTab> watchlist_tab_;
    std::unique_ptr<PortfolioTab> portfolio_tab_;
};

}  // namespace hubui::auc
