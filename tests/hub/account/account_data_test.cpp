/*
 * Checks how saved account tables become CharacterRecord lists. The fixture tests write files into
 * a temporary folder and read them through the file system, which also covers refusals and error
 * lines; the plain tests parse a piece of Lua text and hand the tables straight to
 * characters_from_tables or to one of the list and value readers. In characters_from_tables the
 * first table brings details, inventory and gold points and the second brings the guide; what they
 * say about one realm and name ends up in one record. Null stands for a table that is not there.
 */
#include "hub/account/account_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "tests/hub/account/account_fixture.h"
#include "tests/hub/archive/archive_test_support.h"
#include "tests/support/temp_folder.h"

namespace hub {
namespace {

using test::lua;

// Keeps the order of the records, so comparing the result checks both who is there and how they
// are sorted. A record without a realm gives a key that begins with the slash.
std::vector<std::string> keys_of(const std::vector<CharacterRecord>& records) {
    std::vector<std::string> keys;
    for (const CharacterRecord& r : records)
        keys.push_back(r.id.realm + "/" + r.id.name);
    return keys;
}

// Realm and name must match to the letter, so Ashbury and ashbury are two realms. The pointer
// leads into the given vector and is good only as long as that vector lives unchanged; null means
// no such character.
const CharacterRecord* find(const std::vector<CharacterRecord>& records, std::string_view realm,
                            std::string_view name) {
    for (const CharacterRecord& r : records) {
        if (r.id.realm == realm && r.id.name == name) return &r;
    }
    return nullptr;
}

// Members are built in the order they stand in: temp has to come before fixture, whose files are
// written into it.
class AccountDataFixture : public ::testing::Test {
protected:
    lw::test::TempFolder temp;
    test::FixtureAccount fixture = test::write_fixture_account(temp);
    std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
};

TEST_F(AccountDataFixture, ReadsEveryCharacterOfTheFlavourInRealmAndNameOrder) {
    std::vector<std::string> errors;
    const std::vector<CharacterRecord> records = read_all_characters(fs.get(), fixture.forever, &errors);

    // Bytewise: digits before capitals before small letters; the guide's realm-less entry first.
    EXPECT_EQ(keys_of(records),
              (std::vector<std::string>{"/Nameless-Realm", "123/Fen", "Ash/Eve", "Ashbury/Alice", "Ashbury/Cara",
                                        "Ashbury/bob", "Mistvale/Aldra", "ashbury/Dax"}));
    for (const CharacterRecord& r : records) {
        EXPECT_EQ(r.id.flavor, "_forever_");
        EXPECT_EQ(r.id.account, "ACCT1");
    }
    // The file cut short is left out with one line; the earlier name and per-character files are not read.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(fixture.cut_short_path + ": ", 0), 0u) << errors[0];
    EXPECT_GT(errors[0].size(), fixture.cut_short_path.size() + 2);

    EXPECT_EQ(read_all_characters(fs.get(), fixture.forever, nullptr).size(), records.size());
}

TEST_F(AccountDataFixture, ReadsAWholeCharacter) {
    const std::vector<CharacterRecord> records = read_all_characters(fs.get(), fixture.forever, nullptr);
    const CharacterRecord* alice = find(records, "Ashbury", "Alice");
    ASSERT_NE(alice, nullptr);

    CharacterRecord want;
    want.id.flavor = "_forever_";
    want.id.account = "ACCT1";
    want.id.realm = "Ashbury";
    want.id.name = "Alice";
    want.label = "Alice (Ashbury)";
    want.shown_realm = "Ashbury";
    want.has_details = want.has_inventory = want.has_guide = true;
    want.faction = "Alliance";  // the guide's faction does not replace a saved one
    want.race = want.race_file = "Human";
    want.class_name = "Mage";
    want.class_file = "MAGE";
    want.level = 60;
    // A saved 0 is a value and differs from an absent one.
    want.xp = 0;
    want.xp_max = 100;
    want.rested = 5;
    want.resting = true;
    want.zone = want.hearth = "Stonehaven";
    want.subzone = "The Market";
    want.spec = "Frost";
    want.item_level = 62;
    want.money = 1300000;  // the inventory was saved after the details
    want.played = PlayedTime{93784, 3660, 1700000000};
    want.primary_professions = {{"Tailoring", 150, 300}, {"Enchanting", 75, 150}};
    want.secondary_professions = {{"Cooking", 1500, 0}};
    want.gear = {
        {1, std::string(test::blade_link)}, {11, std::string(test::band_link)}, {12, std::string(test::band_link)}};
    want.has_skills = want.has_reputation = want.has_professions = true;
    want.skills = {
        {"Tailoring", 150, 300, "Professions"}, {"Swords", 290, 300, "Weapon Skills"}, {"Defense", 300, 0, ""}};
    want.reputations = {{"Stormwind", 8, 999, 1000, "Alliance"},
                        {"Ironforge", 5, std::nullopt, std::nullopt, ""},
                        {"Gnomeregan", 4, std::nullopt, std::nullopt, ""}};
    want.mail = MailRecord{1700000100, 3, 5, 12000, {{25, 5}, {6948, 1}}};
    // Bag 1 has a size of 0 and still keeps the item in its slot 1: the size does not limit the
    // slots read.
    want.bags = {BagRecord{0,
                           16,
                           0,
                           {BagItem{1, 2589, 20, 1, std::string(test::linen_link)},
                            BagItem{2, 2589, 1, -1, std::string(test::linen_link)},
                            BagItem{3, 4306, 3, -1, std::string(test::silk_link)}}},
                 BagRecord{1, 0, 0, {BagItem{1, 2592, 2, -1, std::string(test::wool_link)}}}};
    want.bank = {BagRecord{-1, 28, 0, {BagItem{1, 2589, 10, 1, std::string(test::linen_link)}}},
                 BagRecord{5, 12, 0, {BagItem{3, 19019, 1, 4, std::string(test::blade_link)}}}};
    want.last_seen = 1700000900;  // the guide saw it last
    want.details_time = 1700000000;
    want.inventory_time = 1700000500;
    want.bank_seen = 1699900000;
    want.gold_history = {{19675, 1000000}, {19676, 1200000}, {19677, 1234567}};
    EXPECT_EQ(*alice, want);
}

// A record needs just one of the three sources, and the flags tell which ones had something. The
// realm 123 stays in Fen's id but is not shown, so the label is the bare name; a realm that is
// shown follows the name in parentheses.
TEST_F(AccountDataFixture, LabelsMoneyAndGuideOnlyCharacters) {
    const std::vector<CharacterRecord> records = read_all_characters(fs.get(), fixture.forever, nullptr);
    struct Case {
        const char* realm;
        const char* name;
        const char* label;
        const char* shown_realm;
        // Empty when no source saved a usable amount, which is different from owning 0.
        std::optional<std::int64_t> money;
        bool details, inventory, guide;
        const char* faction;
    };
    for (const Case& c : std::vector<Case>{
             {"123", "Fen", "Fen", "", 250000, true, false, false, "Horde"},
             {"Ashbury", "bob", "bob (Ashbury)", "Ashbury", 200, true, true, false, "Alliance"},  // newer inventory
             {"Ashbury", "Cara", "Cara (Ashbury)", "Ashbury", 5000, true, true, false, "Horde"},  // same time: details
             {"ashbury", "Dax", "Dax (ashbury)", "ashbury", std::nullopt, true, false, false, "Alliance"},
             {"Mistvale", "Aldra", "Aldra (Mistvale)", "Mistvale", std::nullopt, false, false, true, "Alliance"},
             {"", "Nameless-Realm", "Nameless-Realm", "", std::nullopt, false, false, true, "Horde"},
         }) {
        const CharacterRecord* r = find(records, c.realm, c.name);
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(r->label, c.label);
        EXPECT_EQ(r->shown_realm, c.shown_realm);
        EXPECT_EQ(r->money, c.money) << c.name;
        EXPECT_EQ(r->has_details, c.details) << c.name;
        EXPECT_EQ(r->has_inventory, c.inventory) << c.name;
        EXPECT_EQ(r->has_guide, c.guide) << c.name;
        EXPECT_EQ(r->faction, c.faction) << c.name;
    }
    const CharacterRecord* aldra = find(records, "Mistvale", "Aldra");
    EXPECT_EQ(aldra->last_seen, 1699500000);
    EXPECT_TRUE(aldra->bags.empty());
    EXPECT_FALSE(aldra->level.has_value());
    // Gold points of a character saved nowhere else are dropped, not made into a character.
    EXPECT_EQ(find(records, "Ashbury", "Ghost"), nullptr);
}

// Mistvale/Aldra is found in both flavours; a reading covers one flavour, so the two stay separate
// records.
TEST_F(AccountDataFixture, ClassicFlavourAndItsRealmWithAnApostrophe) {
    std::vector<std::string> errors;
    const std::vector<CharacterRecord> records = read_all_characters(fs.get(), fixture.classic, &errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(keys_of(records), (std::vector<std::string>{"Mistvale/Aldra", "Stone's Reach/Brom"}));
    EXPECT_EQ(records[1].label, "Brom (Stone's Reach)");
    EXPECT_EQ(records[1].id.flavor, "_classic_era_");
    ASSERT_EQ(records[1].bags.size(), 1u);
    EXPECT_EQ(records[1].bags[0].items[0].count, 200);
}

// Each of these descriptions is refused with code 5, the same message and no characters. The
// account name .. would climb out of the account folder if it became part of a path.
TEST_F(AccountDataFixture, RefusesFilesThatAreNotCurrentAccountFiles) {
    const SavedReadLimits limits;
    for (const lw::SavedVarsFile& file : {
             lw::SavedVarsFile{fixture.forever.folder, lw::Flavor::forever, true, 0, "ACCT1", {}, {}},
             lw::SavedVarsFile{fixture.forever.folder, lw::Flavor::forever, false, 1, "ACCT1", "Ashbury", "Alice"},
             lw::SavedVarsFile{fixture.forever.folder, lw::Flavor::forever, false, 0, "..", {}, {}},
         }) {
        const AccountFileRead read = read_account_file(fs.get(), file, limits);
        EXPECT_EQ(read.code, 5);
        EXPECT_EQ(read.message, "not a Corvane Zovor account file");
        EXPECT_TRUE(read.characters.empty());
    }
    // read_suite_tables takes a bare path, without the checks on account and file that
    // read_account_file made above. A missing file is a failure, code 1, but a readable file
    // without the tables looked for is none.
    const AccountFileRead missing = read_suite_tables(fs.get(), temp.at("nothing.lua"), limits);
    EXPECT_EQ(missing.code, 1);
    EXPECT_FALSE(missing.message.empty());

    const AccountFileRead neither = read_suite_tables(fs.get(), temp.write("other.lua", "OtherDB = { 1 }\n"), limits);
    EXPECT_EQ(neither.code, 0);
    EXPECT_TRUE(neither.characters.empty());
}

TEST_F(AccountDataFixture, ExtremeCountsAreReadAsSaved) {
    const std::string path = temp.write("extreme.lua", test::extreme_account_text());
    const AccountFileRead read = read_suite_tables(fs.get(), path, SavedReadLimits{});
    ASSERT_EQ(read.code, 0) << read.message;
    ASSERT_EQ(read.characters.size(), 1u);
    ASSERT_EQ(read.characters[0].bags.size(), 10u);
    for (const BagRecord& bag : read.characters[0].bags) {
        ASSERT_EQ(bag.items.size(), 1000u);
        // 1e15 is the highest count taken. Ten bags of a thousand such counts would add up to
        // 1e19, past the 9.2e18 that a signed 64-bit number holds, so a plain sum over them would
        // overflow.
        EXPECT_EQ(bag.items.back().count, 1'000'000'000'000'000);
    }
}

// The inventory's amount is taken when its t is strictly greater, or when the details have no
// usable amount. With 100 at 50 and 200 at 60 the result is 200; at 50 and 50 it stays 100. A
// negative amount or one above 1e15 counts as not saved, so -1 gives way to 200 and 1e16 leaves
// the 100 standing.
TEST(AccountData, InventoryMoneyWinsOnlyWhenNewerOrAlone) {
    struct Case {
        const char* details;    // the character table's fields, or null for none
        const char* inventory;  // the inventory table's fields, or null for none
        std::optional<std::int64_t> money;
    };
    for (const Case& c : std::vector<Case>{
             {"money = 100, t = 50", "money = 200, t = 60", 200},
             {"money = 100, t = 50", "money = 200, t = 50", 100},  // as new is not newer
             {"money = 100, t = 50", "money = 200, t = 40", 100},
             {"t = 50", "money = 200, t = 10", 200},  // the details saved none
             {"money = -1, t = 50", "money = 200, t = 10", 200},
             {nullptr, "money = 200", 200},
             {"money = 100, t = 50", "money = 1e16, t = 60", 100},
             {"money = 100, t = 50", "t = 60", 100},
             {"money = 100", nullptr, 100},
             {"t = 50", nullptr, std::nullopt},
         }) {
        std::string text = "{ ";
        // A null leaves the whole table out, which is not the same as an empty one: an empty table
        // still makes a character.
        if (c.details != nullptr) text += "alts = { realms = { R = { N = { " + std::string(c.details) + " } } } }, ";
        if (c.inventory != nullptr) text += "inventory = { R = { N = { " + std::string(c.inventory) + " } } }, ";
        const lw::Value suite = lua(text + "}");
        const std::vector<CharacterRecord> records = characters_from_tables(&suite, nullptr);
        ASSERT_EQ(records.size(), 1u) << text;
        EXPECT_EQ(records[0].money, c.money) << text;
    }
}

// The inventory fills gaps and replaces nothing: Saved keeps Alliance and MAGE, while Blank, whose
// faction is empty text, takes Horde and ROGUE. The inventory's class is the value for class_file.
TEST(AccountData, InventoryFillsFactionAndClassOnlyWhenEmpty) {
    const lw::Value suite = lua(R"({
        alts = { realms = { R = { Saved = { faction = "Alliance", classFile = "MAGE", t = 5 },
                                  Blank = { faction = "", t = 5 } } } },
        inventory = { R = { Saved = { faction = "Horde", class = "ROGUE", t = 9, bankSeen = 7.5 },
                            Blank = { faction = "Horde", class = "ROGUE" },
                            Bare = { faction = 1, class = "PRIEST", t = -1 } } } })");
    const std::vector<CharacterRecord> records = characters_from_tables(&suite, nullptr);
    ASSERT_EQ(keys_of(records), (std::vector<std::string>{"R/Bare", "R/Blank", "R/Saved"}));
    EXPECT_EQ(records[2].faction, "Alliance");
    EXPECT_EQ(records[2].class_file, "MAGE");
    EXPECT_EQ(records[2].inventory_time, 9);
    EXPECT_EQ(records[2].bank_seen, 7);
    EXPECT_EQ(records[2].last_seen, 9);
    EXPECT_EQ(records[1].faction, "Horde");
    EXPECT_EQ(records[1].class_file, "ROGUE");
    EXPECT_EQ(records[1].last_seen, 5);
    EXPECT_EQ(records[0].faction, "");
    EXPECT_EQ(records[0].class_file, "PRIEST");
    EXPECT_FALSE(records[0].has_details);
    EXPECT_TRUE(records[0].has_inventory);
    // The t of -1 counts as 0, so Bare has an inventory but no time at which it was seen.
    EXPECT_EQ(records[0].last_seen, 0);
}

// One bad field is dropped alone and the character stays. Numbers fail by being negative, infinite
// as 1e400 is, above 1e15 or written as text; resting has to be a boolean; played needs its total.
// Of the gear only [0] passes: the others have a text key, a fractional key, a number for a link,
// and an item id of 0.
TEST(AccountData, DetailsOutsideTheirShapeAreLeftAbsent) {
    const lw::Value suite = lua(R"({ alts = { realms = { R = { N = {
        level = -1, xp = 1e400, xpMax = "100", rested = -1e400, ilvl = 1e16, resting = 1, class = 5, zone = { },
        t = -10, played = { level = 60, at = 5 },
        profs = "none", skills = 7, rep = false,
        gear = { [0] = "item:1", ["1"] = "item:2", [1.5] = "item:3", [2] = 4, [3] = "item:0" },
        mail = { n = -3, total = "9", money = 1.5 } } } } } })");
    const std::vector<CharacterRecord> records = characters_from_tables(&suite, nullptr);
    ASSERT_EQ(records.size(), 1u);
    const CharacterRecord& r = records[0];
    EXPECT_TRUE(r.has_details);
    EXPECT_FALSE(r.level || r.xp || r.xp_max || r.rested || r.item_level || r.resting || r.played);
    EXPECT_EQ(r.class_name, "");
    EXPECT_EQ(r.zone, "");
    EXPECT_EQ(r.details_time, 0);
    EXPECT_FALSE(r.has_professions || r.has_skills || r.has_reputation);
    EXPECT_EQ(r.gear, (std::map<std::int32_t, std::string>{{0, "item:1"}}));
    // The table alone makes a mail record, even with unusable counts: n = -3 gives 0 and money =
    // 1.5 gives 1.
    ASSERT_TRUE(r.mail.has_value());
    EXPECT_EQ(*r.mail, (MailRecord{0, 0, 0, 1, {}}));

    // Present but empty tables still say the section was saved.
    const lw::Value empty =
        lua("{ alts = { realms = { R = { N = { profs = {}, skills = {}, rep = {}, resting = false,"
            " played = { total = 0 } } } } } }");
    // Taken as a copy, because the vector it comes from is gone at the end of this statement.
    const CharacterRecord e = characters_from_tables(&empty, nullptr).at(0);
    EXPECT_TRUE(e.has_professions && e.has_skills && e.has_reputation);
    EXPECT_TRUE(e.primary_professions.empty() && e.skills.empty() && e.reputations.empty());
    // True only for a saved false; an absent value would not compare equal.
    EXPECT_EQ(e.resting, false);
    EXPECT_EQ(e.played, (PlayedTime{0, 0, 0}));
}

