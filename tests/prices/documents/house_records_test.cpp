/*
 * Feeds parse_house_list JSON texts built in memory and compares the list, or the refusal
 * sentence, that comes back. The helpers nest: good_house makes the text of one house, list_of
 * wraps such texts into a whole document, and the tests swap in one wrong part at a time. Two
 * levels of failure are kept apart: a fault in the frame refuses the whole list and writes a
 * sentence, while a fault in one house drops that house and writes nothing. Further tests pin the
 * limits at their largest accepted values and the name built for a cache file.
 */
#include "prices/documents/house_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/prices/price_texts.h"

namespace lw {
namespace {

using test::house_object;
using test::json_object;

// Both arguments go into the document as raw JSON, so the caller picks the type of format: 2 is a
// number, while "1" with its own quotes is a string.
std::string list_of(const std::vector<std::string>& houses, const std::string& format = "1") {
    return json_object({{"format", format}, {"houses", test::rows(houses)}});
}

// The text in more replaces the default realms member instead of adding to it. A caller that
// passes it must bring its own realms, because a house without them is dropped.
std::string good_house(const std::string& id = "1234-horde", const std::string& more = "\"realms\":[\"Argent\"]") {
    return house_object(id, "Horde", 1'700'000'000, more);
}

TEST(HouseList, RefusesWholeLists) {
    // One house over the 5000 that LimitsAtTheirEdges accepts. The ids differ, 1-horde to
    // 5001-horde, so the count is the one fault in the text.
    std::vector<std::string> many(5001, "");
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = good_house(std::to_string(i + 1) + "-horde");
    // Size is judged before syntax: 1,048,577 blanks are one byte over 1 MiB and get the size
    // sentence, not the JSON one. Houses keyed by id get a sentence of their own, apart from a
    // houses member that is absent or a string.
    const struct {
        std::string text;
        std::string why;
    } cases[] = {
        {"", "the list of houses is empty or too big"},
        {std::string(1'048'577, ' '), "the list of houses is empty or too big"},
        {"{\"format\":1,", "the list of houses is not JSON"},
        // An array is a table to the JSON reader; it has no "format".
        {"[1,2]", "the list of houses has another format"},
        {"\"houses\"", "the list of houses is not JSON"},
        {list_of({}, "2"), "the list of houses has another format"},
        {list_of({}, "\"1\""), "the list of houses has another format"},
        {list_of({}, "1.5"), "the list of houses has another format"},
        {json_object({{"houses", "[]"}}), "the list of houses has another format"},
        {json_object({{"format", "1"}}), "the answer has no list of houses"},
        {json_object({{"format", "1"}, {"houses", "\"none\""}}), "the answer has no list of houses"},
        {list_of(many), "the list of houses is too long"},
        {json_object({{"format", "1"}, {"houses", "{\"1234-horde\":" + good_house() + "}"}}),
         "the houses are not a list"},
    };
    for (const auto& c : cases) {
        std::string why;
        // The text is cut for the failure output, since one of the cases is over a mebibyte long.
        EXPECT_FALSE(parse_house_list(c.text, &why)) << c.text.substr(0, 80);
        EXPECT_EQ(why, c.why) << c.text.substr(0, 80);
        // The sentence is optional: a null pointer must lead to the same refusal.
        EXPECT_FALSE(parse_house_list(c.text, nullptr));
    }
}

TEST(HouseList, ReadsGoodHousesAndSkipsBadOnes) {
    // Names R0 to R63 fill the longest accepted list of realms. One case below cuts off the
    // closing bracket again to squeeze in a 65th name.
    const std::string realms64 = [] {
        std::string out = "\"realms\":[";
        for (int i = 0; i < 64; ++i)
            out += (i > 0 ? ",\"R" : "\"R") + std::to_string(i) + "\"";
        return out + "]";
    }();
    // Several cases come in pairs around a limit: 8 digits in an id pass and 9 fail, an update
    // time of 1e11 passes and 1e11 + 1 fails, a realm name of 64 characters passes and 65 fail,
    // ruleset 999999 passes and 1000000 fails. The ending of the id is not compared with the
    // faction, as 1-alliance with Horde is kept.
    const struct {
        std::string house;
        bool kept;
    } cases[] = {
        {good_house(), true},
        {house_object("commodities", "All", 1, "\"realms\":[]"), true},
        {house_object("12345678-neutral", "Neutral", 1e11, "\"realms\":[]"), true},
        {good_house("1-alliance", realms64), true},
        {good_house("1-horde", "\"realms\":[\"" + std::string(64, 'x') + "\"]"), true},
        {good_house("1-horde", "\"realms\":[],\"rulesets\":[1,999999]"), true},
        // Rulesets of another kind than a table are passed over; an empty object is an empty table.
        {good_house("1-horde", "\"realms\":[],\"rulesets\":\"1,2\""), true},
        {good_house("1-horde", "\"realms\":[],\"rulesets\":{}"), true},
        {good_house("1-horde", "\"realms\":[],\"rulesets\":5"), true},
        // Each of these costs its house only.
        {house_object("1234-horde", "horde", 1, "\"realms\":[]"), false},
        {house_object("1234-Horde", "Horde", 1, "\"realms\":[]"), false},
        {house_object("123456789-horde", "Horde", 1, "\"realms\":[]"), false},
        {house_object("1234-orcs", "Horde", 1, "\"realms\":[]"), false},
        {house_object("1234-horde", "Horde", 0, "\"realms\":[]"), false},
        {house_object("1234-horde", "Horde", 1e11 + 1, "\"realms\":[]"), false},
        {"{\"id\":\"1-horde\",\"faction\":\"Horde\",\"updated\":1.5,\"realms\":[]}", false},
        {"{\"id\":\"1-horde\",\"faction\":\"Horde\",\"updated\":\"1\",\"realms\":[]}", false},
        {"{\"id\":\"1-horde\",\"faction\":\"Horde\",\"realms\":[]}", false},
        {"{\"faction\":\"Horde\",\"updated\":1,\"realms\":[]}", false},
        {"{\"id\":1,\"faction\":\"Horde\",\"updated\":1,\"realms\":[]}", false},
        {house_object("1-horde", "Horde", 1), false},
        {good_house("1-horde", "\"realms\":\"Argent\""), false},
        {good_house("1-horde", realms64.substr(0, realms64.size() - 1) + ",\"one more\"]"), false},
        {good_house("1-horde", "\"realms\":[\"" + std::string(65, 'x') + "\"]"), false},
        {good_house("1-horde", "\"realms\":[\"\"]"), false},
        {good_house("1-horde", "\"realms\":[\"a\\tb\"]"), false},
        {good_house("1-horde", "\"realms\":[\"a\\u007fb\"]"), false},
        {good_house("1-horde", "\"realms\":[7]"), false},
        {good_house("1-horde", "\"realms\":{\"a\":\"Argent\"}"), false},
        {good_house("1-horde", "\"realms\":[],\"rulesets\":[0]"), false},
        {good_house("1-horde", "\"realms\":[],\"rulesets\":[1000000]"), false},
        {good_house("1-horde", "\"realms\":[],\"rulesets\":[1.5]"), false},
        {good_house("1-horde", "\"realms\":[],\"rulesets\":[\"1\"]"), false},
        {good_house("1-horde", "\"realms\":[],\"rulesets\":{\"a\":1}"), false},
        {"\"1234-horde\"", false},
    };
    for (const auto& c : cases) {
        // A marker value, to show that dropping a house leaves the caller's sentence alone.
        std::string why = "untouched";
        // The house under test goes first and a good one follows, so the reader has to carry on
        // past a bad entry to reach 9-all.
        const std::optional<HouseList> list = parse_house_list(list_of({c.house, good_house("9-all")}), &why);
        ASSERT_TRUE(list) << c.house << ": " << why;
        EXPECT_EQ(why, "untouched");
        // Two houses if the tested one was kept, one if it was dropped; 9-all is last either way.
        ASSERT_EQ(list->size(), c.kept ? 2u : 1u) << c.house;
        EXPECT_EQ(list->back().id, "9-all");
    }
}

// The second 1234-horde differs in time and realms, so the checks on the first record would notice
// if it replaced or merged with the earlier one. The unknown extra member must not cost the house.
TEST(HouseList, KeepsEveryFieldAndTheFirstOfTwoIds) {
    const std::optional<HouseList> list =
        parse_house_list(list_of({house_object("1234-horde", "Horde", 1'700'000'000,
                                               "\"realms\":[\"Salt Marsh\",\"Brightmoor\"],"
                                               "\"rulesets\":[1,2],\"extra\":{\"x\":[1]}"),
                                  house_object("1234-horde", "Horde", 5, "\"realms\":[\"Other\"]"),
                                  house_object("commodities", "All", 1'700'000'001, "\"realms\":[]")}),
                         nullptr);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    const HouseRecord& first = (*list)[0];
    EXPECT_EQ(first.id, "1234-horde");
    EXPECT_EQ(first.faction, "Horde");
    EXPECT_EQ(first.realms, (std::vector<std::string>{"Salt Marsh", "Brightmoor"}));
    EXPECT_EQ(first.rulesets, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(first.updated, 1'700'000'000);
    EXPECT_EQ((*list)[1].id, "commodities");
    EXPECT_TRUE((*list)[1].realms.empty());
}

// The accepting side of the limits: 5000 houses and a text of the full byte size.
TEST(HouseList, LimitsAtTheirEdges) {
    std::vector<std::string> houses(5000);
    for (std::size_t i = 0; i < houses.size(); ++i)
        houses[i] = house_object(std::to_string(i + 1) + "-all", "All", 1, "\"realms\":[]");
    const std::string text = list_of(houses);
    // Keeps the two limits apart: if the text outgrew the byte limit, the parse below would fail
    // for a reason other than the number of houses.
    ASSERT_LE(text.size(), house_list_max_bytes);
    const std::optional<HouseList> list = parse_house_list(text, nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 5000u);

    // Exactly 1 MiB, padded with blanks, is read.
    std::string padded = list_of({good_house()});
    // The subtraction is unsigned, so the text must be shorter than the limit before it is padded.
    padded.append(house_list_max_bytes - padded.size(), ' ');
    EXPECT_TRUE(parse_house_list(padded, nullptr));
    // "format" written as 1.0 is the number 1.
    EXPECT_TRUE(parse_house_list(list_of({good_house()}, "1.0"), nullptr));
}

// Region and house id are joined by a dash, and an id without a number, such as commodities, is
// treated no differently.
TEST(HouseList, CacheName) {
    EXPECT_EQ(house_cache_name("eu", "1234-horde"), "eu-1234-horde.json");
    EXPECT_EQ(house_cache_name("us", "commodities"), "us-commodities.json");
}

}  // namespace
}  // namespace lw
