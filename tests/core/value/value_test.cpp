/*
 * Checks the core's value type, which holds nil, a boolean, a number, a string or a table, and the
 * functions that read, change and compare tables. A table is an ordered list of key and value
 * entries behind a shared pointer, so copies of a value see each other's changes until the entries
 * themselves are copied. Tests mostly build tables from braced lists, change them with table_set
 * and look at them through lookups, field helpers or key texts. Entry order is kept by table_set
 * but ignored when tables are compared.
 */
#include "core/value/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace lw {
namespace {

Value table_of(Entries entries) { return value_from_table(std::move(entries)); }

// Shows keys in entry order, each with its kind letter in front and a space behind: string keys a
// and b give "sa sb ".
std::string keys_of(const Table& table) {
    std::string out;
    for (const Entry& entry : table.entries)
        out += table_key_text(entry.first) + " ";
    return out;
}

TEST(Value, KindsAndNeutralAnswersForWrongKinds) {
    const Value nil;
    const Value yes(true);
    const Value number(2.5);
    const Value text("abc");
    const Value table = table_of({});
    EXPECT_EQ(nil.kind(), Kind::nil);
    EXPECT_EQ(yes.kind(), Kind::boolean);
    EXPECT_EQ(number.kind(), Kind::number);
    EXPECT_EQ(text.kind(), Kind::string);
    EXPECT_EQ(table.kind(), Kind::table);
    // Pins the numbers behind the kinds: a new kind put before table would shift them.
    EXPECT_EQ(static_cast<int>(Kind::table), 4);

    // Asking for the wrong kind gives false, 0, an empty string or null, so callers need not test
    // the kind first.
    EXPECT_FALSE(number.as_bool());
    EXPECT_EQ(text.as_number(), 0.0);
    EXPECT_EQ(yes.as_string(), "");
    EXPECT_EQ(number.as_table(), nullptr);
    EXPECT_EQ(Value(7).as_number(), 7.0);
}

TEST(Value, StringsOfEverySizeKeepTheirBytes) {
    // Around the inline limit, long strings, and bytes a C string would lose.
    for (std::size_t size : {0u, 1u, 14u, 15u, 16u, 17u, 100u, 70000u}) {
        std::string bytes;
        // Starts with a zero byte, and from 256 bytes on takes every byte value, since 7 and 256
        // share no factor.
        for (std::size_t i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>(i * 7));
        Value v(bytes);
        Value copy = v;
        Value moved = std::move(v);
        EXPECT_EQ(copy.as_string(), bytes) << size;
        EXPECT_EQ(moved.as_string(), bytes) << size;
        EXPECT_TRUE(v.is_nil());  // NOLINT: a moved-from value is nil
        // Overwriting one copy must not free or change the bytes another value still holds.
        copy = Value(1.0);
        EXPECT_EQ(moved.as_string(), bytes) << size;
    }
}

TEST(Value, AssignmentReplacesPayloadAndKind) {
    Value v("a long string that is kept in its own block");
    Value same = v;
    // The string's last other holder is same, which must outlive the change of v from string to
    // table.
    v = table_of({{"k", 1}});
    EXPECT_TRUE(v.is_table());
    EXPECT_EQ(same.as_string(), "a long string that is kept in its own block");
    v = v;  // self-assignment keeps the value
    ASSERT_TRUE(v.is_table());
    EXPECT_EQ(v.as_table()->entries.size(), 1u);
}

TEST(Value, TablesAreSharedNotCopied) {
    Value a = table_of({{"x", 1}});
    Value b = a;
    table_set(*b.as_table(), "y", 2);
    EXPECT_EQ(a.as_table(), b.as_table());
    EXPECT_EQ(a.as_table()->entries.size(), 2u);
    EXPECT_EQ(a.table_ptr().use_count(), 3);  // a, b and the temporary
}

TEST(Value, ValueFromTableTakesTheEntries) {
    Entries entries{{"a", 1}, {2, "x"}};
    Value v = value_from_table(std::move(entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(v.as_table()->entries.size(), 2u);

    Value w;
    // Makes w point at the table v already has; no entries are copied.
    set_table_value(w, v.table_ptr());
    EXPECT_EQ(w.as_table(), v.as_table());
}

TEST(Value, CopyOfEntriesIsOneLevelDeep) {
    Value inner = table_of({{"n", 1}});
    Value outer = table_of({{"inner", inner}, {"s", "text"}});
    Value copy = value_from_table(copy_table_entries(*outer.as_table()));
    table_set(*copy.as_table(), "s", "changed");
    // The copy has its own entry list, so changing "s" stays there, but the nested table is still
    // shared, so this change shows through inner.
    table_set(*table_get(*copy.as_table(), "inner")->as_table(), "n", 2);
    EXPECT_EQ(string_field(outer, "s"), "text");
    EXPECT_EQ(table_get(*inner.as_table(), "n")->as_number(), 2.0);
}

TEST(Value, TableSetKeepsPlacesAndOrder) {
    Value v = table_of({});
    Table& t = *v.as_table();
    table_set(t, "a", 1);
    table_set(t, "b", 2);
    table_set(t, "c", 3);
    table_set(t, "zz", Value());  // absent key, nil value: no change
    EXPECT_EQ(keys_of(t), "sa sb sc ");
    table_set(t, "a", 10);  // replaced in place
    EXPECT_EQ(keys_of(t), "sa sb sc ");
    EXPECT_EQ(table_get(t, "a")->as_number(), 10.0);
    table_set(t, "b", Value());  // removed, others keep their order
    EXPECT_EQ(keys_of(t), "sa sc ");
    table_set(t, "b", 20);  // set again: at the end
    EXPECT_EQ(keys_of(t), "sa sc sb ");
    table_set(t, -0.0, "zero");
    table_set(t, 0.0, "again");  // -0 and 0 are one key
    // The entries are a, c, b and one zero key; a second zero key would make five.
    EXPECT_EQ(t.entries.size(), 4u);
    EXPECT_EQ(table_get_index(t, 0)->as_string(), "again");
}

TEST(Value, StringAndNumberKeysNeverMatchEachOther) {
    Value v = table_of({{1, "number"}, {"1", "string"}});
    const Table& t = *v.as_table();
    EXPECT_EQ(table_get(t, "1")->as_string(), "string");
    EXPECT_EQ(table_get_index(t, 1)->as_string(), "number");
    // table_get looks for string keys and table_get_index for number keys; neither converts, so a
    // missing key gives null.
    EXPECT_EQ(table_get(t, "2"), nullptr);
    EXPECT_EQ(table_get_index(t, 2), nullptr);
}

TEST(Value, FieldHelpersTakeOnlyTheirKind) {
    Value v = table_of({{"n", 5}, {"s", "x"}, {"t", table_of({})}, {"b", true}});
    EXPECT_EQ(string_field(v, "n"), "");
    EXPECT_EQ(string_field(v, "b"), "");
    EXPECT_EQ(string_field(v, "s"), "x");
    // A value that is no table at all answers like a missing field.
    EXPECT_EQ(string_field(Value("s"), "s"), "");
    EXPECT_EQ(table_field_table(v, "s"), nullptr);
    ASSERT_NE(table_field_table(v, "t"), nullptr);
    EXPECT_TRUE(table_field_table(v, "t")->is_table());
    EXPECT_EQ(table_field_table(Value(), "t"), nullptr);
    ASSERT_NE(value_at(v, "n"), nullptr);
    EXPECT_EQ(value_at(v, "n")->as_number(), 5);
    EXPECT_EQ(value_at(v, "missing"), nullptr);
    EXPECT_EQ(value_at(Value("n"), "n"), nullptr);
    EXPECT_EQ(value_at(table_of({{1, "x"}}), "1"), nullptr) << "number keys are not string keys";
}

TEST(Value, KeysEqual) {
    // Tables do not match as keys, not even one with itself, and neither do nil or NaN. Numbers
    // compare by value, so 1 matches 1.0 and 0 matches -0.
    const Value shared = table_of({});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Value a, b;
        bool equal;
    } cases[] = {
        {"ab", "ab", true},   {"ab", "abc", false},      {1, 1.0, true},          {0.0, -0.0, true},
        {nan, nan, false},    {"1", 1, false},           {true, true, true},      {false, false, true},
        {true, false, false}, {Value(), Value(), false}, {shared, shared, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keys_equal(c.a, c.b), c.equal) << table_key_text(c.a) << " vs " << table_key_text(c.b);
    }
}

TEST(Value, ValuesEqualIsDeepAndIgnoresOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Value a = table_of({{"x", 1}, {2, table_of({{"y", "z"}})}});
    Value b = table_of({{2, table_of({{"y", "z"}})}, {"x", 1}});
    Value c = table_of({{"x", 1}, {2, table_of({{"y", "other"}})}});
    Value with_nan = table_of({{"n", nan}});
    EXPECT_TRUE(values_equal(a, b));
    EXPECT_FALSE(values_equal(a, c));
    EXPECT_FALSE(values_equal(Value("1"), Value(1)));
    // Both sides are the same table, so a shortcut that calls equal pointers equal would break
    // this.
    EXPECT_FALSE(values_equal(with_nan, with_nan));
    // Nil equals nil as a value, though not as a key in keys_equal.
    EXPECT_TRUE(values_equal(Value(), Value()));
    EXPECT_TRUE(values_equal(Value(-0.0), Value(0.0)));
    // Every entry of the first table is found in the second, so only the entry counts tell them
    // apart.
    EXPECT_FALSE(values_equal(table_of({{"x", 1}}), table_of({{"x", 1}, {"y", 2}})));
}

TEST(Value, ValuesEqualOnLargeTablesMatchesKeysNotPlaces) {
    // Large enough to take the indexed path; same keys in reverse order, then one value changed.
    Entries forward, backward;
    for (int i = 0; i < 500; ++i)
        forward.emplace_back("k" + std::to_string(i), i);
    for (int i = 499; i >= 0; --i)
        backward.emplace_back("k" + std::to_string(i), i);
    Value a = value_from_table(std::move(forward));
    Value b = value_from_table(std::move(backward));
    EXPECT_TRUE(values_equal(a, b));
    table_set(*b.as_table(), "k250", -1);
    EXPECT_FALSE(values_equal(a, b));
    table_set(*b.as_table(), "k250", 250);
    // Swaps one key for another and keeps the count at 500 and the value at 7, so only looking up
    // the key itself can show the difference.
    table_set(*b.as_table(), "k7", Value());
    table_set(*b.as_table(), "other", 7);
    EXPECT_FALSE(values_equal(a, b));
}

TEST(Value, KeyTexts) {
    EXPECT_EQ(table_key_text(Value(1)), "n1");
    EXPECT_EQ(table_key_text(Value(0.5)), "n0.5");
    EXPECT_EQ(table_key_text(Value(0.1)), "n0.10000000000000001");
    EXPECT_EQ(table_key_text(Value("ab")), "sab");
    // The kind letter keeps these apart: the number gives "n1" and the string "s1".
    EXPECT_NE(table_key_text(Value(1)), table_key_text(Value("1")));
}

TEST(Value, LuaNames) {
    // Only the characters count, so Lua's reserved word end passes too.
    for (const char* name : {"a", "_", "_end", "Abc_9", "end"})
        EXPECT_TRUE(is_lua_name(name)) << name;
    // A name may not be empty or start with a digit, and letters beyond ASCII are refused.
    for (const char* name : {"", "9a", "a-b", "a b", "ä", "a.b"})
        EXPECT_FALSE(is_lua_name(name)) << name;
    EXPECT_TRUE(text_equals("abc", "abc"));
    // The view is four bytes long and includes the zero byte; a comparison that stopped at the
    // zero would call them equal.
    EXPECT_FALSE(text_equals("abc", std::string_view("abc\0", 4)));
}

}  // namespace
}  // namespace lw
