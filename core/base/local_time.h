#pragma once

// Part of the plain-function base module: the local time as text.

#include <ctime>
#include <string>
#include <string_view>

namespace lw {

// New text "YYYY-MM-DD_hh-mm-ss" of the local time (free with free()); null on failure.
char* local_stamp();
// The same form for a given broken-down time.
std::string stamp_text(const std::tm& t);
// True when `text` is exactly a stamp of that form ("dddd-dd-dd_dd-dd-dd", d a digit), as the
// backup, snapshot and unpack folder names carry it.
bool is_stamp(std::string_view text);
// The decimal digits of `value`, with zeros in front up to `width` when it is not negative: the
// fields of a date or time ("2024-03-09", "07:05").
void append_padded(std::string& out, long long value, std::size_t width);

}  // namespace lw
