#pragma once

// The pieces of the Item Terminal that the page's shared item operations reach (tint_item_tile,
// fit_terminal_list): the terminal tab hands them to the page when it builds, and while they are
// null (the tab not made yet) the operations do nothing.

#include <QFont>

class QLabel;
class QSplitter;
class QTableView;

namespace hubui::auc {

class MarketModel;

struct TerminalParts {
    MarketModel* model = nullptr;   // the item list's rows
    QTableView* list = nullptr;     // the item list, its column 0 the item's name
    QSplitter* splitter = nullptr;  // list pane, chart pane, stats pane
    QLabel* tile = nullptr;         // the chosen item's picture
    // The widest item name of the list in `widest_font`; -1 measures again (the terminal sets it
    // whenever it refills the list).
    int widest_name = -1;
    QFont widest_font;
};

}  // namespace hubui::auc
