// Qt sets the C locale to the user's at start-up; in a decimal-comma locale printf writes "2,5"
// and strtod stops at the '.' of "1.5". The core's texts must not change with the locale.

#include <gtest/gtest.h>

#include <string>

#include "core/json/json.h"
#include "core/luatext/game_writer.h"
#include "core/luatext/lua_printer.h"
#include "core/luatext/lua_reader.h"
#include "core/text/number_text.h"
#include "tests/support/decimal_comma_locale.h"

namespace lw {
namespace {

class DecimalCommaLocale : public ::testing::Test {
protected:
    void SetUp() override { CORVANE_NEED_DECIMAL_COMMA(locale_); }

private:
    // gtest builds a new fixture for each test, so this object lives from before SetUp until after
    // the test body.
    test::DecimalCommaLocale locale_;
};

TEST_F(DecimalCommaLocale, NumberTextsIgnoreTheLocale) {
    // 17 is the most digits written, not a fixed count: 2.5 gets no trailing zeros.
    EXPECT_EQ(general_text(2.5, 17), "2.5");
    double x = 0;
    ASSERT_EQ(read_decimal("1.5", x), DecimalRead::ok);
    EXPECT_EQ(x, 1.5);
}

TEST_F(DecimalCommaLocale, LuaTextReadsAndPrintsWithAPoint) {
    LuaParseResult result = parse_lua_text("A = {1.5, 2.25e3, 12345678901234567.5, 0.1}", lua_file_limits);
    ASSERT_TRUE(result.ok());
    const Table& t = *result.assignments[0].value.as_table();
    EXPECT_EQ(table_get_index(t, 1)->as_number(), 1.5);
    EXPECT_EQ(table_get_index(t, 2)->as_number(), 2250.0);
    // Doubles of this size are 2 apart, so the text reads as 12345678901234568, which is what gets
    // printed below.
    EXPECT_EQ(table_get_index(t, 3)->as_number(), 12345678901234567.5);
    std::string out;
    print_value(out, result.assignments[0].value, 0);
    // 17 significant digits bring any double back exactly, which is why 0.1 prints as
    // 0.10000000000000001.
    EXPECT_EQ(out, "{\n\t[1] = 1.5,\n\t[2] = 2250,\n\t[3] = 12345678901234568,\n\t[4] = 0.10000000000000001,\n}");
    EXPECT_EQ(table_key_text(Value(0.5)), "n0.5");
}

TEST_F(DecimalCommaLocale, JsonReadsAndWritesWithAPoint) {
    const std::optional<Value> value = parse_json("[1.5, 0.1, 2.5e-3, 12345678901234567.5, 1e300]");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(table_get_index(*value->as_table(), 1)->as_number(), 1.5);
    EXPECT_EQ(table_get_index(*value->as_table(), 3)->as_number(), 0.0025);
    // The large whole number has exactly 17 digits and so needs no exponent, while 1e300 does and
    // gets a plus sign.
    EXPECT_EQ(json_text(*value), "[1.5,0.1,0.0025,12345678901234568,1e+300]");
    EXPECT_EQ(json_number_text(1.0 / 3.0), "0.33333333333333331");
}

}  // namespace
}  // namespace lw
