/*
 * Turns the summary's two history flags into column visibility, testing the pointer first so a
 * null snapshot is never read.
 */
#include "ui/auction/tabs/change_columns.h"

#include "auction/desk/auction_snapshot.h"

namespace hubui::auc {

ChangeColumns shown_change_columns(const hub::AuctionSnapshot* snapshot) {
    const bool summary = snapshot != nullptr && snapshot->has_house_summary;
    return {!summary || snapshot->totals.has_day_history, !summary || snapshot->totals.has_week_history};
}

}  // namespace hubui::auc