TEST_F(AccountDataFixture, ReadLimitsAreTheSavedFileReadersAndRefuseBigFiles) {
    const SavedReadLimits limits;
    EXPECT_EQ(limits.max_bytes, 33'554'432u);
    EXPECT_EQ(limits.attempts, 5);
    EXPECT_EQ(limits.limits.max_values, 2'000'000u);
    EXPECT_EQ(limits.limits.max_string_bytes, 1'048'576u);
    EXPECT_EQ(limits.limits.max_table_entries, 1'000'000u);

    const std::string path =
        temp.at("World of Warcraft/_classic_era_/WTF/Account/ACCT1/SavedVariables/CorvaneSuite.lua");
    SavedReadLimits small;
    small.max_bytes = 100;
    // A file over the limit is refused whole, with code 4: nothing of its beginning is turned into
    // characters.
    const AccountFileRead too_big = read_suite_tables(fs.get(), path, small);
    EXPECT_EQ(too_big.code, 4);
    EXPECT_FALSE(too_big.message.empty());
    EXPECT_TRUE(too_big.characters.empty());

    // Read in full, the same file names both of its characters.
    const AccountFileRead whole = read_suite_tables(fs.get(), path, limits);
    EXPECT_EQ(whole.code, 0);
    EXPECT_EQ(whole.message, "");
    EXPECT_EQ(whole.characters.size(), 2u);
}

