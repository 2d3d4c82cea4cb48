#pragma once

// The one grammar of the big arrays of the version 2 documents: a list of rows, each row a list of
// whole numbers. Every list is read in place from the raw text; a row acceptor checks each row's
// ranges and order and keeps it, so nothing of a refused document survives in the caller's hands
// but what the caller throws away with the refusal.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "prices/documents/text_scan.h"

namespace lw {

inline constexpr std::string_view row_not_numbers = "a row is not a list of whole numbers";
inline constexpr std::string_view row_too_many_numbers = "a row has too many numbers";
inline constexpr std::string_view row_not_closed = "a row is not closed";
inline constexpr std::string_view row_too_few_numbers = "a row has too few numbers";
inline constexpr std::string_view row_too_many_rows = "too many rows";
inline constexpr std::string_view row_refused = "a row is out of range or out of order";
inline constexpr std::string_view row_list_not_closed = "a list of rows is not closed";

// No list has rows longer than this (an item id and 64 daily prices).
inline constexpr int row_max_numbers = 65;

struct RowListShape {
    int min_numbers = 1;
    int max_numbers = 1;
    std::size_t max_rows = 0;
    // Bit c set: column c may be negative.
    std::uint64_t minus_columns = 0;
};

// Reads the list whose '[' stands at `open`. `accept(numbers, count)` is called once per row and
// says whether the row is kept; false ends the read. On success `span` covers the list, on
// refusal `refusal` holds one of the sentences above.
template <typename Accept>
bool read_row_list(std::string_view text, std::size_t open, const RowListShape& shape, Accept&& accept, TextSpan& span,
                   std::string_view& refusal) {
    const std::size_t n = text.size();
    std::size_t pos = open + 1;
    skip_json_blanks(text, pos);
    if (pos < n && text[pos] == ']') {
        span = {open, pos + 1};
        return true;
    }
    std::array<std::int64_t, row_max_numbers> row{};
    const int max_numbers = shape.max_numbers < row_max_numbers ? shape.max_numbers : row_max_numbers;
    std::size_t rows = 0;
    for (;;) {
        skip_json_blanks(text, pos);
        if (pos >= n || text[pos] != '[') {
            refusal = row_not_numbers;
            return false;
        }
        ++pos;
        int count = 0;
        for (;;) {
            if (count == max_numbers) {
                refusal = row_too_many_numbers;
                return false;
            }
            const bool minus = count < 64 && ((shape.minus_columns >> count) & 1) != 0;
            if (!scan_whole_number(text, pos, row[static_cast<std::size_t>(count)], minus)) {
                refusal = row_not_numbers;
                return false;
            }
            ++count;
            skip_json_blanks(text, pos);
            if (pos >= n) {
                refusal = row_not_closed;
                return false;
            }
            const char c = text[pos++];
            if (c == ']') break;
            if (c != ',') {
                refusal = row_not_closed;
                return false;
            }
        }
        if (count < shape.min_numbers) {
            refusal = row_too_few_numbers;
            return false;
        }
        if (++rows > shape.max_rows) {
            refusal = row_too_many_rows;
            return false;
        }
        if (!accept(static_cast<const std::int64_t*>(row.data()), count)) {
            refusal = row_refused;
            return false;
        }
        skip_json_blanks(text, pos);
        if (pos >= n) {
            refusal = row_list_not_closed;
            return false;
        }
        const char c = text[pos++];
        if (c == ']') {
            span = {open, pos};
            return true;
        }
        if (c != ',') {
            refusal = row_list_not_closed;
            return false;
        }
    }
}

}  // namespace lw
