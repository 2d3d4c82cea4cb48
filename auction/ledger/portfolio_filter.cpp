#include "auction/ledger/portfolio_filter.h"

namespace lw {

bool matches_filter(const AuctionCharacter& character, const PortfolioFilter& filter) {
    const auto fits = [](const std::string& wanted, const std::string& have) {
        return wanted.empty() || wanted == have;
    };
    return fits(filter.flavor, character.flavor) && fits(filter.account, character.account) &&
           fits(filter.realm, character.realm) && fits(filter.character, character.character);
}

}  // namespace lw
