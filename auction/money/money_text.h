#pragma once

// The texts in which the auction pages speak about money, big counts and the age of a price, and
// the reader of money the user types. Money is whole copper in 64 bits: 100 copper make a silver,
// 100 silver a gold. Every function is pure, never reads the user's locale and may be called from
// any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lw {

// The full form: "123g 45s 67c", "1s", "0c", "-2s 50c"; gold digits are not grouped.
std::string money_text(std::int64_t copper);

// The compact form for tables, charts and cards: "15.0k g", "123g", "1.2g", "12s 34c", "45c".
// Not a number or infinite reads "0c"; the amount is rounded to whole copper first.
std::string format_money(double copper);

// "1,234,567", "-999", "0".
std::string group_digits(std::int64_t n);

// The most copper a typed amount may name (a billion gold).
inline constexpr std::int64_t parse_money_max = 10'000'000'000'000;

// Terms of a number and a unit letter ("1g 50s", "2.5g", "1g, 2s 3c"), or one bare whole number
// of copper ("150"). Commas separate terms and never group digits; repeated units add up. Empty
// when the text is refused; an empty text gives 0.
std::optional<std::int64_t> parse_money(std::string_view text);

// "just now", "<n> minutes old", "<n> hours old", "<n> days old"; each band begins at one and a
// half of its unit, so n is at least 2.
std::string age_text(double seconds);

// The price server counts percent in whole hundredths.
double percent_from_basis_points(std::int64_t basis_points);

}  // namespace lw
