#pragma once

// The export of the player's own auction ledger as a CSV file the player chose. The file is
// replaced through a temporary file beside it and a rename, so a write that fails (a full disk, a
// folder that may not be written, a folder in the way) leaves a file already there as it was.

#include <cstdint>
#include <string>
#include <vector>

#include "auction/ledger/portfolio_filter.h"
#include "core/platform/file_system.h"
#include "hub/hub.h"
#include "prices/characters/auction_characters.h"

namespace hub {

struct ExportOutcome {
    bool written = false;
    std::string path;       // the path asked for
    std::int64_t rows = 0;  // data rows in the text written
    std::string message;    // the line for the status bar

    bool operator==(const ExportOutcome&) const = default;
};

// Never writes inside a game folder or inside the data folder (where the ledger and the other
// stores live), neither as the path reads nor where its links and linked folders really lead. An
// empty data folder is none.
ExportOutcome export_ledger_csv(lw::IFileSystem& fs, const std::vector<lw::AuctionCharacter>& characters,
                                const lw::PortfolioFilter& filter, double now, std::string path,
                                const AuctionInputs& inputs, const std::string& data_folder);

}  // namespace hub
