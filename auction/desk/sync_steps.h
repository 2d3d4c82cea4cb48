#pragma once

// The pieces of the market sync that read the game's files or pick from a document, apart so
// that each can be tested on its own.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "auction/scans/scan_table.h"
#include "core/saved/saved_vars_file.h"
#include "prices/documents/house_summary.h"

namespace hub {

class AuctionDesk;

// Whether the house-list question got a usable answer: a 304, or a 200 that was read (kept in the
// cache, or used once when the copy could not be kept).
bool poll_answered(bool asked, bool not_modified, int status, bool has_doc, bool from_cache);

// (faction, last seen) of the user's WoW Forever characters, from the ledger and the saved files.
std::vector<std::pair<std::string, double>> forever_character_factions(const AuctionDesk& desk,
                                                                       const std::vector<lw::WowFlavor>& installs);

// The in-game scans of every account file of every WoW Forever install.
lw::ScanDb forever_scans(const AuctionDesk& desk, const std::vector<lw::WowFlavor>& installs);

// The item with the most auctions (the first of equal rows); 0 for an empty summary.
std::int64_t busiest_item(const lw::V2HouseSummary& summary);

}  // namespace hub
