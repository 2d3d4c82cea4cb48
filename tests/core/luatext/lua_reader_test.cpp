/*
 * Holds the reader of "Name = value" texts to exact results: the values it builds, the spans of
 * statements, and for refused text the message and byte position. The helper read_one parses a
 * single statement, and printing its value turns a table's contents and their order into one
 * comparable string. The limit tests pass small limits of their own to reach the edges with short
 * texts, and lua_file_limits for the real sizes. The last test gives the same text to
 * parse_lua_text and, from a buffer, to parse_lua_text_once, and demands equal results.
 */
#include "core/luatext/lua_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/luatext/lua_printer.h"
#include "core/platform/page_slots.h"

namespace lw {
namespace {

// The reference points into the result, or at a shared nil value when the read failed or did not
// give exactly one statement. It is good only while the result lives, so read_one has to return
// its value by copy.
const Value& only_value(const LuaParseResult& result) {
    static const Value none;
    if (!result.ok() || result.assignments.size() != 1) return none;
    return result.assignments[0].value;
}

Value read_one(std::string_view text) {
    LuaParseResult result = parse_lua_text(text, lua_file_limits);
    EXPECT_TRUE(result.ok()) << text << ": " << (result.error ? result.error->message : "");
    return only_value(result);
}

std::string printed(const Value& value) {
    std::string out;
    print_value(out, value, 0);
    return out;
}

TEST(LuaReader, EmptyAndCommentOnlyTexts) {
    // A long comment ends only at a bracket with as many '=' as its opening, so the first "]]" in
    // the last text does not close it.
    for (const char* text : {"", "  \t\r\n", "-- just a note", "--[[ a\nlong ]] -- and more\n", "--[==[ ]] ]==]"}) {
        LuaParseResult result = parse_lua_text(text, lua_file_limits);
        EXPECT_TRUE(result.ok()) << text;
        EXPECT_TRUE(result.assignments.empty()) << text;
    }
}

TEST(LuaReader, StatementsAndTheirSpans) {
    // A span starts at the name and ends after the ';' if one follows, even past a space as in "D
    // = 'd' ;", and otherwise right after the value. Line breaks and comments around a statement
    // stay outside.
    const std::string text = "A = 1; B = 2\n  C={}--x\nD = 'd' ; -- end\n";
    LuaParseResult result = parse_lua_text(text, lua_file_limits);
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.assignments.size(), 4u);
    EXPECT_EQ(text.substr(result.assignments[0].start, result.assignments[0].end - result.assignments[0].start),
              "A = 1;");
    EXPECT_EQ(text.substr(result.assignments[1].start, result.assignments[1].end - result.assignments[1].start),
              "B = 2");
    EXPECT_EQ(text.substr(result.assignments[2].start, result.assignments[2].end - result.assignments[2].start),
              "C={}");
    EXPECT_EQ(text.substr(result.assignments[3].start, result.assignments[3].end - result.assignments[3].start),
              "D = 'd' ;");
    EXPECT_EQ(find_assignment(result.assignments, "C"), &result.assignments[2]);
    EXPECT_EQ(find_assignment(result.assignments, "c"), nullptr);
    // Statements need no separator.
    EXPECT_EQ(parse_lua_text("A = 1 B = 2", lua_file_limits).assignments.size(), 2u);
}

TEST(LuaReader, TopLevelNilValuesStayInTheList) {
    // A number too large for a double, such as 1e400, reads as nil just as inf and nan do. The
    // statement is still listed, so a caller can tell a nil value from a missing name.
    for (const char* text : {"A = nil", "A = 1e400", "A = inf", "A = -nan", "A = -inf"}) {
        LuaParseResult result = parse_lua_text(text, lua_file_limits);
        ASSERT_TRUE(result.ok()) << text;
        ASSERT_EQ(result.assignments.size(), 1u) << text;
        EXPECT_TRUE(result.assignments[0].value.is_nil()) << text;
    }
}

struct FailCase {
    std::string text;
    std::string message;
    std::uint64_t position;
};

TEST(LuaReader, MessagesAndPositions) {
    // Positions are byte offsets from 0. A missing digit is reported where it was due, so "1e"
    // fails at 6, the end of the text, while a number with something left over, such as "1.5.5",
    // fails at its first byte, 4. A name written twice is reported only after the second
    // statement, its separator and the spaces behind it: 11 for "A = 1 A = 2", 13 with "; " added.
    // Bad escapes are reported at their backslash.
    const FailCase cases[] = {
        {"\xEF\xBB\xBF"
         "A = 1",
         "only \"Name = value\" lines are accepted", 0},
        {"A = 1\n1 = 2", "unexpected text after a value", 6},
        {"= 1", "only \"Name = value\" lines are accepted", 0},
        {"A 1", "expected = after A (code is not accepted)", 2},
        {"Abc == 1", "expected = after Abc (code is not accepted)", 4},
        {"A = f()", "a name used as a value (code is not accepted)", 4},
        {"A = x", "a name used as a value (code is not accepted)", 4},
        {"A = -x", "unexpected '-'", 4},
        {"A = +1", "unexpected '+'", 4},
        {"A = [[long]]", "unexpected '['", 4},
        // A byte that is a control byte or no text is shown escaped, never raw.
        {"A = \x01", "unexpected '\\x01'", 4},
        {"A = \xff", "unexpected '\\xff'", 4},
        {"A = 1 A = 2", "table A is written twice", 11},
        {"A = 1 A = 2; ", "table A is written twice", 13},
        {"A = 1 ,", "unexpected text after a value", 6},
        {"A = ", "a value is missing", 4},
        {"A = {", "unfinished table", 5},
        {"A = {1,,2}", "unexpected ','", 7},
        {"A = {1 2}", "expected , or }", 7},
        {"A = {1", "expected , or }", 6},
        {"A = {[1 = 2}", "expected ]", 8},
        {"A = {[1] 2}", "expected =", 9},
        {"A = {[1] == 2}", "expected =", 9},
        {"A = {[true] = 2}", "a table key must be a string or a number", 5},
        {"A = {[nil] = 2}", "a table key must be a string or a number", 5},
        {"A = {[{}] = 2}", "a table key must be a string or a number", 5},
        {"A = {x --[[c]] = 1}", "a name used as a value (code is not accepted)", 5},
        {"A = \"ab\ncd\"", "a string runs over the end of the line", 7},
        {"A = \"ab", "unfinished string", 7},
        {"A = \"ab\\", "unfinished string", 7},
        {"A = \"a\\xb\"", "bad escape", 6},
        {"A = \"a\\256\"", "bad escape", 6},
        {"A = \"a\\u{41}\"", "bad escape", 6},
        {"A = \"a\\z\"", "bad escape", 6},
        {"A = -", "unexpected '-'", 4},
        {"A = -.", "unexpected character", 6},
        {"A = .", "unexpected character", 5},
        {"A = -ix", "unexpected character", 5},
        {"A = 0x", "bad number", 6},
        {"A = 0x1p4", "bad number", 4},
        {"A = -0xfg", "bad number", 4},
        {"A = 1e", "bad number", 6},
        {"A = 1e+", "bad number", 7},
        {"A = 1.5.5", "bad number", 4},
        {"A = 12abc", "bad number", 4},
        {"A = inf.5", "bad number", 4},
        {"A = 1 --[==[ never closed ]]", "unfinished comment", 28},
    };
    for (const FailCase& c : cases) {
        LuaParseResult result = parse_lua_text(c.text, lua_file_limits);
        ASSERT_FALSE(result.ok()) << c.text;
        // A refusal hands out nothing, not even the statements before the fault, such as the "A =
        // 1" ahead of the bad line "1 = 2".
        EXPECT_TRUE(result.assignments.empty());
        EXPECT_EQ(result.error->message, c.message) << c.text;
        EXPECT_EQ(result.error->position, c.position) << c.text;
    }
}

TEST(LuaReader, CommentsInOddPlaces) {
    // Comments may stand between a top-level name and its '=', and inside the brackets around a
    // key. Between a bare name in a table and its '=' they may not, though line breaks may: "{x
    // --[[c]] = 1}" is among the refused texts above.
    Value v = read_one("A --[[ before = ]] = --[=[ ]] ]=] { -- [1]\n 1, --[[x]] 2 -- [2]\n ; [ --[[k]] 3 ] = 4, }--");
    EXPECT_EQ(printed(v), "{\n\t[1] = 1,\n\t[2] = 2,\n\t[3] = 4,\n}");
    // "--[" without its second bracket, and a run of '=' cut by the end, are line comments.
    EXPECT_EQ(read_one("A = 1 --[ not long\n").as_number(), 1.0);
    EXPECT_EQ(read_one("A = 1 --[==").as_number(), 1.0);
    // A single '-' is no comment.
    EXPECT_EQ(parse_lua_text("A = 1 - 2", lua_file_limits).error->message, "unexpected text after a value");
}

TEST(LuaReader, TableEntriesPositionsAndRepeatedKeys) {
    // A nil in a list uses up its position without storing an entry, so in {1, nil, 3} the last
    // value gets key 3. List positions count from 1 whatever explicit keys say, and overwrite
    // them: {[1] = 'a', 'b'} leaves 'b'. A key set to nil and later given a value comes back in
    // its first place. 0 and -0 are one key, while '1' and 1 are two.
    struct Case {
        const char* text;
        const char* printed;
    } cases[] = {
        {"A = {1, nil, 3}", "{\n\t[1] = 1,\n\t[3] = 3,\n}"},
        {"A = {[1] = 'a', 'b'}", "{\n\t[1] = \"b\",\n}"},
        {"A = {a = 1, b = 2, a = nil, a = 3}", "{\n\t[\"a\"] = 3,\n\t[\"b\"] = 2,\n}"},
        {"A = {a = 1, a = nil}", "{}"},
        {"A = {1,}", "{\n\t[1] = 1,\n}"},
        {"A = {1; 2}", "{\n\t[1] = 1,\n\t[2] = 2,\n}"},
        {"A = {true, false, nil, x = nil}", "{\n\t[1] = true,\n\t[2] = false,\n}"},
        {"A = {[0] = 1, [-0] = 2}", "{\n\t[0] = 2,\n}"},
        {"A = {['1'] = 1, [1] = 2}", "{\n\t[\"1\"] = 1,\n\t[1] = 2,\n}"},
        {"A = {true = 1, nil = 2}", "{\n\t[\"true\"] = 1,\n\t[\"nil\"] = 2,\n}"},
        {"A = {x\n=\n1}", "{\n\t[\"x\"] = 1,\n}"},
        // Long keys that share their length and first bytes, then one of them again.
        {"A = {['a key longer than fifteen'] = 1, ['a key longer than fiftee_'] = 2, "
         "['a key longer than fifteen'] = 3}",
         "{\n\t[\"a key longer than fifteen\"] = 3,\n\t[\"a key longer than fiftee_\"] = 2,\n}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printed(read_one(c.text)), c.printed) << c.text;
}

TEST(LuaReader, RepeatedKeysInLargeTablesKeepTheirFirstPlace) {
    // Past the size where the reader switches from a linear search to its key index.
    std::string text = "A = {";
    for (int i = 0; i < 50; ++i)
        text += "k" + std::to_string(i) + " = " + std::to_string(i) + ", ";
    // Fifty names plus the keys 1, 2 and 51 make 53 entries, and k10 set to nil leaves 52. k3 is
    // cleared and set again, yet must still be entry 3. The second list value lands on key 2 over
    // 'p2', and 51.0 and 51 are the same key.
    text += "k3 = nil, 'p1', [2] = 'p2', k3 = 'back', k10 = nil, 'p2 again', [51.0] = 1, [51] = 2}";
    Value v = read_one(text);
    const Table& t = *v.as_table();
    ASSERT_EQ(t.entries.size(), 52u);
    EXPECT_EQ(t.entries[3].first.as_string(), "k3");
    EXPECT_EQ(t.entries[3].second.as_string(), "back");
    EXPECT_EQ(table_get(t, "k10"), nullptr);
    EXPECT_EQ(table_get_index(t, 2)->as_string(), "p2 again");
    EXPECT_EQ(table_get_index(t, 51)->as_number(), 2.0);
}

TEST(LuaReader, Numbers) {
    // Leading zeros do not mean octal, so 007 is 7. A number too small for a double reads as 0,
    // whereas one too large reads as nil.
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"0x1F", 31},
        {"0XfF", 255},
        {"-0x10", -16},
        {"007", 7},
        {"5.", 5},
        {".5", 0.5},
        {"-.5", -0.5},
        {"1e-400", 0},
        {"1E+2", 100},
        {"123456789012345", 123456789012345.0},
        {"12345678901234567890", 12345678901234567890.0},
        {"0.1", 0.1},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"-0", -0.0},
    };
    for (const Case& c : cases) {
        Value v = read_one(std::string("A = ") + c.text);
        ASSERT_TRUE(v.is_number()) << c.text;
        EXPECT_EQ(v.as_number(), c.value) << c.text;
        // -0.0 == 0.0 holds, so the comparison above would not notice a lost sign.
        EXPECT_EQ(std::signbit(v.as_number()), std::signbit(c.value)) << c.text;
    }
}

