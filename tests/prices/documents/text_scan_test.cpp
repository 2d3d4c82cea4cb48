/*
 * Runs tables of short texts through the JSON scanners, the number writers and the row list
 * reader, and compares what each hands back. The two scanners share one contract: the caller
 * passes a position and an output by reference, and a true result means the value was read and the
 * position moved just past it. json_find_key and read_row_list report places instead, an index and
 * a span, and blank_array_spans takes such spans to empty the arrays. Refused texts stand in the
 * same tables as accepted ones, so both sides of a limit are seen together.
 */
#include "prices/documents/text_scan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "prices/documents/row_list.h"
#include "tests/support/decimal_comma_locale.h"

namespace lw {
namespace {

// Text after the number is left alone: "7," stops at 1, and " \t\r\n42]" passes four blanks and
// two digits to stop at 6. Fifteen digits is the most that is read, which also keeps each value
// exact as a double.
TEST(TextScan, WholeNumbers) {
    const struct {
        std::string text;
        bool minus;
        std::optional<std::int64_t> value;
        std::size_t end;  // where the position stops when read
    } cases[] = {
        {"0", false, 0, 1},
        {"7,", false, 7, 1},
        {" \t\r\n42]", false, 42, 6},
        {"999999999999999", false, 999'999'999'999'999, 15},
        {"-999999999999999", true, -999'999'999'999'999, 16},
        {"-0", true, 0, 2},
        {"-5", true, -5, 2},
        // Refused shapes: a sign where none is allowed, leading zeros, fractions, exponents, a
        // sixteenth digit, nothing at all, a plus sign, blanks after the minus.
        {"-5", false, std::nullopt, 0},
        {"00", false, std::nullopt, 0},
        {"01", false, std::nullopt, 0},
        {"-01", true, std::nullopt, 0},
        {"1.0", false, std::nullopt, 0},
        {"1.", false, std::nullopt, 0},
        {"1e5", false, std::nullopt, 0},
        {"1E5", false, std::nullopt, 0},
        {"1000000000000000", false, std::nullopt, 0},
        {"", false, std::nullopt, 0},
        {"   ", false, std::nullopt, 0},
        {"-", true, std::nullopt, 0},
        {"+1", false, std::nullopt, 0},
        {"- 1", true, std::nullopt, 0},
        {"x", false, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        std::size_t pos = 0;
        // No row expects -77, so a call that reports success without storing a number is caught.
        std::int64_t out = -77;
        const bool read = scan_whole_number(c.text, pos, out, c.minus);
        EXPECT_EQ(read, c.value.has_value()) << c.text;
        // After a refusal neither the number nor the position is compared, so the 0 in those rows'
        // end column promises nothing.
        if (read && c.value) {
            EXPECT_EQ(out, *c.value) << c.text;
            EXPECT_EQ(pos, c.end) << c.text;
        }
    }
}

TEST(TextScan, JsonStrings) {
    const struct {
        std::string text;
        std::size_t limit;
        std::optional<std::string> value;
    } cases[] = {
        {R"("")", 10, ""},
        {R"(  "abc")", 10, "abc"},
        {R"("a\"b\\c\/d")", 10, "a\"b\\c/d"},
        {R"("\b\f\n\r\t")", 10, "\b\f\n\r\t"},
        {R"("\u00e9\u00E9")", 10, "\xC3\xA9\xC3\xA9"},
        {R"("\u0000")", 10, std::string(1, '\0')},
        {R"("\ud83d\ude00")", 10, "\xF0\x9F\x98\x80"},
        {"\"\xC3\xA9\"", 2, "\xC3\xA9"},
        {R"("abc")", 3, "abc"},
        // One byte over the limit, also when an escape makes it so.
        {R"("abcd")", 3, std::nullopt},
        {R"("ab\u00e9")", 3, std::nullopt},
        // Lone and mismatched surrogates, unknown escapes, short hex, raw control bytes, no end.
        {R"("\ude00")", 10, std::nullopt},
        {R"("\ud83d")", 10, std::nullopt},
        {R"("\ud83dx")", 10, std::nullopt},
        {R"("\ud83d\u0041")", 10, std::nullopt},
        {R"("\x41")", 10, std::nullopt},
        {R"("\u12")", 10, std::nullopt},
        {R"("\u12g4")", 10, std::nullopt},
        {"\"a\tb\"", 10, std::nullopt},
        {"\"a\x01\"", 10, std::nullopt},
        {R"("abc)", 10, std::nullopt},
        {R"("abc\)", 10, std::nullopt},
        {"abc", 10, std::nullopt},
    };
    for (const auto& c : cases) {
        std::size_t pos = 0;
        // The old text shows that a good read replaces the output and does not append to it.
        std::string out = "left over";
        const bool read = scan_json_string(c.text, pos, out, c.limit);
        EXPECT_EQ(read, c.value.has_value()) << c.text;
        if (read && c.value) {
            EXPECT_EQ(out, *c.value) << c.text;
            // Each accepted text ends with its closing quote, so the position must have moved past
            // that quote.
            EXPECT_EQ(pos, c.text.size()) << c.text;
        }
    }
}

TEST(TextScan, FindsOnlyTopLevelArrays) {
    const struct {
        std::string text;
        // Index of the array's opening bracket, not of the key: in {"items":[1]} the key fills 1
        // to 7, the colon is at 8 and the bracket at 9.
        std::optional<std::size_t> at;
    } cases[] = {
        {R"({"items":[1]})", 9},
        {R"({"items" :  [1]})", 12},
        {"{\"items\"\r\n:\t[1]}", 12},
        {R"({"a":{"items":[1]}})", std::nullopt},
        {R"({"a":[{"items":[1]}]})", std::nullopt},
        {R"({"items":"[1]"})", std::nullopt},
        {R"({"items":{"x":[1]}})", std::nullopt},
        {R"({"items":1})", std::nullopt},
        // A key that does not lead to an array is passed over; the search goes on.
        {R"({"items":"x","items":[2]})", 21},
        // Quotes inside strings, escaped quotes and brackets inside strings do not count.
        {R"({"a":"\"items\":[","items":[3]})", 27},
        {R"({"a":"]]]}}}","items":[4]})", 22},
        {R"({"items\"":[1]})", std::nullopt},
        {R"({"ITEMS":[1]})", std::nullopt},
        {R"({"a":"unterminated)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(json_find_key(c.text, "items"), c.at) << c.text;
        if (c.at) {
            EXPECT_EQ(c.text[*c.at], '[') << c.text;
        }
    }
}

