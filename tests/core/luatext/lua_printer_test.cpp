/*
 * Checks that values turn into the exact Lua text expected, and that this text reads back as the
 * same value. Fixed cases pin the layout, the digits of numbers and the escapes in strings; the
 * quoting cases also go back through the reader. A seeded generator then builds nested tables,
 * which are printed, read, compared and printed again, so printer and reader are held to one
 * another and not just to samples.
 */
#include "core/luatext/lua_printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "core/luatext/lua_reader.h"

namespace lw {
namespace {

// The depth is that of the line the value starts on: at depth 2 a table's entries get three tabs
// and its closing brace two, while the opening brace gets none.
std::string printed(const Value& value, int depth = 0) {
    std::string out;
    print_value(out, value, depth);
    return out;
}

TEST(LuaPrinter, Layout) {
    Value v = value_from_table({{"a", 1}, {2, "x"}});
    EXPECT_EQ(print_assignment("Db", v), "Db = {\n\t[\"a\"] = 1,\n\t[2] = \"x\",\n}");
    EXPECT_EQ(printed(value_from_table({})), "{}");
    Value nested = value_from_table({{"t", value_from_table({})}, {"u", value_from_table({{1, true}})}});
    EXPECT_EQ(printed(nested), "{\n\t[\"t\"] = {},\n\t[\"u\"] = {\n\t\t[1] = true,\n\t},\n}");
    EXPECT_EQ(printed(nested, 2), "{\n\t\t\t[\"t\"] = {},\n\t\t\t[\"u\"] = {\n\t\t\t\t[1] = true,\n\t\t\t},\n\t\t}");
    EXPECT_EQ(printed(Value()), "nil");
    EXPECT_EQ(printed(Value(false)), "false");
}

// Whole numbers print without point or exponent at least up to 1e15, and fractions with up to 17
// significant digits, enough for a double to read back unchanged. Negative zero loses its sign.
TEST(LuaPrinter, Numbers) {
    struct Case {
        double x;
        const char* text;
    } cases[] = {
        {3.0, "3"},
        {-0.0, "0"},
        {-42, "-42"},
        {999'999'999'999'999.0, "999999999999999"},
        {1e15, "1000000000000000"},
        {0.1, "0.10000000000000001"},
        {1e300, "1.0000000000000001e+300"},
        {-2.5, "-2.5"},
        {5e-324, "4.9406564584124654e-324"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const Case& c : cases) {
        std::string out;
        print_number(out, c.x);
        EXPECT_EQ(out, c.text);
    }
}

TEST(LuaPrinter, Quoting) {
    // Numeric escapes carry three digits, so byte 1 before the character 5 gives \0015 and the 5
    // is not taken into the escape. The sampled bytes from 0x80 up stay raw.
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {std::string("\t\"\0", 3), "\"\\t\\\"\\000\""},
        {"\x01"
         "5",
         "\"\\0015\""},
        {"a\\b\nc\rd\x7f", "\"a\\\\b\\nc\\rd\\127\""},
        {"\xc3\xa4\xff", "\"\xc3\xa4\xff\""},
        {"it's", "\"it's\""},
    };
    for (const Case& c : cases) {
        std::string out;
        quote_lua_string(out, c.bytes);
        EXPECT_EQ(out, c.text);
        LuaParseResult back = parse_lua_text("A = " + out, lua_file_limits);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back.assignments[0].value.as_string(), c.bytes);
    }
    std::string fill = "x";
    string_append_fill(fill, 0, '\t');
    string_append_fill(fill, 3, '\t');
    EXPECT_EQ(fill, "x\t\t\t");
}

// Random values within the reader's limits: finite numbers of many shapes, strings of any bytes,
// tables mixing positions and keys, nested a few levels.
class RandomValues {
public:
    explicit RandomValues(unsigned seed) : rng_(seed) {}

    Value value(int depth) {
        // The sixth choice, a table, is open only below depth 5. As table() draws its entries at
        // its own depth, tables nest six deep at most, at depths 0 to 5.
        switch (pick(depth < 5 ? 6 : 5)) {
            case 0:
                return Value(pick(2) == 1);
            case 1:
            case 2:
                return Value(number());
            case 3:
            case 4:
                return Value(bytes());
            default:
                return table(depth + 1);
        }
    }

    double number() {
        switch (pick(6)) {
            case 0:
                return static_cast<double>(static_cast<int>(rng_()) % 100000);
            case 1:
                return std::ldexp(static_cast<double>(rng_()), static_cast<int>(pick(120)) - 60);
            case 2:
                return -std::ldexp(1.0, static_cast<int>(pick(2000)) - 1000);
            case 3:
                return std::uniform_real_distribution<double>(-1e20, 1e20)(rng_);
            case 4:
                // Negative zero prints as 0, so the round trip relies on values_equal taking both
                // zeros as equal.
                return pick(2) ? 1e15 : -0.0;
            default:
                return 5e-324 * static_cast<double>(pick(1000));
        }
    }

    std::string bytes() {
        std::string out(pick(pick(2) ? 8 : 40), '\0');
        for (char& c : out)
            c = static_cast<char>(pick(256));
        return out;
    }

    Value table(int depth) {
        Value out = value_from_table({});
        const std::size_t n = pick(8);
        for (std::size_t i = 0; i < n; ++i) {
            // Keys may repeat or leave gaps: about a third are strings, and of the others about
            // two thirds are the position i + 1.
            Value key = pick(3) == 0 ? Value(bytes()) : Value(pick(3) == 0 ? number() : static_cast<double>(i + 1));
            table_set(*out.as_table(), std::move(key), value(depth));
        }
        return out;
    }

private:
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : rng_() % n; }
    std::mt19937 rng_;
};

TEST(LuaPrinter, RandomValuesSurvivePrintAndRead) {
    RandomValues random(20261217);
    for (int round = 0; round < 400; ++round) {
        Value original = random.table(0);
        const std::string text = print_assignment("Db", original) + "\n";
        LuaParseResult back = parse_lua_text(text, lua_file_limits);
        ASSERT_TRUE(back.ok()) << back.error->message << " at " << back.error->position << "\n" << text;
        ASSERT_EQ(back.assignments.size(), 1u);
        ASSERT_TRUE(values_equal(original, back.assignments[0].value)) << text;
        // Printing the value read back must give the same bytes, so the order of the entries has
        // to survive as well.
        EXPECT_EQ(print_assignment("Db", back.assignments[0].value) + "\n", text);
    }
}

}  // namespace
}  // namespace lw
