#pragma once

// Which part of the ledger the player looks at: a period and, optionally, one game version,
// account, realm and character. The ledger view and the CSV export read it alike.

#include <cstdint>
#include <string>

#include "core/saved/character_id.h"
#include "prices/characters/auction_characters.h"

namespace lw {

struct PortfolioFilter {
    // 0 the last 7 days, 1 the last 30, 2 the last 90; anything else all time.
    std::int32_t period = 3;
    // The character looked at; each empty string of it means any.
    CharacterId character;

    bool operator==(const PortfolioFilter&) const = default;
};

// True when each non-empty string of the filter's character equals the character's, byte for byte.
bool matches_filter(const AuctionCharacter& character, const PortfolioFilter& filter);

}  // namespace lw
