#pragma once

// How a market table renders one cell of a `MarketRow`, by column id (market_columns.h): its text,
// tool tip, alignment, colour and sort key, and the header of each id. Pure functions of the row,
// so that the model only picks the row and the id.

#include <QString>
#include <QVariant>

#include "auction/market/market_records.h"

namespace hubui::auc {

// The item's texts, made once per row when the rows arrive: every sort, search and paint of the
// item column reads them, and making them again at each would cost far more than keeping them.
struct MarketItemTexts {
    QString shown;   // row_item_text
    QString key;     // shown, lower-cased: the column's sort key
    QString folded;  // shown, case-folded: what a search looks in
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