// The realm is what follows name and dash in the key, so Aldra-Mistvale with the name Aldra gives
// Mistvale. When the key does not begin that way, as Dee-Realm with the name Other, the saved name
// is kept and the realm is empty. Without a name the key is not split: Eve-Realm is a name as a
// whole. A number as key or an entry that is no table is skipped.
TEST(AccountData, GuideKeysGiveNameAndRealm) {
    const lw::Value guide = lua(R"({ alts = { chars = {
        ["Aldra-Mistvale"] = { name = "Aldra", seen = 10 },
        ["Bo-"] = { name = "Bo" },
        ["Cy"] = { name = "Cy" },
        ["Dee-Realm"] = { name = "Other" },
        ["Eve-Realm"] = { faction = "Horde", seen = -5 },
        [7] = { name = "Number" },
        ["Flat"] = "not a table",
    } } })");
    const std::vector<CharacterRecord> records = characters_from_tables(nullptr, &guide);
    EXPECT_EQ(keys_of(records), (std::vector<std::string>{"/Bo", "/Cy", "/Eve-Realm", "/Other", "Mistvale/Aldra"}));
    const CharacterRecord* eve = find(records, "", "Eve-Realm");
    EXPECT_EQ(eve->label, "Eve-Realm");
    EXPECT_EQ(eve->shown_realm, "");
    EXPECT_EQ(eve->last_seen, 0);
    EXPECT_TRUE(eve->has_guide);
    EXPECT_FALSE(eve->has_details);
}

