#pragma once

// Reading the price server's documents in place. A house summary reaches 48 MiB with a hundred
// thousand rows, so the big arrays of rows are never turned into a value tree: they are found in
// the raw text, their numbers read one by one into 64-bit integers (never through a floating-point
// parser; fifteen digits at most keep every value exact), and the rest of the document, with each
// big array cut down to "[]", goes to the JSON reader.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

// Space, tab, line feed and carriage return.
inline bool is_json_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

inline void skip_json_blanks(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && is_json_blank(text[pos]))
        ++pos;
}

// The position of the '[' that opens the value of a member named `key` at the top level of the
// document (bracket depth 1, outside strings, the key's raw bytes compared), or none. A member of
// that name whose value is not an array is passed over and the walk goes on.
std::optional<std::size_t> json_find_key(std::string_view text, std::string_view key);

// After blanks: an optional '-' (only when `minus_allowed`), then 1 to 15 decimal digits with no
// leading zero unless the number is "0", not followed by '.', 'e' or 'E'. `pos` ends after the
// last digit. "-0" reads as 0.
bool scan_whole_number(std::string_view text, std::size_t& pos, std::int64_t& out, bool minus_allowed);

// After blanks: a JSON string, its escapes decoded into UTF-8 (a \u escape of a high surrogate
// must be followed at once by one of a low surrogate), a raw byte below 0x20 refused, at most
// `byte_limit` bytes once decoded. `out` is replaced.
bool scan_json_string(std::string_view text, std::size_t& pos, std::string& out, std::size_t byte_limit);

// After blanks, the byte `expected`, stepped over.
bool expect_byte(std::string_view text, std::size_t& pos, char expected);

// The bytes of one array in the text: from its '[' to just after its ']'.
struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The text with each span replaced by "[]". The spans must not overlap; any order.
std::string blank_array_spans(std::string_view text, std::vector<TextSpan> spans);

// Appends "[" + the numbers joined by commas + "]".
void write_int_array(std::string& out, std::span<const std::int64_t> numbers);

// The number rounded to a whole number and written in plain decimal (as "%.0f" in the C locale).
std::string whole_number_text(double x);
void append_whole_number(std::string& out, double x);

// The one item-id rule of the price data: 1 to 10,000,000.
bool is_item_id(std::int64_t n);

// At most `max_bytes` bytes, none below 0x20 and none 0x7F; bytes from 0x80 up are allowed
// without any UTF-8 check.
bool is_printable_text(std::string_view text, std::size_t max_bytes);

}  // namespace lw
