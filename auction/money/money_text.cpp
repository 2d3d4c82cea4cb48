/*
 * Builds each text by appending pieces to a local string. Whole numbers are written from unsigned
 * values, so a minus sign is added separately; fractional gold goes through the fixed-notation
 * writer. The full money form stays in integers throughout, while the compact form and the ages
 * work in doubles and deal with non-finite input before converting to an integer.
 */
#include "auction/money/money_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "hub/account/account_texts.h"

namespace lw {
namespace {

// The magnitude as unsigned, so the most negative amount has one too.
std::uint64_t magnitude(std::int64_t n) {
    // Unsigned subtraction wraps, so -2^63 gives 2^63, where negating the signed value would
    // overflow.
    return n < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
}

void append_unsigned(std::string& out, std::uint64_t n) {
    // The largest 64-bit value has 20 digits, so the conversion always fits and its error code
    // needs no check.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    out.append(buffer, result.ptr);
}

// printf("%.<decimals>f") in the C locale; the buffer holds the 309 digits of the largest double.
void append_fixed(std::string& out, double x, int decimals) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
    if (result.ec == std::errc{}) out.append(buffer, result.ptr);
}

// Ages beyond this (some 31,000 years) are garbage; they read as this many days rather than as a
// number too large to print.
constexpr double age_max_seconds = 1e12;

}  // namespace

std::string money_text(std::int64_t copper) {
    const std::uint64_t a = magnitude(copper);
    const std::uint64_t gold = a / 10'000;
    const std::uint64_t silver = (a / 100) % 100;
    const std::uint64_t rest = a % 100;
    std::string out;
    if (copper < 0) out += '-';
    // Measured after the sign, so a lone minus does not count as an earlier part: -5 reads "-5c",
    // without a space.
    const std::size_t start = out.size();
    if (gold > 0) {
        append_unsigned(out, gold);
        out += 'g';
    }
    if (silver > 0) {
        if (out.size() > start) out += ' ';
        append_unsigned(out, silver);
        out += 's';
    }
    // Zero parts are left out, yet an amount of 0 still needs a text.
    if (rest > 0 || out.size() == start) {
        if (out.size() > start) out += ' ';
        append_unsigned(out, rest);
        out += 'c';
    }
    return out;
}

std::string format_money(double copper) {
    if (!std::isfinite(copper)) return "0c";
    // Rounding comes before the choice of form: 9,999.6 becomes 10,000 and reads "1.0g" instead of
    // staying in the silver branch.
    const double a = std::floor(std::fabs(copper) + 0.5);
    const double gold = a / 10'000;
    std::string out;
    // Tests the rounded amount, so -0.4 reads "0c" and not "-0c".
    if (copper < 0 && a > 0) out += '-';
    if (gold >= 10'000) {
        append_fixed(out, gold / 1'000, 1);
        out += "k g";
    } else if (gold >= 100) {
        append_fixed(out, gold, 0);
        out += 'g';
    } else if (gold >= 1) {
        append_fixed(out, gold, 1);
        out += 'g';
    } else {
        // Under one gold, so a is below 10,000 and whole.
        const auto whole = static_cast<std::uint64_t>(a);
        const std::uint64_t silver = whole / 100;
        const std::uint64_t rest = whole % 100;
        if (silver == 0) {
            append_unsigned(out, rest);
            out += 'c';
        } else if (rest == 0) {
            append_unsigned(out, silver);
            out += 's';
        } else {
            append_unsigned(out, silver);
            out += "s ";
            append_unsigned(out, rest);
            out += 'c';
        }
    }
    return out;
}

std::string group_digits(std::int64_t n) { return hub::comma_grouped(n); }

std::string age_text(double seconds) {
    if (!(seconds > 0)) seconds = 0;  // negative and not-a-number ages alike
    // Also catches infinity, which keeps the cast below within range.
    if (seconds > age_max_seconds) seconds = age_max_seconds;
    // Captures the age by value, so it must follow both corrections above.
    const auto rounded = [seconds](double unit) {
        return static_cast<std::uint64_t>(std::floor(seconds / unit + 0.5));
    };
    std::string out;
    if (seconds < 90) return "just now";
    // 5,399 seconds still reads "90 minutes old"; 5,400 is 1.5 hours and rounds up to "2 hours
    // old".
    if (seconds < 5'400) {
        append_unsigned(out, rounded(60));
        out += " minutes old";
    } else if (seconds < 129'600) {
        append_unsigned(out, rounded(3'600));
        out += " hours old";
    } else {
        append_unsigned(out, rounded(86'400));
        out += " days old";
    }
    return out;
}

double percent_from_basis_points(std::int64_t basis_points) { return static_cast<double>(basis_points) / 100.0; }

}  // namespace lw
