/*
 * Checks how one auction house is picked from the remembered notes, the server's house list and
 * the player's characters, using plain records in memory. The helper choose() runs the same chain
 * for the tests: realm names become keys, the notes become rows of region "eu" for those keys, and
 * choose_house decides between them. The expected precedence is a usable viewing choice, then a
 * note that fits, then a guess from the list, and finally an empty choice.
 */
#include "auction/desk/house_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prices/settings/realm_names.h"

namespace hub {
namespace {

constexpr double now = 1'700'000'000;

// An empty realm makes a note for the whole region, with a key such as "eu||Horde". A scan of 0
// means that the note has no scan time, so its age comes from at.
lw::HouseMatch match(std::string realm, std::string faction, std::string house, bool manual, double at,
                     double scan = 0) {
    lw::HouseMatch m;
    m.region = "eu";
    // Copied, not moved, because the next line still needs realm to build the key.
    m.realm = realm;
    m.realm_key = lw::realm_key(realm);
    m.faction = std::move(faction);
    m.house = std::move(house);
    m.manual = manual;
    m.at = at;
    m.scan = scan;
    return m;
}

// The listing count ranks houses in the guess, and a house that names realms is left out of it, so
// these two arguments steer most cases.
lw::V2House house(std::string id, std::string faction, std::int64_t listings, std::vector<std::string> realms = {}) {
    lw::V2House h;
    h.id = std::move(id);
    h.faction = std::move(faction);
    h.listingCount = listings;
    h.updated = now - 3600;
    h.realms = std::move(realms);
    return h;
}

lw::V2HouseList list_of(std::vector<lw::V2House> houses) {
    lw::V2HouseList list;
    list.updated = now - 3600;
    list.houses = std::move(houses);
    return list;
}

CharacterFactions characters(std::vector<std::pair<std::string, double>> pairs) {
    // Captures a copy, so the function can be called after the argument is gone and gives the same
    // pairs each time.
    return [pairs] { return pairs; };
}

HouseChoice choose(const lw::HouseMatchNotes& notes, const lw::V2HouseList* list,
                   const std::vector<std::string>& realms = {"Stormrage"},
                   const CharacterFactions& who = characters({{"Horde", now}})) {
    // The same keys go to the row filter and to choose_house; with different sets the rows and the
    // decision would disagree about the player's realms.
    const std::vector<std::string> keys = realm_key_set(realms);
    return choose_house(notes, house_match_rows(notes, "eu", keys), list, "eu", keys, 0, now, who);
}

TEST(HouseChoice, RealmKeys) {
    // "Azjol-Nerub" and "azjolnerub" share one key and count once. The empty name and "' -" leave
    // no characters for a key and are dropped.
    EXPECT_EQ(realm_key_set({"Azjol-Nerub", "Stormrage", "azjolnerub", "", "' -"}),
              (std::vector<std::string>{"azjolnerub", "stormrage"}));
}

TEST(HouseChoice, RowsOfTheRegionAndRealmsNewestFirst) {
    lw::HouseMatchNotes notes;
    notes.matches = {
        match("Stormrage", "Horde", "1-horde", true, 100), match("Frostmane", "Horde", "2-horde", true, 500),
        match("", "Alliance", "3-alliance", false, 50, 300), match("Argent", "Horde", "4-horde", true, 300),
        match("Argent", "Alliance", "5-alliance", true, 300)};
    // Frostmane has the newest time, 500, so it would come first if the region filter let it
    // through.
    notes.matches[1].region = "us";
    const std::vector<HouseMatchRow> rows = house_match_rows(notes, "eu", realm_key_set({"Stormrage", "Argent"}));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].label, "Alliance") << "the scan's time, 300, and the shortest label of equal times";
    EXPECT_EQ(rows[0].since, 300);
    EXPECT_EQ(rows[0].key, "eu||Alliance");
    EXPECT_EQ(rows[1].label, "Alliance - Argent");
    EXPECT_EQ(rows[2].label, "Horde - Argent");
    EXPECT_EQ(rows[3].label, "Horde - Stormrage");
    EXPECT_EQ(rows[3].key, "eu|stormrage|Horde");
    EXPECT_TRUE(rows[3].manual);

    // Four are the five notes less the one moved to "us".
    const std::vector<HouseMatchRow> all = house_match_rows(notes, "eu", {});
    EXPECT_EQ(all.size(), 4u) << "no realms: every note of the region";
    const std::vector<HouseMatchRow> few = house_match_rows(notes, "eu", realm_key_set({"Stormrage"}));
    // The Stormrage note and the Alliance note without a realm, which fits whatever realms are
    // asked for.
    EXPECT_EQ(few.size(), 2u);
}

TEST(HouseChoice, ViewingAnotherHouseNeedsItInTheList) {
    const lw::V2HouseList list = list_of({house("1-horde", "Horde", 10), house("7-alliance", "Alliance", 5)});
    lw::HouseMatchNotes notes;
    notes.viewing = "other:7-alliance";
    HouseChoice c = choose(notes, &list);
    EXPECT_EQ(c.house_id, "7-alliance");
    EXPECT_TRUE(c.viewing_other);
    EXPECT_FALSE(c.house_claimed);
    // A house missing from the list cannot be viewed, so the automatic rule takes over and the
    // Horde character leads to 1-horde.
    notes.viewing = "other:8-alliance";
    c = choose(notes, &list);
    EXPECT_EQ(c.house_id, "1-horde");
    EXPECT_FALSE(c.viewing_other);
    // The prefix without a house id counts as no choice.
    notes.viewing = "other:";
    EXPECT_EQ(choose(notes, &list).house_id, "1-horde");
    notes.viewing = "other:7-alliance";
    EXPECT_EQ(choose(notes, nullptr).house_id, "") << "no list, no other house";
}

