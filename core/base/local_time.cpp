/*
 * Builds and checks the fixed-width time stamp text. local_stamp reads the clock and hands the
 * broken-down time to stamp_text, which writes each field through append_padded; is_stamp tests
 * the same shape without checking ranges, so a month of 99 passes.
 */
#include "core/base/local_time.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace lw {

void append_padded(std::string& out, long long value, std::size_t width) {
    // Qt moves the C locale to the user's; to_chars writes digits without it.
    char digits[24];
    // 24 bytes hold the longest 64-bit value, 19 digits and a sign, so the conversion cannot run
    // out of room.
    const std::size_t length =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    // 7 at width 2 becomes "07"; a value already wider than the width is written whole, never cut.
    if (length < width && value >= 0) out.append(width - length, '0');
    out.append(digits, length);
}

bool is_stamp(std::string_view text) {
    constexpr std::string_view shape = "dddd-dd-dd_dd-dd-dd";
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] == 'd' ? (text[i] < '0' || text[i] > '9') : text[i] != shape[i]) return false;
    }
    return true;
}

std::string stamp_text(const std::tm& t) {
    std::string text;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 give "2024-03".
    append_padded(text, t.tm_year + 1900, 4);
    text += '-';
    append_padded(text, t.tm_mon + 1, 2);
    text += '-';
    append_padded(text, t.tm_mday, 2);
    text += '_';
    append_padded(text, t.tm_hour, 2);
    text += '-';
    append_padded(text, t.tm_min, 2);
    text += '-';
    append_padded(text, t.tm_sec, 2);
    return text;
}

char* local_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || ::localtime_r(&now, &local) == nullptr) return nullptr;
    const std::string text = stamp_text(local);
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

}  // namespace lw