TEST(AccountData, ListsStopAtTheirGapsAndLimits) {
    // A list is walked from 1 up to the first place that is missing. Here place 2 is given twice
    // and B, written later, is read; place 3 is missing, so D is not reached. The -1 and 1e16
    // beside B become 0 and the line stays. In the skills below, the nil at place 3 keeps D out in
    // the same way.
    const lw::Value gap = lua(R"({ { "A", 1, 2 }, "junk", [4] = { "D" }, [2] = { "B", -1, 1e16 } })");
    const std::vector<ProfessionLine> profs = read_profession_lines(&gap);
    EXPECT_EQ(profs, (std::vector<ProfessionLine>{{"A", 1, 2}, {"B", 0, 0}}));
    EXPECT_TRUE(read_profession_lines(nullptr).empty());
    // Only whole numbers from 1 are places in a list; the text "2" is not the place 2.
    const lw::Value odd_keys = lua(R"({ [1.5] = { "X" }, [0] = { "Y" }, ["2"] = { "Z" }, { "A" }, [3] = { "C" } })");
    EXPECT_EQ(read_profession_lines(&odd_keys), (std::vector<ProfessionLine>{{"A", 0, 0}}));

    std::string many = "{";
    for (int i = 1; i <= 600; ++i)
        many += "{ n = 'S', r = 1 },";
    many += "}";
    EXPECT_EQ(read_skill_lines(lua(many)).size(), 500u);
    std::string many_profs = "{";
    for (int i = 1; i <= 60; ++i)
        many_profs += "{ 'P' },";
    const lw::Value sixty = lua(many_profs + "}");
    EXPECT_EQ(read_profession_lines(&sixty).size(), 50u);

    // A skill without a rank is skipped; the walk goes on to the next index.
    EXPECT_EQ(read_skill_lines(lua("{ { n = 'A' }, { n = 'B', r = 3, c = 'G\\1' }, nil, { n = 'D', r = 1 } }")),
              (std::vector<SkillLine>{{"B", 3, 0, ""}}));
    // An s of 0, of 3.5 or of '5' as text drops the whole line. C stays, but its mx of 0 leaves
    // both numbers absent; D keeps 5 and 5.
    EXPECT_EQ(read_reputation_lines(lua("{ { n = 'A', s = 0 }, { n = 'B', s = 3.5 }, { n = 'C', s = 1, v = 0, mx = 0 },"
                                        "  { n = 'D', s = 8, v = 5, mx = 5 }, { n = 'E', s = '5' } }")),
              (std::vector<ReputationLine>{{"C", 1, std::nullopt, std::nullopt, ""}, {"D", 8, 5, 5, ""}}));
}

