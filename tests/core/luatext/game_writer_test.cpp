/*
 * Checks the exact text the game writer produces for Lua values, keys and tables, then reads a
 * nested value back through the Lua reader to show that nothing changed. Small helpers build
 * tables and collect the writer's output in a fresh string. Expected texts are compared byte for
 * byte, so tabs, spaces and trailing commas are all part of what is checked.
 */
#include "core/luatext/game_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "core/luatext/lua_reader.h"

namespace lw {
namespace {

Value table_of(Entries entries) { return value_from_table(std::move(entries)); }

// The depth is that of the value itself: entries on their own lines get depth + 1 tabs and the
// closing brace gets depth tabs. Depth 0 rules out the one-line form for a non-empty table, so
// tests of that form pass 1.
std::string written(const Value& value, int depth = 0) {
    std::string out;
    write_game_value(out, value, depth);
    return out;
}

// Keys run from 1 without a gap, so the writer treats the table as a list and leaves the keys out:
// n = 3 gives 10, 20, 30.
Value list_of_numbers(int n) {
    Entries entries;
    for (int i = 1; i <= n; ++i)
        entries.emplace_back(i, i * 10);
    return value_from_table(std::move(entries));
}

TEST(GameWriter, TopLevelIsNeverOnOneLine) {
    Value v = table_of({{"a", 1}, {"b", table_of({{1, 1}, {2, 2}})}});
    EXPECT_EQ(written(v), "{\n\ta = 1,\n\tb = { 1, 2 },\n}");
    EXPECT_EQ(written(table_of({})), "{}");
}

TEST(GameWriter, OneLineFormAndItsBounds) {
    Value short_table = table_of({{"x", 1}, {"y", "hi"}});
    EXPECT_EQ(written(table_of({{"t", short_table}})), "{\n\tt = { x = 1, y = \"hi\" },\n}");
    EXPECT_EQ(written(short_table, 1), "{ x = 1, y = \"hi\" }");

    // Six entries fit, seven do not.
    EXPECT_EQ(written(list_of_numbers(6), 1), "{ 10, 20, 30, 40, 50, 60 }");
    EXPECT_EQ(written(list_of_numbers(7), 1), "{\n\t\t10,\n\t\t20,\n\t\t30,\n\t\t40,\n\t\t50,\n\t\t60,\n\t\t70,\n\t}");

    // The one-line text may be 96 bytes long, not 97: "{ s = \"" + text + "\" }" is 10 bytes more.
    Value at_limit = table_of({{"s", std::string(86, 'x')}});
    Value past_limit = table_of({{"s", std::string(87, 'x')}});
    EXPECT_EQ(written(at_limit, 1).find('\n'), std::string::npos);
    EXPECT_EQ(written(at_limit, 1).size(), 96u);
    // One byte over the limit, the table is split and its entry gains a trailing comma, which the
    // one-line form does not have.
    EXPECT_EQ(written(past_limit, 1), "{\n\t\ts = \"" + std::string(87, 'x') + "\",\n\t}");
}

TEST(GameWriter, OnlyOneNestedLevelOnALine) {
    Value inner = table_of({{"z", 1}});
    Value middle = table_of({{"y", inner}});
    Value two_levels = table_of({{"x", middle}});
    EXPECT_EQ(written(middle, 1), "{ y = { z = 1 } }");
    // x's table holds a table that holds a non-empty table: over several lines, the inner ones
    // still on one line at their own depth.
    EXPECT_EQ(written(two_levels, 1), "{\n\t\tx = { y = { z = 1 } },\n\t}");
    // Nested as deeply as two_levels, but the innermost table is empty and does not count as a
    // further level, so everything stays on one line.
    Value empty_inside = table_of({{"x", table_of({{"y", table_of({})}})}});
    EXPECT_EQ(written(empty_inside, 1), "{ x = { y = {} } }");
}

TEST(GameWriter, Keys) {
    struct Case {
        Value key;
        const char* text;
    } cases[] = {
        {"end", "[\"end\"]"}, {"true", "[\"true\"]"}, {"_end", "_end"}, {"End", "End"}, {"2x", "[\"2x\"]"},
        {"a-b", "[\"a-b\"]"}, {"", "[\"\"]"},         {3, "[3]"},       {-7.9, "[-7]"}, {"x=1 } y", "[\"x=1 } y\"]"},
    };
    // Quoting depends on the exact spelling: "end" is reserved, while "_end" and "End" are plain
    // names. Number keys lose their fraction toward zero, so -7.9 becomes [-7].
    for (const Case& c : cases) {
        std::string out;
        write_game_key(out, c.key);
        EXPECT_EQ(out, c.text);
    }
    for (const char* word :
         {"and",   "break", "do",  "else", "elseif", "end",    "false", "for",  "function", "if",   "in",
          "local", "nil",   "not", "or",   "repeat", "return", "then",  "true", "until",    "while"}) {
        EXPECT_TRUE(is_lua_reserved_word(word)) << word;
    }
    // Lua 5.1 has no goto statement, so the word is an ordinary name there; it became reserved in
    // 5.2.
    EXPECT_FALSE(is_lua_reserved_word("goto"));
}

TEST(GameWriter, ListsAndNonLists) {
    // Keys 2 then 1: a list, written in key order.
    EXPECT_EQ(written(table_of({{2, "b"}, {1, "a"}}), 1), "{ \"a\", \"b\" }");
    // Keys 1 and 3: not a list.
    EXPECT_EQ(written(table_of({{1, "a"}, {3, "c"}}), 1), "{ [1] = \"a\", [3] = \"c\" }");
    // A list needs number keys that cover 1 to n once each. These four fail by a fraction, a start
    // at 0, a string key, and position 1 given twice.
    EXPECT_FALSE(table_as_list(*table_of({{1.5, 1}}).as_table()));
    EXPECT_FALSE(table_as_list(*table_of({{0, 1}}).as_table()));
    EXPECT_FALSE(table_as_list(*table_of({{"1", 1}}).as_table()));
    EXPECT_FALSE(table_as_list(*table_of({{1, 1}, {1.0, 2}}).as_table()));
    auto empty = table_as_list(*table_of({}).as_table());
    // An empty table is a list with no items, which differs from no list at all; the check must
    // stop here because the next line dereferences the result.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(GameWriter, ScalarsAndStrings) {
    EXPECT_EQ(written(Value()), "nil");
    EXPECT_EQ(written(Value(true)), "true");
    EXPECT_EQ(written(Value(-2147483647)), "-2147483647");
    EXPECT_EQ(written(Value(2.9)), "2");
    EXPECT_EQ(written(Value(-2.9)), "-2");
    EXPECT_EQ(written(table_of({{"s", "line\nbreak"}}), 1), "{ s = \"line\\nbreak\" }");
}

TEST(GameWriter, TextReadsBackToTheSameValue) {
    // Whole numbers only, since the writer drops fractions and 2.9 would come back as 2.
    Value v = table_of({
        {"format", 1},
        {"plans", table_of({{1, table_of({{"id", "a"}, {"steps", list_of_numbers(9)}, {"end", true}})},
                            {2, table_of({{"note", "tab\there \"quoted\""}, {"empty", table_of({})}})}})},
        {"odd keys", table_of({{7, "seven"}, {"while", 0}})},
    });
    // The reader returns assignments, so the bare value needs a name in front of it before it can
    // be parsed.
    const std::string text = "Plans = " + written(v) + "\n";
    LuaParseResult back = parse_lua_text(text, lua_file_limits);
    ASSERT_TRUE(back.ok()) << back.error->message << "\n" << text;
    EXPECT_TRUE(values_equal(back.assignments[0].value, v)) << text;
}

}  // namespace
}  // namespace lw
