/*
 * Passes the theme's colour for a quality on, with white where the theme has none.
 */
#include "ui/auction/delegates/item_quality.h"

#include "ui/theme/item_qualities.h"

namespace hubui::auc {

QColor item_quality_color(int quality) { return theme::item_quality_colour(quality).value_or(QColor(255, 255, 255)); }

}  // namespace hubui::auc
