/*
 * Covers parse_house_table, which turns a document into a PriceHouseTable with an ok flag, and
 * read_house_items, which reads the item list alone out of a larger text. An item is four whole
 * numbers: id, price, second price and quantity, with ids rising through the list. Most cases
 * start from one good set of members and change a single one, then compare the exact sentence. The
 * list is judged before the JSON around it, which decides the sentence a broken text gets.
 */
#include "prices/documents/house_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/prices/price_texts.h"

namespace lw {
namespace {

using test::json_object;
using test::Members;
using test::with;
using test::without;

// Values are raw JSON, hence the inner quotes around the id and the faction. The id has to match
// the key the tests pass to the parser, or the table is refused as another house.
Members table_members(const std::string& items) {
    return {{"format", "1"},           {"id", "\"1234-horde\""},   {"faction", "\"Horde\""},
            {"updated", "1700000000"}, {"realms", "[\"Argent\"]"}, {"items", items}};
}

std::string table_text(const std::string& items) { return json_object(table_members(items)); }

// The list holds blanks and a line break between rows and numbers, which must not disturb the
// reader. Its third row has all four numbers at their upper limits.
TEST(HouseTable, ReadsRowsAndDetails) {
    const PriceHouseTable table = parse_house_table(
        table_text("[ [7, 100, 200, 3],\n [8,1,1,1], [10000000, 10000000000000, 10000000000000, 1000000000] ]"),
        "1234-horde", nullptr);
    // A table comes back either way, so ok has to be checked before the other fields are worth
    // reading.
    ASSERT_TRUE(table.ok);
    EXPECT_EQ(table.id, "1234-horde");
    EXPECT_EQ(table.faction, "Horde");
    EXPECT_EQ(table.realms, std::vector<std::string>{"Argent"});
    EXPECT_EQ(table.updated, 1'700'000'000);
    ASSERT_EQ(table.items.size(), 3u);
    EXPECT_EQ(table.items[0].item_id, 7);
    EXPECT_EQ(table.items[0].price, 100);
    EXPECT_EQ(table.items[0].second_price, 200);
    EXPECT_EQ(table.items[0].quantity, 3);
    EXPECT_EQ(table.items[2].price, 10'000'000'000'000);
    EXPECT_EQ(table.items[2].quantity, 1'000'000'000);

    const PriceHouseTable empty = parse_house_table(table_text("[]"), "1234-horde", nullptr);
    EXPECT_TRUE(empty.ok);
    EXPECT_TRUE(empty.items.empty());
    // "format" written as 1.0, the items anywhere among the members.
    Members moved = without(table_members("[[1,1,1,1]]"), "items");
    // Putting items first means the list is met before the format or the id has been seen. The old
    // member was taken out beforehand, so the document does not hold two.
    moved.insert(moved.begin(), {"items", "[[1,1,1,1]]"});
    EXPECT_TRUE(parse_house_table(json_object(with(moved, "format", "1.0")), "1234-horde", nullptr).ok);
}

TEST(HouseTable, RefusesWithTheSentence) {
    std::string many = "[";
    // Rising ids from 1 to 100,001 keep the order valid up to the row that is one too many.
    for (int i = 1; i <= 100'001; ++i)
        many += (i > 1 ? ",[" : "[") + std::to_string(i) + ",1,1,1]";
    many += "]";
    const Members good = table_members("[[7,1,1,1]]");
    // Shape and range are told apart: 1234567890123456 has 16 digits and is refused as not a whole
    // number, while 10000000000001 is read and found one over the price limit. Signs, fractions,
    // exponents and leading zeros count as faults of shape. A price or quantity of 0 is out of
    // range. An items list nested inside another member does not count, and a semicolon between
    // rows reads as a list that is not closed.
    const struct {
        std::string text;
        std::string key;
        std::string why;
    } cases[] = {
        {"", "1234-horde", "the house table is empty or too big"},
        {std::string(16'777'217, ' '), "1234-horde", "the house table is empty or too big"},
        {json_object(without(good, "items")), "1234-horde", "the house table has no items"},
        {json_object(with(good, "items", "\"none\"")), "1234-horde", "the house table has no items"},
        {json_object(with(good, "items", "{\"a\":[1]}")), "1234-horde", "the house table has no items"},
        {json_object(with(without(good, "items"), "more", "{\"items\":[[7,1,1,1]]}")), "1234-horde",
         "the house table has no items"},
        {table_text("[[7,01,1,1]]"), "1234-horde", "an item is not four whole numbers"},
        {table_text("[[7,1,1]]"), "1234-horde", "an item is not four whole numbers"},
        {table_text("[[7,1,1,1,1]]"), "1234-horde", "an item is not four whole numbers"},
        {table_text("[[7,1.5,1,1]]"), "1234-horde", "an item is not four whole numbers"},
        {table_text("[[7,1e3,1,1]]"), "1234-horde", "an item is not four whole numbers"},
        {table_text("[[7,-1,1,1]]"), "1234-horde", "an item is not four whole numbers"},
        {table_text("[[7,1234567890123456,1,1]]"), "1234-horde", "an item is not four whole numbers"},
        {table_text("[7,1,1,1]"), "1234-horde", "an item is not four whole numbers"},
        {table_text("[[7,\"1\",1,1]]"), "1234-horde", "an item is not four whole numbers"},
        {table_text("[[5,0,200,3]]"), "1234-horde", "an item is out of range"},
        {table_text("[[0,1,1,1]]"), "1234-horde", "an item is out of range"},
        {table_text("[[10000001,1,1,1]]"), "1234-horde", "an item is out of range"},
        {table_text("[[7,10000000000001,1,1]]"), "1234-horde", "an item is out of range"},
        {table_text("[[7,1,10000000000001,1]]"), "1234-horde", "an item is out of range"},
        {table_text("[[7,1,1,1000000001]]"), "1234-horde", "an item is out of range"},
        {table_text("[[7,1,1,0]]"), "1234-horde", "an item is out of range"},
        {table_text("[[7,1,1,1],[7,1,1,1]]"), "1234-horde", "the items are not in id order"},
        {table_text("[[8,1,1,1],[7,1,1,1]]"), "1234-horde", "the items are not in id order"},
        {table_text(many), "1234-horde", "too many items"},
        {table_text("[[7,1,1,1];[8,1,1,1]]"), "1234-horde", "the item list is not closed"},
        {R"({"format":1,"items":[[7,1,1,1])", "1234-horde", "the item list is not closed"},
        {R"({"format":1,"items":[[7,1,1,1]],)", "1234-horde", "the house table is not JSON"},
        {R"(["items":[[7,1,1,1]]])", "1234-horde", "the house table is not JSON"},
        {json_object(with(good, "format", "2")), "1234-horde", "the house table has another format"},
        {json_object(without(good, "format")), "1234-horde", "the house table has another format"},
        {json_object(with(good, "faction", "\"horde\"")), "1234-horde", "the house table's details are not valid"},
        {json_object(without(good, "realms")), "1234-horde", "the house table's details are not valid"},
        {json_object(with(good, "updated", "0")), "1234-horde", "the house table's details are not valid"},
        {json_object(with(good, "id", "\"1234-alliance\"")), "1234-horde", "the server sent another house"},
        {json_object(good), "1234-alliance", "the server sent another house"},
    };
    for (const auto& c : cases) {
        std::string why;
        const PriceHouseTable table = parse_house_table(c.text, c.key, &why);
        EXPECT_FALSE(table.ok) << c.text.substr(0, 100);
        EXPECT_EQ(why, c.why) << c.text.substr(0, 100);
        // The same refusal is expected when the caller does not ask for the sentence.
        EXPECT_FALSE(parse_house_table(c.text, c.key, nullptr).ok);
    }
}

// Accepts 100,000 items, one fewer than the list refused above, and a text filled up to the byte
// limit.
TEST(HouseTable, LimitsAtTheirEdges) {
    std::string many = "[";
    for (int i = 1; i <= 100'000; ++i)
        many += (i > 1 ? ",[" : "[") + std::to_string(i) + ",1,1,1]";
    many += "]";
    const PriceHouseTable table = parse_house_table(table_text(many), "1234-horde", nullptr);
    ASSERT_TRUE(table.ok);
    EXPECT_EQ(table.items.size(), 100'000u);

    std::string padded = table_text("[[7,1,1,1]]");
    // Line breaks after the closing brace are padding that JSON allows, so the size is the one
    // thing being tested.
    padded.append(house_table_max_bytes - padded.size(), '\n');
    EXPECT_TRUE(parse_house_table(padded, "1234-horde", nullptr).ok);
}

// The reader starts at the given offset, here 1, the outer bracket after x. It takes rows
// separated by a blank on both sides of the comma and stops after the matching bracket, whatever
// follows.
TEST(HouseTable, ItemsAreAppendedAndEndIsAfterTheList) {
    const std::string text = "x[[1,2,3,4] , [5,6,7,8]]y";
    // One item is there beforehand. Two rows are added behind it, giving 3, so a caller that wants
    // just the new rows must pass an empty vector.
    std::vector<HouseItem> items(1);
    std::size_t end = 0;
    ASSERT_TRUE(read_house_items(text, 1, items, end, nullptr));
    EXPECT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].quantity, 8);
    // In this text the closing bracket is at offset 23, so end is 24, the place of y.
    EXPECT_EQ(text[end], 'y');
}

}  // namespace
}  // namespace lw
