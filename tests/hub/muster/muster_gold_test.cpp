/*
 * Adds up the saved money of the characters and checks the total, the groups by game, realm and
 * faction, and the sentences made from them. Amounts are in copper, with 100 copper to a silver
 * and 100 silver to a gold, so 1300200 reads as 130g 2s. Characters without saved money are
 * counted apart and join neither the total nor a group. The bytes \xC2\xB7 in the labels are a
 * middle dot in UTF-8.
 */
#include "hub/muster/muster_gold.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/hub/muster/muster_fixture.h"

namespace hub {
namespace {

using test::MusterFixture;

TEST_F(MusterFixture, GoldByGameRealmAndFaction) {
    const GoldOverview overview = gold_overview(data);
    EXPECT_EQ(overview.characters, 10);
    EXPECT_EQ(overview.without_money, 3);
    // One amount for each of the seven characters with money. They make 11560832 copper, which is
    // 1,156g 8s 32c.
    EXPECT_EQ(overview.total, 250000 + 77 + 1300000 + 200 + 5000 + 5555 + 10000000);
    EXPECT_EQ(overview.summary,
              "Gold on all characters: 1,156g 8s 32c on 7 characters. 3 characters have no gold saved yet.");
    const std::vector<GoldGroup> expected{
        {"WoW Forever \xC2\xB7 Horde", 250000, 1, "WoW Forever \xC2\xB7 Horde: 25g (1 character)"},
        {"WoW Forever \xC2\xB7 Ash \xC2\xB7 Alliance", 77, 1,
         "WoW Forever \xC2\xB7 Ash \xC2\xB7 Alliance: 77c (1 character)"},
        {"WoW Forever \xC2\xB7 Ashbury \xC2\xB7 Alliance", 1300200, 2,
         "WoW Forever \xC2\xB7 Ashbury \xC2\xB7 Alliance: 130g 2s (2 characters)"},
        {"WoW Forever \xC2\xB7 Ashbury \xC2\xB7 Horde", 5000, 1,
         "WoW Forever \xC2\xB7 Ashbury \xC2\xB7 Horde: 50s (1 character)"},
        {"Classic \xC2\xB7 Mistvale \xC2\xB7 Alliance", 5555, 1,
         "Classic \xC2\xB7 Mistvale \xC2\xB7 Alliance: 55s 55c (1 character)"},
        {"Classic \xC2\xB7 Stone's Reach \xC2\xB7 Horde", 10000000, 1,
         "Classic \xC2\xB7 Stone's Reach \xC2\xB7 Horde: 1,000g (1 character)"},
    };
    // The group counts add up to 7, not 10. A character without a realm name gets a label without
    // that part, as in the first group.
    EXPECT_EQ(overview.groups, expected);
}

TEST(MusterGold, NoCharactersOrNoMoney) {
    MusterData data;
    EXPECT_EQ(gold_overview(data), GoldOverview{});
    data.characters.push_back(test::character("_forever_", "R", "Poor"));
    const GoldOverview overview = gold_overview(data);
    EXPECT_EQ(overview.characters, 1);
    EXPECT_EQ(overview.without_money, 1);
    // With nothing saved the sentence says so instead of showing a sum of 0.
    EXPECT_EQ(overview.summary, "Gold on all characters: none saved yet. 1 character has no gold saved yet.");
    EXPECT_TRUE(overview.groups.empty());
}

TEST(MusterGold, RealmsThatDifferInCaseAreGroupsOfTheirOwn) {
    MusterData data;
    for (const char* realm : {"ashbury", "Ashbury", "Ash"}) {
        CharacterRecord c = test::character("_forever_", realm, "N");
        // Zero is a saved amount, unlike no amount, so each of these characters gets a group.
        c.money = 0;
        data.characters.push_back(c);
    }
    std::vector<std::string> labels;
    for (const GoldGroup& group : gold_overview(data).groups)
        labels.push_back(group.label);
    // The spellings sort bytewise, capitals before small letters. No faction is set, so the labels
    // end at the realm.
    EXPECT_EQ(labels, (std::vector<std::string>{"WoW Forever \xC2\xB7 Ash", "WoW Forever \xC2\xB7 Ashbury",
                                                "WoW Forever \xC2\xB7 ashbury"}));
}

TEST(MusterGold, SumsStopAtTheLargestValueInsteadOfOverflowing) {
    MusterData data;
    // Each at the saved maximum; together more than 64 bits hold.
    for (int i = 0; i < 10000; ++i) {
        CharacterRecord c = test::character("_forever_", "Ashbury", "Rich");
        c.money = 1'000'000'000'000'000;
        data.characters.push_back(std::move(c));
    }
    const GoldOverview overview = gold_overview(data);
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    // 10000 times 10^15 is 10^19, while the type ends near 9.22 * 10^18, so the sum would overflow
    // at the 9224th character and must stay at the limit from there on.
    EXPECT_EQ(overview.total, most);
    ASSERT_EQ(overview.groups.size(), 1u);
    EXPECT_EQ(overview.groups[0].total, most);
    // Only the money stops at the limit; the characters are still counted to the end.
    EXPECT_EQ(overview.groups[0].count, 10000);
    EXPECT_EQ(overview.summary, "Gold on all characters: 922,337,203,685,477g 58s 7c on 10000 characters.");
}

}  // namespace
}  // namespace hub
