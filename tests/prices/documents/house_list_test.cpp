/*
 * Reads lists of houses from JSON, then picks and orders houses from lists built directly in
 * memory. Parsing has three grades of strictness: a fault in the list's frame refuses it all with
 * a sentence, a fault in a house's key fields or texts drops that house alone, and a bad optional
 * number merely reads as zero. Choosing a house for a realm works on the parsed structures, with
 * the current time passed in, and uses listings, age, faction and ruleset.
 */
#include "prices/documents/house_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/prices/price_texts.h"

namespace lw {
namespace {

using test::house_object;
using test::json_object;
using test::Members;
using test::with;
using test::without;

// A valid frame around raw JSON for the houses. Tests replace or remove one member of it to break
// one thing at a time.
Members list_members(const std::string& houses) {
    return {{"format", "2"}, {"region", "\"eu\""}, {"updated", "1700000000"}, {"houses", houses}};
}

std::string list_text(const std::vector<std::string>& houses) { return json_object(list_members(test::rows(houses))); }

// The extra members are raw JSON, written without a leading comma.
std::string v2_house(const std::string& id, const std::string& more = "") {
    return house_object(id, "Horde", 1'700'000'000, more);
}

// The first house carries all the optional members, with itemCount and listingCount at high
// values, plus an unknown member that must be ignored. The second has only the required ones and
// shows the defaults.
TEST(HouseListV2, ReadsEveryField) {
    const std::optional<V2HouseList> list = parse_houses(
        json_object(
            with(list_members(test::rows({v2_house("1234-horde",
                                                   "\"houseId\":77,\"name\":\"Argent \\u00e9\",\"rulesets\":[1,2],"
                                                   "\"realms\":[\"Salt Marsh\"],\"summaryUpdated\":1699999000,"
                                                   "\"itemCount\":1000000000,\"listingCount\":1000000000000,"
                                                   "\"commodityCount\":5,\"unknown\":[[1]]"),
                                          house_object("commodities", "All", 1)})),
                 "nextRefresh", "1700003600")),
        nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->region, "eu");
    EXPECT_EQ(list->updated, 1'700'000'000);
    EXPECT_EQ(list->nextRefresh, 1'700'003'600);
    ASSERT_EQ(list->houses.size(), 2u);
    const V2House& house = list->houses[0];
    EXPECT_EQ(house.id, "1234-horde");
    EXPECT_EQ(house.houseId, 77);
    EXPECT_EQ(house.name, "Argent \xC3\xA9");
    EXPECT_EQ(house.faction, "Horde");
    EXPECT_EQ(house.rulesets, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(house.realms, std::vector<std::string>{"Salt Marsh"});
    EXPECT_EQ(house.updated, 1'700'000'000);
    EXPECT_EQ(house.summaryUpdated, 1'699'999'000);
    EXPECT_EQ(house.itemCount, 1'000'000'000);
    EXPECT_EQ(house.listingCount, 1'000'000'000'000);
    EXPECT_EQ(house.commodityCount, 5);
    const V2House& bare = list->houses[1];
    // Missing optional members leave zero or empty values, the same result that a bad optional
    // number gives.
    EXPECT_EQ(bare.houseId, 0);
    EXPECT_EQ(bare.name, "");
    EXPECT_TRUE(bare.rulesets.empty());
    EXPECT_TRUE(bare.realms.empty());
    EXPECT_EQ(bare.summaryUpdated, 0);
}

// Covers a value that is too large, a negative, a fraction and a number written as a string. None
// of them costs the house: itemCount 1,000,000,000 is read in the test above, while 1,000,000,001
// becomes 0 here.
TEST(HouseListV2, OptionalNumbersOutOfRangeReadAsZero) {
    const std::optional<V2HouseList> list = parse_houses(
        json_object(with(
            list_members(test::rows({v2_house("1-horde",
                                              "\"houseId\":1000000000,\"summaryUpdated\":-1,\"itemCount\":1000000001,"
                                              "\"listingCount\":1.5,\"commodityCount\":\"5\"")})),
            "nextRefresh", "-5")),
        nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->nextRefresh, 0);
    const V2House& house = list->houses.at(0);
    EXPECT_EQ(house.houseId, 0);
    EXPECT_EQ(house.summaryUpdated, 0);
    EXPECT_EQ(house.itemCount, 0);
    EXPECT_EQ(house.listingCount, 0);
    EXPECT_EQ(house.commodityCount, 0);
}

TEST(HouseListV2, RefusesWholeLists) {
    // One house over the limit of 5,000. The text must stay below the size limit, or the sentence
    // about size would come instead.
    std::vector<std::string> many(5001);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = v2_house(std::to_string(i + 1) + "-horde");
    const Members good = list_members("[]");
    // A houses member that is a number counts as no list at all, whereas an object with houses in
    // it gets a sentence of its own. The size case is 1 MiB plus one byte.
    const struct {
        std::string text;
        std::string_view message;
    } cases[] = {
        {"", "the list of houses is empty or too big"},
        {std::string(1'048'577, ' '), "the list of houses is empty or too big"},
        {"{", "the list of houses is not JSON"},
        {"7", "the list of houses is not JSON"},
        {json_object(with(good, "format", "1")), "the list of houses has another format"},
        {json_object(without(good, "format")), "the list of houses has another format"},
        {json_object(without(good, "houses")), "the answer has no list of houses"},
        {json_object(with(good, "houses", "5")), "the answer has no list of houses"},
        {list_text(many), "the list of houses is too long"},
        {json_object(with(good, "updated", "-1")), "the list of houses does not say when it was made"},
        {json_object(with(good, "updated", "100000000001")), "the list of houses does not say when it was made"},
        {json_object(without(good, "updated")), "the list of houses does not say when it was made"},
        {json_object(with(good, "houses", "{\"1-horde\":" + v2_house("1-horde") + "}")), "the houses are not a list"},
    };
    for (const auto& c : cases) {
        std::string message;
        EXPECT_FALSE(parse_houses(c.text, &message)) << c.text.substr(0, 100);
        EXPECT_EQ(message, c.message) << c.text.substr(0, 100);
    }
}

TEST(HouseListV2, EdgesThatAreAccepted) {
    // "updated" 0 is a valid list time; an empty object is an empty list; 5,000 houses are read.
    const std::optional<V2HouseList> zero =
        parse_houses(json_object(with(list_members("{}"), "updated", "0")), nullptr);
    ASSERT_TRUE(zero);
    EXPECT_TRUE(zero->houses.empty());
    std::vector<std::string> houses(5000);
    // Id, faction and time are all a house needs to be read.
    for (std::size_t i = 0; i < houses.size(); ++i)
        houses[i] = "{\"id\":\"" + std::to_string(i + 1) + "-all\",\"faction\":\"All\",\"updated\":1}";
    const std::optional<V2HouseList> full = parse_houses(list_text(houses), nullptr);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->houses.size(), 5000u);
}

TEST(HouseListV2, BadHousesCostOnlyThemselves) {
    // 65 rulesets, each fine by itself, so only their number can cost the house.
    std::string rulesets65 = "\"rulesets\":[";
    for (int i = 1; i <= 65; ++i)
        rulesets65 += (i > 1 ? "," : "") + std::to_string(i);
    rulesets65 += "]";
    // The type of a list member is forgiven but its content is not: realms given as a string
    // leaves the house in place, while one empty or 65-character realm drops it. The same goes for
    // rulesets, where 7 passes and [1000000] does not. Faction and the ending of the id must match
    // known words, case included, and the time must be above 0.
    const struct {
        std::string house;
        bool kept;
    } cases[] = {
        {v2_house("1-horde"), true},
        {v2_house("1-horde", "\"realms\":\"x\",\"rulesets\":7"), true},
        {v2_house("1-horde", "\"name\":\"" + std::string(200, 'n') + "\""), true},
        {house_object("1-horde", "horde", 1), false},
        {house_object("1-orcs", "Horde", 1), false},
        {house_object("1-horde", "Horde", 0), false},
        {v2_house("1-horde", rulesets65), false},
        {v2_house("1-horde", "\"rulesets\":[1000000]"), false},
        {v2_house("1-horde", "\"realms\":[\"" + std::string(65, 'r') + "\"]"), false},
        {v2_house("1-horde", "\"realms\":[\"\"]"), false},
        {v2_house("1-horde", "\"name\":\"" + std::string(201, 'n') + "\""), false},
        {v2_house("1-horde", "\"name\":\"a\\u0001\""), false},
        {"[1,2]", false},
    };
    for (const auto& c : cases) {
        // The second house is valid in each case, so a count of 1 shows that the bad one was
        // dropped without harming its neighbour.
        const std::optional<V2HouseList> list = parse_houses(list_text({c.house, v2_house("9-horde")}), nullptr);
        ASSERT_TRUE(list) << c.house;
        EXPECT_EQ(list->houses.size(), c.kept ? 2u : 1u) << c.house;
    }
    // When an id comes twice the first house wins, which houseId 1 proves.
    const std::optional<V2HouseList> twice =
        parse_houses(list_text({v2_house("1-horde", "\"houseId\":1"), v2_house("1-horde", "\"houseId\":2")}), nullptr);
    ASSERT_TRUE(twice);
    ASSERT_EQ(twice->houses.size(), 1u);
    EXPECT_EQ(twice->houses[0].houseId, 1);
    // The match is on the id here, and the result points into the list itself, so it is valid only
    // as long as the list is alive and unchanged.
    EXPECT_EQ(find_house_by_name(*twice, "1-horde"), &twice->houses[0]);
    EXPECT_EQ(find_house_by_name(*twice, "Argent"), nullptr);
}

// Builds a Horde house with just the fields that choosing and ordering need. Listings and house_id
// have the same type, so swapping them compiles and quietly changes the ranking.
V2House candidate(const std::string& id, std::int64_t listings, std::int64_t house_id, double updated,
                  std::vector<std::int32_t> rulesets = {}) {
    V2House house;
    house.id = id;
    house.faction = "Horde";
    house.listingCount = listings;
    house.houseId = house_id;
    house.updated = updated;
    house.rulesets = std::move(rulesets);
    return house;
}

TEST(HouseListV2, HouseForRealm) {
    const double now = test::test_now;
    V2HouseList list;
    // Each house after the first two fails one condition, and most have more listings than the
    // winner, so a skipped check would change the result. A house without rulesets fits whichever
    // ruleset is asked for, as the second one shows. The house named commodities is left out by
    // its id, since its faction would match.
    list.houses = {
        candidate("1-horde", 500, 9, now, {1, 2}),
        candidate("2-horde", 500, 7, now),
        candidate("3-horde", 900, 1, now, {3}),                      // another ruleset
        candidate("4-horde", 0, 1, now),                             // no listings
        candidate("5-horde", 9000, 1, now - test::thirty_days - 1),  // 30 days and a second old
        candidate("commodities", 9000, 1, now),
    };
    list.houses.push_back(candidate("6-alliance", 9000, 1, now));
    list.houses.back().faction = "Alliance";
    list.houses.push_back(candidate("7-horde", 9000, 1, now));
    // A house that names realms does not match in these calls, so it is neither chosen nor
    // counted.
    list.houses.back().realms = {"Argent"};

    // Starts at a wrong value to prove that the call overwrites it.
    std::size_t count = 99;
    const V2House* best = house_for_realm(list, "Horde", 2, now, &count);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->id, "2-horde");  // 500 listings each: the smaller server number wins
    EXPECT_EQ(count, 4u);            // 1, 2, 4 and 5 match; 4 and 5 are no candidates
    // Ruleset 0 matches every ruleset.
    EXPECT_EQ(house_for_realm(list, "Horde", 0, now, &count)->id, "3-horde");
    EXPECT_EQ(count, 5u);
    // Without a match the count is set back to 0 rather than left at 5.
    EXPECT_EQ(house_for_realm(list, "Neutral", 0, now, &count), nullptr);
    EXPECT_EQ(count, 0u);
    // Matches without a candidate: none, but counted.
    V2HouseList stale;
    stale.houses = {candidate("4-horde", 0, 1, now)};
    EXPECT_EQ(house_for_realm(stale, "Horde", 0, now, &count), nullptr);
    EXPECT_EQ(count, 1u);
    // Exactly 30 days old is still a candidate.
    stale.houses = {candidate("4-horde", 1, 1, now - test::thirty_days)};
    // The count is optional and may be null.
    EXPECT_NE(house_for_realm(stale, "Horde", 0, now, nullptr), nullptr);
}

// More listings come first, then the smaller houseId, then the smaller id as text.
TEST(HouseListV2, ListingOrder) {
    const double now = test::test_now;
    EXPECT_TRUE(house_listing_order(candidate("1-horde", 10, 5, now), candidate("2-horde", 9, 1, now)));
    EXPECT_TRUE(house_listing_order(candidate("2-horde", 9, 1, now), candidate("1-horde", 9, 5, now)));
    EXPECT_TRUE(house_listing_order(candidate("1-horde", 9, 1, now), candidate("2-horde", 9, 1, now)));
    // As text, "1-all" comes before "1-alliance" because it is the beginning of it.
    EXPECT_TRUE(house_listing_order(candidate("1-all", 9, 1, now), candidate("1-alliance", 9, 1, now)));
    // A house never comes before its equal. Standard sorting requires this of a comparison;
    // returning true for equals would make its behaviour undefined.
    EXPECT_FALSE(house_listing_order(candidate("1-horde", 9, 1, now), candidate("1-horde", 9, 1, now)));
}

}  // namespace
}  // namespace lw
