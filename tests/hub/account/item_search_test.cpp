/*
 * Checks the item search over saved characters: an id, a text or both select a set of item ids,
 * and bags, bank, worn gear and mail are counted by those ids. The fixture tests read characters
 * from files written into a temporary folder, while most others build them in memory with
 * character() and give(). by_id and by_text run one half of a query, and holder_keys flattens the
 * result so one comparison covers who holds the item, how many and in what order.
 */
#include "hub/account/item_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/platform/file_system.h"
#include "hub/account/account_texts.h"
#include "tests/hub/account/account_fixture.h"
#include "tests/hub/account/extreme_account_fixture.h"
#include "tests/support/temp_folder.h"

namespace hub {
namespace {

constexpr std::int64_t int64_max = std::numeric_limits<std::int64_t>::max();

std::string link_named(std::int64_t id, std::string_view name) {
    return "|cffffffff|Hitem:" + std::to_string(id) + "::::|h[" + std::string(name) + "]|h|r";
}

CharacterRecord character(std::string realm, std::string name) {
    CharacterRecord c;
    c.id.flavor = "_forever_";
    c.id.account = "ACCT";
    // The label is made before realm and name are moved from, because their contents can no longer
    // be relied on afterwards.
    c.label = account_label(name, realm);
    c.id.realm = std::move(realm);
    c.id.name = std::move(name);
    return c;
}

// Puts one stack into the character's first bag, making that bag when there is none. The slot is
// the number of items plus one, so stacks get slots 1, 2, 3 in the order given. Without a link the
// item has an id but no name to search.
void give(CharacterRecord& c, std::int64_t id, std::int64_t count, std::string link = {}) {
    if (c.bags.empty()) c.bags.push_back(BagRecord{0, 16, 0, {}});
    auto& items = c.bags[0].items;
    items.push_back(BagItem{static_cast<std::int32_t>(items.size() + 1), id, count, -1, std::move(link)});
}

// Keeps the order of the result, so comparing with a list also checks the sorting. Alice of
// Ashbury with 31 becomes "Ashbury/Alice=31".
std::vector<std::string> holder_keys(const ItemSearchResult& result) {
    std::vector<std::string> keys;
    for (const ItemHolder& h : result.holders)
        keys.push_back(h.id.realm + "/" + h.id.name + "=" + std::to_string(h.total));
    return keys;
}

ItemSearchResult by_id(const std::vector<CharacterRecord>& characters, std::int64_t id) {
    return search_items(characters, ItemQuery{id, ""});
}

// An id of 0 means no id, which leaves the text alone to find the items.
ItemSearchResult by_text(const std::vector<CharacterRecord>& characters, std::string text) {
    return search_items(characters, ItemQuery{0, std::move(text)});
}

class ItemSearchFixture : public ::testing::Test {
protected:
    // Members are initialized in the order they are declared, and later ones use earlier ones: the
    // account files go into temp, and forever is read through fs. Moving forever above fs would
    // use a pointer that is not set yet.
    lw::test::TempFolder temp;
    test::FixtureAccount fixture = test::write_fixture_account(temp);
    std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
    std::vector<CharacterRecord> forever = read_all_characters(fs.get(), fixture.forever, nullptr);
};

TEST_F(ItemSearchFixture, ByIdCountsBagsBankGearAndMail) {
    struct Case {
        std::int64_t id;
        std::vector<std::string> holders;
        std::int64_t total;
    };
    for (const Case& c : std::vector<Case>{
             // Two linen stacks in the bags and one in the bank; the bag numbered 200 was never read.
             {2589, {"Ashbury/Alice=31", "Ashbury/Cara=1"}, 32},
             {4306, {"Ashbury/Cara=7", "Ashbury/Alice=3"}, 10},
             // In the bank and in one gear slot.
             {19019, {"Ashbury/Alice=2"}, 2},
             // Worn in two slots.
             {5000, {"Ashbury/Alice=2"}, 2},
             // Only in the mail, saved under the number 25 and the text "25".
             {25, {"Ashbury/Alice=5"}, 5},
             // The gear entry of slot 31 was never read.
             {5001, {}, 0},
         }) {
        const ItemSearchResult result = by_id(forever, c.id);
        EXPECT_EQ(result.item_ids, std::vector<std::int64_t>{c.id});
        EXPECT_EQ(holder_keys(result), c.holders) << c.id;
        EXPECT_EQ(result.total, c.total) << c.id;
    }
}

TEST_F(ItemSearchFixture, ByNameMatchesEveryItemWhoseNameHoldsTheText) {
    struct Case {
        const char* text;
        std::vector<std::int64_t> ids;
        std::vector<std::string> holders;
    };
    // "cloth" matches three ids, and a holder gets one sum over them: Alice has 31 + 2 + 3 = 36
    // and Cara 1 + 7 = 8. Blanks around the text are dropped and case is ignored, but blanks
    // inside must match exactly, so two spaces do not find "Linen Cloth".
    for (const Case& c : std::vector<Case>{
             {"cloth", {2589, 2592, 4306}, {"Ashbury/Alice=36", "Ashbury/Cara=8"}},
             {"  SILK\t", {4306}, {"Ashbury/Cara=7", "Ashbury/Alice=3"}},
             {"wOOL cLOTH", {2592}, {"Ashbury/Alice=2"}},
             {"copper band", {5000}, {"Ashbury/Alice=2"}},
             {"Stormcaller", {19019}, {"Ashbury/Alice=2"}},
             // Words outside the brackets and gear that was never read do not match.
             {"hitem", {}, {}},
             {"out of range", {}, {}},
             {"a shirt", {}, {}},
             {"linen  cloth", {}, {}},
         }) {
        const ItemSearchResult result = by_text(forever, c.text);
        EXPECT_EQ(result.item_ids, c.ids) << c.text;
        EXPECT_EQ(holder_keys(result), c.holders) << c.text;
    }
}

TEST_F(ItemSearchFixture, HoldersCarryWhereAndWhenEachCountWasSaved) {
    const ItemSearchResult result = by_text(forever, "Cloth");
    ASSERT_EQ(result.holders.size(), 2u);
    // The first four counts add up to the fifth: 26 + 10 + 0 + 0 = 36 here, and 7 + 1 = 8 for
    // Cara.
    const ItemHolder alice{"_forever_", "ACCT1", "Ashbury", "Alice", "Alice (Ashbury)", "Alliance", "MAGE",    26,
                           10,          0,       0,         36,      1700000500,        1699900000, 1700000100};
    const ItemHolder cara{"_forever_", "ACCT1", "Ashbury", "Cara", "Cara (Ashbury)", "Horde", "ROGUE", 7,
                          1,           0,       0,         8,      1699990000,       0,       0};
    EXPECT_EQ(result.holders[0], alice);
    EXPECT_EQ(result.holders[1], cara);
    EXPECT_EQ(result.total, 44);
}

TEST_F(ItemSearchFixture, SearchesAcrossFlavours) {
    std::vector<CharacterRecord> all = read_all_characters(fs.get(), fixture.classic, nullptr);
    all.insert(all.end(), forever.begin(), forever.end());
    const ItemSearchResult result = by_text(all, "linen");
    EXPECT_EQ(holder_keys(result),
              (std::vector<std::string>{"Stone's Reach/Brom=200", "Ashbury/Alice=31", "Ashbury/Cara=1"}));
    EXPECT_EQ(result.holders[0].id.flavor, "_classic_era_");
    EXPECT_EQ(result.holders[0].label, "Brom (Stone's Reach)");
    EXPECT_EQ(result.total, 232);
}

TEST_F(ItemSearchFixture, AnIdAndATextAddTheirMatches) {
    // "silk" finds 4306 and the id adds 6948; item_ids comes back in ascending order. Alice's 4
    // are 3 of the first and 1 of the second, which lies in her mail.
    const ItemSearchResult result = search_items(forever, ItemQuery{6948, "silk"});
    EXPECT_EQ(result.item_ids, (std::vector<std::int64_t>{4306, 6948}));
    EXPECT_EQ(holder_keys(result), (std::vector<std::string>{"Ashbury/Cara=7", "Ashbury/Alice=4"}));
    EXPECT_EQ(result.holders[1].in_mail, 1);

    // No id (0 or less) and too little text: nothing is searched.
    for (const ItemQuery& query :
         {ItemQuery{0, ""}, ItemQuery{-2589, "l"}, ItemQuery{0, " \t\r\n"}, ItemQuery{0, "c "}}) {
        // -2589 is not read as 2589, and "c " is one letter once its blank is dropped. The result
        // equals a new, empty one, so item_ids is empty too.
        EXPECT_EQ(search_items(forever, query), ItemSearchResult{}) << query.text;
    }
}

TEST_F(ItemSearchFixture, AnIdNobodyHoldsIsStillMatched) {
    const ItemSearchResult result = by_id(forever, 99999);
    // An id is reported as asked for, whether held or not, while a text that matches nothing
    // leaves item_ids empty.
    EXPECT_EQ(result.item_ids, std::vector<std::int64_t>{99999});
    EXPECT_TRUE(result.holders.empty());
    EXPECT_EQ(result.total, 0);
}

TEST(ItemSearch, NameMatching) {
    struct Case {
        const char* name;
        const char* text;
        bool matches;
    };
    // A text needs at least two bytes, counted after the spaces, tabs and line ends around it are
    // dropped. Blanks inside it stay, so "en cl" is found across the two words. Case is ignored
    // for ASCII letters alone: in "BRäU" the ä has the same bytes as in the name, while Ä has
    // others.
    for (const Case& c : std::vector<Case>{
             {"Linen Cloth", "LINEN", true},
             {"Linen Cloth", "en cl", true},
             {"Linen Cloth", "\t linen\r\n", true},
             {"Linen Cloth", "\vlinen", false},  // vertical tab and form feed are not blanks
             {"Linen Cloth", "linen\f", false},
             {"Linen Cloth", "L", false},    // one letter is too little
             {"Linen Cloth", " n ", false},  // so is one letter between blanks
             {"Ab", "ab", true},
             {"Bräu", "BRäU", true},  // letters outside ASCII match byte for byte only
             {"Bräu", "BRÄU", false},
             {"Zoë's Ring", "ZOË", false},
             {"Zoë's Ring", "ë", true},  // two bytes
         }) {
        CharacterRecord holder = character("R", "N");
        give(holder, 7, 1, link_named(7, c.name));
        const ItemSearchResult result = by_text({holder}, c.text);
        EXPECT_EQ(!result.holders.empty(), c.matches) << c.name << " / " << c.text;
        EXPECT_EQ(result.item_ids, c.matches ? std::vector<std::int64_t>{7} : std::vector<std::int64_t>{})
            << c.name << " / " << c.text;
    }
}

TEST(ItemSearch, OnlyTheFirstBracketedNameOfALinkIsSearched) {
    CharacterRecord holder = character("R", "N");
    give(holder, 7, 1, "|Hitem:7::::|h|r");              // no name at all
    give(holder, 8, 1, "[Sword] of the [Bear]");         // the name is "Sword"
    give(holder, 9, 1, "");                              // no link
    holder.gear[1] = "|Hitem:10::::|h[Bear Helm]|h|r";   // the gear's own link names it
    holder.gear[2] = "[Bear Cloak] without an item id";  // not readable as gear
    // Item 8 is not found although "Bear" stands in its second brackets, and gear slot 2 is left
    // out because it has no item id to count under.
    EXPECT_EQ(by_text({holder}, "bear").item_ids, std::vector<std::int64_t>{10});
    EXPECT_EQ(by_text({holder}, "item").item_ids, std::vector<std::int64_t>{});
    EXPECT_EQ(by_text({holder}, "sword").item_ids, std::vector<std::int64_t>{8});
    // Held under its id, an item without a name is counted all the same.
    EXPECT_EQ(by_id({holder}, 9).total, 1);
}

TEST(ItemSearch, MailCountsWhenTheIdMatchedAnywhere) {
    CharacterRecord bags = character("R", "Bags");
    give(bags, 6948, 1, link_named(6948, "Hearthstone"));
    CharacterRecord mail = character("R", "Mail");
    // These mail entries hold an id and a count but no link, so the name has to be learned
    // elsewhere. Here it comes from the bags of another character, and the 3 in the mail then
    // count by id.
    mail.mail = MailRecord{1700000000, 2, 2, 0, {{6948, 3}, {777, 1}}};
    CharacterRecord other = character("R", "Other");
    other.mail = MailRecord{1700000000, 1, 1, 0, {{777, 4}}};

    const ItemSearchResult result = by_text({bags, mail, other}, "hearth");
    EXPECT_EQ(result.item_ids, std::vector<std::int64_t>{6948});
    ASSERT_EQ(holder_keys(result), (std::vector<std::string>{"R/Mail=3", "R/Bags=1"}));
    EXPECT_EQ(result.holders[0].in_mail, 3);
    EXPECT_EQ(result.holders[0].mail_time, 1700000000);
    EXPECT_EQ(result.holders[1].mail_time, 0);  // no mail saved

    // A mail-only item has no name to match, but its id finds it.
    EXPECT_TRUE(by_text({bags, mail, other}, "777").holders.empty());
    EXPECT_EQ(holder_keys(by_id({bags, mail, other}, 777)), (std::vector<std::string>{"R/Other=4", "R/Mail=1"}));
}

TEST(ItemSearch, WornCountsSlotsNotStacks) {
    CharacterRecord c = character("R", "N");
    c.gear[11] = link_named(5000, "Copper Band");
    c.gear[12] = link_named(5000, "Copper Band");
    // The stack adds its count of 5 to in_bags while each gear slot adds 1 to worn, so the total
    // is 5 + 2 = 7.
    give(c, 5000, 5, link_named(5000, "Copper Band"));
    const ItemSearchResult result = by_id({c}, 5000);
    ASSERT_EQ(result.holders.size(), 1u);
    EXPECT_EQ(result.holders[0].worn, 2);
    EXPECT_EQ(result.holders[0].in_bags, 5);
    EXPECT_EQ(result.holders[0].total, 7);
}

TEST(ItemSearch, HoldersByTotalThenNameThenRealm) {
    std::vector<CharacterRecord> characters;
    // The larger total comes first, then the name decides, then the realm. Names compare byte by
    // byte with case, so "Al" comes before "Alice", and "bob" after both because small letters
    // follow capitals in ASCII. The three Alices are told apart by realm: R, Rb, Z.
    for (const auto& [realm, name, count] : std::vector<std::tuple<const char*, const char*, int>>{
             {"R", "bob", 5},
             {"Z", "Alice", 5},
             {"Rb", "Alice", 5},
             {"R", "Alice", 5},
             {"R", "Al", 5},
             {"R", "Zed", 9},
             {"R", "Nobody", 0},
             {"R", "\xc3\x89mile", 5},  // a non-ASCII first byte sorts after every ASCII one
         }) {
        CharacterRecord c = character(realm, name);
        // With a count of 0 the character gets no bag at all and must be missing from the result.
        if (count > 0) give(c, 7, count, link_named(7, "Thing"));
        characters.push_back(std::move(c));
    }
    const ItemSearchResult result = by_id(characters, 7);
    EXPECT_EQ(holder_keys(result), (std::vector<std::string>{"R/Zed=9", "R/Al=5", "R/Alice=5", "Rb/Alice=5",
                                                             "Z/Alice=5", "R/bob=5", "R/\xc3\x89mile=5"}));
    // One holder of 9 and six of 5 make 9 + 30 = 39.
    EXPECT_EQ(result.total, 39);
}

// Each saved count is at most 1e15, yet ten thousand stacks of them pass what 64 bits hold: every
// sum stops at the largest value instead of wrapping round to a negative count.
TEST(ItemSearch, SumsOfExtremeCountsSaturate) {
    lw::test::TempFolder temp;
    const lw::WowFlavor flavour = test::write_extreme_accounts(temp);
    std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
    std::vector<std::string> errors;
    // Errors are collected here, so a file that could not be read does not pass for an account
    // with fewer items.
    const std::vector<CharacterRecord> characters = read_all_characters(fs.get(), flavour, &errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(characters.size(), 10u * test::extreme_rich_per_account + 1);

    // 10000 * 1e15 is 1e19, above the largest 64-bit value of about 9.22e18, so the bag sum
    // reaches the top before the last stack is added. Matching by id and by name must count alike.
    for (const ItemSearchResult& result : {by_id(characters, 2589), by_text(characters, "LINEN")}) {
        ASSERT_EQ(result.holders.size(), 1u);
        EXPECT_EQ(result.holders[0].id.name, "Hoarder");
        EXPECT_EQ(result.holders[0].in_bags, int64_max);
        EXPECT_EQ(result.holders[0].total, int64_max);
        EXPECT_EQ(result.total, int64_max);
    }

    // Two such holders, with mail and bank on top: every place and the grand total stop at the top.
    const auto found = std::find_if(characters.begin(), characters.end(),
                                    [](const CharacterRecord& c) { return c.id.name == "Hoarder"; });
    ASSERT_NE(found, characters.end());
    CharacterRecord hoarder = *found;
    hoarder.bank = hoarder.bags;
    hoarder.mail = MailRecord{1, 1, 1, 0, {{2589, test::extreme_count}}};
    CharacterRecord second = hoarder;
    second.id.name = "Hoarder2";
    const ItemSearchResult both = by_id({hoarder, second}, 2589);
    ASSERT_EQ(both.holders.size(), 2u);
    // Both totals stand at the same top value, so the name decides the order, and "Hoarder" comes
    // before the longer "Hoarder2".
    EXPECT_EQ(both.holders[0].id.name, "Hoarder");
    EXPECT_EQ(both.holders[0].in_bank, int64_max);
    EXPECT_EQ(both.holders[0].in_mail, test::extreme_count);
    EXPECT_EQ(both.holders[1].total, int64_max);
    EXPECT_EQ(both.total, int64_max);

    // Money: ten thousand characters of 1e15 copper each.
    std::int64_t money = 0;
    // A character saved without money adds 0.
    for (const CharacterRecord& c : characters)
        money = saturating_add(money, c.money.value_or(0));
    EXPECT_EQ(money, int64_max);
    EXPECT_EQ(characters.back().money, test::extreme_count);
}

TEST(ItemSearch, MailSumsSaturateToo) {
    CharacterRecord c = character("R", "N");
    give(c, 1, 1, link_named(1, "Ore"));
    give(c, 2, 1, link_named(2, "Ore"));
    // Two ids share the name "Ore", so both mail counts are added up for one holder. int64_max - 1
    // taken twice passes the limit at the second addition, and the 2 from the bags must then leave
    // the total at the top.
    c.mail = MailRecord{0, 0, 0, 0, {{1, int64_max - 1}, {2, int64_max - 1}}};
    const ItemSearchResult result = by_text({c}, "ore");
    ASSERT_EQ(result.holders.size(), 1u);
    EXPECT_EQ(result.holders[0].in_mail, int64_max);
    EXPECT_EQ(result.holders[0].in_bags, 2);
    EXPECT_EQ(result.holders[0].total, int64_max);
}

}  // namespace
}  // namespace hub
