#pragma once

// The pieces of the Item Terminal that the page's shared item operations reach (select_item,
// tint_item_tile, fit_terminal_list): the terminal tab hands them to the page when it builds, and
// any it leaves null makes the operations skip that step.

#include <QFont>

#include <functional>

class QLabel;
class QSortFilterProxyModel;
class QSplitter;
class QTableView;

namespace hubui::auc {

class MarketModel;
class PriceChart;

struct TerminalParts {
    MarketModel* model = nullptr;            // the item list's rows
    QSortFilterProxyModel* proxy = nullptr;  // the list's search over the model
    QTableView* list = nullptr;              // the item list, its column 0 the item's name
    QSplitter* splitter = nullptr;           // list pane, chart pane, stats pane
    QLabel* tile = nullptr;                  // the chosen item's picture
    PriceChart* chart = nullptr;             // the chosen item's history
    std::function<void()> fill_item_stats;   // the header and stats of the chosen item
    // The widest item name of the list in `widest_font`; -1 measures again (the terminal sets it
    // whenever it refills the list).
    int widest_name = -1;
    QFont widest_font;
};

}  // namespace hubui::auc