// Bag numbers reach down to -100, and 101 is past the end. In bag 3, slots 0 and 1001 are outside
// the range, and an id of 0, 1e16 or text drops the item.
TEST(AccountData, BagsAndSlotsKeepOnlyTheirRanges) {
    const std::vector<BagRecord> bags = read_bag_list(lua(R"({
        [101] = { size = 1 }, [-100] = { size = 4, family = 3000000000 }, ["1"] = { size = 2 }, [2.5] = { size = 2 },
        [3] = { size = 1000,
            [0] = { 5 }, [1001] = { 5 }, [2] = { 0 }, [3] = { 1e16 }, [4] = { "7" },
            [5] = { 7.9, 2.5, 100 }, [6] = { 8, 0, 100.5 }, [1] = { 9, 1e15, 0, 42 } },
        [4] = "not a bag" })"));
    ASSERT_EQ(bags.size(), 2u);
    // A family of 3000000000 is out of range and becomes 0; the bag itself stays.
    EXPECT_EQ(bags[0], (BagRecord{-100, 4, 0, {}}));
    EXPECT_EQ(bags[1].index, 3);
    EXPECT_EQ(bags[1].size, 1000);
    // Sorted by slot, though slot 1 is written last. Fractions are cut, 7.9 to 7 and 2.5 to 2, a
    // count of 0 becomes 1, and 42 in the place of a link becomes empty text.
    EXPECT_EQ(bags[1].items, (std::vector<BagItem>{{1, 9, 1'000'000'000'000'000, 0, ""},
                                                   {5, 7, 2, 100, ""},
                                                   {6, 8, 1, 100, ""}}));  // a fraction of a quality is cut off
    EXPECT_TRUE(read_bag_list(lua("'x'")).empty());
}

// Keys 25, '25' and '025' are the same item, so 2 + 3 + 1 = 6. The negative id, the count of 0 and
// the key of 16 digits are dropped, and 1.5 is cut to 1.
TEST(AccountData, MailItemsAddUpUnderOneId) {
    const lw::Value suite = lua(R"({ alts = { realms = { R = { N = { mail = {
        n = 2, items = { [25] = 2, ["25"] = 3, ["025"] = 1, [-4] = 1, [7] = 0, [8] = 1.5, ["1234567890123456"] = 1 } } } } } } })");
    const std::vector<CharacterRecord> records = characters_from_tables(&suite, nullptr);
    ASSERT_EQ(records.size(), 1u);
    ASSERT_TRUE(records[0].mail.has_value());
    EXPECT_EQ(records[0].mail->items, (std::map<std::int64_t, std::int64_t>{{8, 1}, {25, 6}}));
    EXPECT_EQ(records[0].mail->letters, 2);
    EXPECT_EQ(records[0].mail->game_letters, 2);  // not saved: as many as shown
    EXPECT_EQ(records[0].mail->money, 0);
}

