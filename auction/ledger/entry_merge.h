#pragma once

// How one character's entries of one kind, as the suite reports them now, join the ledger's:
// an entry the ledger holds is completed or refreshed in place, a new one is appended, nothing
// is removed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "prices/characters/ledger_entry.h"

namespace lw {

// One event reported twice: the same kind, time, quantity and (for unsold auctions) reason; the
// item id equal or 0 on either side; the link equal or empty on either side.
bool same_ledger_event(const LedgerEntry& a, const LedgerEntry& b);

// The incoming entry with the stored one's gaps filled in, except that a stored entry marked "m"
// wins over an incoming one that is not.
LedgerEntry merge_entries(const LedgerEntry& incoming, const LedgerEntry& stored);

// Merges the incoming texts of one kind into the stored texts. `first_changed` becomes the first
// stored position whose text was rewritten or appended (the stored count when nothing changed).
void merge_entry_texts(std::int32_t kind, const std::vector<std::string_view>& incoming,
                       std::vector<std::string>& stored, std::size_t& first_changed);

}  // namespace lw
