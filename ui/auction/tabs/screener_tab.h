#pragma once

// The Screener tab of the Auctions page (stack index 2): every item of the shown house in a
// sortable table with a search, a category and one of seven ready-made screens, and a second view
// of the built-in crafts' margins. The filters, the screen and the sort live in the widgets and
// the proxy only: they survive every new snapshot. Made and owned by the page; see auctions_page.h
// for what the page gives it.

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QWidget;

namespace hubui::auc {

class AuctionsPage;
class CraftModel;
class FlexTable;
class MarketModel;
class MarketProxy;
class SortProxy;

class ScreenerTab {
public:
    explicit ScreenerTab(AuctionsPage& page);
    ~ScreenerTab();
    ScreenerTab(const ScreenerTab&) = delete;
    ScreenerTab& operator=(const ScreenerTab&) = delete;

    // Builds the tab once, in its place in the page (see AuctionsPage::build_tab).
    QWidget* build(QWidget* parent);
    // Both tables from the page's snapshot, keeping the filters, the screen and the sort.
    void fill();
    // The tab is out of view and its snapshot old: the item rows go, unannounced, until the next
    // fill (MarketModel::drop_rows_unannounced).
    void drop_rows();

private:
    void build_screener_view(QStackedWidget* views);
    void build_craft_view(QStackedWidget* views);
    void connect_controls();
    void update_screener_count();

    AuctionsPage& page_;
    QWidget* widget_ = nullptr;
    QButtonGroup* view_switch_ = nullptr;
    QLineEdit* search_ = nullptr;
    QComboBox* category_ = nullptr;
    QComboBox* preset_ = nullptr;
    QLabel* count_ = nullptr;
    MarketModel* market_model_ = nullptr;
    MarketProxy* market_proxy_ = nullptr;
    FlexTable* market_table_ = nullptr;
    CraftModel* craft_model_ = nullptr;
    SortProxy* craft_proxy_ = nullptr;
    FlexTable* craft_table_ = nullptr;
};

}  // namespace hubui::auc
