#include "auction/ledger/ledger_characters.h"

namespace lw {

std::vector<AuctionCharacter> ledger_characters(const LedgerStore& ledger) {
    std::vector<AuctionCharacter> result;
    if (ledger.store == nullptr) return result;
    std::vector<LedgerCharacter> stored;
    StoreRead read;
    std::string message;
    if (!load_auction_ledger(*ledger.store, stored, read, message)) return result;
    result.reserve(stored.size());
    for (LedgerCharacter& c : stored) {
        AuctionCharacter out;
        out.id = std::move(c.id);
        out.faction = std::move(c.faction);
        out.seen = c.seen;
        result.push_back(std::move(out));
    }
    return result;
}

std::vector<AuctionCharacter> known_auction_characters(const LedgerStore& ledger,
                                                       const std::vector<WowFlavor>& installs) {
    std::vector<AuctionCharacter> result = ledger_characters(ledger);
    if (ledger.store == nullptr || ledger.store->fs == nullptr) return result;
    for (const WowFlavor& install : installs) {
        for (const AuctionCharacter& found : auction_characters(*ledger.store->fs, install))
            merge_auction_character(result, found);
    }
    return result;
}

}  // namespace lw
