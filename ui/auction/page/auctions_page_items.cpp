// The item operations the tabs of the Auctions page share: choosing an item, opening a table's row
// in the Item Terminal, the terminal's item tile and the width of its list pane.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>

#include <algorithm>

#include "ui/auction/models/item_roles.h"
#include "ui/auction/models/market_model.h"
#include "ui/auction/page/auctions_page.h"
#include "ui/auction/page/item_tile.h"
#include "ui/auction/page/list_pane_fit.h"
#include "ui/auction/tabs/terminal_tab.h"

namespace hubui::auc {
namespace {

// Room beside the widest name for the item's icon and the cell's margins.
constexpr int name_room = 48;

int horizontal_margins(const QMargins& margins) { return margins.left() + margins.right(); }

}  // namespace

void AuctionsPage::select_item(std::int64_t item, bool show_terminal) {
    if (item <= 0) return;
    chosen_item_ = item;
    if (show_terminal) {
        tab_group_->button(terminal_id)->setChecked(true);
        show_tab(terminal_id);
    }
    // A stale list holds an older snapshot's rows; it shows the chosen item once it fills.
    if (!tabs_[terminal_id].stale) terminal_->show_chosen_in_list();
    want_history_of(item);
    terminal_->fill_item_stats();
}

void AuctionsPage::follow_chosen_item() {
    const std::vector<lw::MarketRow>* rows = snapshot_ != nullptr ? &snapshot_->item_rows : nullptr;
    const bool listed = rows != nullptr && std::any_of(rows->begin(), rows->end(), [this](const lw::MarketRow& row) {
                            return row.item_id == chosen_item_;
                        });
    if (!listed) chosen_item_ = rows != nullptr && !rows->empty() ? rows->front().item_id : 0;
    // Asked for now, whether the Item Terminal is shown or not: its history is there when it is.
    if (chosen_item_ > 0) want_history_of(chosen_item_);
}

void AuctionsPage::want_history_of(std::int64_t item) {
    if (item == history_item_) return;
    history_.reset();
    history_item_ = 0;
    terminal_->show_no_history(snapshot_ != nullptr ? snapshot_->synced_at : 0);
    if (callbacks_.item_selected) callbacks_.item_selected(item);
}

void AuctionsPage::open_in_terminal(const QModelIndex& index) {
    const std::int64_t item = index.model() != nullptr ? index.data(ItemIdRole).toLongLong() : 0;
    select_item(item, true);
}

void AuctionsPage::tint_item_tile() {
    if (terminal_parts_.tile != nullptr) tint_tile(terminal_parts_.tile, snapshot_.get(), chosen_item_);
}

void AuctionsPage::fit_terminal_list() {
    TerminalParts& parts = terminal_parts_;
    // A stale list holds no rows to measure; it fits again once it fills.
    if (tabs_[terminal_id].stale) return;
    if (parts.splitter == nullptr || parts.splitter->count() != 3 || parts.list == nullptr ||
        parts.list->model() == nullptr || parts.model == nullptr)
        return;
    const QList<int> sizes = parts.splitter->sizes();
    PaneWidths panes;
    for (int i = 0; i < 3; ++i) {
        panes.sizes[static_cast<std::size_t>(i)] = sizes[i];
        panes.minimums[static_cast<std::size_t>(i)] = parts.splitter->widget(i)->minimumWidth();
    }
    if (panes.sizes[0] + panes.sizes[1] + panes.sizes[2] <= 0 || panes.sizes[0] <= 0) return;

    QTableView* list = parts.list;
    if (parts.widest_name < 0 || list->font() != parts.widest_font) {
        parts.widest_font = list->font();
        parts.widest_name = widest_item_name(*parts.model, parts.widest_font);
    }
    int wanted = parts.widest_name + name_room;
    const QHeaderView* header = list->horizontalHeader();
    const int columns = list->model()->columnCount();
    for (int column = 1; column < columns; ++column) {
        if (!header->isSectionHidden(column)) wanted += header->sectionSize(column);
    }
    wanted += 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
    const QWidget* pane = parts.splitter->widget(0);
    wanted += horizontal_margins(pane->contentsMargins());
    if (pane->layout() != nullptr) wanted += horizontal_margins(pane->layout()->contentsMargins());
    panes.wanted = wanted;

    if (const auto fitted = fitted_pane_sizes(panes))
        parts.splitter->setSizes({(*fitted)[0], (*fitted)[1], (*fitted)[2]});
}

}  // namespace hubui::auc
