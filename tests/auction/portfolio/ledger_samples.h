/*
 * Builds ledger entries and characters for tests from plain values. The sold, bought and unsold
 * helpers share ledger_entry for the common fields and then add what only their kind has, while
 * ledger_character returns a character with names and no entries. A test assigns the entries to
 * the character's lists itself.
 */
#pragma once

// Small ledgers for the portfolio tests: entries and characters made in one line each.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "prices/characters/auction_characters.h"
#include "prices/characters/ledger_entry.h"

namespace lw::test {

// The kind is 0 for sold, 1 for bought and 2 for unsold. Callers below pass the matching number,
// so the kind agrees with the list an entry is meant for.
inline LedgerEntry ledger_entry(std::int32_t kind, double time, std::int64_t item, std::int64_t qty, std::int64_t gross,
                                std::string name) {
    LedgerEntry e;
    e.kind = kind;
    e.time = time;
    e.item_id = item;
    e.quantity = qty;
    e.gross = gross;
    e.name = std::move(name);
    return e;
}

// Gross comes before net, and both are plain integers, so swapped arguments still compile. The
// portfolio tests pass a net of 0 for a sale that awaits its money.
inline LedgerEntry sold_entry(double time, std::int64_t item, std::int64_t qty, std::int64_t gross, std::int64_t net,
                              std::string name = "", std::string buyer = "") {
    LedgerEntry e = ledger_entry(0, time, item, qty, gross, std::move(name));
    e.net = net;
    e.counterparty = std::move(buyer);
    return e;
}

inline LedgerEntry bought_entry(double time, std::int64_t item, std::int64_t qty, std::int64_t gross,
                                std::string name = "", std::string seller = "") {
    LedgerEntry e = ledger_entry(1, time, item, qty, gross, std::move(name));
    e.counterparty = std::move(seller);
    return e;
}

// The reason comes before the name, unlike in the other two helpers. A reason of "c" is what the
// CSV tests expect to read as cancelled.
inline LedgerEntry unsold_entry(double time, std::int64_t item, std::int64_t qty, std::int64_t gross,
                                std::int64_t deposit, std::string reason = "", std::string name = "") {
    LedgerEntry e = ledger_entry(2, time, item, qty, gross, std::move(name));
    e.deposit = deposit;
    e.reason = std::move(reason);
    return e;
}

// The parameters follow how often tests change them, not the order of the fields in the id.
inline AuctionCharacter ledger_character(std::string name, std::string realm = "Stormrage",
                                         std::string faction = "Horde", std::string account = "ACC",
                                         std::string flavor = "_forever_") {
    AuctionCharacter c;
    c.id.flavor = std::move(flavor);
    c.id.account = std::move(account);
    c.id.realm = std::move(realm);
    c.id.name = std::move(name);
    c.faction = std::move(faction);
    return c;
}

}  // namespace lw::test
