/*
 * Turns the loaded characters into the rows of a list and into the choices of its game, realm and
 * faction pickers. character_rows keeps the characters that match a filter, sorts them and gives
 * each row its texts along with plain numbers to sort by; the time passed in is what "1 day ago"
 * is measured from. A row's index is the character's place in MusterData::characters, so the tests
 * compare orders through indices. In a filter an empty field lets everything through, which is
 * also the value of the first choice in each picker.
 */
#include "hub/muster/muster_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/muster/muster_filters.h"
#include "hub/muster/muster_keys.h"
#include "tests/hub/muster/muster_fixture.h"

namespace hub {
namespace {

using test::fixture_now;
using test::MusterFixture;

const std::string dash(not_saved_mark);

// Gives the places in the data in the order of the rows, not the positions of the rows themselves.
std::vector<std::uint64_t> indices_of(const std::vector<CharacterRow>& rows) {
    std::vector<std::uint64_t> indices;
    for (const CharacterRow& row : rows)
        indices.push_back(row.index);
    return indices;
}

// Joins both halves because they can differ: the value is what goes into a filter, the label is
// what is shown.
std::vector<std::string> labels_of(const std::vector<FilterItem>& items) {
    std::vector<std::string> labels;
    for (const FilterItem& item : items)
        labels.push_back(item.value + "=" + item.label);
    return labels;
}

TEST_F(MusterFixture, PickersOfferWhatTheCharactersHold) {
    EXPECT_EQ(
        game_filter_items(data),
        (std::vector<FilterItem>{{"", "Every game"}, {"_forever_", "WoW Forever"}, {"_classic_era_", "Classic"}}));
    // Without regard to case, a realm before the longer ones it begins, case twins kept apart;
    // the characters without a realm name last.
    EXPECT_EQ(
        labels_of(realm_filter_items(data)),
        (std::vector<std::string>{"=Every realm", "Ash=Ash", "Ashbury=Ashbury", "ashbury=ashbury", "Mistvale=Mistvale",
                                  "Stone's Reach=Stone's Reach", std::string(no_realm_value) + "=No realm name"}));
    EXPECT_EQ(faction_filter_items(data),
              (std::vector<FilterItem>{{"", "Every faction"}, {"Alliance", "Alliance"}, {"Horde", "Horde"}}));
}

TEST(MusterPickers, EmptyOrPartialData) {
    MusterData data;
    // The entry for everything is there even without characters, so a picker is never empty.
    EXPECT_EQ(game_filter_items(data), (std::vector<FilterItem>{{"", "Every game"}}));
    EXPECT_EQ(realm_filter_items(data), (std::vector<FilterItem>{{"", "Every realm"}}));
    EXPECT_EQ(faction_filter_items(data), (std::vector<FilterItem>{{"", "Every faction"}}));

    // Every character without a realm name: nothing to pick between.
    data.characters.push_back(test::character("_classic_era_", "", "Solo"));
    data.characters.push_back(test::character("_classic_era_", "42", "Digits"));
    data.characters.push_back(test::character("_other_", "Realm", "Name-Realm"));
    // All three count as having no realm name: an empty realm, one of digits only, and a name that
    // contains a hyphen. A "No realm name" choice would then select the same characters as "Every
    // realm", so it is left out.
    EXPECT_EQ(realm_filter_items(data), (std::vector<FilterItem>{{"", "Every realm"}}));
    // The folder "_other_" belongs to no known game and is not offered, though its character stays
    // in the data.
    EXPECT_EQ(game_filter_items(data), (std::vector<FilterItem>{{"", "Every game"}, {"_classic_era_", "Classic"}}));
    EXPECT_EQ(faction_filter_items(data), (std::vector<FilterItem>{{"", "Every faction"}}));
}

TEST_F(MusterFixture, RowsInTheirOrder) {
    using namespace test;
    // WoW Forever first; realms without regard to case (no realm first, Ashbury before its twin
    // ashbury); on a realm the higher level first, no level last, then names without case.
    EXPECT_EQ(indices_of(character_rows(data, {}, fixture_now)),
              (std::vector<std::uint64_t>{fen_forever, nameless_forever, eve_forever, alice_forever, bob_forever,
                                          cara_forever, dax_forever, aldra_forever, aldra_classic, brom_classic}));
}

TEST_F(MusterFixture, RowTextsAndSortValues) {
    const std::vector<CharacterRow> rows = character_rows(data, {}, fixture_now);
    const CharacterRow* alice = nullptr;
    const CharacterRow* nameless = nullptr;
    // Looks the rows up by index because sorting has moved them. The pointers stay valid since
    // rows is not changed afterwards.
    for (const CharacterRow& row : rows) {
        if (row.index == test::alice_forever) alice = &row;
        if (row.index == test::nameless_forever) nameless = &row;
    }
    ASSERT_TRUE(alice && nameless);

    CharacterRow expected;
    expected.index = test::alice_forever;
    expected.name = "Alice";
    expected.realm = "Ashbury";
    expected.game = "WoW Forever";
    expected.class_text = "Mage";
    expected.class_file = "MAGE";
    expected.level_text = "60";
    expected.faction_text = "Alliance";
    expected.gold_text = "130g";  // the inventory's money, newer than the details'
    // 93784 seconds are 86400 for the day, 7200 for two hours and 184 left over, which are
    // dropped.
    expected.played_text = "1d 2h";
    expected.last_seen_text = "1 day ago";  // the guide saw her last
    expected.level = 60;
    expected.money = 1300000;
    expected.played = 93784;
    expected.last_seen = 1700000900;
    expected.has_details = true;
    // Compares the whole row, so a field left at its default above is checked too.
    EXPECT_EQ(*alice, expected);

    // Known only to the guide: a dash wherever nothing was saved, and -1 to sort by.
    EXPECT_EQ(nameless->name, "Nameless-Realm");
    // A missing realm stays empty and gets no dash, unlike the other texts.
    EXPECT_EQ(nameless->realm, "");
    EXPECT_EQ(nameless->class_text, dash);
    EXPECT_EQ(nameless->level_text, dash);
    EXPECT_EQ(nameless->faction_text, "Horde");
    EXPECT_EQ(nameless->gold_text, dash);
    EXPECT_EQ(nameless->played_text, dash);
    EXPECT_EQ(nameless->last_seen_text, "3 weeks ago");
    EXPECT_EQ(nameless->level, -1);
    EXPECT_EQ(nameless->money, -1);
    EXPECT_EQ(nameless->played, -1.0);
    EXPECT_FALSE(nameless->has_details);
}

TEST(MusterRows, NothingSavedShowsDashesAndSortsBelowEverything) {
    MusterData data;
    data.characters.push_back(test::character("_forever_", "Ashbury", "Blank"));
    const std::vector<CharacterRow> rows = character_rows(data, {}, test::fixture_now);
    ASSERT_EQ(rows.size(), 1u);
    const CharacterRow& row = rows[0];
    // The dash is spelled out in UTF-8 bytes here. Comparing with not_saved_mark would still pass
    // if that mark were changed by mistake.
    for (const std::string* text :
         {&row.class_text, &row.level_text, &row.faction_text, &row.gold_text, &row.played_text, &row.last_seen_text})
        EXPECT_EQ(*text, "\xE2\x80\x94");
    EXPECT_EQ(row.level, -1);
    // With -1 instead of 0, a character known to have no money still sorts above one whose money
    // was never saved.
    EXPECT_EQ(row.money, -1);
    EXPECT_EQ(row.played, -1.0);
    EXPECT_EQ(row.last_seen, -1.0);
    EXPECT_EQ(row.class_file, "");
}

// A saved class name is used as it is. Without one the text is made from class_file by keeping the
// first character and lowering the rest: "DEATHKNIGHT" becomes "Deathknight", and "1ABC" becomes
// "1abc" because the letter after a digit is not treated as a first one.
TEST(MusterRows, ClassDisplayName) {
    CharacterRecord c;
    EXPECT_EQ(class_display_name(c), "");
    c.class_file = "DEATHKNIGHT";
    EXPECT_EQ(class_display_name(c), "Deathknight");
    c.class_file = "1ABC";
    EXPECT_EQ(class_display_name(c), "1abc");
    c.class_name = "Death Knight";
    EXPECT_EQ(class_display_name(c), "Death Knight");
}

TEST(MusterRows, OrderIsTotalWhenRealmsDifferOnlyInCase) {
    MusterData data;
    const char* realms[] = {"ashbury", "Ashbury", "ASHBURY", "Ashbury", "ashbury"};
    const std::int64_t levels[] = {10, 20, 30, 5, 40};
    for (int i = 0; i < 5; ++i) {
        CharacterRecord c = test::character("_forever_", realms[i], "N" + std::to_string(i));
        c.level = levels[i];
        data.characters.push_back(c);
    }
    data.characters.push_back(test::character("_classic_era_", "A", "First"));
    data.characters.push_back(test::character("_xyz_", "A", "Other"));
    // Inserting at the front moves the others up by one, so the character made from realms[i] ends
    // up at index i + 1.
    data.characters.insert(data.characters.begin(), test::character("_unknown_", "A", "Also other"));
    // Spellings bytewise ("ASHBURY" < "Ashbury" < "ashbury"), each by level; unknown games last.
    EXPECT_EQ(indices_of(character_rows(data, {}, 0)), (std::vector<std::uint64_t>{3, 2, 4, 5, 1, 6, 0, 7}));
}

TEST(MusterRows, SameLevelByNameWithoutCaseThenListOrder) {
    MusterData data;
    for (const char* name : {"bob", "Alice", "Bob", "alice"}) {
        CharacterRecord c = test::character("_forever_", "R", name);
        c.level = 60;
        data.characters.push_back(c);
    }
    // "Alice" and "alice" count as equal, and so do "bob" and "Bob", so each pair keeps its order
    // from the data. A bytewise comparison would give 1, 2, 3, 0 instead.
    EXPECT_EQ(indices_of(character_rows(data, {}, 0)), (std::vector<std::uint64_t>{1, 3, 0, 2}));
}

TEST_F(MusterFixture, FiltersKeepOnlyMatchingCharacters) {
    using namespace test;
    // The filter's fields are game, realm and faction, and a character has to match each one that
    // is set: WoW Forever, Ashbury and Alliance together leave out Cara, who is Horde. Realms
    // match by exact spelling, so "Ashbury" does not find Dax on "ashbury". Characters without a
    // realm name need a value of their own, because an empty realm already means every realm. The
    // indices are listed in row order, which is why Fen stands before Nameless.
    struct Case {
        MusterFilter filter;
        std::vector<std::uint64_t> indices;
    };
    const Case cases[] = {
        {{"_classic_era_", "", ""}, {aldra_classic, brom_classic}},
        {{"", std::string(no_realm_value), ""}, {fen_forever, nameless_forever}},
        {{"", "Ashbury", ""}, {alice_forever, bob_forever, cara_forever}},
        {{"", "ashbury", ""}, {dax_forever}},
        {{"", "Mistvale", ""}, {aldra_forever, aldra_classic}},
        {{"", "", "Horde"}, {fen_forever, nameless_forever, cara_forever, brom_classic}},
        {{"_forever_", "Ashbury", "Alliance"}, {alice_forever, bob_forever}},
        {{"_classic_era_", "Ashbury", ""}, {}},
        {{"", "none", ""}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(indices_of(character_rows(data, c.filter, fixture_now)), c.indices)
            << c.filter.game << "/" << c.filter.realm << "/" << c.filter.faction;
    }
}

}  // namespace
}  // namespace hub
