#pragma once

// How a market table renders one cell of a `MarketRow`, by column id (market_columns.h): its text,
// tool tip, alignment, colour and sort key, and the header of each id. Pure functions of the row,
// so that the model only picks the row and the id.

#include <QString>
#include <QVariant>

#include "auction/market/market_records.h"

namespace hubui::auc {

// What sorting and searching read of the item's text (row_item_text), made once per row when the
// rows arrive: a sort reads the key of every row and a search the folded text of every row at each
// letter typed, so making them again each time would cost far more than keeping them. The text
// itself is made when a cell is shown; keeping it too would double what a refill allocates.
struct MarketItemTexts {
    QString key;  // lower-cased: the column's sort key
    // Case-folded: Qt folds one character at a time, as its comparisons without case do, so a
    // folded text contains another folded one exactly when the two originals do without regard to
    // case. A search over many rows then folds only what the user typed. For ASCII it is the key.
    QString folded;
};

MarketItemTexts market_item_texts(const lw::MarketRow& row);

// Which change columns show their figure; a hidden one shows the dash.
struct ChangeColumns {
    bool day = true;
    bool week = true;
};

// One role of the cell of column `id`; invalid for a role or id the cell does not answer.
QVariant market_cell(const lw::MarketRow& row, const MarketItemTexts& texts, int id, int role, ChangeColumns shown);
// One role of the header of column `id`: the title, the alignment and, for some, a tool tip.
QVariant market_header(int id, int role);

}  // namespace hubui::auc
