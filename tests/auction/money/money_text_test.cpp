/*
 * Pins the exact texts for amounts of copper, grouped numbers and price ages, and the amounts read
 * back from typed money. Most tests are tables of input and expected result, with rows placed on
 * both sides of a rounding or range limit. Printing and reading are also joined in a round trip
 * over many amounts, and a few calls are repeated under another C locale.
 */
#include "auction/money/money_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>
#include "tests/support/decimal_comma_locale.h"

namespace lw {
namespace {

// A gold is 100 silver and a silver 100 copper, so 1,234,567 splits into 123g, 45s and 67c. Zero
// parts are dropped, except that nothing at all prints as 0c, and one minus sign covers the whole
// text.
TEST(MoneyText, FullForm) {
    const struct {
        std::int64_t copper;
        const char* text;
    } cases[] = {
        {0, "0c"},
        {5, "5c"},
        {100, "1s"},
        {10'000, "1g"},
        {10'001, "1g 1c"},
        {1'234'567, "123g 45s 67c"},
        {-250, "-2s 50c"},
        {123'456'789'012, "12345678g 90s 12c"},
        {-1, "-1c"},
        {1'000'000, "100g"},
        {10'100, "1g 1s"},
        {-10'000, "-1g"},
        {std::numeric_limits<std::int64_t>::max(), "922337203685477g 58s 7c"},
        // The most negative amount has no positive twin in 64 bits; its text is still exact.
        {std::numeric_limits<std::int64_t>::min(), "-922337203685477g 58s 8c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(money_text(c.copper), c.text) << c.copper;
}

// Rounding to whole copper comes before the unit is chosen: 9,999.5 becomes 10,000 and prints as
// gold, while 9,999.4 stays in silver. The thousands form starts at 100,000,000 copper, so
// 99,999,999 still prints as 10000g. An amount that rounds to zero loses its minus sign, and
// non-finite input prints as 0c.
TEST(MoneyText, CompactForm) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double copper;
        const char* text;
    } cases[] = {
        {150'000'000, "15.0k g"},
        {1'234'567, "123g"},
        {12'345, "1.2g"},
        {9'999.5, "1.0g"},
        {9'999.4, "99s 99c"},
        {1'234, "12s 34c"},
        {1'200, "12s"},
        {45, "45c"},
        {-150, "-1s 50c"},
        {-0.4, "0c"},
        {0, "0c"},
        {std::nan(""), "0c"},
        {inf, "0c"},
        {-inf, "0c"},
        {99'999'999, "10000g"},
        {100'000'000, "10.0k g"},
        {-1'234'567, "-123g"},
        {0.5, "1c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_money(c.copper), c.text) << c.copper;
    // A huge amount still reads as thousands of gold, every digit written out.
    const std::string huge = format_money(1e300);
    // The double nearest 1e293 lies just below it, giving 293 digits; the point and one decimal
    // make 295, and "k g" adds 3.
    EXPECT_EQ(huge.size(), 295u + 3u);
    EXPECT_EQ(huge.substr(0, 2), "99");
    EXPECT_EQ(huge.substr(huge.size() - 8), "984.0k g");
}

// The minus sign doesn't count as a digit, so -999 gets no comma.
TEST(MoneyText, GroupsDigits) {
    const struct {
        std::int64_t n;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-1'234'567, "-1,234,567"},
        {-999, "-999"},
        {1'000'000, "1,000,000"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(group_digits(c.n), c.text) << c.n;
}

// Each term is a number with a unit, and spaces, tabs and commas separate terms. A number without
// a unit means copper only when it stands alone. A comma never groups digits, so "1,000g" is a
// bare 1 followed by another term and is refused. Numbers may have up to 15 digits, leading zeros
// included, and the total may reach 10,000,000,000,000 copper.
TEST(MoneyText, ReadsTypedMoney) {
    const struct {
        const char* text;
        std::optional<std::int64_t> copper;
    } cases[] = {
        {"1g 50s", 15'000},
        {"2.5g", 25'000},
        {"5 g", 50'000},
        {"1g, 2s 3c", 10'203},
        {"1.25s", 125},
        {"0.0001g", 1},
        {".5g", 5'000},
        {"150", 150},
        {"1g1g", 20'000},
        {"1000000000g", 10'000'000'000'000},
        {"", 0},
        {" \t,, ", 0},
        {"000000000000001c", 1},
        {"3G 2S 1C", 30'201},
        {"150 ,", 150},
        {"0.005s", 1},  // half a copper goes up
        {"0.004s", 0},
        {"999999999999999c", std::nullopt},
        {"1000000000g 1c", std::nullopt},
        {"1,000g", std::nullopt},
        {"12.34567g", std::nullopt},
        {"1.5c", std::nullopt},
        {"1.0c", std::nullopt},
        {"1g 50", std::nullopt},
        {"150 1g", std::nullopt},
        {"150 150", std::nullopt},
        {"g", std::nullopt},
        {"1.", std::nullopt},
        {"1.g", std::nullopt},
        {".", std::nullopt},
        {"2x", std::nullopt},
        {"-5g", std::nullopt},
        {"+5g", std::nullopt},
        {"0000000000000001c", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"5\ng", std::nullopt},
        {"1 g g", std::nullopt},
    };
    // Comparing optionals keeps a refused text (nullopt) distinct from one that reads as 0.
    for (const auto& c : cases)
        EXPECT_EQ(parse_money(c.text), c.copper) << '"' << c.text << '"';
}

// What the full form prints, the reader takes back to the same copper.
TEST(MoneyText, FullFormReadsBack) {
    // The fixed seed gives the same amounts on every run, so a failure can be repeated.
    std::mt19937_64 random(11);
    std::vector<std::int64_t> amounts = {0, 1, 99, 100, 101, 9'999, 10'000, 10'001, parse_money_max};
    // The remainder by the maximum plus one covers 0 up to and including the maximum, and fits the
    // signed type.
    for (int i = 0; i < 20'000; ++i)
        amounts.push_back(static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(parse_money_max + 1)));
    for (const std::int64_t copper : amounts)
        ASSERT_EQ(parse_money(money_text(copper)), copper) << money_text(copper);
    // One copper past the maximum still prints; only the reader enforces the limit.
    EXPECT_EQ(parse_money(money_text(parse_money_max + 1)), std::nullopt);
}

// Each term has an allowed 15 digits, yet in copper it is about 1e19, beyond the 64-bit signed
// range. A wrapped product or sum could land back among accepted amounts.
TEST(MoneyText, ManyTermsNeverOverflow) {
    std::string text;
    for (int i = 0; i < 10'000; ++i)
        text += "999999999999999g ";
    EXPECT_EQ(parse_money(text), std::nullopt);
}

// Each unit takes over at one and a half of itself and is rounded: 90 seconds is 1.5 minutes,
// shown as 2, so a singular form never appears. Infinity is held to a finite age, about 1e12
// seconds.
TEST(MoneyText, AgeOfAPrice) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {-5, "just now"},
        {0, "just now"},
        {89.9, "just now"},
        {90, "2 minutes old"},
        {5'399, "90 minutes old"},
        {5'400, "2 hours old"},
        {129'599, "36 hours old"},
        {129'600, "2 days old"},
        {10 * 86'400.0 + 43'200, "11 days old"},
        {std::nan(""), "just now"},
        {std::numeric_limits<double>::infinity(), "11574074 days old"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(age_text(c.seconds), c.text) << c.seconds;
}

// Qt sets the C locale to the user's; money texts must read and print the same under it.
TEST(MoneyText, SameTextsUnderADecimalCommaLocale) {
    test::DecimalCommaLocale locale;
    // The results are stored while the locale is active and checked after it is restored. A call
    // moved below the restore would no longer test the decimal comma.
    const std::string compact = format_money(12'345);
    const std::string thousands = format_money(150'000'000);
    const std::optional<std::int64_t> typed = parse_money("2.5g");
    const std::string grouped = group_digits(1'234'567);
    locale.restore();
    CORVANE_NEED_DECIMAL_COMMA(locale);
    EXPECT_EQ(compact, "1.2g");
    EXPECT_EQ(thousands, "15.0k g");
    EXPECT_EQ(typed, 25'000);
    EXPECT_EQ(grouped, "1,234,567");
}

// 12.34 has no exact binary form, so the comparison allows a few units in the last place.
TEST(MoneyText, PercentFromHundredths) {
    EXPECT_DOUBLE_EQ(percent_from_basis_points(1234), 12.34);
    EXPECT_DOUBLE_EQ(percent_from_basis_points(-50), -0.5);
    EXPECT_DOUBLE_EQ(percent_from_basis_points(0), 0.0);
}

}  // namespace
}  // namespace lw
