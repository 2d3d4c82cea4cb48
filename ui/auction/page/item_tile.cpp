/*
 * Draws the item tile in one of three states: empty when the shown house does not list the item, a
 * letter badge while no icon is available, or the framed icon. Each state sets both the label's
 * content and its style sheet, so nothing of the previous state remains when the same label is
 * tinted again.
 */
#include "ui/auction/page/item_tile.h"

#include <QLabel>
#include <QPixmap>

#include <algorithm>

#include "auction/desk/auction_snapshot.h"
#include "ui/auction/delegates/item_delegate.h"
#include "ui/auction/delegates/item_quality.h"
#include "ui/auction/icons/icon_cache.h"
#include "ui/auction/widgets/framed_icon.h"
#include "ui/auction/widgets/page_widgets.h"
#include "ui/theme/color_math.h"
#include "ui/theme/colors.h"

namespace hubui::auc {
namespace {

bool house_lists(const hub::AuctionSnapshot* snapshot, std::int64_t item) {
    // The emptiness check must come before front(), and item 0 stands for no chosen item.
    if (snapshot == nullptr || !snapshot->has_house_summary || snapshot->summaries.empty() || item == 0) return false;
    return lw::find_summary_row(snapshot->summaries.front(), item) != nullptr;
}

int catalog_quality(const hub::AuctionSnapshot& snapshot, std::int64_t item) {
    // Quality 1 is used when the catalog or the item's entry is missing; a known quality is held
    // within 0 to 5, so 7 becomes 5.
    if (!snapshot.catalog) return 1;
    const lw::V2CatalogItem* entry = lw::find_catalog_item(*snapshot.catalog, item);
    if (entry == nullptr) return 1;
    return std::clamp<int>(entry->quality, 0, 5);
}

}  // namespace

void tint_tile(QLabel* tile, const hub::AuctionSnapshot* snapshot, std::int64_t item) {
    if (!house_lists(snapshot, item)) {
        tile->clear();
        tile->setStyleSheet(tile_style(theme::button, theme::hairline));
        return;
    }
    const QColor colour = item_quality_color(catalog_quality(*snapshot, item));
    IconCache* cache = current_icon_cache();
    const QPixmap icon = cache != nullptr ? cache->icon_pixmap(item) : QPixmap();
    // Null both without an icon cache and when the cache has no picture for the item.
    if (icon.isNull()) {
        tile->setText(badge_letter(QString::fromStdString(snapshot->item_display_name(item))));
        tile->setStyleSheet(tile_style(theme::mix(theme::cardFill, colour, 0.18), colour));
        return;
    }
    tile->setStyleSheet(QStringLiteral("QLabel#aucTile { background: transparent; border: none; }"));
    tile->setPixmap(framed_icon(icon, tile->size(), colour, tile->devicePixelRatioF()));
}

}  // namespace hubui::auc
