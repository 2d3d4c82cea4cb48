#include <cmath>

#include "auction/money/money_text.h"

namespace lw {
namespace {

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ','; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

void skip_separators(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && is_separator(text[pos]))
        ++pos;
}

// At most 15 digits before the point keep every number exact in a double; at most 4 after it
// reach one copper in gold.
constexpr int integer_digits_max = 15;
constexpr int fraction_digits_max = 4;

struct Number {
    std::int64_t whole = 0;
    std::int64_t fraction = 0;  // the digits after the point as a whole number
    std::int64_t scale = 1;     // 10 to the number of those digits
    bool has_fraction = false;

    double times(std::int64_t unit) const {
        return static_cast<double>(whole) * static_cast<double>(unit) +
               static_cast<double>(fraction) * static_cast<double>(unit) / static_cast<double>(scale);
    }
};

// Reads digits, an optional point and its digits at `pos`; false when the number breaks a rule.
bool read_number(std::string_view text, std::size_t& pos, Number& number) {
    int integer_digits = 0;
    while (pos < text.size() && is_digit(text[pos])) {
        if (++integer_digits > integer_digits_max) return false;
        number.whole = number.whole * 10 + (text[pos] - '0');
        ++pos;
    }
    int fraction_digits = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && is_digit(text[pos])) {
            if (++fraction_digits > fraction_digits_max) return false;
            number.fraction = number.fraction * 10 + (text[pos] - '0');
            number.scale *= 10;
            ++pos;
        }
        if (fraction_digits == 0) return false;
        number.has_fraction = true;
    }
    return integer_digits > 0 || fraction_digits > 0;
}

std::int64_t unit_of(char c) {
    switch (c) {
        case 'g':
        case 'G':
            return 10'000;
        case 's':
        case 'S':
            return 100;
        case 'c':
        case 'C':
            return 1;
        default:
            return 0;
    }
}

}  // namespace

std::optional<std::int64_t> parse_money(std::string_view text) {
    double total = 0;
    bool unit_seen = false;
    bool bare_read = false;
    std::size_t pos = 0;
    for (;;) {
        skip_separators(text, pos);
        if (pos >= text.size()) break;
        if (bare_read) return std::nullopt;
        Number number;
        if (!read_number(text, pos, number)) return std::nullopt;
        skip_separators(text, pos);
        if (pos < text.size()) {
            const std::int64_t unit = unit_of(text[pos]);
            if (unit == 0) return std::nullopt;
            if (unit == 1 && number.has_fraction) return std::nullopt;
            total += number.times(unit);
            unit_seen = true;
            ++pos;
            continue;
        }
        if (unit_seen || number.has_fraction) return std::nullopt;
        total += static_cast<double>(number.whole);
        bare_read = true;
    }
    // Halves away from zero; the total is never negative.
    const double rounded = std::round(total);
    if (!(rounded <= static_cast<double>(parse_money_max))) return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

}  // namespace lw
