/*
 * Runs parse_house_summary over whole documents made from rows of numbers, and looks rows up with
 * find_summary_row. The items are rows of 16 numbers starting with an id, and the optional spark
 * member holds daily lines that are joined to the items by that id. The tests separate three
 * outcomes: a good document is read in full, a bad windowDays, nextRefresh or region falls back to
 * a default, and other faults refuse the document with a sentence. For a fault inside a list, that
 * sentence is a prefix naming the list followed by one of the reasons from row_list.h.
 */
#include "prices/documents/house_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prices/documents/row_list.h"
#include "tests/prices/price_texts.h"

namespace lw {
namespace {

using test::json_object;
using test::Members;
using test::row;
using test::rows;
using test::summary_members;
using test::summary_numbers;
using test::with;
using test::without;

// Rows come out in the order given, unsorted and with repeats kept, which lets the tests send {8,
// 7} or {7, 7} to break the rule that ids rise.
std::string items_of(const std::vector<long long>& ids) {
    std::vector<std::string> texts;
    for (const long long id : ids)
        texts.push_back(row(summary_numbers(id)));
    return rows(texts);
}

// An empty spark means the member is not set here; to send a list without lines, pass "[]".
std::string summary_text(const std::string& items, const std::string& spark = "") {
    Members members = summary_members(items);
    if (!spark.empty()) members = with(members, "spark", spark);
    return json_object(members);
}

// Column 0 is the id itself, so with_column(0, 0, 10000001) gives a row with id 10000001. The
// index is not checked and must stay below the 16 numbers of a row.
std::vector<long long> with_column(long long id, std::size_t column, long long value) {
    std::vector<long long> numbers = summary_numbers(id);
    numbers[column] = value;
    return numbers;
}

// A valid row with one number more.
std::string seventeen_numbers(long long id) {
    // The extra number goes in just before the closing bracket: a row ending in 40] then ends in
    // 40,1].
    std::string text = row(summary_numbers(id));
    text.insert(text.size() - 1, ",1");
    return text;
}

// Three items meet four daily lines. Ids 7 and 12 get their values, the line for 8 has no item to
// go to, and the line for 9 holds no values. The id at the head of a line is not stored among the
// values.
TEST(HouseSummary, ReadsRowsDailyLinesAndDetails) {
    const std::optional<V2HouseSummary> summary = parse_house_summary(
        json_object(with(with(summary_members(items_of({7, 9, 12})), "spark", "[[7,1,2,3],[8,5],[9],[12,4]]"),
                         "nextRefresh", "1700003600")),
        "1234-horde", nullptr);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->region, "eu");
    EXPECT_EQ(summary->house_id, "1234-horde");
    EXPECT_EQ(summary->faction, "Horde");
    EXPECT_EQ(summary->name, "Argent");
    EXPECT_EQ(summary->updated, test::test_now);
    EXPECT_EQ(summary->nextRefresh, 1'700'003'600);
    EXPECT_EQ(summary->windowDays, 30);
    ASSERT_EQ(summary->items.size(), 3u);
    EXPECT_EQ(summary->items[0].columns[0], 7);
    // Columns 7 and 9 may be negative, unlike column 1, where -1 is refused as not a number.
    EXPECT_EQ(summary->items[0].columns[7], -10);
    EXPECT_EQ(summary->items[0].columns[9], -30);
    EXPECT_EQ(summary->items[0].columns[15], 40);
    EXPECT_EQ(summary->items[0].spark, (std::vector<std::int64_t>{1, 2, 3}));
    // A line of only an id leaves the item without one; a line for an unknown item changes nothing.
    EXPECT_TRUE(summary->items[1].spark.empty());
    EXPECT_EQ(summary->items[2].spark, std::vector<std::int64_t>{4});

    ASSERT_NE(find_summary_row(*summary, 9), nullptr);
    EXPECT_EQ(find_summary_row(*summary, 9)->columns[0], 9);
    // The two ways to miss: 8 falls in the gap between the stored ids 7 and 9, and 13 lies past
    // the last one, 12.
    EXPECT_EQ(find_summary_row(*summary, 8), nullptr);
    EXPECT_EQ(find_summary_row(*summary, 13), nullptr);

    // A house with nothing for sale is still a valid summary, so an empty list must not be taken
    // for a missing one.
    const std::optional<V2HouseSummary> empty = parse_house_summary(summary_text("[]"), "1234-horde", nullptr);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->items.empty());
}

// These members are not worth losing a summary over. A windowDays that is not a whole number from
// 1 to 30 becomes 30, and a nextRefresh that is not a whole number from 1 to 100000000000 becomes
// 0.
TEST(HouseSummary, SmallMembersFallBackToTheirDefaults) {
    const struct {
        std::string key;
        std::string value;
        double nextRefresh;
        int windowDays;
    } cases[] = {
        {"windowDays", "7", 0, 7},
        {"windowDays", "1", 0, 1},
        {"windowDays", "31", 0, 30},
        {"windowDays", "0", 0, 30},
        {"windowDays", "7.5", 0, 30},
        {"windowDays", "\"7\"", 0, 30},
        {"nextRefresh", "-5", 0, 30},
        {"nextRefresh", "0", 0, 30},
        {"nextRefresh", "1.5", 0, 30},
        {"nextRefresh", "100000000000", 1e11, 30},
        {"nextRefresh", "100000000001", 0, 30},
    };
    for (const auto& c : cases) {
        const std::optional<V2HouseSummary> summary =
            parse_house_summary(json_object(with(summary_members("[]"), c.key, c.value)), "1234-horde", nullptr);
        // The document has to be accepted in each case; the fallback shows in the two fields
        // alone.
        ASSERT_TRUE(summary) << c.key << " " << c.value;
        EXPECT_EQ(summary->nextRefresh, c.nextRefresh) << c.key << " " << c.value;
        EXPECT_EQ(summary->windowDays, c.windowDays) << c.key << " " << c.value;
    }
    // An unknown region is none; the document's own credit members are read and ignored.
    const std::optional<V2HouseSummary> other = parse_house_summary(
        json_object(with(with(summary_members("[]"), "region", "\"EU\""), "credit", "\"x\"")), "1234-horde", nullptr);
    ASSERT_TRUE(other);
    // The region is matched in its exact spelling: eu is taken over in the first test, while EU
    // leaves the field empty without refusing the summary.
    EXPECT_EQ(other->region, "");
}

// Each case should trip one check and give its exact sentence, so a change in the order of the
// checks can show up here as another message.
TEST(HouseSummary, RefusesWithTheSentence) {
    const std::string items = "the house summary's items: ";
    const std::string lines = "the house summary's daily lines: ";
    // One more than the 100,000 accepted items. The ids rise from 1, since a repeated or falling
    // id would be refused as a bad row before the count is reached.
    std::vector<long long> ids(100'001);
    for (std::size_t i = 0; i < ids.size(); ++i)
        ids[i] = static_cast<long long>(i + 1);
    // An id and 65 values, one value over the 64 a daily line may hold. The id is that of an
    // existing item, which leaves the length as the fault.
    std::vector<long long> long_line(66, 5);
    long_line[0] = 7;
    const Members good = summary_members(items_of({7}));
    // The lists are judged before the rest of the JSON: a text broken off inside items gets a row
    // sentence, one broken off after the list gets "not JSON". The case with substr(3) drops "[7,"
    // from a good row and puts "[[7,01" in front, so the second number starts with a zero. In the
    // daily lines, row({long_line}) lacks the outer brackets and fails as a row that is not
    // numbers, while rows({row(long_line)}) fails for its length. An id that is malformed gets the
    // details sentence, a well-formed but different one "another house".
    const struct {
        std::string text;
        std::string key;
        std::string message;
    } cases[] = {
        {"", "1234-horde", "the house summary is empty or too big"},
        {std::string(50'331'649, ' '), "1234-horde", "the house summary is empty or too big"},
        {json_object(without(good, "items")), "1234-horde", "the house summary has no items"},
        {json_object(with(good, "items", "{}")), "1234-horde", "the house summary has no items"},
        {json_object(with(good, "items", "7")), "1234-horde", "the house summary has no items"},
        {summary_text(rows({row(with_column(7, 1, -1))})), "1234-horde", items + std::string(row_not_numbers)},
        {summary_text(rows({row(with_column(7, 7, -1000000001))})), "1234-horde", items + std::string(row_refused)},
        {summary_text(rows({row(with_column(7, 7, 1000000001))})), "1234-horde", items + std::string(row_refused)},
        {summary_text(rows({row(with_column(7, 1, 10000000000001))})), "1234-horde", items + std::string(row_refused)},
        {summary_text(rows({row(with_column(7, 5, 1000000000001))})), "1234-horde", items + std::string(row_refused)},
        {summary_text(rows({row(with_column(7, 6, 1000000001))})), "1234-horde", items + std::string(row_refused)},
        {summary_text(rows({row(with_column(7, 14, 1000000001))})), "1234-horde", items + std::string(row_refused)},
        {summary_text(rows({row(with_column(7, 15, 1000000000001))})), "1234-horde", items + std::string(row_refused)},
        {summary_text(rows({row(with_column(0, 0, 0))})), "1234-horde", items + std::string(row_refused)},
        {summary_text(rows({row(with_column(0, 0, 10000001))})), "1234-horde", items + std::string(row_refused)},
        {summary_text(items_of({7, 7})), "1234-horde", items + std::string(row_refused)},
        {summary_text(items_of({8, 7})), "1234-horde", items + std::string(row_refused)},
        {summary_text("[[7,1,2]]"), "1234-horde", items + std::string(row_too_few_numbers)},
        {summary_text("[" + seventeen_numbers(7) + "]"), "1234-horde", items + std::string(row_too_many_numbers)},
        {summary_text(items_of(ids)), "1234-horde", items + std::string(row_too_many_rows)},
        {summary_text("[[7,01" + row(summary_numbers(7)).substr(3) + "]"), "1234-horde",
         items + std::string(row_not_numbers)},
        {summary_text(items_of({7}), "[[7,1,-2]]"), "1234-horde", lines + std::string(row_not_numbers)},
        {summary_text(items_of({7}), row({long_line})), "1234-horde", lines + std::string(row_not_numbers)},
        {summary_text(items_of({7}), rows({row(long_line)})), "1234-horde", lines + std::string(row_too_many_numbers)},
        {summary_text(items_of({7}), "[[7,10000000000001]]"), "1234-horde", lines + std::string(row_refused)},
        {summary_text(items_of({7}), "[[7,1],[7,2]]"), "1234-horde", lines + std::string(row_refused)},
        {summary_text(items_of({7}), "[[0,1]]"), "1234-horde", lines + std::string(row_refused)},
        {summary_text(items_of({7}), "[[]]"), "1234-horde", lines + std::string(row_not_numbers)},
        {summary_text(items_of({7}), "[[7,1]"), "1234-horde", lines + std::string(row_list_not_closed)},
        {R"({"format":2,"items":[[)", "1234-horde", items + std::string(row_not_numbers)},
        {R"({"format":2,"items":[],)", "1234-horde", "the house summary is not JSON"},
        {json_object(with(good, "format", "1")), "1234-horde", "the house summary has another format"},
        {json_object(with(good, "id", "\"1234-Horde\"")), "1234-horde", "the house summary's details are not valid"},
        {json_object(without(good, "id")), "1234-horde", "the house summary's details are not valid"},
        {json_object(with(good, "faction", "\"horde\"")), "1234-horde", "the house summary's details are not valid"},
        {json_object(without(good, "faction")), "1234-horde", "the house summary's details are not valid"},
        {json_object(with(good, "name", "\"a\\u0001\"")), "1234-horde", "the house summary's details are not valid"},
        {json_object(with(good, "name", "\"" + std::string(201, 'n') + "\"")), "1234-horde",
         "the house summary's details are not valid"},
        {json_object(with(good, "id", "\"1234-alliance\"")), "1234-horde", "the server sent another house"},
        {json_object(good), "commodities", "the server sent another house"},
        {json_object(with(good, "updated", "0")), "1234-horde", "the house summary does not say when it was made"},
        {json_object(with(good, "updated", "1.5")), "1234-horde", "the house summary does not say when it was made"},
        {json_object(without(good, "updated")), "1234-horde", "the house summary does not say when it was made"},
    };
    for (const auto& c : cases) {
        std::string message;
        // The cut to 120 characters matters here, as one text is over 48 MiB.
        EXPECT_FALSE(parse_house_summary(c.text, c.key, &message)) << c.text.substr(0, 120);
        EXPECT_EQ(message, c.message) << c.text.substr(0, 120);
        // Without a place for the sentence the answer must still be a refusal.
        EXPECT_FALSE(parse_house_summary(c.text, c.key, nullptr));
    }
}

// Each value sits on the accepted side of a limit that RefusesWithTheSentence steps over by one.
TEST(HouseSummary, LimitsAtTheirEdges) {
    std::vector<long long> ids(100'000);
    for (std::size_t i = 0; i < ids.size(); ++i)
        ids[i] = static_cast<long long>(i + 1);
    // An id and 64 values, each at the largest accepted amount, 10,000,000,000,000.
    std::vector<long long> line(65, 10'000'000'000'000);
    // The line belongs to the last item, so the check on items.back() also shows that joining
    // works at the far end of a full list.
    line[0] = 100'000;
    // One row with the limited columns at their highest or lowest value: id 10,000,000 in column
    // 0, then for example -1,000,000,000 in columns 7 and 9. The zeros show that those columns
    // need no positive number.
    std::vector<long long> extremes = {10'000'000,
                                       10'000'000'000'000,
                                       0,
                                       0,
                                       0,
                                       1'000'000'000'000,
                                       1'000'000'000,
                                       -1'000'000'000,
                                       1'000'000'000,
                                       -1'000'000'000,
                                       0,
                                       0,
                                       0,
                                       0,
                                       1'000'000'000,
                                       1'000'000'000'000};
    std::string text = summary_text(items_of(ids), rows({row(line)}));
    const std::optional<V2HouseSummary> summary = parse_house_summary(text, "1234-horde", nullptr);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->items.size(), 100'000u);
    EXPECT_EQ(summary->items.back().spark.size(), 64u);

    EXPECT_TRUE(parse_house_summary(summary_text(rows({row(extremes)})), "1234-horde", nullptr));
    std::string padded = summary_text("[]");
    // Blanks after the document count towards its size but are valid JSON. The text must be
    // shorter than the limit here, or the unsigned difference would wrap.
    padded.append(house_summary_max_bytes - padded.size(), '\t');
    EXPECT_TRUE(parse_house_summary(padded, "1234-horde", nullptr));
}

}  // namespace
}  // namespace lw
