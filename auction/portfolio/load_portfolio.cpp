#include "auction/portfolio/load_portfolio.h"

#include <utility>

#include "auction/ledger/ledger_intake.h"

namespace hub {

PortfolioData load_portfolio(const lw::LedgerStore& ledger, const AuctionInputs& inputs) {
    PortfolioData data;
    lw::LedgerMergeOutcome unread;
    for (const lw::WowFlavor& install : inputs.installs) {
        lw::LedgerMergeOutcome outcome = ledger.merge_flavor_auctions(install);
        if (outcome.ok == 0) {
            data.ok = false;
            data.message = std::move(outcome.message);
        }
        unread.passed_over.insert(unread.passed_over.end(), outcome.passed_over.begin(), outcome.passed_over.end());
    }
    int status = 0;
    data.parts = lw::read_auction_ledger(ledger, &status);
    if (status > 1) {
        data.ok = false;
        if (data.message.empty()) {
            data.message = "Corvane Hub's auction ledger could not be read. It was left as it is.";
        }
    }
    // A ledger that may lack some records is worth a line on the page even when every step went well.
    if (data.message.empty() && !unread.passed_over.empty()) {
        data.ok = false;
        data.message = lw::passed_over_sentence(unread);
    }
    return data;
}

}  // namespace hub
