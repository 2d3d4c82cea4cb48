/*
 * Tests the JSON reader, the writer and their helpers, first apart and then together. The reader
 * turns text into a Value, whose objects and arrays are both tables, or gives nothing if the text
 * breaks the grammar, a number overflows or the nesting is too deep. Much is checked by writing
 * the result out again or by listing a table's entries in stored order. Member rules are compared
 * with table_set and with a small model of it, and random values with fixed seeds go through write
 * and read at the end.
 */
#include "core/json/json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/base/utf8.h"
#include "core/text/number_text.h"

namespace lw {
namespace {

using namespace std::string_literals;

// A table exactly as given, repeated keys included (table_set would merge them).
Value raw_table(std::initializer_list<Entry> entries) { return value_from_table(Entries(entries)); }

// "key=value" per entry in stored order, with the values in JSON; shows order and kinds at once.
std::string entries_text(const Value& value) {
    std::string out;
    const Table* table = value.as_table();
    if (!table) return "<not a table>";
    for (const Entry& entry : table->entries) {
        if (!out.empty()) out += ',';
        // The "#" keeps number keys apart from string keys with the same digits: [5] shows as
        // "#1=5", but {"1":5} as "1=5".
        out += entry.first.is_number() ? "#" + json_number_text(entry.first.as_number()) : entry.first.to_string();
        out += '=';
        out += json_text(entry.second);
    }
    return out;
}

// Repeats the opening and closing texts around one inner text: two levels of "[" and "]" around
// "1" give "[[1]]".
std::string nested(int levels, std::string_view open, std::string_view inner, std::string_view close) {
    std::string out;
    for (int i = 0; i < levels; ++i) {
        out += open;
    }
    out += inner;
    for (int i = 0; i < levels; ++i) {
        out += close;
    }
    return out;
}

// Compares the bytes because == takes 0.0 and -0.0 for equal, and the sign of zero must survive
// reading and writing.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ---------------------------------------------------------------------------------------------
// Reader

TEST(JsonRead, RefusesWhatTheGrammarDoesNotAllow) {
    // This is 1e400 written out in full, beyond the largest double of about 1.8e308. It must be
    // refused like 1e999, though it has no exponent.
    const std::string digits_400 = "1" + std::string(400, '0');
    // clang-format off
    const std::vector<std::vector<std::string>> refused = {
        // the whole text
        {"", "   ", "{\"a\":1}x", "{\"a\":1} x", "[1] ]", "1 2", "[1][2]", "\"a\" \"b\""},
        // objects and arrays
        {"{", "[", "{\"a\":1,}", "[1,]", "[1,,2]", "[,1]", "{,}", "{\"a\"}", "{\"a\":}", "{\"a\" 1}", "{a:1}",
         "{1:2}", "{\"a\":1 \"b\":2}", "[1 2]", "{\"a\":1", "[1", "[1,", "{\"a\":1,", "{\"a\":1]", "[1}", "{'a':1}"},
        // numbers
        {"01", "-01", "00", "1.", "-1.", ".5", "-.5", "+1", "-", "- 1", "--1", "1e", "1E", "1e+", "1e-", "1.e3",
         "1.5e", "0x10", "1e999", "-1e999", "1.8e308", digits_400, "-" + digits_400, "Infinity", "-Infinity", "NaN",
         "1_000", "\xef\xbc\x91"},
        // literals
        {"nul", "nullx", "true1", "truex", "fals", "True", "NULL", "t", "[nul]", "{\"a\":tru}"},
        // strings
        {"\"abc", "\"a\tb\"", "\"a\nb\"", "\"a\rb\"", "\"\x01\"", "\"\x1f\"", "\"\0\""s, "\"\\x\"", "\"\\a\"",
         "\"\\'\"", "\"\\\"", "\"\\", "\"\\u12\"", "\"\\u12G4\"", "\"\\U0041\"", "\"\\u", "\"\\ude00\"",
         "\"\\uDFFF\"", "\"\\ud83d\"", "\"\\ud83dx\"", "\"\\ud83d\\u0041\"", "\"\\ud83d\\ud83d\"",
         "\"\\ud83d\\ude0\"", "\"\\ud83d\\\\ude00\"", "\"\\ud83d \\ude00\"", "\"\\uDBFF\\uE000\""},
        // blanks other than space, tab, line feed and carriage return
        {"\f1", "1\v", "\xc2\xa0" "1"}};
    // clang-format on
    for (const auto& group : refused) {
        for (const std::string& text : group) {
            EXPECT_FALSE(parse_json(text).has_value()) << "text: " << text;
        }
    }
}

// Accepted texts, shown by what the writer makes of them.
TEST(JsonRead, AcceptsWhatTheGrammarAllows) {
    struct Case {
        std::string text;
        std::string written;
    };
    // An object without members becomes an empty table, and an empty table is written as "[]", so
    // "{}" does not come back as an object. Null members and elements leave no entry, which is why
    // [true,false,null] is written with two elements and {"a":null} as "[]".
    const Case cases[] = {
        {" \t\r\n{ \"a\" : 1 }\n\t ", "{\"a\":1}"},
        {"[ 1 , 2 ,3 ]", "[1,2,3]"},
        {"{}", "[]"},
        {"[]", "[]"},
        {"[ ]", "[]"},
        {"{ }", "[]"},
        {"null", "null"},
        {"true", "true"},
        {"false", "false"},
        {"[true,false,null]", "[true,false]"},
        {"0", "0"},
        {"-0", "-0"},
        {"-0.0", "-0"},
        {"12", "12"},
        {"1E5", "100000"},
        {"1e+2", "100"},
        {"1e-2", "0.01"},
        {"-1.5e+3", "-1500"},
        {"0.5", "0.5"},
        {"1e-999", "0"},
        {"-1e-999", "-0"},
        {"0e999", "0"},
        {"\"\"", "\"\""},
        {"\"a/b\"", "\"a/b\""},
        {"{\"x\":[{\"y\":{}}]}", "{\"x\":[{\"y\":[]}]}"},
        {"[1,[2,[3]]]", "[1,[2,[3]]]"},
        {"{\"a\":null}", "[]"},
    };
    for (const Case& c : cases) {
        const std::optional<Value> value = parse_json(c.text);
        // An assertion that ends the test, since the next line would read an empty optional.
        ASSERT_TRUE(value.has_value()) << "text: " << c.text;
        EXPECT_EQ(json_text(*value), c.written) << "text: " << c.text;
    }
}

TEST(JsonRead, NumbersReadAsTheNearestDouble) {
    const double denorm_min = std::numeric_limits<double>::denorm_min();
    struct Case {
        std::string text;
        double expected;
    };
    // 9007199254740993 lies exactly between two doubles, and the tie goes to the one with the even
    // last bit, 9007199254740992. In "0.", 399 zeros and "1e400" the digits alone make 1e-400, yet
    // with the exponent the value is 1. So neither the digits nor the exponent may be cut to the
    // range on its own. A value too small for a double becomes a zero that keeps its sign.
    const Case cases[] = {
        {"0", 0.0},
        {"-0", -0.0},
        {"-0e5", -0.0},
        {"7", 7.0},
        {"-12.25", -12.25},
        {"0.1", 0.1},
        {"3.14159", 3.14159},
        {"123456789012345", 123456789012345.0},
        {"9007199254740993", 9007199254740992.0},  // ties to even
        {"123456789012345678901234567890", 1.2345678901234568e29},
        {"1e22", 1e22},
        {"1e23", 1e23},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"2.2250738585072014e-308", std::numeric_limits<double>::min()},
        {"2.2250738585072011e-308", 2.2250738585072011e-308},  // subnormal
        {"4.9e-324", denorm_min},
        {"-4.9e-324", -denorm_min},
        {"5e-324", denorm_min},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"0." + std::string(500, '0') + "1", 0.0},
        {"-0." + std::string(500, '0') + "1", -0.0},
        // Far below the range by its digits, back in it by its exponent.
        {"0." + std::string(399, '0') + "1e400", 1.0},
        {"1" + std::string(400, '0') + "e-400", 1.0},
        {"1e-99999999999999999999", 0.0},
        {"0.000001", 0.000001},
        {"1.0000000000000002", 1.0000000000000002},
        {"100000000000000000000000", 1e23},
    };
    for (const Case& c : cases) {
        const std::optional<Value> value = parse_json(c.text);
        ASSERT_TRUE(value.has_value()) << "text: " << c.text;
        ASSERT_TRUE(value->is_number()) << "text: " << c.text;
        EXPECT_TRUE(same_bits(value->as_number(), c.expected))
            << "text: " << c.text << " read " << general_text(value->as_number(), 17);
    }
    // Too large a value is refused rather than read as infinity. In the second text the digits
    // stand for 1e-101, and the exponent lifts that to 1e399, so a small beginning must not hide
    // the overflow.
    EXPECT_FALSE(parse_json("1e99999999999999999999").has_value());
    EXPECT_FALSE(parse_json("0." + std::string(100, '0') + "1e500").has_value());
}

