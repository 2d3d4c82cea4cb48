/*
 * Maps a quality number to a fixed colour; the result is empty for numbers without one, so callers
 * must test it before reading.
 */
#include "ui/theme/item_qualities.h"

namespace hubui::theme {

std::optional<QColor> item_quality_colour(int quality) {
    switch (quality) {
        case 0:
            return QColor(158, 158, 158);
        case 2:
            return QColor(31, 255, 0);
        case 3:
            return QColor(0, 112, 222);
        case 4:
            return QColor(163, 54, 237);
        case 5:
            return QColor(255, 128, 0);
        default:
            return std::nullopt;
    }
}

}  // namespace hubui::theme
