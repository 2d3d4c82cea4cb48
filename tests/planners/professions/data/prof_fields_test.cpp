/*
 * Checks the helpers that read one named field of a Lua table or turn a table into a list. The
 * field readers give back the caller's default when the key is missing, the value is of another
 * kind or not finite, or the source is no table at all. Tables are mostly parsed from text by
 * lua_value; holding() and hand-made entries put chosen doubles in directly, NaN and infinity
 * among them.
 */
#include "planners/professions/data/prof_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "professions/data/prof_fixtures.h"

namespace hub {
namespace {

using test::lua_value;

constexpr int int_max = std::numeric_limits<int>::max();
constexpr int int_min = std::numeric_limits<int>::min();
constexpr std::int64_t int64_max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64_min = std::numeric_limits<std::int64_t>::min();
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// Builds { n = x } from the double itself, without going through text, so NaN and the infinities
// can be stored as well.
lw::Value holding(double x) {
    lw::Entries entries;
    entries.emplace_back(lw::Value("n"), lw::Value(x));
    return lw::value_from_table(std::move(entries));
}

// Two results for one input, because a number such as 1e10 fits the 64-bit type but is held at
// int_max in an int.
struct Rounding {
    double x;
    int as_int;
    std::int64_t as_int64;
};

// Rounding comes before the range check: 2147483647.4 rounds down and just fits an int, while
// 2147483647.5 rounds to 2147483648 and is held at int_max. The literal 9007199254740993 is 2^53 +
// 1, which a double cannot hold, so the 64-bit result ends in 2. 2^63 is one more than int64_max,
// and converting it unchecked would be undefined.
TEST(ProfFields, RoundHalvesAwayFromZeroAndHoldTheTypesRange) {
    const Rounding cases[] = {
        {0, 0, 0},
        {0.4, 0, 0},
        {0.5, 1, 1},
        {-0.5, -1, -1},
        {1.4, 1, 1},
        {2.5, 3, 3},
        {-2.5, -3, -3},
        {118.6, 119, 119},
        {2147483647.4, int_max, 2147483647},
        {2147483647.5, int_max, 2147483648},
        {-2147483648.4, int_min, -2147483648LL},
        {-2147483648.5, int_min, -2147483649LL},
        {1e10, int_max, 10000000000LL},
        {-1e10, int_min, -10000000000LL},
        {9007199254740993.0, int_max, 9007199254740992LL},
        {9223372036854774784.0, int_max, 9223372036854774784LL},  // the highest double below 2^63
        {9223372036854775808.0, int_max, int64_max},              // 2^63
        {-9223372036854775808.0, int_min, int64_min},
        {1e300, int_max, int64_max},
        {-1e300, int_min, int64_min},
    };
    for (const Rounding& c : cases) {
        EXPECT_EQ(rounded_int(c.x), c.as_int) << c.x;
        EXPECT_EQ(rounded_int64(c.x), c.as_int64) << c.x;
        // No row expects 42, so a default returned by mistake cannot pass for a rounded value.
        EXPECT_EQ(int_field_or(holding(c.x), "n", 42), c.as_int) << c.x;
        EXPECT_EQ(int64_field_or(holding(c.x), "n", 42), c.as_int64) << c.x;
    }
}

TEST(ProfFields, NumbersThatAreNotFiniteCountAsAbsent) {
    for (const double x : {nan, inf, -inf}) {
        const lw::Value table = holding(x);
        EXPECT_EQ(number_field_or(table, "n", 7.5), 7.5) << x;
        EXPECT_EQ(int_field_or(table, "n", 7), 7) << x;
        EXPECT_EQ(int64_field_or(table, "n", 7), 7) << x;
        EXPECT_FALSE(has_number_field(table, "n")) << x;
        EXPECT_TRUE(bool_field(table, "n")) << "still something other than nil or false";
    }
}

TEST(ProfFields, TakeTheirDefaultForOtherKindsAndNonTables) {
    const lw::Value t = lua_value(R"({ ["n"] = 2.5, ["s"] = "5", ["t"] = {}, ["f"] = false, ["z"] = 0, [1] = 9 })");
    EXPECT_EQ(number_field_or(t, "n", 1), 2.5);
    EXPECT_EQ(number_field_or(t, "s", 1), 1) << "a string is no number";
    EXPECT_EQ(number_field_or(t, "missing", 1), 1);
    EXPECT_EQ(number_field_or(t, "1", 1), 1) << "a number key is no string key";
    EXPECT_EQ(int_field_or(t, "t", -1), -1);
    EXPECT_EQ(int_field_or(t, "f", -1), -1);
    EXPECT_EQ(int64_field_or(t, "s", -1), -1);
    EXPECT_TRUE(has_number_field(t, "z"));
    EXPECT_FALSE(has_number_field(t, "s"));
    EXPECT_FALSE(has_number_field(t, "missing"));
    for (const lw::Value& not_a_table : {lw::Value(), lw::Value(3.0), lw::Value("n"), lw::Value(true)}) {
        EXPECT_EQ(number_field_or(not_a_table, "n", 4), 4);
        EXPECT_EQ(int_field_or(not_a_table, "n", 4), 4);
        EXPECT_EQ(int64_field_or(not_a_table, "n", 4), 4);
        EXPECT_FALSE(bool_field(not_a_table, "n"));
        EXPECT_FALSE(has_number_field(not_a_table, "n"));
    }
}

// Follows Lua's own rule for truth, which differs from C++: 0 and the empty string count as true,
// and so does the text "false".
TEST(ProfFields, FlagsAreAnythingButNilOrFalse) {
    const lw::Value t = lua_value(
        R"({ ["t"] = true, ["f"] = false, ["zero"] = 0, ["empty"] = "", ["word"] = "false", ["table"] = {} })");
    EXPECT_TRUE(bool_field(t, "t"));
    EXPECT_FALSE(bool_field(t, "f"));
    EXPECT_TRUE(bool_field(t, "zero"));
    EXPECT_TRUE(bool_field(t, "empty"));
    EXPECT_TRUE(bool_field(t, "word"));
    EXPECT_TRUE(bool_field(t, "table"));
    EXPECT_FALSE(bool_field(t, "missing"));
}

// Puts a # before numbers so that the number 5 cannot pass for the text "5". It reads through the
// pointers, so the values must still be alive.
std::vector<std::string> texts_of(const std::vector<const lw::Value*>& values) {
    std::vector<std::string> out;
    for (const lw::Value* value : values)
        out.push_back(value->is_string() ? value->to_string() : "#" + std::to_string(value->as_number()));
    return out;
}

TEST(ProfFields, ListsTakeNumberKeysInAscendingOrder) {
    EXPECT_EQ(texts_of(table_values(nullptr)), std::vector<std::string>{});
    const lw::Value not_a_table("abc");
    EXPECT_EQ(texts_of(table_values(&not_a_table)), std::vector<std::string>{});
    const lw::Value plain = lua_value(R"({ "a", "b", "c" })");
    EXPECT_EQ(texts_of(table_values(&plain)), (std::vector<std::string>{"a", "b", "c"}));
    // The missing key 2 does not end the list, as it would for a loop that counts up from 1 until
    // it meets nil.
    const lw::Value gaps = lua_value(R"({ [3] = "c", [1] = "a" })");
    EXPECT_EQ(texts_of(table_values(&gaps)), (std::vector<std::string>{"a", "c"}));
    // "first" has no key of its own and gets 1, so the number keys run -1, 0, 1, 2.5, 10. The
    // string key is left out.
    const lw::Value mixed =
        lua_value(R"({ [10] = "j", ["x"] = "string key", [2.5] = "half", [-1] = "below", "first", [0] = "zero" })");
    EXPECT_EQ(texts_of(table_values(&mixed)), (std::vector<std::string>{"below", "zero", "first", "half", "j"}));
}

TEST(ProfFields, ListsOfIdsAndTextsSkipOtherKinds) {
    const lw::Value ore = lua_value(R"({ "Copper Ore", 5, true, {}, "Rough Stone" })");
    EXPECT_EQ(string_list(&ore), (std::vector<std::string>{"Copper Ore", "Rough Stone"}));
    // The order follows the keys, not the values: -1.5 stands under 0 and so comes first, as -2.
    // 2835.5 rounds to 2836.
    const lw::Value ids = lua_value(R"({ 2770, "x", 2835.5, [0] = -1.5, ["k"] = 3 })");
    EXPECT_EQ(number_list(&ids), (std::vector<std::int64_t>{-2, 2770, 2836}));
    EXPECT_TRUE(number_list(nullptr).empty());
    EXPECT_TRUE(string_list(nullptr).empty());
    // Made by hand to hold NaN. A NaN key compares as neither less nor greater than another, so it
    // cannot be put in ascending order.
    lw::Entries entries;
    entries.emplace_back(lw::Value(1.0), lw::Value(nan));
    entries.emplace_back(lw::Value(2.0), lw::Value(4.0));
    entries.emplace_back(lw::Value(nan), lw::Value(5.0));
    const lw::Value odd = lw::value_from_table(std::move(entries));
    EXPECT_EQ(number_list(&odd), (std::vector<std::int64_t>{4})) << "NaN as a value or as a key has no place";
}

}  // namespace
}  // namespace hub