// Short numbers take a quicker road than the full conversion; both must give the same double.
TEST(JsonRead, NumbersAgreeWithTheFullConversion) {
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> length(1, 20);
    std::uniform_int_distribution<int> exponent(-40, 40);
    std::uniform_int_distribution<int> coin(0, 3);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int whole = length(random);
        // The remainder maps 0 to 9 onto the digits 1 to 9, as JSON does not allow a leading zero
        // in a longer number.
        text += static_cast<char>('1' + digit(random) % 9);
        for (int i = 1; i < whole; ++i) {
            text += static_cast<char>('0' + digit(random));
        }
        if (coin(random) != 0) {
            text += '.';
            const int fraction = length(random);
            for (int i = 0; i < fraction; ++i) {
                text += static_cast<char>('0' + digit(random));
            }
        }
        // In about a quarter of the rounds the whole digits move behind "0.", so "123.45" turns
        // into "0.123". Without a point, find returns npos and substr takes the entire text.
        if (coin(random) == 0) text = "0." + text.substr(0, text.find('.'));
        if (coin(random) != 0) text += "e" + std::to_string(exponent(random));
        double expected = 0;
        // At most 20 whole digits and an exponent of at most 40 keep the value below 1e60, so the
        // full conversion cannot overflow here.
        ASSERT_EQ(read_decimal(text, expected), DecimalRead::ok) << text;
        const std::optional<Value> value = parse_json(text);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_TRUE(same_bits(value->as_number(), expected)) << text;
        // The sign must not change the rounding: the negative text has to give exactly the negated
        // double.
        const std::optional<Value> negative = parse_json("-" + text);
        ASSERT_TRUE(negative.has_value()) << text;
        EXPECT_TRUE(same_bits(negative->as_number(), -expected)) << text;
    }
}

TEST(JsonRead, StringsTakeEscapesAndKeepOtherBytes) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"\"plain\"", "plain"},
        {"\"a string longer than fifteen bytes\"", "a string longer than fifteen bytes"},
        {"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", "\"\\/\b\f\n\r\t"},
        {"\"\\u0041\"", "A"},
        {"\"\\u00e9\"", "\xc3\xa9"},
        {"\"\\u00E9\"", "\xc3\xa9"},
        {"\"\\u20AC\\u20ac\"", "\xe2\x82\xac\xe2\x82\xac"},
        {"\"\\u07ff\\u0800\\uffff\"", "\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf"},
        {"\"\\ud83d\\ude00\"", "\xf0\x9f\x98\x80"},
        {"\"\\uD83D\\uDE00\"", "\xf0\x9f\x98\x80"},
        {"\"\\udbff\\udfff\"", "\xf4\x8f\xbf\xbf"},
        {"\"\\ud800\\udc00\"", "\xf0\x90\x80\x80"},
        {"\"\\u0000\"", "\0"s},
        {"\"a\\u0000b\"", "a\0b"s},
        {"\"before \\n after, and a long tail behind it\"", "before \n after, and a long tail behind it"},
        {"\"\x7f\"", "\x7f"},
        {"\"\xff\xfe\"", "\xff\xfe"},  // not checked on reading
        {"\"\xc3\xa9\"", "\xc3\xa9"},
    };
    for (const Case& c : cases) {
        const std::optional<Value> value = parse_json(c.text);
        ASSERT_TRUE(value.has_value()) << "text: " << c.text;
        ASSERT_TRUE(value->is_string()) << "text: " << c.text;
        EXPECT_EQ(value->as_string(), c.bytes) << "text: " << c.text;
    }
}

