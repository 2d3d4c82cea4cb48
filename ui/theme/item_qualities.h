#pragma once

// The game's own colours of its item qualities, which the auction tables and the character sheets
// both draw item names in.

#include <QColor>

#include <optional>

namespace hubui::theme {

// 0 poor grey, 2 uncommon green, 3 rare blue, 4 epic purple, 5 legendary orange; none for common
// (1) and any other number, which each table draws in its own text colour.
std::optional<QColor> item_quality_colour(int quality);

}  // namespace hubui::theme