TEST(HouseChoice, ViewingANotedHouseBeatsTheAutomaticRule) {
    const lw::V2HouseList list = list_of({house("1-horde", "Horde", 10), house("2-horde", "Horde", 5)});
    lw::HouseMatchNotes notes;
    notes.matches = {match("", "Horde", "1-horde", false, 50, 60), match("Stormrage", "Horde", "2-horde", true, 40)};
    notes.viewing = "eu||Horde";
    HouseChoice c = choose(notes, &list);
    EXPECT_EQ(c.house_id, "1-horde");
    EXPECT_EQ(c.match_key, "eu||Horde");
    EXPECT_FALSE(c.house_claimed);
    // The manual note of the realm would win automatically.
    notes.viewing.clear();
    c = choose(notes, &list);
    // The manual note wins although its time, 40, is older than the scan's 60, so time alone does
    // not decide between notes.
    EXPECT_EQ(c.house_id, "2-horde");
    EXPECT_TRUE(c.house_claimed);
    EXPECT_TRUE(c.match_manual);
    EXPECT_EQ(c.match_realm, "Stormrage");
    // A viewed row whose house left a usable list is not used.
    notes.viewing = "eu||Horde";
    // 1-horde is gone from this list, so the viewed row is passed over and the realm's own note is
    // taken.
    const lw::V2HouseList without = list_of({house("2-horde", "Horde", 5)});
    EXPECT_EQ(choose(notes, &without).house_id, "2-horde");
    // Without a usable list any house of the row does.
    const lw::V2HouseList empty = list_of({});
    EXPECT_EQ(choose(notes, &empty).house_id, "1-horde");
}

TEST(HouseChoice, TheFactionOrderDecidesBetweenNotes) {
    lw::HouseMatchNotes notes;
    notes.matches = {match("", "Horde", "1-horde", false, 50, 60), match("", "Alliance", "3-alliance", false, 50, 60)};
    const lw::V2HouseList list = list_of({house("1-horde", "Horde", 10), house("3-alliance", "Alliance", 50)});
    // Horde wins with 10 listings against 50: between notes the character's faction counts, not
    // the size of the house.
    EXPECT_EQ(choose(notes, &list, {}, characters({{"Horde", now}})).house_id, "1-horde");
    // The character seen last puts its faction first; here Alliance is ten seconds ahead.
    EXPECT_EQ(choose(notes, &list, {}, characters({{"Horde", now - 10}, {"Alliance", now}})).house_id, "3-alliance");
    EXPECT_EQ(choose(notes, &list, {}, characters({})).house_id, "3-alliance") << "Alliance when nobody is known";
    // A missing function is allowed and gives the same order as an empty answer.
    EXPECT_EQ(choose(notes, &list, {}, nullptr).house_id, "3-alliance");
}

TEST(HouseChoice, TheGuess) {
    const lw::V2HouseList list =
        list_of({house("1-horde", "Horde", 10), house("2-horde", "Horde", 30),
                 house("4-horde", "Horde", 99, {"Stormrage"}), house("3-alliance", "Alliance", 50)});
    lw::HouseMatchNotes notes;
    HouseChoice c = choose(notes, &list);
    // 4-horde has the most listings, 99, but names realms and is skipped. Of the other Horde
    // houses, 30 listings beat 10, and having two candidates makes the guess unsure.
    EXPECT_EQ(c.house_id, "2-horde");
    EXPECT_EQ(c.house_faction, "Horde");
    EXPECT_TRUE(c.house_unsure);
    EXPECT_EQ(c.match_key, "");
    const lw::V2HouseList one = list_of({house("1-horde", "Horde", 10), house("3-alliance", "Alliance", 50)});
    c = choose(notes, &one);
    EXPECT_EQ(c.house_id, "1-horde");
    // A single fitting house leaves no doubt; the larger Alliance house does not count against it.
    EXPECT_FALSE(c.house_unsure);
    const lw::V2HouseList alliance_only = list_of({house("3-alliance", "Alliance", 50)});
    c = choose(notes, &alliance_only);
    EXPECT_EQ(c.house_id, "3-alliance") << "the next faction in order";
    EXPECT_EQ(c.house_faction, "Alliance");
}

TEST(HouseChoice, NothingWhenTheNotesCannotBeRead) {
    const lw::V2HouseList list = list_of({house("1-horde", "Horde", 10)});
    lw::HouseMatchNotes notes;
    // Even with a list that would allow a guess, unreadable notes stop the choice, since a choice
    // made by hand may be among them.
    notes.ok = false;
    EXPECT_EQ(choose(notes, &list), HouseChoice{});
    bool asked = false;
    // The result is ignored on purpose; this call matters just for whether the function is run.
    choose(notes, &list, {"Stormrage"}, [&] {
        asked = true;
        return std::vector<std::pair<std::string, double>>{};
    });
    EXPECT_FALSE(asked) << "the characters are read only when the automatic rule runs";
    EXPECT_EQ(choose(lw::HouseMatchNotes{}, nullptr), HouseChoice{}) << "no list, no notes";
}

}  // namespace
}  // namespace hub