// Every stop byte at every place of strings of many lengths, since plain runs are scanned in
// blocks of bytes.
TEST(JsonRead, StopBytesAtEveryPlace) {
    for (std::size_t length = 1; length <= 40; ++length) {
        const std::string plain(length, 'a');
        for (std::size_t at = 0; at < length; ++at) {
            std::string bytes = plain;
            bytes[at] = '\x01';
            EXPECT_FALSE(parse_json("\"" + bytes + "\"").has_value()) << length << " " << at;
            bytes[at] = '\x1f';
            EXPECT_FALSE(parse_json("\"" + bytes + "\"").has_value()) << length << " " << at;
            // A quote here ends the string early and leaves at least the last quote behind it. For
            // length 1 the text is three quotes: an empty string and then one character too many.
            bytes[at] = '"';
            EXPECT_FALSE(parse_json("\"" + bytes + "\"").has_value()) << length << " " << at;

            // Neighbours of the stop bytes: the space follows the last control byte, "!" and "#"
            // lie around the quote, "[" and "]" around the backslash. Bytes from 0x80 up are
            // negative where char is signed, so a signed comparison with 0x20 would take them for
            // control bytes.
            for (const char kept : {'\x7f', '\x80', '\xe9', '\xff', ' ', '!', '#', '[', ']', '~'}) {
                bytes[at] = kept;
                const std::optional<Value> read = parse_json("\"" + bytes + "\"");
                ASSERT_TRUE(read.has_value()) << length << " " << at;
                EXPECT_EQ(read->as_string(), bytes) << length << " " << at;
            }

            // The escape is put between the bytes rather than over one, so the text grows by two
            // bytes and the result by one.
            const std::string escaped = plain.substr(0, at) + "\\n" + plain.substr(at);
            const std::optional<Value> read = parse_json("\"" + escaped + "\"");
            ASSERT_TRUE(read.has_value()) << escaped;
            EXPECT_EQ(read->as_string(), plain.substr(0, at) + "\n" + plain.substr(at));
        }
        // Cut off anywhere: no closing quote.
        EXPECT_FALSE(parse_json("\"" + plain).has_value()) << length;
        // The text ends in the middle of an escape, so the reader must look for the end after the
        // backslash too.
        EXPECT_FALSE(parse_json("\"" + plain + "\\").has_value()) << length;
    }
}

TEST(JsonRead, MembersBehaveAsTableSet) {
    struct Case {
        std::string text;
        std::string entries;
    };
    const Case cases[] = {
        {"{\"a\":1}", "a=1"},
        {"{\"a\":1,\"b\":2,\"a\":3}", "a=3,b=2"},
        {"{\"a\":1,\"a\":null}", ""},
        {"{\"a\":null}", ""},
        {"{\"a\":null,\"b\":1}", "b=1"},
        {"{\"a\":1,\"b\":2,\"a\":null,\"a\":4}", "b=2,a=4"},
        {"{\"a\":1,\"b\":2,\"a\":null,\"b\":5}", "b=5"},
        {"{\"ab\":1,\"a\\u0062\":2}", "ab=2"},
        {"{\"b\":1,\"a\":2}", "b=1,a=2"},
        {"{\"1\":\"x\"}", "1=\"x\""},
        {"[1,null,3]", "#1=1,#3=3"},
        {"[null,null]", ""},
        {"[null,\"b\"]", "#2=\"b\""},
        {"[[],{}]", "#1=[],#2=[]"},
    };
    for (const Case& c : cases) {
        const std::optional<Value> value = parse_json(c.text);
        ASSERT_TRUE(value.has_value()) << "text: " << c.text;
        EXPECT_EQ(entries_text(*value), c.entries) << "text: " << c.text;
    }
    // Array keys are numbers, object keys strings, whatever their text.
    const std::optional<Value> array = parse_json("[5]");
    ASSERT_TRUE(array.has_value());
    EXPECT_TRUE(array->as_table()->entries.at(0).first.is_number());
    const std::optional<Value> object = parse_json("{\"1\":5}");
    ASSERT_TRUE(object.has_value());
    EXPECT_TRUE(object->as_table()->entries.at(0).first.is_string());
}

TEST(JsonRead, ArrayWithAGapIsWrittenBackAsAnObject) {
    const std::optional<Value> value = parse_json("[1,null,3]");
    ASSERT_TRUE(value.has_value());
    // Keys 1 and 3 without a 2 are no unbroken run, so the writer falls back to an object with the
    // numbers as member names.
    EXPECT_EQ(json_text(*value), "{\"1\":1,\"3\":3}");
}

