/*
 * Checks who_has_it, which takes loaded character data and a typed query and answers with a
 * headline, item labels and one row per holder. The fixture tests share one set of saved
 * characters and ask by id, by part of a name and with queries that find nothing. The plain tests
 * build their own MusterData by hand to reach the label limit and the handling of repeated
 * characters. Rows are expected with the largest total first, and row() builds them so that each
 * test states only the counts per place.
 */
#include "hub/muster/muster_search.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/hub/muster/muster_fixture.h"

namespace hub {
namespace {

using test::MusterFixture;

// Expected on an answer that found something; the prompt and the "No saved character" answers
// carry an empty note instead.
const std::string as_of_note =
    "Bags and worn gear are as of each character's last logout or reload, the bank as of its last bank visit, and "
    "mail as of its last mailbox visit.";
const std::string prompt = "Type two letters or more of an item's name, or an item id.";

// The counts go in the order bags, bank, worn, mail. The total is their plain sum, so a row whose
// total differs from its places fails the comparison. The sum has no upper bound, so this helper
// does not suit counts near the int64 limit.
WhoHasItRow row(std::uint64_t index, std::string label, std::string game, std::string class_file, std::int64_t bags,
                std::int64_t bank, std::int64_t worn, std::int64_t mail) {
    return WhoHasItRow{index, std::move(label),         std::move(game), std::move(class_file), bags, bank, worn,
                       mail,  bags + bank + worn + mail};
}

TEST_F(MusterFixture, AnItemIdFindsItsHoldersMostFirst) {
    // Spaces, tabs and line ends around the query are trimmed before the item: prefix is read. The
    // 232 is 200 for Brom, 21 + 10 for Alice and 1 for Cara.
    const WhoHasIt answer = who_has_it(data, " \titem:2589 \r\n");
    EXPECT_TRUE(answer.searched);
    EXPECT_EQ(answer.headline, "232 Linen Cloth on 3 characters");
    EXPECT_EQ(answer.note, as_of_note);
    EXPECT_EQ(answer.item_labels, (std::vector<std::string>{"Linen Cloth"}));
    EXPECT_EQ(answer.total, 232);
    EXPECT_EQ(answer.rows, (std::vector<WhoHasItRow>{
                               row(test::brom_classic, "Brom (Stone's Reach)", "Classic", "WARLOCK", 200, 0, 0, 0),
                               row(test::alice_forever, "Alice (Ashbury)", "WoW Forever", "MAGE", 21, 10, 0, 0),
                               row(test::cara_forever, "Cara (Ashbury)", "WoW Forever", "ROGUE", 0, 1, 0, 0),
                           }));
    // The bare id and an upper-case prefix ask the same.
    EXPECT_EQ(who_has_it(data, "2589"), answer);
    EXPECT_EQ(who_has_it(data, "ITEM:2589"), answer);
}

TEST_F(MusterFixture, AnyPlaceCountsWornAndMailToo) {
    // Alice wears both bands and has none in her bags or bank, so worn gear alone is enough to
    // make a row.
    const WhoHasIt band = who_has_it(data, "5000");
    EXPECT_EQ(band.headline, "2 Copper Band on 1 character");
    EXPECT_EQ(
        band.rows,
        (std::vector<WhoHasItRow>{row(test::alice_forever, "Alice (Ashbury)", "WoW Forever", "MAGE", 0, 0, 2, 0)}));

    // Mail keeps no names: the id alone finds it, labelled by its number.
    const WhoHasIt mail = who_has_it(data, "25");
    EXPECT_EQ(mail.headline, "5 Item 25 on 1 character");
    EXPECT_EQ(mail.item_labels, (std::vector<std::string>{"Item 25"}));
    EXPECT_EQ(
        mail.rows,
        (std::vector<WhoHasItRow>{row(test::alice_forever, "Alice (Ashbury)", "WoW Forever", "MAGE", 0, 0, 0, 5)}));
}

TEST_F(MusterFixture, APartOfANameMatchesSeveralItems) {
    const WhoHasIt answer = who_has_it(data, "CLOTH");
    EXPECT_TRUE(answer.searched);
    // The headline repeats the query in the case it was typed, while the match itself ignores
    // case. The 244 is 200 + 36 + 8: the counts of all matching items are added up in one row per
    // character.
    EXPECT_EQ(answer.headline, "244 items matching \"CLOTH\" on 3 characters");
    EXPECT_EQ(answer.item_labels, (std::vector<std::string>{"Linen Cloth", "Wool Cloth", "Silk Cloth"}));
    EXPECT_EQ(answer.rows, (std::vector<WhoHasItRow>{
                               row(test::brom_classic, "Brom (Stone's Reach)", "Classic", "WARLOCK", 200, 0, 0, 0),
                               row(test::alice_forever, "Alice (Ashbury)", "WoW Forever", "MAGE", 26, 10, 0, 0),
                               row(test::cara_forever, "Cara (Ashbury)", "WoW Forever", "ROGUE", 7, 1, 0, 0),
                           }));
}

TEST_F(MusterFixture, QueriesThatAreTooShortOrFindNothing) {
    struct Case {
        std::string query;
        bool searched;
        std::string headline;
    };
    // With searched false the query was not run and the headline is the prompt. That happens below
    // two characters after trimming, and for an id of zero however it is written: "000" is long
    // enough for a name but still reads as the number 0. "item:abc" has no number after the
    // prefix, so the whole text is searched as a name.
    const Case cases[] = {
        {"", false, prompt},
        {"   ", false, prompt},
        {"x", false, prompt},
        {" x\t", false, prompt},
        {"0", false, prompt},
        {"item:0", false, prompt},
        {"000", false, prompt},
        {"item:abc", true, "No saved character has \"item:abc\" in its bags, bank, worn gear or mail."},
        // Thirteen digits are no id: they are searched as a name.
        {"1234567890123", true, "No saved character has \"1234567890123\" in its bags, bank, worn gear or mail."},
        // An id nobody holds.
        {"999999999999", true, "No saved character has \"999999999999\" in its bags, bank, worn gear or mail."},
        {" zz ", true, "No saved character has \"zz\" in its bags, bank, worn gear or mail."},
        // Other control bytes are not trimmed.
        {"\vzz", true, "No saved character has \"\vzz\" in its bags, bank, worn gear or mail."},
    };
    for (const Case& c : cases) {
        const WhoHasIt answer = who_has_it(data, c.query);
        EXPECT_EQ(answer.searched, c.searched) << c.query;
        EXPECT_EQ(answer.headline, c.headline) << c.query;
        // The note about how old the counts are makes sense only beside counts, so it stays empty
        // here, for a prompt as well as for a search without a result.
        EXPECT_EQ(answer.note, "") << c.query;
        EXPECT_TRUE(answer.rows.empty()) << c.query;
        EXPECT_TRUE(answer.item_labels.empty()) << c.query;
        EXPECT_EQ(answer.total, 0) << c.query;
    }
}

TEST(MusterSearch, AtMostTwelveLabelsThenHowManyMore) {
    MusterData data;
    CharacterRecord c = test::character("_forever_", "Ashbury", "Hoarder");
    BagRecord bag;
    for (int i = 1; i <= 14; ++i) {
        const std::string link = test::link_of(100 + i, "Gem " + std::to_string(i));
        bag.items.push_back(test::bag_item(i, 100 + i, 1, -1, link));
        // A bag item alone does not put its name in the index, and no load fills it here, so the
        // test adds each link itself.
        index_item(data.item_index, 100 + i, link, -1);
    }
    c.bags.push_back(bag);
    data.characters.push_back(c);
    const WhoHasIt answer = who_has_it(data, "gem");
    // Twelve names plus one closing entry make 13, and 14 - 12 leaves the 2 in "and 2 more". The
    // headline still counts all 14 items.
    ASSERT_EQ(answer.item_labels.size(), 13u);
    EXPECT_EQ(answer.item_labels[0], "Gem 1");
    EXPECT_EQ(answer.item_labels[11], "Gem 12");
    EXPECT_EQ(answer.item_labels[12], "and 2 more");
    EXPECT_EQ(answer.headline, "14 items matching \"gem\" on 1 character");
}

TEST(MusterSearch, RowsPointAtTheFirstCharacterOfTheSameKey) {
    MusterData data;
    const std::string link = test::link_of(7, "Gem");
    for (const char* account : {"A", "B"}) {
        CharacterRecord c = test::character("_forever_", "Ashbury", "Twin");
        // The twins share flavour, realm and name, so only the account tells their keys apart. B
        // holds 2 gems and A holds 1, which fixes the order of the rows.
        c.id.account = account;
        BagRecord bag;
        bag.items.push_back(test::bag_item(1, 7, account[0] == 'A' ? 1 : 2, -1, link));
        c.bags.push_back(bag);
        data.characters.push_back(c);
    }
    data.characters.push_back(data.characters[0]);  // the same key again: the first one counts
    const WhoHasIt answer = who_has_it(data, "7");
    ASSERT_EQ(answer.rows.size(), 3u);
    // B comes first with 2 gems, at index 1. The two A rows follow, and the copy stored at
    // position 2 reports index 0, because a row's index is looked up by key and the first match
    // wins.
    EXPECT_EQ(answer.rows[0].index, 1u);
    EXPECT_EQ(answer.rows[1].index, 0u);
    EXPECT_EQ(answer.rows[2].index, 0u);
}

// Sums stop at the largest int64 value instead of overflowing, at each level: the count in the
// bags, the row's total and the answer's total.
TEST_F(MusterFixture, ExtremeCountsSaturateTheTotals) {
    const MusterData extreme = load_muster_data(fs.get(), {test::write_extreme_account(temp)});
    const WhoHasIt answer = who_has_it(extreme, "2589");
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    ASSERT_EQ(answer.rows.size(), 1u);
    EXPECT_EQ(answer.rows[0].in_bags, most);
    EXPECT_EQ(answer.rows[0].total, most);
    EXPECT_EQ(answer.total, most);
    EXPECT_EQ(answer.headline, "9,223,372,036,854,775,807 Linen Cloth on 1 character");
}

}  // namespace
}  // namespace hub
