#pragma once

// Where the talent page's hover card goes beside a cell.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace hubui {

// The card's distance from the cell and from the page's edges.
inline constexpr int tip_margin = 8;

// To the right of the cell, top edges aligned; to its left when the card would pass the page's
// right edge; never closer than tip_margin to any edge the page has room for.
QPoint tip_position(const QRect& cell, const QSize& card, const QSize& page);

}  // namespace hubui
