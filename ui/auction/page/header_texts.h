#pragma once

// The texts of the Auctions page's header, worked out from a snapshot without touching a widget.

#include <QString>

#include <string>
#include <vector>

#include "auction/desk/auction_snapshot.h"
#include "prices/documents/house_list.h"

namespace hubui::auc {

inline constexpr const char* own_house_prefix = "mine:";
inline constexpr const char* no_house_found_line = "Open the auction house in game once so Corvane can find yours";

// A house of the list as the house picker shows it: its name (its id when it has none), and the
// faction in brackets unless the text already names it, in any letter case.
QString house_entry_text(const lw::V2House& house);

// The houses the picker lists, in list order: once any house has items, the empty ones are left
// out, all but the shown one.
std::vector<const lw::V2House*> picker_houses(const lw::V2HouseList& list, const std::string& shown);

struct HouseLine {
    QString object_name;
    QString text;
};

// The line under the title that says which house is shown and why.
HouseLine house_line(const hub::AuctionSnapshot& snapshot);

// "Blizzard data from 3:07 PM, next refresh ~4:01 PM", or "No Blizzard data yet".
QString age_line(const hub::AuctionSnapshot& snapshot);

// An entry of the claim menu: "Horde - Stormrage", or the realm alone without a faction. A menu
// takes "&" for a shortcut mark, so each is doubled to show as itself.
QString claim_entry_text(const std::string& faction, const std::string& realm);

}  // namespace hubui::auc