TEST(TextScan, BlanksSpansInAnyOrder) {
    const std::string text = R"({"a":[1,2],"b":[[3]],"c":4})";
    // Spans are half open and the later one is given first: 5 to 10 covers [1,2], 15 to 20 covers
    // [[3]]. Emptying the first array takes three bytes out, so the other span would miss its
    // place if that shift were not allowed for.
    EXPECT_EQ(blank_array_spans(text, {{15, 20}, {5, 10}}), R"({"a":[],"b":[],"c":4})");
    EXPECT_EQ(blank_array_spans(text, {}), text);
}

TEST(TextScan, WritesNumbersWithoutTheLocale) {
    test::DecimalCommaLocale locale;
    EXPECT_EQ(whole_number_text(1700000000), "1700000000");
    EXPECT_EQ(whole_number_text(1e11), "100000000000");
    EXPECT_EQ(whole_number_text(0), "0");
    EXPECT_EQ(whole_number_text(-3), "-3");
    EXPECT_EQ(whole_number_text(2.5), "2");  // as "%.0f": ties to even
    EXPECT_EQ(whole_number_text(3.5), "4");
    std::string out;
    const std::int64_t numbers[] = {1, -2, 10000000000000};
    write_int_array(out, numbers);
    EXPECT_EQ(out, "[1,-2,10000000000000]");
    out.clear();
    write_int_array(out, {});
    EXPECT_EQ(out, "[]");
    // The checks above have to come before this call, while the locale object is still in force.
    locale.restore();
    CORVANE_NEED_DECIMAL_COMMA(locale);
}

