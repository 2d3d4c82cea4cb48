#pragma once

// What the Market Overview writes and paints from a snapshot: its four tiles, the tint and lines of
// a category's heat cell, and when a house's 24-hour figures will be there. Pure but for the local
// time zone of the history note.

#include <QColor>
#include <QString>

#include <array>

#include "auction/desk/auction_snapshot.h"
#include "ui/auction/tabs/tile_text.h"

namespace hubui::auc {

// ITEMS LISTED, LISTED SUPPLY VALUE, EST. TURNOVER (24H), BREADTH (24H); `snapshot` may be null.
std::array<TileText, 4> overview_tiles(const hub::AuctionSnapshot* snapshot);

// The snapshot has the shown house's summary but less than a day of its history.
bool building_history(const hub::AuctionSnapshot* snapshot);

// "24h numbers by about " and the moment a day after the house's history began (or, without a
// known beginning, a day after its prices).
QString history_note(const hub::AuctionSnapshot& snapshot);

struct HeatTexts {
    QColor colour;
    QString change;
    std::array<QString, 3> lines;

    bool operator==(const HeatTexts&) const = default;
};

// The card's tint for a 24-hour change in percent: none at 0, growing toward the up or down colour
// up to a change of 6 percent.
QColor heat_colour(double change_24h);

// Cell `index` of the heat map; a category without items (or without a record) reads "Nothing
// listed" on the card's own colour.
HeatTexts heat_texts(const hub::AuctionSnapshot* snapshot, std::size_t index);

}  // namespace hubui::auc
