#pragma once

// The colours of the game's item qualities, as the item column and the item tile draw them.

#include <QColor>

namespace hubui::auc {

// 0 poor grey, 2 uncommon green, 3 rare blue, 4 epic purple, 5 legendary orange; common (1) and
// anything unknown white.
QColor item_quality_color(int quality);

}  // namespace hubui::auc