TEST(JsonRead, DepthLimit) {
    struct Case {
        std::string_view open;
        std::string_view inner;
        std::string_view close;
        int deepest_read;  // the most levels read; one more fails
    };
    // The outermost value has depth 0, so 15 arrays put the innermost value at depth 15, the last
    // one allowed. The mixed row opens two levels per step: seven steps put its string at depth
    // 14, and eight would put it at 16.
    const Case cases[] = {
        {"[", "1", "]", 15},               // the number at depth 15
        {"{\"k\":", "1", "}", 15},         // the same with objects
        {"[", "[]", "]", 15},              // an empty array at depth 15
        {"{\"k\":", "{}", "}", 15},        // an empty object at depth 15
        {"[{\"k\":", "\"s\"", "}]", 7},    // mixed, two levels per step
        {"[ ", "null", " ]", 15},          // a null element still counts
        {"{\"k\":", "\"deep\"", "}", 15},  // a string
    };
    for (const Case& c : cases) {
        const std::string fits = nested(c.deepest_read, c.open, c.inner, c.close);
        const std::string too_deep = nested(c.deepest_read + 1, c.open, c.inner, c.close);
        EXPECT_TRUE(parse_json(fits).has_value()) << fits;
        EXPECT_FALSE(parse_json(too_deep).has_value()) << too_deep;
    }
    // Deep nesting must fail cleanly, not exhaust the stack.
    EXPECT_FALSE(parse_json(nested(100000, "[", "", "]")).has_value());
    EXPECT_FALSE(parse_json(std::string(100000, '[')).has_value());
}

// A reference for the member rules: table_set's own behaviour, kept with a hash map so that it
// stays linear for large inputs.
class TableSetModel {
public:
    // Handles one member as table_set would. The map leads from a key to its slot in entries_; a
    // removed key leaves an emptied slot behind, so the indexes of later slots stay right. After
    // a=1, b=2, a=null, a=4 the slots are an empty one, b=2 and a=4.
    void set(const std::string& key, std::optional<double> value) {
        auto found = live_.find(key);
        if (found != live_.end()) {
            if (value) {
                entries_[found->second].second = *value;
            } else {
                entries_[found->second].second.reset();
                live_.erase(found);
            }
            return;
        }
        // Null for a key that is not stored changes nothing and must not take a slot.
        if (!value) return;
        // The size is read before the slot is added, which makes it the index of the new slot.
        // Swapping these two lines would point the key one slot too far.
        live_.emplace(key, entries_.size());
        entries_.emplace_back(key, value);
    }
    // Passes over the emptied slots, so what remains is in the order in which a table would hold
    // it.
    std::vector<std::pair<std::string, double>> entries() const {
        std::vector<std::pair<std::string, double>> out;
        for (const auto& [key, value] : entries_) {
            if (value) out.emplace_back(key, *value);
        }
        return out;
    }

private:
    // Slots in the order of their adding, where an empty optional marks a removed key. The same
    // key can have several slots, of which at most one holds a value.
    std::vector<std::pair<std::string, std::optional<double>>> entries_;
    // Holds only the keys stored at present; a removed key is taken out, so that its return makes
    // a new slot.
    std::unordered_map<std::string, std::size_t> live_;
};

struct Member {
    std::string key;
    std::optional<double> value;  // empty: null
};

// Members with repeated keys and nulls: a new key, a key that came before (stored or removed)
// with a new value or with null, a null for a new key.
std::vector<Member> random_members(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> kind(0, 9);
    std::vector<Member> members;
    members.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int k = kind(random);
        std::string key = "key" + std::to_string(i);
        // Kinds 0 to 2 reuse the key of an earlier member, which may since have been removed. The
        // first member has none before it and keeps its new key.
        if (k <= 2 && i > 0) key = members[std::uniform_int_distribution<std::size_t>(0, i - 1)(random)].key;
        // The value is the member's position, so a wrong entry shows which of several equal keys
        // won.
        std::optional<double> value = static_cast<double>(i);
        // Kind 2 is null for an earlier key, a removal if that key is stored; kind 3 is null for a
        // key not seen before.
        if (k == 2 || k == 3) value.reset();
        members.push_back({std::move(key), value});
    }
    return members;
}

std::string object_text(const std::vector<Member>& members) {
    std::string text = "{";
    for (const Member& member : members) {
        // The text starts with a brace, so a length above one means that a member is already
        // there.
        if (text.size() > 1) text += ',';
        // Keys are written without escaping, so callers must use keys that hold no quote,
        // backslash or control byte.
        text += '"' + member.key + "\":";
        text += member.value ? json_number_text(*member.value) : "null";
    }
    return text + "}";
}

// Compares keys, values and order. A failed assertion in here leaves only this function, so a
// caller that wants to stop has to ask HasFatalFailure itself.
void expect_entries(const Value& value, const std::vector<std::pair<std::string, double>>& expected) {
    const Table* table = value.as_table();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(table->entries[i].first.as_string(), expected[i].first) << "entry " << i;
        ASSERT_EQ(table->entries[i].second.as_number(), expected[i].second) << "entry " << i;
    }
}

TEST(JsonRead, ObjectEqualsTableSetInALoop) {
    const std::vector<Member> members = random_members(3000, 7);
    TablePtr built = make_table();
    TableSetModel model;
    for (const Member& member : members) {
        // A default Value stands for null, which makes table_set remove the key.
        table_set(*built, Value(member.key), member.value ? Value(*member.value) : Value());
        model.set(member.key, member.value);
    }
    const std::optional<Value> read = parse_json(object_text(members));
    ASSERT_TRUE(read.has_value());
    // The table is turned into plain pairs, so that the reader's result and the model can both be
    // compared with it.
    std::vector<std::pair<std::string, double>> by_table_set;
    for (const Entry& entry : built->entries) {
        by_table_set.emplace_back(entry.first.to_string(), entry.second.as_number());
    }
    expect_entries(*read, by_table_set);
    EXPECT_EQ(model.entries(), by_table_set);  // the model used below agrees with table_set
}