TEST(LuaReader, StringsAndEscapes) {
    // A decimal escape takes at most three digits, so \0677 is byte 67, 'C', followed by '7'. A
    // backslash before a line break, be it LF, CR LF or CR, gives one LF, while a bare CR within a
    // string stays as it is.
    struct Case {
        std::string text;
        std::string bytes;
    } cases[] = {
        {"'a\"b'", "a\"b"},
        {"\"a'b\"", "a'b"},
        {"\"\\65\\066\\0677\"", "ABC7"},
        {"\"\\0\"", std::string(1, '\0')},
        {"\"\\255\"", "\xff"},
        {"\"\\a\\b\\f\\n\\r\\t\\v\\\\\\\"\\'\"", "\a\b\f\n\r\t\v\\\"'"},
        {"\"a\\\nb\"", "a\nb"},
        {"\"a\\\r\nb\"", "a\nb"},
        {"\"a\\\rb\"", "a\nb"},
        {"\"a\rb\"", "a\rb"},
        {"\"\xc3\xa4\xff\"", "\xc3\xa4\xff"},
    };
    for (const Case& c : cases) {
        Value v = read_one("A = " + c.text);
        EXPECT_EQ(v.as_string(), c.bytes) << c.text;
    }
}

TEST(LuaReader, TruncatedInputIsRefusedWithAPosition) {
    const std::string text =
        "Db = {\n\t[\"name\"] = \"It\\\"s \\065 me\",\n\t[\"list\"] = {\n\t\t0x1F, -1.5e-3, true, nil, 'x', -- [5]\n"
        "\t\t{ a = 1; b = { } },\n\t},\n} -- done\nNext = 7;\n";
    ASSERT_TRUE(parse_lua_text(text, lua_file_limits).ok());
    // The text is cut at every byte, so it also ends inside strings, escapes, numbers and
    // comments. Cut 0 is an empty text and reads; a refusal may point at the end of the cut text
    // but not past it.
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        LuaParseResult result = parse_lua_text(std::string_view(text).substr(0, cut), lua_file_limits);
        if (result.ok()) continue;  // a few cuts still end on a whole statement
        EXPECT_LE(result.error->position, cut) << cut;
        EXPECT_FALSE(result.error->message.empty());
    }
}

