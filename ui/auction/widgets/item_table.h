#pragma once

// The item tables every tab of the Auctions page shows: a FlexTable set up once for whole-row
// picks, no editing and columns sized to their contents, with flexible columns that share the
// spare width, and the market tables' item and trend cells.

#include <utility>
#include <vector>

class QAbstractItemModel;

namespace hubui::auc {

class FlexTable;
class MarketModel;

// A new table without a parent showing the model. Sortable tables sort on a header click; the
// sorted column's title carries the arrow (SortProxy), so the header's own indicator stays hidden.
FlexTable* make_item_table(QAbstractItemModel* model, bool sortable);

// The table's flexible columns as (logical column, base width), one weight each (a missing weight
// is 1): their sections stop sizing to contents, a manual resize of any other column fits them
// again, and they are fitted now. Set once per table.
void set_flex_columns(FlexTable* table, std::vector<std::pair<int, int>> columns, std::vector<int> weights);

// A market table: the 30-day trend column, when the model shows it, is 96 pixels wide and drawn as
// a sparkline; the item column, when shown, draws the item's icon and takes all the spare width on
// top of its base width.
void setup_market_table(FlexTable* table, MarketModel* model, int item_base_width);

}  // namespace hubui::auc
