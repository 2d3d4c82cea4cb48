/*
 * Matches a character against the filter field by field: an empty filter string fits anything, any
 * other must equal the character's exactly, and all four must fit.
 */
#include "auction/ledger/portfolio_filter.h"

namespace lw {

bool matches_filter(const AuctionCharacter& character, const PortfolioFilter& filter) {
    const auto fits = [](const std::string& wanted, const std::string& have) {
        return wanted.empty() || wanted == have;
    };
    const CharacterId& wanted = filter.character;
    const CharacterId& have = character.id;
    return fits(wanted.flavor, have.flavor) && fits(wanted.account, have.account) && fits(wanted.realm, have.realm) &&
           fits(wanted.name, have.name);
}

}  // namespace lw