TEST(LuaReader, NestingLimit) {
    auto nested = [](int n) { return "A = " + std::string(n, '{') + std::string(n, '}'); };
    EXPECT_TRUE(parse_lua_text(nested(lua_max_nesting), lua_file_limits).ok());
    LuaParseResult deep = parse_lua_text(nested(lua_max_nesting + 1), lua_file_limits);
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error->message, "tables are nested too deep");
    // The braces start at offset 4, so this is the offset of the first brace beyond the limit.
    EXPECT_EQ(deep.error->position, 4u + lua_max_nesting);
}

TEST(LuaReader, StringLengthLimit) {
    // The three limits are the values in a text, the bytes in a string and the entries in a table.
    // String length counts decoded bytes: '1234567\n' has 8 and passes. A plain run that is too
    // long is reported at its end, 14 for nine digits, and an escape that goes over just after
    // itself, 15 for eight digits and \n.
    const LuaLimits limits{100, 8, 100};
    struct Case {
        std::string text;
        bool ok;
        std::uint64_t position;
    } cases[] = {
        {"A = '12345678'", true, 0},
        {"A = '123456789'", false, 14},
        {"A = '1234567\\n'", true, 0},
        {"A = '12345678\\n'", false, 15},
        {"A = '\\n\\n\\n\\n\\n\\n\\n\\n\\n'", false, 23},
    };
    for (const Case& c : cases) {
        LuaParseResult result = parse_lua_text(c.text, limits);
        EXPECT_EQ(result.ok(), c.ok) << c.text;
        if (!c.ok && !result.ok()) {
            EXPECT_EQ(result.error->message, "a string is longer than 8 bytes");
            EXPECT_EQ(result.error->position, c.position) << c.text;
        }
    }
    const std::string exact = "A = '" + std::string(lua_file_limits.max_string_bytes, 'x') + "'";
    EXPECT_TRUE(parse_lua_text(exact, lua_file_limits).ok());
    const std::string over = "A = '" + std::string(lua_file_limits.max_string_bytes + 1, 'x') + "'";
    EXPECT_EQ(parse_lua_text(over, lua_file_limits).error->message, "a string is longer than 1048576 bytes");
}

