#pragma once

#include "auction/portfolio/portfolio_filter.h"
#include "prices/characters/auction_characters.h"

namespace lw {

// True when each non-empty name of the filter equals the character's, byte for byte.
inline bool matches_filter(const AuctionCharacter& character, const PortfolioFilter& filter) {
    return (filter.flavor.empty() || filter.flavor == character.flavor) &&
           (filter.account.empty() || filter.account == character.account) &&
           (filter.realm.empty() || filter.realm == character.realm) &&
           (filter.character.empty() || filter.character == character.character);
}

}  // namespace lw