// A name or realm has from 1 to 200 bytes and no control characters; a realm that fails takes its
// characters with it. Of all these only the 200 letters y pass: 5 is not a text key and Ok holds
// no table.
TEST(AccountData, NamesAndRealmsOutsideTheirShapeAreSkipped) {
    const std::string long_name(201, 'x');
    const lw::Value suite = lua("{ alts = { realms = { R = { ['" + long_name + "'] = {}, ['" + std::string(200, 'y') +
                                "'] = {}, ['A\\tB'] = {}, ['C\\127'] = {}, [''] = {}, [5] = {}, Ok = 'no table' },"
                                "['Bad\\1Realm'] = { Z = {} }, ['" +
                                std::string(201, 'r') + "'] = { Z = {} } } } }");
    const std::vector<CharacterRecord> records = characters_from_tables(&suite, nullptr);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id.name, std::string(200, 'y'));
}

// The names run from C10000 to C12004, and the first 2000 in order end at C11999. Past that number
// an inventory cannot add C12004 again, but it is still joined to C10000, which is already in.
TEST(AccountData, AtMostTwoThousandCharactersPerFile) {
    std::string text = "{ alts = { realms = { R = {";
    for (int i = 0; i < 2005; ++i)
        text += "['C" + std::to_string(10000 + i) + "'] = { level = 1 },";
    text += "} } }, inventory = { R = { ['C12004'] = { t = 1 }, ['C10000'] = { t = 2 } } } }";
    const lw::Value suite = lua(text);
    const std::vector<CharacterRecord> records = characters_from_tables(&suite, nullptr);
    ASSERT_EQ(records.size(), 2000u);
    EXPECT_EQ(records.back().id.name, "C11999");
    EXPECT_TRUE(records.front().has_inventory);
}

