#include "auction/desk/sync_steps.h"

#include "auction/desk/auction_desk.h"
#include "auction/ledger/ledger_characters.h"
#include "core/saved/saved_file_reader.h"

namespace hub {

bool poll_answered(bool asked, bool not_modified, int status, bool has_doc, bool from_cache) {
    // A 200 whose copy could not be kept is still the server's usable answer: its document is shown
    // this time, and the schedule may follow the refresh it announced.
    return asked && (not_modified || (status == 200 && has_doc && !from_cache));
}

std::vector<std::pair<std::string, double>> forever_character_factions(const AuctionDesk& desk,
                                                                       const std::vector<lw::WowFlavor>& installs) {
    std::vector<std::pair<std::string, double>> pairs;
    const std::string forever = lw::flavor_folder_name(lw::Flavor::forever);
    for (const lw::AuctionCharacter& c : lw::known_auction_characters(desk.ledger, installs)) {
        if (c.id.flavor == forever) pairs.emplace_back(c.faction, c.seen);
    }
    return pairs;
}

lw::ScanDb forever_scans(const AuctionDesk& desk, const std::vector<lw::WowFlavor>& installs) {
    return lw::flavour_scans(lw::SavedFileReader{desk.fs}, installs, lw::Flavor::forever);
}

std::int64_t busiest_item(const lw::V2HouseSummary& summary) {
    const lw::V2SummaryItem* best = nullptr;
    for (const lw::V2SummaryItem& row : summary.items) {
        if (best == nullptr || row.columns[6] > best->columns[6]) best = &row;
    }
    return best != nullptr ? best->columns[0] : 0;
}

}  // namespace hub
