#pragma once

// The result of the portfolio job: the player's own auction ledger, freshly taken in from the
// saved files. Handed to the window as a shared pointer to const and never changed afterwards;
// the Portfolio tab works out its figures from `parts`.

#include <string>
#include <vector>

#include "prices/characters/auction_characters.h"

namespace hub {

struct PortfolioData {
    bool ok = true;       // every step succeeded
    std::string message;  // the last failure's sentence; empty when ok
    // The ledger's characters with their listings and entries, in ledger order.
    std::vector<lw::AuctionCharacter> parts;

    bool operator==(const PortfolioData&) const = default;
};

}  // namespace hub