// The two readers differ: whole_number_of takes negative numbers and text of up to 15 digits but
// refuses fractions, while optional_whole cuts fractions and refuses text and negative numbers.
// Both stop at 1e15.
TEST(AccountData, ValueRules) {
    struct WholeCase {
        const char* lua_text;
        std::optional<std::int64_t> whole;
    };
    for (const WholeCase& c : std::vector<WholeCase>{{"0", 0},
                                                     {"-5", -5},
                                                     {"1e15", 1'000'000'000'000'000},
                                                     {"-1e15", -1'000'000'000'000'000},
                                                     {"1e15 + 2", std::nullopt},
                                                     {"2.5", std::nullopt},
                                                     {"'123'", 123},
                                                     {"'000000000000001'", 1},
                                                     {"'1234567890123456'", std::nullopt},
                                                     {"''", std::nullopt},
                                                     {"'-1'", std::nullopt},
                                                     {"' 1'", std::nullopt},
                                                     {"true", std::nullopt}}) {
        std::string text = c.lua_text;
        if (text == "1e15 + 2") text = "1000000000000002";
        EXPECT_EQ(whole_number_of(lua(text)), c.whole) << c.lua_text;
    }
    struct CountCase {
        const char* lua_text;
        std::optional<std::int64_t> count;
    };
    // -0.5 is refused rather than cut to 0, so the sign counts before the fraction goes.
    for (const CountCase& c : std::vector<CountCase>{{"0", 0},
                                                     {"2.9", 2},
                                                     {"1e15", 1'000'000'000'000'000},
                                                     {"1000000000000001", std::nullopt},
                                                     {"-0.5", std::nullopt},
                                                     {"'5'", std::nullopt},
                                                     {"1e400", std::nullopt}}) {
        const lw::Value v = lua(c.lua_text);
        EXPECT_EQ(optional_whole(&v), c.count) << c.lua_text;
    }
    EXPECT_EQ(optional_whole(nullptr), std::nullopt);
    EXPECT_EQ(number_or_zero(nullptr), 0);
    const lw::Value time = lua("1700000000.75");
    EXPECT_EQ(number_or_zero(&time), 1700000000);
    EXPECT_TRUE(is_text_line("a"));
    EXPECT_TRUE(is_text_line(std::string(200, 'a')));
    EXPECT_FALSE(is_text_line(""));
    EXPECT_FALSE(is_text_line(std::string(201, 'a')));
    EXPECT_FALSE(is_text_line("a\x1f"));
    EXPECT_FALSE(is_text_line("a\x7f"));
    EXPECT_TRUE(is_text_line("Zoë"));
}

// A sum past either end stops at that end. Numbers of opposite signs cannot overflow, so max + min
// is the exact -1.
TEST(AccountData, SaturatingAdd) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(saturating_add(1, 2), 3);
    EXPECT_EQ(saturating_add(max, 1), max);
    EXPECT_EQ(saturating_add(max - 5, 1'000'000'000'000'000), max);
    EXPECT_EQ(saturating_add(min, -1), min);
    EXPECT_EQ(saturating_add(max, min), -1);
}

// The id is the first one that is not 0: in item:0 then item:25 it is 25, and of 16 digits the
// first 15 are read. The name stands between the first [ and the ] after it, so a]b[c] gives c.
// Nothing found gives 0 and empty text.
TEST(AccountData, ItemLinks) {
    struct Case {
        const char* link;
        std::int64_t id;
        const char* name;
    };
    for (const Case& c : std::vector<Case>{
             {"|cff1eff00|Hitem:2589::::|h[Linen Cloth]|h|r", 2589, "Linen Cloth"},
             {"item:0 then item:25", 25, ""},
             {"item:1234567890123456", 123456789012345, ""},
             {"item:", 0, ""},
             {"item:x", 0, ""},
             {"itemitem:7", 7, ""},
             {"item", 0, ""},
             {"[Open but not closed", 0, ""},
             {"only ] closing", 0, ""},
             {"[]", 0, ""},
             {"[", 0, ""},
             {"a]b[c]", 0, "c"},
             {"[first] [second]", 0, "first"},
         }) {
        EXPECT_EQ(item_id_from_link(c.link), c.id) << c.link;
        EXPECT_EQ(item_name_from_link(c.link), c.name) << c.link;
    }
}

// Points without an amount, with a negative day or of another shape are skipped, and the rest are
// sorted. N has an empty table in the details, which is enough to exist; Gone has gold points
// alone and gets no record.
TEST(AccountData, GoldPointsAreSortedByDay) {
    const lw::Value suite = lua(R"({ alts = { realms = { R = { N = { } } } },
        musterGold = { chars = { R = { N = { { 3, 30 }, { 1, 10 }, { 2 }, { 2, 20 }, "x", { -1, 5 } },
                                       Gone = { { 1, 1 } } } } } })");
    const std::vector<CharacterRecord> records = characters_from_tables(&suite, nullptr);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].gold_history, (std::vector<GoldPoint>{{1, 10}, {2, 20}, {3, 30}}));
}

}  // namespace
}  // namespace hub