TEST(LuaReader, ValueCountLimit) {
    const LuaLimits limits{5, 100, 100};
    // The table and its three values make four; one explicit key more makes five.
    EXPECT_TRUE(parse_lua_text("A = {1, 2, x = 3}", limits).ok());
    LuaParseResult over = parse_lua_text("A = {1, 2, x = 3, 4}", limits);
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error->message, "the file holds more than 5 values");
    EXPECT_EQ(over.error->position, 18u);
    // A name key goes over just past its '='; a bracketed key at its own value.
    LuaParseResult key_over = parse_lua_text("A = {1, 2, 3, 4, x = 5}", limits);
    EXPECT_EQ(key_over.error->position, 20u);
    EXPECT_EQ(parse_lua_text("A = {[1] = 1, [2] = 2, [3] = 3}", limits).error->position, 24u);

    // Exactly the limit: three tables and 1,999,997 numbers (each table stays within its entries).
    std::string many = "A = {{";
    for (int i = 0; i < 999'998; ++i)
        many += "1,";
    many += "}, {";
    for (int i = 0; i < 999'999; ++i)
        many += "1,";
    many += "}}";
    EXPECT_TRUE(parse_lua_text(many, lua_file_limits).ok());
    // The count runs over the whole text and not per statement: the number given to B is value
    // 2,000,001.
    EXPECT_FALSE(parse_lua_text(many + " B = 1", lua_file_limits).ok());
}

TEST(LuaReader, TableEntryLimit) {
    const LuaLimits limits{1000, 100, 3};
    EXPECT_TRUE(parse_lua_text("A = {1, 2, 3}", limits).ok());
    // Only new keys count against the limit: [1] = 4 overwrites and [3] = nil removes. The refusal
    // of 'four' below comes at 20, after the value has been read, and not at its start, 14.
    EXPECT_TRUE(parse_lua_text("A = {1, 2, 3, [1] = 4, [3] = nil}", limits).ok());
    LuaParseResult over = parse_lua_text("A = {1, 2, 3, 'four'}", limits);
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error->message, "a table has more than 3 entries");
    EXPECT_EQ(over.error->position, 20u);

    std::string big = "A = {";
    for (std::uint64_t i = 0; i < lua_file_limits.max_table_entries; ++i)
        big += "1,";
    // Key 1 is there already, so a full table still takes it; key 0 would be entry 1,000,001.
    EXPECT_TRUE(parse_lua_text(big + "[1]=2}", lua_file_limits).ok());
    LuaParseResult too_big = parse_lua_text(big + "[0]=2}", lua_file_limits);
    ASSERT_FALSE(too_big.ok());
    EXPECT_EQ(too_big.error->message, "a table has more than 1000000 entries");
}

}  // namespace
}  // namespace lw

