/*
 * Checks the one fixed text that each kind of price document is written as before it goes into the
 * cache. Known documents are compared with their full text, which pins the order of the members,
 * the absence of blanks and the spelling of numbers. Other texts, loosely written, are read,
 * written and read again, and must then give the same bytes. The last test repeats this under a
 * locale with a decimal comma, since reading and writing must not depend on the user's settings.
 */
#include "prices/cache/canonical_bodies.h"

#include <gtest/gtest.h>

#include <string>

#include "prices/cache/cache_documents.h"
#include "prices/settings/price_credit.h"
#include "tests/prices/price_texts.h"
#include "tests/support/decimal_comma_locale.h"

namespace lw {
namespace {

using test::json_object;
using test::with;

// The credit members as every canonical body writes them.
std::string credits() {
    // The result ends in a comma because more members follow it in every body. The sentences go in
    // as they are, so the expected texts hold only while neither contains a character that has to
    // be escaped.
    return "\"source\":\"blizzard\",\"credit\":\"" + std::string(price_credit_sentence) + "\",\"disclaimer\":\"" +
           std::string(price_disclaimer_sentence) + "\",";
}

TEST(CanonicalBodies, JsonQuote) {
    EXPECT_EQ(json_quote(""), "\"\"");
    EXPECT_EQ(json_quote("a\tb"), "\"a\\tb\"");
    // The slash stays as it is, although JSON would also allow it to be escaped.
    EXPECT_EQ(json_quote("\n\r\"\\/"), "\"\\n\\r\\\"\\\\/\"");
    EXPECT_EQ(json_quote(std::string("\x01\x1f\x7f", 3)), "\"\\u0001\\u001f\\u007f\"");
    // Built by count, because a literal "\0" would turn into an empty string.
    EXPECT_EQ(json_quote(std::string(1, '\0')), "\"\\u0000\"");
    EXPECT_EQ(json_quote("\xC3\xA9"), "\"\xC3\xA9\"");
    // Bytes from 80 up pass through unchanged, even where they are not valid UTF-8.
    EXPECT_EQ(json_quote("\xFF\x80"), "\"\xFF\x80\"");
}

TEST(CanonicalBodies, KnownTexts) {
    V2Catalog catalog;
    catalog.region = "us";
    catalog.updated = 1'700'000'000;
    // Items are written as arrays without member names, so the position of a value is its only
    // meaning and the order must not change.
    catalog.items.push_back({7, "Linen \"Cloth\"", "Trade Goods", "Cloth", 1, 25});
    EXPECT_EQ(catalog_body(catalog), "{\"format\":2,\"region\":\"us\",\"updated\":1700000000," + credits() +
                                         "\"items\":[[7,\"Linen \\\"Cloth\\\"\",\"Trade Goods\",\"Cloth\",1,25]]}");

    V2HouseList list;
    list.region = "";
    list.updated = 0;
    list.nextRefresh = 1'700'003'600;
    // Fields not set here, such as name and itemCount, are still written, as an empty text or 0.
    V2House house;
    house.id = "1-horde";
    house.houseId = 77;
    house.faction = "Horde";
    house.rulesets = {1, 2};
    house.realms = {"A", "B"};
    house.updated = 5;
    list.houses = {house};
    EXPECT_EQ(house_list_body(list),
              "{\"format\":2,\"region\":\"\",\"updated\":0,\"nextRefresh\":1700003600," + credits() +
                  "\"houses\":[{\"id\":\"1-horde\",\"houseId\":77,\"name\":\"\",\"faction\":\"Horde\",\"rulesets\":[1,"
                  "2],\"realms\":[\"A\",\"B\"],\"updated\":5,\"summaryUpdated\":0,\"itemCount\":0,\"listingCount\":0,"
                  "\"commodityCount\":0}]}");

    V2HouseSummary summary;
    summary.region = "eu";
    summary.house_id = "commodities";
    summary.faction = "All";
    summary.name = "Region";
    summary.updated = 1'700'000'000;
    summary.windowDays = 14;
    V2SummaryItem first;
    // The first column is the item's number, and it also opens the item's row under spark: item 3
    // with the values 9 and 8 becomes [3,9,8].
    first.columns = {3, 1, 2, 3, 4, 5, 6, -7, 8, -9, 10, 11, 12, 13, 14, 15};
    first.spark = {9, 8};
    V2SummaryItem second;
    // An item without spark values gets no row under spark, while its unset columns are written as
    // zeros.
    second.columns[0] = 4;
    summary.items = {first, second};
    EXPECT_EQ(house_summary_body(summary),
              "{\"format\":2,\"region\":\"eu\",\"id\":\"commodities\",\"faction\":\"All\",\"name\":\"Region\","
              "\"updated\":1700000000,\"windowDays\":14," +
                  credits() +
                  "\"items\":[[3,1,2,3,4,5,6,-7,8,-9,10,11,12,13,14,15],[4,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]],"
                  "\"spark\":[[3,9,8]]}");

    V2ItemHistory history;
    history.region = "kr";
    history.house_id = "1-all";
    history.item_id = 42;
    history.updated = 1'700'000'000;
    // Rows have a fixed width for each list: six numbers for hourly, eight for daily and three for
    // depth. windowDays is not set in this test, yet it is written as 30.
    history.hourly = {{1'699'999'000, 1, 2, 3, 4, 5}};
    history.daily = {{1'699'920'000, 1, 2, 3, 4, 5, 6, 7}};
    history.depth = {{0, 1, 2}, {3, 4, 5}};
    EXPECT_EQ(
        item_history_body(history),
        "{\"format\":2,\"region\":\"kr\",\"id\":\"1-all\",\"itemId\":42,\"updated\":1700000000,\"windowDays\":30," +
            credits() +
            "\"hourly\":[[1699999000,1,2,3,4,5]],\"daily\":[[1699920000,1,2,3,4,5,6,7]],\"depth\":[[0,1,2],[3,"
            "4,5]]}");
}

// Read, write, read again: the same rows and the same bytes.
template <typename Document>
void expect_round_trip(const std::string& text, const DocumentKey& key) {
    using Kind = DocumentKind<Document>;
    std::string message;
    // The type picks the reader and the writer through DocumentKind. The key holds the house and
    // the item that the text must belong to, and stays empty for catalogs and house lists.
    const std::optional<Document> first = Kind::read(text, key, &message);
    ASSERT_TRUE(first) << message << "\n" << text;
    const std::string body = Kind::body(*first);
    const std::optional<Document> second = Kind::read(body, key, &message);
    ASSERT_TRUE(second) << message << "\n" << body;
    // The two written bodies are compared, not the body with the input, which may use other
    // blanks, escapes or spellings of a number. What the first read leaves out does not show here.
    EXPECT_EQ(Kind::body(*second), body);
}

TEST(CanonicalBodies, RoundTrips) {
    expect_round_trip<V2Catalog>(
        json_object(test::catalog_members(
            R"x([ [7, "Quote\u0027s \u00e9 \ud83d\ude00 \"q\" \\ \/", "Trade Goods", "", 5, 0], [8,"","","",0,1]])x")),
        {});
    expect_round_trip<V2Catalog>(json_object(with(test::catalog_members("[]"), "region", "\"zz\"")), {});
    // Loose input that must still be read: the format as 2.0, a negative nextRefresh, and a 5
    // among the houses where an object belongs.
    expect_round_trip<V2HouseList>(
        json_object(
            {{"format", "2.0"},
             {"region", "\"tw\""},
             {"updated", "0"},
             {"nextRefresh", "-1"},
             {"houses", "[5," +
                            test::house_object("1-horde", "Horde", 5,
                                               "\"name\":\"N\\u00e9\",\"realms\":[\"a\",\"b\"],\"rulesets\":[3],"
                                               "\"houseId\":4,\"listingCount\":99") +
                            "]"}}),
        {});
    // The region is missing and two houses share one id; neither makes the read fail.
    expect_round_trip<V2HouseList>(json_object({{"format", "2"},
                                                {"updated", "10"},
                                                {"nextRefresh", "11"},
                                                {"houses", "[" + test::house_object("1-horde", "Horde", 5) + "," +
                                                               test::house_object("1-horde", "Horde", 6) + "]"}}),
                                   {});
    // The spark rows include items 1 and 10, which are not among the items 7 and 9, and a row for
    // item 9 without values. The summary must be read all the same.
    expect_round_trip<V2HouseSummary>(
        json_object(with(with(test::summary_members(test::rows(
                                  {test::row(test::summary_numbers(7)), test::row(test::summary_numbers(9))})),
                              "spark", "[[1,5],[7,1,2],[9],[10,4]]"),
                         "nextRefresh", "5")),
        {"1234-horde", 0});
    expect_round_trip<V2ItemHistory>(json_object(with(with(test::history_members(), "hourly", "[ [1,2,3,4,5,6] ]"),
                                                      "daily", "[[1,2,3,4,5,6,7,8],[2,0,0,0,0,0,0,0]]")),
                                     {"1234-horde", 42});
}

}  // namespace
}  // namespace lw

namespace lw {
namespace {

// Qt sets the C locale to the user's; the readers and the canonical texts must not notice.
TEST(CanonicalBodies, SameTextsUnderADecimalCommaLocale) {
    // The text is built before the locale changes, so the helpers cannot put a comma into it.
    const std::string text =
        json_object(with(with(test::summary_members(test::rows({test::row(test::summary_numbers(7))}), 1700000000.0),
                              "spark", "[[7,1,2]]"),
                         "nextRefresh", "1.7e9"));
    // Read and written under the C locale first, as the measure for the second pass.
    const std::optional<V2HouseSummary> in_c = parse_house_summary(text, "1234-horde", nullptr);
    ASSERT_TRUE(in_c);
    const std::string body_in_c = house_summary_body(*in_c);

    test::DecimalCommaLocale locale;
    // The results are only stored while the locale is changed, and the checks wait until it is
    // restored. A failed read gives an empty body here instead of a dereference.
    const std::optional<V2HouseSummary> in_locale = parse_house_summary(text, "1234-horde", nullptr);
    const std::string body_in_locale = in_locale ? house_summary_body(*in_locale) : std::string();
    locale.restore();
    CORVANE_NEED_DECIMAL_COMMA(locale);
    ASSERT_TRUE(in_locale);
    // A reader that followed the locale, as strtod does, would stop at the point in 1.7e9 and
    // return 1.
    EXPECT_EQ(in_locale->nextRefresh, 1.7e9);
    EXPECT_EQ(body_in_locale, body_in_c);
    // The number is written in full, without exponent, point or grouping, whatever form the input
    // used.
    EXPECT_NE(body_in_c.find("\"nextRefresh\":1700000000,"), std::string::npos);
}

}  // namespace
}  // namespace lw