TEST(TextScan, PrintableText) {
    EXPECT_TRUE(is_printable_text("", 0));
    EXPECT_TRUE(is_printable_text("Argent Dawn \xC3\xA9", 64));
    // The limit is in bytes and inclusive.
    EXPECT_TRUE(is_printable_text(std::string(64, 'a'), 64));
    EXPECT_FALSE(is_printable_text(std::string(65, 'a'), 64));
    EXPECT_FALSE(is_printable_text("a\tb", 64));
    EXPECT_FALSE(is_printable_text("a\x7F", 64));
    // Built with a length because the literal "\0" would arrive as an empty text.
    EXPECT_FALSE(is_printable_text(std::string(1, '\0'), 64));
    EXPECT_TRUE(is_item_id(1));
    EXPECT_TRUE(is_item_id(10'000'000));
    EXPECT_FALSE(is_item_id(0));
    EXPECT_FALSE(is_item_id(10'000'001));
}

// The one grammar of the rows, each message at the first byte that breaks it.
TEST(RowList, Messages) {
    // Rows of two or three numbers, at most three rows, and a minus allowed by bit position: 0b10
    // has bit 1 set, so the second number may be negative and [1 , -2 , 3] reads, while [-1,2]
    // does not.
    const RowListShape shape{2, 3, 3, 0b10};
    const struct {
        std::string text;
        std::string_view refusal;  // empty: read
    } cases[] = {
        {"[]", ""},
        {" [ ] ", ""},
        {"[[1,2]]", ""},
        {"[ [1 , -2 , 3] ,\n[4,5] ]", ""},
        {"[[1,2],[3,4],[5,6]]", ""},
        {"[[1,2],[3,4],[5,6],[7,8]]", row_too_many_rows},
        {"[[]]", row_not_numbers},
        {"[1,2]", row_not_numbers},
        {"[[1,2],]", row_not_numbers},
        {"[[-1,2]]", row_not_numbers},
        {"[[1,02]]", row_not_numbers},
        {"[[1,2.5]]", row_not_numbers},
        {"[[1,2e3]]", row_not_numbers},
        {"[[1,1234567890123456]]", row_not_numbers},
        {"[[1,\"2\"]]", row_not_numbers},
        {"[[1,2,3,4]]", row_too_many_numbers},
        {"[[1,2", row_not_closed},
        {"[[1,2;3]]", row_not_closed},
        {"[[1]]", row_too_few_numbers},
        {"[[1,2],[99,1]]", row_refused},
        {"[[1,2]", row_list_not_closed},
        {"[[1,2];", row_list_not_closed},
        {"[[1,2] [3,4]]", row_list_not_closed},
        {"[", row_not_numbers},
    };
    for (const auto& c : cases) {
        TextSpan span;
        std::string_view refusal;
        int rows = 0;
        const bool read = read_row_list(
            c.text, c.text.find('['), shape,
            [&](const std::int64_t* numbers, int) {
                ++rows;
                // Plays the caller's own rule about a row: [99,1] is well formed, yet its first
                // number is not under 50, so the reading ends with row_refused.
                return numbers[0] < 50;
            },
            span, refusal);
        EXPECT_EQ(read, c.refusal.empty()) << c.text;
        if (read) {
            EXPECT_EQ(span.begin, c.text.find('[')) << c.text;
            // The end is one past the closing bracket: " [ ] " gives 1 and 4, with the trailing
            // blank outside.
            EXPECT_EQ(c.text[span.end - 1], ']') << c.text;
        } else {
            EXPECT_EQ(refusal, c.refusal) << c.text;
        }
    }
}

}  // namespace
}  // namespace lw
