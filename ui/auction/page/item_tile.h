#pragma once

// The Item Terminal's item tile: the chosen item's icon framed in its quality colour, or, while the
// icon is not there, the first letter of its name on a tint of that colour; an empty tile when the
// shown house does not list the item.

#include <cstdint>

class QLabel;

namespace hub {
struct AuctionSnapshot;
}

namespace hubui::auc {

// `snapshot` may be null; the icon comes from the current icon cache, when there is one.
void tint_tile(QLabel* tile, const hub::AuctionSnapshot* snapshot, std::int64_t item);

}  // namespace hubui::auc