// Small objects are searched linearly, with a quick test that most new keys pass without a
// search: short and long keys from a small pool, so that repeats, removals and keys that come
// back all happen within one object.
TEST(JsonRead, SmallObjectsWithRepeatsEqualTableSet) {
    // Two of the long keys have the same length and differ in the last byte alone, so a comparison
    // of length and beginning would mix them up. The pool has nine keys, so an object with ten or
    // more members is sure to repeat one.
    const std::vector<std::string> pool = {"a",
                                           "b",
                                           "id",
                                           "name",
                                           "0",
                                           "-0",
                                           "a key longer than fifteen",
                                           "a key longer than fiftee_",
                                           "another long key, nineteen"};
    std::mt19937 random(5);
    for (int round = 0; round < 2000; ++round) {
        const std::size_t count = std::uniform_int_distribution<std::size_t>(1, 16)(random);
        std::vector<Member> members;
        TableSetModel model;
        for (std::size_t i = 0; i < count; ++i) {
            Member member{pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)],
                          static_cast<double>(i)};
            // About a quarter of the members are null; with so few keys many of these remove
            // something.
            if (std::uniform_int_distribution<int>(0, 3)(random) == 0) member.value.reset();
            model.set(member.key, member.value);
            members.push_back(std::move(member));
        }
        const std::string text = object_text(members);
        const std::optional<Value> read = parse_json(text);
        ASSERT_TRUE(read.has_value()) << text;
        expect_entries(*read, model.entries());
        // Adds the text of the failing object to the report and stops, rather than repeating the
        // failure for the remaining rounds.
        if (HasFatalFailure()) {
            ADD_FAILURE() << text;
            return;
        }
    }
}

// Large enough that a reader searching the whole table for every member would run into the
// test's time-out; the figures themselves belong to the benchmarks.
TEST(JsonRead, LargeObjectWithRepeatsAndNulls) {
    const std::vector<Member> members = random_members(200000, 11);
    // The model takes the place of table_set here because its hash map keeps 200000 members quick.
    TableSetModel model;
    for (const Member& member : members) {
        model.set(member.key, member.value);
    }
    const std::string text = object_text(members);

    const std::optional<Value> read = parse_json(text);
    ASSERT_TRUE(read.has_value());
    expect_entries(*read, model.entries());
}

TEST(JsonRead, LargeArrayKeepsPositions) {
    std::string text = "[";
    for (int i = 1; i <= 200000; ++i) {
        if (i > 1) text += ',';
        // Each seventh element is null and leaves a gap in the keys: 28571 of them, so 171429
        // entries remain.
        text += i % 7 == 0 ? "null" : std::to_string(i);
    }
    text += ']';
    const std::optional<Value> read = parse_json(text);
    ASSERT_TRUE(read.has_value());
    const Entries& entries = read->as_table()->entries;
    ASSERT_EQ(entries.size(), 200000u - 200000u / 7);
    // Index and key drift apart at each gap: key 6 is at index 5, key 7 has no entry, and key 8 is
    // at index 6.
    std::size_t at = 0;
    for (int i = 1; i <= 200000; ++i) {
        if (i % 7 == 0) continue;
        ASSERT_EQ(entries[at].first.as_number(), i);
        ASSERT_EQ(entries[at].second.as_number(), i);
        ++at;
    }
}

// ---------------------------------------------------------------------------------------------
// Writer

