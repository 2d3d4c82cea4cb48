/*
 * Checks parse_item_history, which reads the price history of one item in one house and matches
 * the document against the house and the item that were asked for. Three lists are read: hours
 * with 6 numbers a row, days with 8 and depth with 3, where the first number must rise from row to
 * row. Faults in a list are reported with a prefix for that list and a reason from row_list.h,
 * other faults with a sentence of their own. A windowDays that cannot be used falls back to 30 and
 * refuses nothing.
 */
#include "prices/documents/item_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prices/documents/row_list.h"
#include "tests/prices/price_texts.h"

namespace lw {
namespace {

using test::history_members;
using test::json_object;
using test::Members;
using test::with;
using test::without;

// An empty argument leaves that member as history_members made it, so a test can put a fault in
// one list without touching the other two. To send a list without rows, pass "[]".
std::string history_text(const std::string& hourly, const std::string& daily = "", const std::string& depth = "") {
    Members members = history_members();
    if (!hourly.empty()) members = with(members, "hourly", hourly);
    if (!daily.empty()) members = with(members, "daily", daily);
    if (!depth.empty()) members = with(members, "depth", depth);
    return json_object(members);
}

// The base document reads as three empty lists, and the second document then fills all of them.
// Distinct numbers in the rows make a swapped pair of fields visible.
TEST(ItemHistory, ReadsEveryList) {
    const std::optional<V2ItemHistory> history =
        parse_item_history(json_object(with(history_members(), "windowDays", "14")), "1234-horde", 42, nullptr);
    ASSERT_TRUE(history);
    EXPECT_TRUE(history->hourly.empty());
    EXPECT_TRUE(history->daily.empty());
    EXPECT_TRUE(history->depth.empty());
    EXPECT_EQ(history->windowDays, 14);
    EXPECT_EQ(history->region, "eu");
    EXPECT_EQ(history->house_id, "1234-horde");
    EXPECT_EQ(history->item_id, 42);
    EXPECT_EQ(history->updated, test::test_now);

    // The second hour, 3600 seconds after the first, is zero in all its numbers but the time,
    // which shows that an hour without offers is accepted.
    const std::optional<V2ItemHistory> full =
        parse_item_history(history_text("[[1699990000,10,11,12,13,14],[1699993600,0,0,0,0,0]]",
                                        "[[1699920000,1,2,3,4,5,6,7]]", "[[0,1,1],[5,2,3]]"),
                           "1234-horde", 42, nullptr);
    ASSERT_TRUE(full);
    ASSERT_EQ(full->hourly.size(), 2u);
    EXPECT_EQ(full->hourly[0].time, 1'699'990'000);
    EXPECT_EQ(full->hourly[0].lowest, 10);
    EXPECT_EQ(full->hourly[0].market, 11);
    EXPECT_EQ(full->hourly[0].listed, 12);
    EXPECT_EQ(full->hourly[0].auctions, 13);
    EXPECT_EQ(full->hourly[0].turnover, 14);
    ASSERT_EQ(full->daily.size(), 1u);
    // The eight numbers of a day map in order from day to turnover; the values 1 to 7 follow the
    // time so that a shift by one column would show.
    const V2DayRow& day = full->daily[0];
    EXPECT_EQ(day.day, 1'699'920'000);
    EXPECT_EQ(day.open, 1);
    EXPECT_EQ(day.high, 2);
    EXPECT_EQ(day.low, 3);
    EXPECT_EQ(day.close, 4);
    EXPECT_EQ(day.fifth_price, 5);
    EXPECT_EQ(day.listed, 6);
    EXPECT_EQ(day.turnover, 7);
    ASSERT_EQ(full->depth.size(), 2u);
    // The first depth row has price 0, so prices may start at zero here, unlike the times of the
    // hours.
    EXPECT_EQ(full->depth[1].price, 5);
    EXPECT_EQ(full->depth[1].units, 2);
    EXPECT_EQ(full->depth[1].cumulative, 3);

    // An empty list is no list.
    EXPECT_TRUE(parse_item_history(history_text("[]", "[]", "[]"), "1234-horde", 42, nullptr));
}

// Too high, zero, fractional, negative and quoted values all end as 30, and the history itself is
// still returned. A usable value such as 14 is kept, as the test above shows.
TEST(ItemHistory, SmallMembersFallBackToTheirDefaults) {
    for (const char* window : {"31", "0", "7.5", "-1", "\"7\""}) {
        const std::optional<V2ItemHistory> history =
            parse_item_history(json_object(with(history_members(), "windowDays", window)), "1234-horde", 42, nullptr);
        ASSERT_TRUE(history) << window;
        EXPECT_EQ(history->windowDays, 30) << window;
    }
}

TEST(ItemHistory, RefusesWithTheSentence) {
    const std::string hours = "the item history's hours: ";
    const std::string days = "the item history's days: ";
    const std::string depth = "the item history's depth: ";
    // Times start at 1,600,000,001 and go up by one second, which keeps the rows in order and in
    // range; the number of rows is then the one fault.
    auto hour_rows = [](int count) {
        std::string out = "[";
        for (int i = 1; i <= count; ++i)
            out += (i > 1 ? ",[" : "[") + std::to_string(1'600'000'000 + i) + ",1,1,1,1,1]";
        return out + "]";
    };
    // The same idea with eight numbers a row, as a day needs; six would be refused for too few
    // numbers instead.
    auto day_rows = [](int count) {
        std::string out = "[";
        for (int i = 1; i <= count; ++i)
            out += (i > 1 ? ",[" : "[") + std::to_string(1'600'000'000 + i) + ",1,1,1,1,1,1,1]";
        return out + "]";
    };
    // The first number is a price here and counts up from 1, since depth rows must rise by price.
    auto depth_rows = [](int count) {
        std::string out = "[";
        for (int i = 1; i <= count; ++i)
            out += (i > 1 ? ",[" : "[") + std::to_string(i) + ",1,1]";
        return out + "]";
    };
    const Members good = history_members();
    // House and item are given per case because the document is compared with both. An itemId of
    // "42" or 42.5 is not converted to 42 but refused as another item. The id 1234-Horde is
    // refused even when the caller asks for exactly that, so equal texts are not enough: the id
    // must also be well formed. In the lists, a number of 16 digits is refused as not a number,
    // while 100000000001 as a time is read and then refused as one over the limit.
    const struct {
        std::string text;
        std::string house;
        std::int64_t item;
        std::string message;
    } cases[] = {
        {"", "1234-horde", 42, "the item history is empty or too big"},
        {std::string(1'048'577, ' '), "1234-horde", 42, "the item history is empty or too big"},
        {history_text("[[]]"), "1234-horde", 42, hours + std::string(row_not_numbers)},
        {history_text("[[1,1.5,1,1,1,1]]"), "1234-horde", 42, hours + std::string(row_not_numbers)},
        {history_text("[[1,1e2,1,1,1,1]]"), "1234-horde", 42, hours + std::string(row_not_numbers)},
        {history_text("[[1,01,1,1,1,1]]"), "1234-horde", 42, hours + std::string(row_not_numbers)},
        {history_text("[[1,1000000000000000,1,1,1,1]]"), "1234-horde", 42, hours + std::string(row_not_numbers)},
        {history_text("[[1,-1,1,1,1,1]]"), "1234-horde", 42, hours + std::string(row_not_numbers)},
        {history_text("[[1,1,1,1,1]]"), "1234-horde", 42, hours + std::string(row_too_few_numbers)},
        {history_text("[[1,1,1,1,1,1,1]]"), "1234-horde", 42, hours + std::string(row_too_many_numbers)},
        {history_text("[[5,1,1,1,1,1],[5,1,1,1,1,1]]"), "1234-horde", 42, hours + std::string(row_refused)},
        {history_text("[[0,1,1,1,1,1]]"), "1234-horde", 42, hours + std::string(row_refused)},
        {history_text("[[100000000001,1,1,1,1,1]]"), "1234-horde", 42, hours + std::string(row_refused)},
        {history_text("[[5,10000000000001,1,1,1,1]]"), "1234-horde", 42, hours + std::string(row_refused)},
        {history_text("[[5,1,1,1000000000001,1,1]]"), "1234-horde", 42, hours + std::string(row_refused)},
        {history_text("[[5,1,1,1,1000000001,1]]"), "1234-horde", 42, hours + std::string(row_refused)},
        {history_text("[[5,1,1,1,1,1000000000001]]"), "1234-horde", 42, hours + std::string(row_refused)},
        {history_text(hour_rows(4097)), "1234-horde", 42, hours + std::string(row_too_many_rows)},
        {history_text("[[5,1,1,1,1,1]"), "1234-horde", 42, hours + std::string(row_list_not_closed)},
        {history_text("", "[[1,1,1,1,1,1,1]]"), "1234-horde", 42, days + std::string(row_too_few_numbers)},
        {history_text("", "[[5,1,1,1,1,1,1,1],[4,1,1,1,1,1,1,1]]"), "1234-horde", 42, days + std::string(row_refused)},
        {history_text("", "[[5,1,1,1,1,10000000000001,1,1]]"), "1234-horde", 42, days + std::string(row_refused)},
        {history_text("", "[[5,1,1,1,1,1,1,1000000000001]]"), "1234-horde", 42, days + std::string(row_refused)},
        {history_text("", day_rows(129)), "1234-horde", 42, days + std::string(row_too_many_rows)},
        {history_text("", "", "[[5,1,1],[5,1,1]]"), "1234-horde", 42, depth + std::string(row_refused)},
        {history_text("", "", "[[5,1,1],[4,1,1]]"), "1234-horde", 42, depth + std::string(row_refused)},
        {history_text("", "", "[[5,1000000000001,1]]"), "1234-horde", 42, depth + std::string(row_refused)},
        {history_text("", "", "[[1,1]]"), "1234-horde", 42, depth + std::string(row_too_few_numbers)},
        {history_text("", "", depth_rows(129)), "1234-horde", 42, depth + std::string(row_too_many_rows)},
        {json_object(good) + ",", "1234-horde", 42, "the item history is not JSON"},
        {json_object(with(good, "format", "3")), "1234-horde", 42, "the item history has another format"},
        {json_object(with(good, "id", "\"1234-alliance\"")), "1234-horde", 42, "the server sent another house"},
        {json_object(with(good, "id", "\"1234-Horde\"")), "1234-Horde", 42, "the server sent another house"},
        {json_object(without(good, "id")), "1234-horde", 42, "the server sent another house"},
        {json_object(good), "commodities", 42, "the server sent another house"},
        {json_object(good), "1234-horde", 43, "the server sent another item"},
        {json_object(with(good, "itemId", "\"42\"")), "1234-horde", 42, "the server sent another item"},
        {json_object(with(good, "itemId", "42.5")), "1234-horde", 42, "the server sent another item"},
        {json_object(without(good, "itemId")), "1234-horde", 42, "the server sent another item"},
        {json_object(with(good, "updated", "0")), "1234-horde", 42, "the item history does not say when it was made"},
        {json_object(without(good, "updated")), "1234-horde", 42, "the item history does not say when it was made"},
    };
    for (const auto& c : cases) {
        std::string message;
        // The output is cut short because the oversized text would otherwise be printed whole.
        EXPECT_FALSE(parse_item_history(c.text, c.house, c.item, &message)) << c.text.substr(0, 120);
        EXPECT_EQ(message, c.message) << c.text.substr(0, 120);
        // Run again without a place for the sentence, which must not change the outcome.
        EXPECT_FALSE(parse_item_history(c.text, c.house, c.item, nullptr));
    }
}

// The largest accepted histories: 4096 hours, 128 depth rows, and a text of the full byte size.
TEST(ItemHistory, LimitsAtTheirEdges) {
    std::string hourly = "[";
    // Price, listed and auctions stand at their upper limits in each row, while market and
    // turnover are 0. Times run from 1 to 4096, so neither the lowest time nor steps of one second
    // are refused.
    for (int i = 1; i <= 4096; ++i)
        hourly += (i > 1 ? ",[" : "[") + std::to_string(i) + ",10000000000000,0,1000000000000,1000000000,0]";
    hourly += "]";
    std::string depth = "[";
    // Counting from 0 puts the lowest price, 0, in the first row and still gives 128 rows, the
    // last with price 127.
    for (int i = 0; i < 128; ++i)
        depth += (i > 0 ? ",[" : "[") + std::to_string(i) + ",1000000000000,1000000000000]";
    depth += "]";
    // The single day carries the latest accepted time, 100,000,000,000.
    const std::string text = history_text(hourly, "[[100000000000,1,1,1,1,1,1,1]]", depth);
    // An hour takes at most 51 characters with its comma, so 4096 of them stay below 209,000
    // bytes. The check makes sure that the row limits, not the byte limit, are what the parse
    // below is up against.
    ASSERT_LE(text.size(), item_history_max_bytes);
    const std::optional<V2ItemHistory> history = parse_item_history(text, "1234-horde", 42, nullptr);
    ASSERT_TRUE(history);
    EXPECT_EQ(history->hourly.size(), 4096u);
    EXPECT_EQ(history->depth.size(), 128u);
    EXPECT_EQ(history->depth[0].price, 0);

    std::string padded = history_text("[]");
    // Fills the text with blanks to exactly the accepted size. The document must be shorter than
    // that beforehand, because the difference is unsigned.
    padded.append(item_history_max_bytes - padded.size(), ' ');
    EXPECT_TRUE(parse_item_history(padded, "1234-horde", 42, nullptr));
}

}  // namespace
}  // namespace lw
