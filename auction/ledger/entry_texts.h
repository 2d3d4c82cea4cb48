#pragma once

// The one-line texts in which the suite reports a character's auction events and in which the
// ledger keeps them: comma-separated fields, numbers in plain decimal, texts with the few bytes
// that would break a line escaped as "%xx". Reading is lenient (a text that makes no valid record
// is flagged, and callers drop it); writing gives one canonical text per record, so a changed
// entry shows as a changed text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "prices/characters/ledger_entry.h"

namespace lw {

inline constexpr std::int32_t entry_sold = 0;
inline constexpr std::int32_t entry_bought = 1;
inline constexpr std::int32_t entry_unsold = 2;

// Money fields above this make a record invalid.
inline constexpr std::int64_t ledger_money_max = 1'000'000'000'000'000;
// A text field keeps at most this many bytes before escaping.
inline constexpr std::size_t ledger_text_max_bytes = 120;

struct ParsedEntry {
    LedgerEntry entry;
    bool valid = false;
};

struct ParsedListing {
    ListedEntry listing;
    bool valid = false;
};

// `kind` 0 sold, 1 bought, 2 unsold; any other kind gives an invalid record.
ParsedEntry parse_entry_text(std::int32_t kind, std::string_view text);
// The canonical text by the entry's kind; empty for a kind that is none of the three.
std::string entry_text(const LedgerEntry& entry);
ParsedListing parse_listed_text(std::string_view text);
std::string listed_text(const ListedEntry& listing);

// A time above 0 and every money field within ledger_money_max.
bool is_valid_entry(const LedgerEntry& entry);
bool is_valid_listing(const ListedEntry& listing);

// The first 120 bytes of the text (a cut may fall inside a multi-byte character), with '%', ',',
// ';', '|', 127 and every byte below 32 written as '%' and two lower-case hex digits.
std::string escape_ledger_text(std::string_view text);
// Every field between commas, empty ones included; a text without a comma is one field.
std::vector<std::string_view> split_commas(std::string_view text);
// The field at `position` with its "%xx" escapes decoded; empty when there is no such field.
std::string unescaped_field(const std::vector<std::string_view>& fields, std::size_t position);
// 1 to 15 decimal digits, else 0.
std::int64_t ledger_number_field(std::string_view field);

}  // namespace lw
