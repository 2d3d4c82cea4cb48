#pragma once

// Paths are UTF-8 bytes. Linux would take any bytes, but the rest of the program promises that a
// path which is not valid UTF-8 makes the operation fail without effect, so every entry point
// checks it here.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lw {

// Strict: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text);
// The length (1 to 4) of the well-formed UTF-8 sequence starting at `position`, or 0 for an
// invalid or truncated one (also when `position` is at or past the end). The JSON writer uses it
// to keep what is valid and replace what is not.
std::size_t utf8_sequence_length(std::string_view bytes, std::size_t position);

// The code point of the well-formed sequence of `length` bytes (as utf8_sequence_length gave it)
// starting at `position`.
std::uint32_t utf8_code_point(std::string_view bytes, std::size_t position, std::size_t length);
// Appends the UTF-8 form of a code point up to U+10FFFF.
void append_utf8(std::string& out, std::uint32_t code);

// A path that may be handed to the system: valid UTF-8, no zero byte (the system would cut the
// path there and act on another file), and at most 2,147,483,647 bytes.
bool is_usable_path(std::string_view path);

}  // namespace lw
