#pragma once

// The Item Terminal tab of the Auctions page (stack index 1): a searchable list of the shown
// house's items, and for the chosen one its header, price chart, "Item Stats" card and price depth.
// Made and owned by the page; see auctions_page.h for what the page gives it. The page's shared
// item operations (the item tile, fitting the list pane) reach the widgets through the
// TerminalParts the tab hands the page when it builds. The page chooses the item and keeps its
// history; until the tab is built, it keeps only what its chart is to show.

#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "prices/documents/item_history.h"

class QBoxLayout;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace hubui::auc {

class AuctionsPage;
class DepthChart;
class ElidedLabel;
class FlexTable;
class MarketModel;
class MarketProxy;
class PriceChart;
class ResizeSplitter;

class TerminalTab {
public:
    explicit TerminalTab(AuctionsPage& page);
    ~TerminalTab();
    TerminalTab(const TerminalTab&) = delete;
    TerminalTab& operator=(const TerminalTab&) = delete;

    // Builds the tab once, in its place in the page (see AuctionsPage::build_tab).
    QWidget* build(QWidget* parent);
    // From the page's snapshot: the list's rows, the chosen item's row made current, its header
    // and stats.
    void fill();
    // The page took the chosen item's history (AuctionsPage::held_history); the message is the
    // history job's, empty or the reason there is none.
    void show_history(const QString& message);
    // The page dropped the held history: the chart shows none, measured from the reference time.
    void show_no_history(double reference);
    // The header, the stats card and the depth card for the page's chosen item; nothing before the
    // tab is built.
    void fill_item_stats();
    // Makes the chosen item's row the list's current one, scrolled into view.
    void show_chosen_in_list();
    // The tab is out of view and its snapshot old: the list's rows go, unannounced, until the next
    // fill (MarketModel::drop_rows_unannounced).
    void drop_rows();

private:
    struct StatRow {
        QString name;
        QLabel* value = nullptr;
    };

    // What the chart was given before the tab was built, for it to show once it is.
    struct ChartState {
        std::shared_ptr<const lw::V2ItemHistory> history;
        double reference = 0;
        std::optional<QString> note;
    };

    QWidget* build_list_pane();
    QWidget* build_chart_pane();
    QWidget* build_stats_pane();
    void connect_controls();
    void show_empty_stats(const QString& name);
    // Every row of that caption gets the text and the style.
    void set_stat_row(const QString& name, const QString& text, const QString& style);
    void apply_series() const;

    AuctionsPage& page_;
    ChartState chart_state_;
    bool chart_given_ = false;
    QWidget* widget_ = nullptr;
    ResizeSplitter* splitter_ = nullptr;
    QLineEdit* search_ = nullptr;
    MarketModel* model_ = nullptr;
    MarketProxy* proxy_ = nullptr;
    FlexTable* list_ = nullptr;
    QLabel* tile_ = nullptr;
    ElidedLabel* item_name_ = nullptr;
    ElidedLabel* note_line_ = nullptr;
    QLabel* price_ = nullptr;
    QLabel* change_ = nullptr;
    QLabel* badge_ = nullptr;
    QBoxLayout* controls_ = nullptr;
    QButtonGroup* window_group_ = nullptr;
    std::vector<QPushButton*> series_buttons_;
    PriceChart* chart_ = nullptr;
    QLabel* chart_note_ = nullptr;
    std::vector<StatRow> stat_rows_;
    ElidedLabel* depth_note_ = nullptr;
    DepthChart* depth_ = nullptr;
};

}  // namespace hubui::auc
