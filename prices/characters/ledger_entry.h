#pragma once

// The two kinds of auction events the suite reports for a character and the Hub keeps in its
// auction ledger: a sale, purchase or unsold auction, and a current listing. Plain records; the
// ledger reads and writes their texts.

#include <cstdint>
#include <string>

namespace lw {

struct LedgerEntry {
    std::int32_t kind = 0;  // 0 sold, 1 bought, 2 unsold
    double time = 0;        // whole Unix seconds, above 0
    std::int64_t item_id = 0;
    std::int64_t quantity = 0;
    std::int64_t gross = 0;    // copper, the auction's price
    std::int64_t net = 0;      // sold: the money received; 0 while pending
    std::int64_t deposit = 0;  // unsold only
    std::string counterparty;
    std::string source;  // sold and bought: where the record came from
    std::string reason;  // unsold: "c" cancelled, anything else expired
    std::string link;
    std::string name;

    bool operator==(const LedgerEntry&) const = default;
};

struct ListedEntry {
    double time = 0;
    std::int64_t item_id = 0;
    std::int64_t quantity = 0;
    std::int64_t price = 0;
    // Kept as received and written back unchanged.
    std::int64_t number4 = 0;
    std::int64_t number5 = 0;
    std::int64_t number6 = 0;
    std::string text7;
    std::string name;

    bool operator==(const ListedEntry&) const = default;
};

}  // namespace lw