namespace lw {
namespace {

// A text read once from a buffer gives back its bytes behind the reader as it goes; what it reads
// must be exactly what the whole text reads, refusals and their positions included.
TEST(LuaReader, ATextReadOnceReadsAsTheWholeText) {
    std::string rows;
    for (int i = 0; i < 60000; ++i) {
        rows += "\t[\"row" + std::to_string(i) + "\"] = { \"a text long enough to share " + std::to_string(i % 97) +
                "\", " + std::to_string(i) + ".5, name = true }, -- [" + std::to_string(i) + "]\n";
    }
    const std::string big = "Alpha = {\n" + rows + "}\nBeta = {\n" + rows + "}\n";
    ASSERT_GT(big.size(), 3 * (std::size_t{2} << 20));
    struct Case {
        std::string name;
        std::string text;
        std::string message;  // empty when the text reads
    };
    const Case cases[] = {
        {"reads", big, ""},
        // The first name lies in bytes given back by the time it is met again.
        {"a name written twice", big + "Alpha = 1\n", "table Alpha is written twice"},
        {"a fault far in", big + "Gamma = { 1, 2,, 3 }\n", "unexpected ','"},
        {"cut short", big.substr(0, big.size() - 2), "unfinished table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LuaParseResult whole = parse_lua_text(c.text, lua_file_limits);
        ReadBuffer buffer;
        buffer.assign(std::string());
        // The order matters: reserve makes the room before end_of_bytes gives the place to write,
        // and grow_by then counts the copied bytes in. The buffer gets its own copy because
        // parse_lua_text_once gives up parts of it while reading, and c.text is still needed.
        ASSERT_TRUE(buffer.reserve(c.text.size()));
        ASSERT_TRUE(buffer.mapped());
        std::memcpy(buffer.end_of_bytes(), c.text.data(), c.text.size());
        buffer.grow_by(c.text.size());
        // Kept only to compare addresses later on; the bytes behind it may have been given back by
        // then, so it must not be read through.
        const char* text_start = buffer.view().data();
        const LuaParseResult once = parse_lua_text_once(buffer, lua_file_limits);
        ASSERT_EQ(once.ok(), whole.ok());
        if (!c.message.empty()) {
            ASSERT_FALSE(once.ok());
            EXPECT_EQ(once.error->message, c.message);
            EXPECT_EQ(once.error->message, whole.error->message);
            EXPECT_EQ(once.error->position, whole.error->position);
            continue;
        }
        ASSERT_EQ(once.assignments.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(once.assignments[i].name, whole.assignments[i].name);
            EXPECT_EQ(once.assignments[i].start, whole.assignments[i].start);
            EXPECT_EQ(once.assignments[i].end, whole.assignments[i].end);
            EXPECT_TRUE(values_equal(once.assignments[i].value, whole.assignments[i].value));
        }
        // The pages behind the reader went to the values read after them.
        if (PageSlots::contains(text_start)) {
            bool reused = false;
            // Beta's rows are built after Alpha's text has been read, so at least one of their
            // tables should lie in the address range the text had. One hit is enough, since not
            // every table has to land there.
            for (const Entry& row : once.assignments[1].value.as_table()->entries) {
                const auto* at = reinterpret_cast<const char*>(row.second.as_table());
                reused = reused || (at >= text_start && at < text_start + c.text.size());
            }
            EXPECT_TRUE(reused);
        }
        EXPECT_EQ(buffer.view().back(), '\n');
    }
}

}  // namespace
}  // namespace lw
