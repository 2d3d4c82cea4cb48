#pragma once

// The player's own auction ledger as CSV text for a spreadsheet: one line per sale, purchase and
// unsold auction of the chosen characters and period, oldest first. Touches no file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "auction/portfolio/period_start.h"
#include "prices/characters/auction_characters.h"

namespace lw {

// One line of the export; the unit price is worked out when the line is written. The texts are
// views of the characters and entries the text is made from (and of the type words, which are
// constants), so an export of hundreds of thousands of rows copies none of them.
struct LedgerRow {
    double time = 0;
    std::string_view character;
    std::string_view realm;
    std::string_view faction;
    std::string_view type;  // "sold", "sold (pending)", "bought", "expired" or "cancelled"
    std::string_view item_name;
    std::string_view counterparty;
    std::int64_t item_id = 0;
    std::int64_t qty = 0;
    std::int64_t total_copper = 0;

    bool operator==(const LedgerRow&) const = default;
};

inline constexpr std::string_view ledger_csv_header =
    "date,character,realm,faction,type,item_id,item_name,qty,unit_copper,total_copper,counterparty\r\n";

// The whole file: the header, then one line per row; every line ends with CR LF. No byte-order
// mark; without rows it is the header alone.
std::string ledger_csv_text(const std::vector<AuctionCharacter>& characters, const PortfolioFilter& filter, double now);

// The texts must outlive `rows`.
void add_csv_row(std::vector<LedgerRow>& rows, const AuctionCharacter& character, double time, std::string_view type,
                 std::int64_t item_id, std::string_view item_name, std::int64_t qty, std::int64_t total_copper,
                 std::string_view counterparty);

// A text as one CSV field. A text a spreadsheet would run as a formula gets an apostrophe in
// front, so it shows as text; a comma, quote or line break puts it in quotes.
std::string csv_field(std::string_view text);

// "1970-01-01T00:00:00Z": the UTC date and time of Unix seconds (not finite or negative: 0).
std::string iso_utc_text(double unix_seconds);

}  // namespace lw