TEST(JsonWrite, NumberTexts) {
    struct Case {
        double x;
        std::string text;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // Fifteen significant digits are used where they read back to the same double. The sum 0.1 +
    // 0.2 would become 0.3 that way, another double, so it gets seventeen. This is also why 1e15
    // is written with an exponent, while 1e15 + 1 needs its sixteenth digit and appears in full.
    // JSON has no text for infinity or NaN, so these become null.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {3.0, "3"},
        {-5.0, "-5"},
        {100.0, "100"},
        {1.5, "1.5"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.33333333333333331"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-7, "1e-07"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        {-999999999999999.0, "-999999999999999"},
        {1e15, "1e+15"},
        {-1e15, "-1e+15"},
        {1e15 + 1, "1000000000000001"},
        {9007199254740992.0, "9007199254740992"},
        {123456789012345.5, "123456789012345.5"},
        {1e300, "1e+300"},
        {1e-300, "1e-300"},
        {5e-324, "4.94065645841247e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {infinity, "null"},
        {-infinity, "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(json_number_text(c.x), c.text) << general_text(c.x, 17);
        EXPECT_EQ(json_text(Value(c.x)), c.text) << general_text(c.x, 17);
    }
}

TEST(JsonWrite, NumberTextsReadBackExactly) {
    std::mt19937_64 random(99);
    for (int round = 0; round < 20000; ++round) {
        // Random bits rather than random numbers, so that tiny, huge and subnormal values all have
        // their turn.
        const std::uint64_t bits = random();
        double x = 0;
        std::memcpy(&x, &bits, sizeof x);
        // Infinities and NaN are written as null and could not come back as numbers. They share
        // one exponent pattern out of 2048, so few rounds are lost.
        if (!std::isfinite(x)) continue;
        const std::string text = json_number_text(x);
        const std::optional<Value> back = parse_json(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_TRUE(same_bits(back->as_number(), x)) << text;
    }
}

TEST(JsonWrite, EscapesStrings) {
    struct Case {
        std::string bytes;
        std::string written;
    };
    const Case cases[] = {
        {"plain text", "\"plain text\""},
        {"\x01", "\"\\u0001\""},
        {"\0"s, "\"\\u0000\""},
        {"\x08\x0c\x0b\x1f", "\"\\u0008\\u000c\\u000b\\u001f\""},
        {"\x1a", "\"\\u001a\""},
        {"a\tb\nc\rd", "\"a\\tb\\nc\\rd\""},
        {"\"", "\"\\\"\""},
        {"\\", "\"\\\\\""},
        {"/", "\"/\""},
        {"\x7f", "\"\\u007f\""},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\""},
        {"A\xff"
         "B",
         "\"A\xef\xbf\xbd"
         "B\""},
        {"\x80", "\"\xef\xbf\xbd\""},
        {"\xc0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xc1\xbf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xe0\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xf4\x90\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xf5\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
        {"x\xc3", "\"x\xef\xbf\xbd\""},
        {"x\xe2\x82", "\"x\xef\xbf\xbd\xef\xbf\xbd\""},
        {"x\xf0\x9f\x98", "\"x\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xc3"
         "A",
         "\"\xef\xbf\xbd"
         "A\""},
        {"\xe2\x82\n", "\"\xef\xbf\xbd\xef\xbf\xbd\\n\""},
        {"\xed\x9f\xbf\xee\x80\x80", "\"\xed\x9f\xbf\xee\x80\x80\""},
        {"\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(json_text(Value(c.bytes)), c.written) << "bytes: " << c.bytes;
    }
}

TEST(JsonWrite, Scalars) {
    EXPECT_EQ(json_text(Value()), "null");
    EXPECT_EQ(json_text(Value(true)), "true");
    EXPECT_EQ(json_text(Value(false)), "false");
    std::string out = "x";
    write_json(out, Value("y"), 0);
    EXPECT_EQ(out, "x\"y\"");  // appends
}

TEST(JsonWrite, ArrayOrObject) {
    struct Case {
        Value table;
        bool is_array;
        std::string written;
    };
    // A table is an array if its keys are the numbers 1 to n, each once, in whatever order they
    // are stored; the elements are then written by key. Two entries with key 2 show that a
    // matching count and highest key are not enough. The string "1" is no array key, and a table
    // without entries counts as an array.
    const Case cases[] = {
        {raw_table({}), true, "[]"},
        {raw_table({{1, "a"}, {2, "b"}, {3, "c"}}), true, "[\"a\",\"b\",\"c\"]"},
        {raw_table({{3, "c"}, {1, "a"}, {2, "b"}}), true, "[\"a\",\"b\",\"c\"]"},
        {raw_table({{2, "b"}, {1, "a"}}), true, "[\"a\",\"b\"]"},
        {raw_table({{1, 1}, {3, 3}}), false, "{\"1\":1,\"3\":3}"},
        {raw_table({{2, 2}}), false, "{\"2\":2}"},
        {raw_table({{0, 0}, {1, 1}}), false, "{\"0\":0,\"1\":1}"},
        {raw_table({{1.5, 1}}), false, "{\"1.5\":1}"},
        {raw_table({{-1, 1}}), false, "{\"-1\":1}"},
        {raw_table({{"1", 1}}), false, "{\"1\":1}"},
        {raw_table({{1, 1}, {"2", 2}}), false, "{\"1\":1,\"2\":2}"},
        {raw_table({{1, 1}, {1, 1}}), false, "{\"1\":1,\"1\":1}"},
        {raw_table({{2, 2}, {2, 2}}), false, "{\"2\":2,\"2\":2}"},
        {raw_table({{true, 1}}), false, "{\"true\":1}"},
        {raw_table({{std::numeric_limits<double>::quiet_NaN(), 1}}), false, "{\"null\":1}"},
        {raw_table({{1, raw_table({})}, {2, raw_table({{"k", false}})}}), true, "[[],{\"k\":false}]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(json_is_array(*c.table.as_table()), c.is_array) << c.written;
        EXPECT_EQ(json_text(c.table), c.written);
    }
}

TEST(JsonWrite, MembersSortedByKeyBytes) {
    TablePtr table = make_table();
    table_set(*table, Value("b"), Value(1));
    table_set(*table, Value("a"), Value(2));
    // The number key is sorted by its text "10", which comes before the letters.
    table_set(*table, Value(10), Value(3));
    EXPECT_EQ(json_text(Value(table)), "{\"10\":3,\"a\":2,\"b\":1}");

    // Members are ordered by the raw bytes of the key, before escaping: 0x7f comes after "false",
    // though its escape begins with a backslash, which would sort before the small letters. Bytes
    // count as unsigned, so the key starting with 0xc3 is last. The number 1e20 goes by its text
    // "1e+20" and so precedes "2".
    const Value mixed = raw_table({{"\xc3\xa9", 1},
                                   {"ab", 2},
                                   {"a", 3},
                                   {"B", 4},
                                   {"", 5},
                                   {"\x7f", 6},
                                   {2, 7},
                                   {false, 8},
                                   {"a\"", 9},
                                   {1e20, 10}});
    EXPECT_EQ(json_text(mixed),
              "{\"\":5,\"1e+20\":10,\"2\":7,\"B\":4,\"a\":3,\"a\\\"\":9,\"ab\":2,\"false\":8,\"\\u007f\":6,"
              "\"\xc3\xa9\":1}");
}

TEST(JsonWrite, DepthCut) {
    // The top value has depth 0, so n arrays around a number put it at depth n.
    EXPECT_EQ(json_text(*parse_json(nested(15, "[", "1", "]"))), nested(15, "[", "1", "]"));
    // Builds the tables directly, as the reader stops at depth 15 and could not supply nesting
    // this deep.
    auto arrays = [](int levels) {
        Value value(1);
        for (int i = 0; i < levels; ++i) {
            value = raw_table({{1, value}});
        }
        return value;
    };
    EXPECT_EQ(json_text(arrays(32)), nested(32, "[", "1", "]"));
    // Depth 32 is the last one written in full. With 33 arrays the number is at depth 33 and
    // becomes null; with 40 it is the 34th array that lies there, so the text is the same.
    EXPECT_EQ(json_text(arrays(33)), nested(33, "[", "null", "]"));
    EXPECT_EQ(json_text(arrays(40)), nested(33, "[", "null", "]"));
    std::string out;
    // The last argument is the depth at which the value is taken to lie: the arrays are at 31 and
    // 32, and the number at 33 is cut.
    write_json(out, arrays(2), 31);
    EXPECT_EQ(out, "[[null]]");
    out.clear();
    write_json(out, Value(7), 33);
    EXPECT_EQ(out, "null");

    // A table that holds itself is cut at the same depth.
    TablePtr loop = make_table();
    // The table now holds a shared pointer to itself, so letting go of loop alone would never free
    // it.
    loop->entries.emplace_back(Value(1), Value(loop));
    EXPECT_EQ(json_text(Value(loop)), nested(33, "[", "null", "]"));
    loop->entries.clear();  // breaks the cycle so that the table is freed
}

// ---------------------------------------------------------------------------------------------
// Helpers

TEST(JsonUtf8, SequenceLength) {
    struct Case {
        std::string bytes;
        std::size_t position;
        std::size_t length;
    };
    // A length of 0 means that no whole valid sequence starts there, which includes a position at
    // or past the end and one in the middle of a character. The second byte has a narrower range
    // after some first bytes: at least a0 after e0, at most 9f after ed, at least 90 after f0 and
    // at most 8f after f4. These limits keep out overlong forms, surrogates and code points above
    // U+10FFFF.
    const Case cases[] = {
        {"A", 0, 1},
        {"\0"s, 0, 1},
        {"\x7f", 0, 1},
        {"", 0, 0},
        {"A", 1, 0},
        {"A", 5, 0},
        {"\x80", 0, 0},
        {"\xbf", 0, 0},
        {"\xc0\x80", 0, 0},
        {"\xc1\xbf", 0, 0},
        {"\xc2\x80", 0, 2},
        {"\xdf\xbf", 0, 2},
        {"\xc2", 0, 0},
        {"\xc2\x41", 0, 0},
        {"\xc2\xc0", 0, 0},
        {"\xe0\xa0\x80", 0, 3},
        {"\xe0\x9f\xbf", 0, 0},
        {"\xe1\x80\x80", 0, 3},
        {"\xec\xbf\xbf", 0, 3},
        {"\xed\x9f\xbf", 0, 3},
        {"\xed\xa0\x80", 0, 0},
        {"\xed\xbf\xbf", 0, 0},
        {"\xee\x80\x80", 0, 3},
        {"\xef\xbf\xbf", 0, 3},
        {"\xe2\x82", 0, 0},
        {"\xe2\x82\x41", 0, 0},
        {"\xe2\x41\xac", 0, 0},
        {"\xf0\x90\x80\x80", 0, 4},
        {"\xf0\x8f\xbf\xbf", 0, 0},
        {"\xf1\x80\x80\x80", 0, 4},
        {"\xf3\xbf\xbf\xbf", 0, 4},
        {"\xf4\x8f\xbf\xbf", 0, 4},
        {"\xf4\x90\x80\x80", 0, 0},
        {"\xf5\x80\x80\x80", 0, 0},
        {"\xf8\x88\x80\x80\x80", 0, 0},
        {"\xff", 0, 0},
        {"\xf0\x9f\x98", 0, 0},
        {"\xf0\x9f\x98\x41", 0, 0},
        {"\xf0\x9f\x41\x80", 0, 0},
        {"x\xc3\xa9", 1, 2},
        {"x\xc3\xa9", 2, 0},
        {"\xe2\x82\xac\xe2\x82", 3, 0},
        {"\xe2\x82\xac\xe2\x82\xac", 3, 3},
    };
    // The end of the view counts, not the end of the memory behind it.
    const std::string_view euro_cut("\xe2\x82\xac", 2);
    EXPECT_EQ(utf8_sequence_length(euro_cut, 0), 0u);
    EXPECT_EQ(json_text(Value(euro_cut)), "\"\xef\xbf\xbd\xef\xbf\xbd\"");
    for (const Case& c : cases) {
        EXPECT_EQ(utf8_sequence_length(c.bytes, c.position), c.length)
            << "bytes of size " << c.bytes.size() << " at " << c.position;
    }
}

TEST(JsonScalar, Text) {
    struct Case {
        Value value;
        std::string text;
    };
    // Strings come back without quotes or escapes, even if they are not valid UTF-8. Numbers take
    // their JSON text, so infinity reads "null", whereas a real null and a table give an empty
    // text.
    const Case cases[] = {
        {Value(true), "true"},
        {Value(false), "false"},
        {Value(2.5), "2.5"},
        {Value(-0.0), "-0"},
        {Value(1e15), "1e+15"},
        {Value(std::numeric_limits<double>::infinity()), "null"},
        {Value("text \"as is\"\n"), "text \"as is\"\n"},
        {Value("\xff"), "\xff"},
        {Value(), ""},
        {raw_table({{"a", 1}}), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scalar_text(c.value), c.text);
    }
}

TEST(JsonScalar, FlagTrue) {
    // Only the boolean true under a string key counts: neither the number 1 nor the string "true"
    // does. A value that is not a table has no flags and gives false.
    const Value flags = raw_table({{"on", true}, {"off", false}, {"one", 1}, {"word", "true"}, {1, true}});
    EXPECT_TRUE(json_flag_true(flags, "on"));
    EXPECT_FALSE(json_flag_true(flags, "off"));
    EXPECT_FALSE(json_flag_true(flags, "one"));
    EXPECT_FALSE(json_flag_true(flags, "word"));
    EXPECT_FALSE(json_flag_true(flags, "1"));  // a number key is not the string key
    EXPECT_FALSE(json_flag_true(flags, "missing"));
    EXPECT_FALSE(json_flag_true(Value(true), "on"));
    EXPECT_FALSE(json_flag_true(Value(), "on"));
    const std::optional<Value> read = parse_json("{\"enabled\":true,\"muted\":false}");
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(json_flag_true(*read, "enabled"));
    EXPECT_FALSE(json_flag_true(*read, "muted"));
}

// ---------------------------------------------------------------------------------------------
// Round trip

class RandomValues {
public:
    explicit RandomValues(unsigned seed, bool valid_utf8) : random_(seed), valid_utf8_(valid_utf8) {}

    // A value at `depth`. Tables open up to depth 14, so that the deepest values lie at depth 15;
    // the branching stays below one table per table on average, and a spine of tables down to
    // `spine_to` makes sure that the deepest levels are reached too.
    Value value(int depth, int spine_to = -1) {
        // Above the spine's end a scalar would break the spine off, so the choice is between the
        // two kinds of table.
        if (depth < spine_to) return pick(0, 1) ? array(depth, spine_to) : object(depth, spine_to);
        // Kinds 6 to 9 open a table and are left out at the greatest depth the reader takes. Four
        // kinds in ten with two children on average make 0.8 tables per table, so the growth dies
        // out. No kind gives null, because the reader drops null entries and the value would not
        // come back equal.
        const int kind = pick(0, depth < json_max_read_depth ? 9 : 5);
        switch (kind) {
            case 0:
                return Value(pick(0, 1) == 1);
            case 1:
            case 2:
                return Value(number());
            case 3:
            case 4:
            case 5:
                return Value(text(valid_utf8_));
            case 6:
            case 7:
                return array(depth, -1);
            default:
                return object(depth, -1);
        }
    }

    // The top value of one round: every fourth reaches the deepest level.
    Value top() { return value(0, pick(0, 3) == 0 ? json_max_read_depth : -1); }

private:
    // Both ends are included, and low must not be above high.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    double number() {
        switch (pick(0, 9)) {
            case 0:
                return pick(-1000, 1000);
            case 1:
                return pick(-1000000, 1000000) / 100.0;
            case 2:
                // A whole number of 32 bits moved by up to 30 binary places either way, which a
                // double holds exactly.
                return std::ldexp(static_cast<double>(random_()), pick(-30, 30));
            case 3:
                // Goes from subnormal values near 1e-320 up to 1e308, which is still finite.
                return std::pow(10.0, pick(-320, 308)) * (pick(0, 1) ? 1 : -1);
            case 4: {
                const std::uint64_t bits = (static_cast<std::uint64_t>(random_()) << 32) | random_();
                double x = 0;
                std::memcpy(&x, &bits, sizeof x);
                // Infinity and NaN would be written as null, so another number takes their place.
                return std::isfinite(x) ? x : 0.5;
            }
            case 5:
                return std::numeric_limits<double>::denorm_min() * pick(1, 1000);
            case 6:
                return -0.0;
            case 7:
                // Around 1e15 the written form changes between plain digits and an exponent.
                return 1e15 + pick(-3, 3);
            case 8:
                // The shift by 21 makes whole numbers below 2 to the power 53, each of which a
                // double holds exactly.
                return static_cast<double>((static_cast<std::uint64_t>(random_()) << 21) ^ random_());
            default:
                return pick(0, 1) ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::min();
        }
    }

    // Keys stay valid UTF-8 in both modes: members are sorted by their bytes, and a key whose
    // invalid bytes are replaced on writing could sort differently the second time.
    std::string text(bool valid_utf8) {
        std::string out;
        const int length = pick(0, pick(0, 1) ? 10 : 40);
        for (int i = 0; i < length; ++i) {
            if (!valid_utf8) {
                // Any byte, so most longer texts are not valid UTF-8 and have bytes replaced when
                // they are written.
                out += static_cast<char>(pick(0, 255));
                continue;
            }
            switch (pick(0, 4)) {
                case 0:
                    // Takes in the control bytes, the quote and the backslash, so that escaping is
                    // exercised as well.
                    out += static_cast<char>(pick(0, 127));
                    break;
                case 1:
                    out += "\xc3\xa9";
                    break;
                case 2:
                    out += "\xe2\x82\xac";
                    break;
                case 3:
                    out += "\xf0\x9f\x98\x80";
                    break;
                default:
                    out += static_cast<char>(pick(' ', '~'));
            }
        }
        return out;
    }

    Value array(int depth, int spine_to) {
        // While the spine has to go deeper, at least one element is needed to carry it on.
        const int count = pick(spine_to > depth ? 1 : 0, 4);
        // Any one element can carry the spine. The lower bound of 1 keeps the range valid for an
        // empty array, where the loop below does not run.
        const int spine = pick(1, std::max(count, 1));
        Entries entries;
        for (int i = 1; i <= count; ++i) {
            entries.emplace_back(Value(i), value(depth + 1, i == spine ? spine_to : -1));
        }
        return value_from_table(std::move(entries));
    }

    Value object(int depth, int spine_to) {
        const int count = pick(spine_to > depth ? 1 : 0, 4);
        // Last, so that no later member with the same key replaces it.
        const int spine = count - 1;
        TablePtr table = make_table();
        for (int i = 0; i < count; ++i) {
            // Random keys can repeat, and table_set then replaces the earlier value, so the table
            // may end up with fewer than count members.
            table_set(*table, Value(text(true)), value(depth + 1, i == spine ? spine_to : -1));
        }
        return Value(table);
    }

    // Shared by all the calls, so each value continues the sequence and a failing round depends on
    // the rounds before it as well as on the seed.
    std::mt19937 random_;
    bool valid_utf8_;
};

TEST(JsonRoundTrip, WrittenTextReadsBackToTheSameText) {
    // Strings here may hold invalid bytes, which the first writing replaces for good. So the value
    // read back can differ from the original, and it is the two texts that must agree.
    RandomValues values(12345, false);
    for (int round = 0; round < 3000; ++round) {
        const Value value = values.top();
        const std::string first = json_text(value);
        const std::optional<Value> read = parse_json(first);
        ASSERT_TRUE(read.has_value()) << first;
        ASSERT_EQ(json_text(*read), first);
    }
}

TEST(JsonRoundTrip, ValidTextReadsBackToAnEqualValue) {
    // With valid strings nothing is replaced, and the value itself must survive. Members come back
    // sorted by key whatever their order was before, so the comparison must not depend on stored
    // order.
    RandomValues values(54321, true);
    for (int round = 0; round < 3000; ++round) {
        const Value value = values.top();
        const std::string text = json_text(value);
        const std::optional<Value> read = parse_json(text);
        ASSERT_TRUE(read.has_value()) << text;
        ASSERT_TRUE(values_equal(*read, value)) << text;
    }
}

}  // namespace
}  // namespace lw
