#pragma once

// The characters the auction desk knows of: those the ledger has recorded (also characters no
// longer in any saved file) and those of the suite's saved files of every game install.

#include <vector>

#include "auction/ledger/ledger_store.h"
#include "core/saved/saved_vars_file.h"
#include "prices/characters/auction_characters.h"

namespace lw {

// The characters of the ledger's index, in stored order, without their entries; empty when the
// index cannot be read or is refused.
std::vector<AuctionCharacter> ledger_characters(const LedgerStore& ledger);

// The ledger's characters first, then the new ones of each install in the given order; a
// character found again is refreshed (faction, the later sighting).
std::vector<AuctionCharacter> known_auction_characters(const LedgerStore& ledger,
                                                       const std::vector<WowFlavor>& installs);

}  // namespace lw
