/*
 * Builds character sheets from muster data and compares titles, rows, notes and summaries with the
 * exact texts expected. The fixture tests go through build_character_sheet, which turns one
 * character of a MusterData into nine sections in a fixed order. The smaller tests call the
 * section builders, bag_rows and the number helpers directly, with records made by hand for the
 * edge cases. Ages such as "1 day ago" depend on the time passed in, so fixture_now stands in for
 * the clock and the texts stay the same on each run.
 */
#include "hub/sheets/character_sheet.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "hub/sheets/character_sheet_items.h"
#include "hub/sheets/character_sheet_sections.h"
#include "tests/hub/muster/muster_fixture.h"

namespace hub {
namespace {

using test::fixture_now;
using test::MusterFixture;

using Cells = std::vector<std::vector<std::string>>;

// Drops item id, quality and fraction, so a test can compare only the visible text of a section;
// fractions_of covers the progress values for the same rows.
Cells cells_of(const SheetSection& section) {
    Cells cells;
    for (const SheetRow& row : section.rows)
        cells.push_back(row.cells);
    return cells;
}

std::vector<double> fractions_of(const SheetSection& section) {
    std::vector<double> fractions;
    for (const SheetRow& row : section.rows)
        fractions.push_back(row.fraction);
    return fractions;
}

// The fraction is fixed at -1.0, the value of a row without progress, so comparing whole rows also
// proves that item rows carry none. A quality of -1 likewise means that no quality is known.
SheetRow item_row(std::vector<std::string> cells, std::int64_t id, int quality) {
    return SheetRow{std::move(cells), id, quality, -1.0};
}

// The two literals join into one sentence, so the space after "(or" is part of the expected text.
const std::string without_details =
    "No details saved for this character yet. Log in on it once with Corvane Zovor turned on, then log out (or "
    "reload), and its details appear here.";

TEST(CharacterSheetShape, NineSectionsWithTheirKeysTitlesAndColumns) {
    // The MusterData is destroyed when the lambda returns, so the checks below also require a
    // sheet that does not point into the data it was built from.
    const CharacterSheet sheet = [] {
        MusterData data;
        data.characters.push_back(test::character("_forever_", "R", "N"));
        return build_character_sheet(data, 0, 0);
    }();
    struct Shape {
        std::string key;
        std::string title;
        std::vector<std::string> columns;
    };
    const std::vector<Shape> shapes = {
        {"bags", "Bags", {"Item", "Count"}},
        {"bank", "Bank", {"Item", "Count"}},
        {"gear", "Gear", {"Slot", "Item"}},
        {"gold", "Gold", {"When", "Gold", "Change"}},
        {"professions", "Professions", {"Profession", "Kind", "Skill"}},
        {"skills", "Other skills", {"Skill", "Group", "Level"}},
        {"reputation", "Reputation", {"Faction", "Group", "Standing", "Progress"}},
        {"played", "Played time", {"Played", "Time"}},
        {"mail", "Mail", {"Item", "Count"}},
    };
    // ASSERT stops the test on a wrong count; with EXPECT the loop would go on and index past the
    // end of the shorter list.
    ASSERT_EQ(sheet.sections.size(), shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        EXPECT_EQ(sheet.sections[i].key, shapes[i].key);
        EXPECT_EQ(sheet.sections[i].title, shapes[i].title);
        EXPECT_EQ(sheet.sections[i].columns, shapes[i].columns);
        // On its own sheet_section supplies just the key and the title. Columns, rows and the note
        // have to come from the code that fills the section.
        const SheetSection plain = sheet_section(shapes[i].key, static_cast<int>(i));
        EXPECT_EQ(plain.key, shapes[i].key);
        EXPECT_EQ(plain.title, shapes[i].title);
        EXPECT_TRUE(plain.columns.empty() && plain.rows.empty() && plain.note.empty());
    }
    // The valid numbers are 0 to 8. Neither 9, one past the last section, nor -1 may read outside
    // the titles; both give an empty one.
    EXPECT_EQ(sheet_section("x", 9).title, "");
    EXPECT_EQ(sheet_section("x", -1).title, "");
}

// An index equal to the number of characters is the first invalid one. The result equals a default
// CharacterSheet, so it lacks even the nine empty sections that a character without saved data
// gets.
TEST_F(MusterFixture, AnIndexPastTheCharactersGivesAnEmptySheet) {
    EXPECT_EQ(build_character_sheet(data, data.characters.size(), fixture_now), CharacterSheet{});
    EXPECT_EQ(build_character_sheet(MusterData{}, 0, fixture_now), CharacterSheet{});
}

TEST_F(MusterFixture, FullSheetAtAFixedTime) {
    const CharacterSheet sheet = build_character_sheet(data, test::alice_forever, fixture_now);
    EXPECT_EQ(sheet.title, "Alice (Ashbury)");
    // \xC2\xB7 is the UTF-8 form of the middle dot. A hex escape takes in every hex digit that
    // follows it, so the space after \xB7 is needed: with "Alliance" directly behind it, the A
    // would become part of the escape.
    EXPECT_EQ(sheet.subtitle, "Level 60 Human Mage \xC2\xB7 Alliance \xC2\xB7 WoW Forever");
    EXPECT_EQ(sheet.last_seen_line, "Last seen 1 day ago in Stonehaven, The Market.");
    EXPECT_EQ(sheet.class_file, "MAGE");
    ASSERT_EQ(sheet.sections.size(), 9u);

    const SheetSection& bags = sheet.sections[sheet_bags_number];
    // Two Linen stacks become one row; Silk's quality comes from the index; the bag of 1001 slots
    // counts none.
    EXPECT_EQ(bags.rows,
              (std::vector<SheetRow>{item_row({"Linen Cloth", "21"}, 2589, 1), item_row({"Silk Cloth", "3"}, 4306, 2),
                                     item_row({"Wool Cloth", "2"}, 2592, 2)}));
    EXPECT_EQ(bags.note, "As of the last logout or reload (1 day ago).");
    // Used slots count stacks, not rows: two Linen stacks, one of Silk and one of Wool make 4,
    // though the table has 3 rows.
    EXPECT_EQ(bags.summary, "4 of 16 slots used in 2 bags.");
    EXPECT_EQ(bags.empty_text, "");

    const SheetSection& bank = sheet.sections[sheet_bank_number];
    EXPECT_EQ(bank.rows, (std::vector<SheetRow>{item_row({"Linen Cloth", "10"}, 2589, 1),
                                                item_row({"Stormcaller Blade", "1"}, 19019, 4)}));
    EXPECT_EQ(bank.note, "As of the last time the bank was open (2 days ago).");
    EXPECT_EQ(bank.summary, "2 of 40 slots used.");

    const SheetSection& gear = sheet.sections[sheet_gear_number];
    // Worn items keep the order of their slots and are not merged: the Blade on the head comes
    // before the Copper Bands, and two equal bands stay two rows. Bag and bank rows are instead
    // sorted by name and added up.
    EXPECT_EQ(gear.rows, (std::vector<SheetRow>{item_row({"Head", "Stormcaller Blade"}, 19019, 4),
                                                item_row({"Finger 1", "Copper Band"}, 5000, 2),
                                                item_row({"Finger 2", "Copper Band"}, 5000, 2)}));
    EXPECT_EQ(gear.note, "As of the last logout or reload (1 day ago).");
    EXPECT_EQ(gear.summary, "Average item level 62.");

    const SheetSection& gold = sheet.sections[sheet_gold_number];
    // Each change is the difference from the point before it, in copper, with 100 copper to a
    // silver and 10,000 to a gold: 1234567 - 1200000 = 34567, shown as +3g 45s 67c. The oldest
    // point has nothing before it, so its change is blank.
    EXPECT_EQ(
        cells_of(gold),
        (Cells{{"today", "123g 45s 67c", "+3g 45s 67c"}, {"yesterday", "120g", "+20g"}, {"2 days ago", "100g", ""}}));
    // Points run from oldest to newest, the reverse of the rows above.
    EXPECT_EQ(gold.points, (std::vector<GoldPoint>{{19675, 1000000}, {19676, 1200000}, {19677, 1234567}}));
    EXPECT_EQ(gold.note, "As of the last logout or reload (1 day ago).");
    // The summary shows the character's saved money, not the newest history point, which is why it
    // can read 130g beside a last row of 123g 45s 67c.
    EXPECT_EQ(gold.summary, "Gold: 130g.");

    const SheetSection& professions = sheet.sections[sheet_professions_number];
    EXPECT_EQ(cells_of(professions), (Cells{{"Tailoring", "Primary", "150 / 300"},
                                            {"Enchanting", "Primary", "75 / 150"},
                                            {"Cooking", "Secondary", "1,500"}}));
    // Cooking has a rank but no maximum, so there is nothing to divide by: its cell shows the rank
    // alone and its fraction is -1.0.
    EXPECT_EQ(fractions_of(professions), (std::vector<double>{0.5, 0.5, -1.0}));
    EXPECT_EQ(professions.note, "As of the last logout or reload (1 day ago).");

    // Tailoring is a profession, so it is not repeated here.
    const SheetSection& skills = sheet.sections[sheet_skills_number];
    EXPECT_EQ(cells_of(skills), (Cells{{"Swords", "Weapon Skills", "290 / 300"}, {"Defense", "", "300"}}));
    // An exact comparison of doubles works here because the expected value is written as the same
    // division, not as a rounded decimal.
    EXPECT_EQ(fractions_of(skills), (std::vector<double>{290.0 / 300.0, -1.0}));

    const SheetSection& reputation = sheet.sections[sheet_reputation_number];
    EXPECT_EQ(cells_of(reputation), (Cells{{"Stormwind", "Alliance", "Exalted", "999 / 1,000"},
                                           {"Ironforge", "", "Friendly", ""},
                                           {"Gnomeregan", "", "Neutral", ""}}));
    EXPECT_EQ(fractions_of(reputation), (std::vector<double>{0.999, -1.0, -1.0}));

    const SheetSection& played = sheet.sections[sheet_played_number];
    EXPECT_EQ(cells_of(played), (Cells{{"In total", "1 day 2 hours"}, {"At this level", "1 hour 1 minute"}}));
    EXPECT_EQ(played.note, "As the game last reported it (1 day ago).");

    const SheetSection& mail = sheet.sections[sheet_mail_number];
    // With no name to show, an item is listed as "Item" and its id, and its quality stays -1.
    EXPECT_EQ(mail.rows,
              (std::vector<SheetRow>{item_row({"Item 25", "5"}, 25, -1), item_row({"Item 6948", "1"}, 6948, -1)}));
    EXPECT_EQ(mail.note, "As of the last mailbox visit (1 day ago).");
    // The summary counts the saved letters and adds the game's own count when that is higher, here
    // 5 against 3, so that the reader knows the list is incomplete.
    EXPECT_EQ(mail.summary,
              "3 letters. The game said there were 5; it showed only the first 3. 1g 20s waiting in letters.");

    // Every section has rows in this fixture, so none may show an empty text, and only gold may
    // carry points.
    for (const SheetSection& section : sheet.sections) {
        EXPECT_EQ(section.empty_text, "") << section.key;
        if (section.key != "gold") {
            EXPECT_TRUE(section.points.empty()) << section.key;
        }
    }
}

TEST_F(MusterFixture, AGuideOnlyCharacterSaysHowToGetItsDetails) {
    const CharacterSheet sheet = build_character_sheet(data, test::aldra_forever, fixture_now);
    EXPECT_EQ(sheet.title, "Aldra (Mistvale)");
    EXPECT_EQ(sheet.subtitle, "Alliance \xC2\xB7 WoW Forever");
    EXPECT_EQ(sheet.last_seen_line, "Last seen 6 days ago.");
    EXPECT_EQ(sheet.class_file, "");
    ASSERT_EQ(sheet.sections.size(), 9u);
    // Without details the same general text replaces each section's own "not saved yet" text. The
    // columns are still set, so the shape of the sheet does not depend on what was saved.
    for (const SheetSection& section : sheet.sections) {
        EXPECT_EQ(section.empty_text, without_details) << section.key;
        EXPECT_TRUE(section.rows.empty()) << section.key;
        EXPECT_EQ(section.note, "") << section.key;
        EXPECT_EQ(section.summary, "") << section.key;
        EXPECT_FALSE(section.columns.empty()) << section.key;
    }

    const CharacterSheet nameless = build_character_sheet(data, test::nameless_forever, fixture_now);
    // Here the title is the name as it stands, without a realm in brackets behind it.
    EXPECT_EQ(nameless.title, "Nameless-Realm");
    EXPECT_EQ(nameless.subtitle, "Horde \xC2\xB7 WoW Forever");
}

TEST_F(MusterFixture, SectionsNeverSavedSayWhenTheyWillBe) {
    // Dax has details only; nothing else was saved.
    const CharacterSheet dax = build_character_sheet(data, test::dax_forever, fixture_now);
    EXPECT_EQ(dax.subtitle, "Priest \xC2\xB7 Alliance \xC2\xB7 WoW Forever");
    EXPECT_EQ(dax.last_seen_line, "Last seen 12 days ago.");
    // The texts stand in section order, so expected[i] belongs to sections[i]; moving a section
    // means moving its text here too.
    const std::vector<std::string> expected = {
        "Bags not saved yet. They are saved when this character logs out or reloads with Corvane Zovor turned on.",
        "Bank not opened yet. Open the bank on this character once and what is in it is saved.",
        "Worn gear not saved yet. It is saved when this character logs out or reloads with Corvane Zovor turned on.",
        "Gold not saved yet. It is saved when this character logs out or reloads with Corvane Zovor turned on.",
        "Professions not saved yet. They are saved when this character logs out or reloads with Corvane Zovor "
        "turned on.",
        "Skills not saved yet. They appear after this character logs in once with this version of Corvane Zovor.",
        "Reputation not saved yet. It appears after this character logs in once with this version of Corvane Zovor.",
        "Played time not saved yet. Corvane Zovor asks the game for it once each time this character logs in.",
        "Mail not saved yet. It is saved when you open a mailbox on this character.",
    };
    ASSERT_EQ(dax.sections.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(dax.sections[i].empty_text, expected[i]) << dax.sections[i].key;
        EXPECT_TRUE(dax.sections[i].rows.empty());
        EXPECT_EQ(dax.sections[i].note, "");
    }
}

TEST_F(MusterFixture, SavedButEmptySections) {
    // Cara's bank bags were saved, but the bank was never seen open.
    const CharacterSheet cara = build_character_sheet(data, test::cara_forever, fixture_now);
    EXPECT_EQ(cara.subtitle, "Level 12 Rogue \xC2\xB7 Horde \xC2\xB7 WoW Forever");
    EXPECT_EQ(cara.sections[sheet_bank_number].empty_text,
              "Bank not opened yet. Open the bank on this character once and what is in it is saved.");
    // The section goes by the time the bank was seen, not by whether bank bags exist, so the saved
    // bags must not show up as rows.
    EXPECT_TRUE(cara.sections[sheet_bank_number].rows.empty());
    EXPECT_EQ(cara.sections[sheet_gold_number].empty_text,
              "No gold history yet. One point is saved for each day this character is played.");
    // Money and its history are saved apart: an empty history gives the empty text, while the
    // summary still shows the current amount.
    EXPECT_EQ(cara.sections[sheet_gold_number].summary, "Gold: 50s.");

    // bob's inventory holds no bags.
    const CharacterSheet bob = build_character_sheet(data, test::bob_forever, fixture_now);
    EXPECT_EQ(bob.sections[sheet_bags_number].empty_text, "The bags were empty when they were saved.");
    // With no bags at all the summary is left out instead of reading "0 of 0 slots used".
    EXPECT_EQ(bob.sections[sheet_bags_number].summary, "");

    // A record where the saved marks are set but the lists behind them are nearly empty. It
    // separates "saved and empty" from "never saved", which must give different texts.
    CharacterRecord c = test::character("_forever_", "R", "Empty");
    c.has_details = true;
    c.has_inventory = true;
    // An age of 60 seconds still reads "just now"; the gold test further down shows 120 seconds as
    // "2 minutes ago".
    c.bank_seen = fixture_now - 60;
    c.bank.push_back(BagRecord{-1, 28, 0, {}});
    c.has_professions = true;
    c.has_skills = true;
    // Cooking is both a skill and a secondary profession. It must appear once, under professions,
    // which leaves the other skills empty although the skill list has an entry.
    c.skills.push_back(SkillLine{"Cooking", 1, 300, ""});
    c.secondary_professions.push_back(ProfessionLine{"Cooking", 1, 300});
    c.has_reputation = true;
    // A default MailRecord stands for a mailbox that was visited and held nothing, so the summary
    // says "0 letters." instead of the section saying that mail was not saved yet.
    c.mail = MailRecord{};
    c.gear[1] = test::link_of(1, "Hat");
    MusterData data_of_one;
    data_of_one.characters.push_back(c);
    const CharacterSheet sheet = build_character_sheet(data_of_one, 0, fixture_now);
    EXPECT_EQ(sheet.sections[sheet_bank_number].empty_text, "The bank was empty when it was last open.");
    EXPECT_EQ(sheet.sections[sheet_bank_number].summary, "0 of 28 slots used.");
    EXPECT_EQ(sheet.sections[sheet_bank_number].note, "As of the last time the bank was open (just now).");
    EXPECT_EQ(sheet.sections[sheet_skills_number].empty_text,
              "No other skills were in the game's skill list when it was saved.");
    EXPECT_EQ(sheet.sections[sheet_reputation_number].empty_text,
              "No reputations were in the game's list when it was saved.");
    EXPECT_EQ(sheet.sections[sheet_mail_number].empty_text, "No items were in the mailbox.");
    EXPECT_EQ(sheet.sections[sheet_mail_number].summary, "0 letters.");
    EXPECT_EQ(sheet.sections[sheet_gear_number].summary, "");  // no item level saved
    EXPECT_EQ(sheet.sections[sheet_professions_number].rows.size(), 1u);

    c.secondary_professions.clear();
    // push_back stored a copy, so clearing the list in c changes nothing in the sheet until the
    // record is put back.
    data_of_one.characters[0] = c;
    EXPECT_EQ(build_character_sheet(data_of_one, 0, fixture_now).sections[sheet_professions_number].empty_text,
              "This character had no professions when it was saved.");
}

// The subtitle is joined from the parts that are known. A missing level, race or faction leaves no
// gap and no stray dot.
TEST(CharacterSheetWho, LevelRaceAndClassAsSaved) {
    MusterData data;
    CharacterRecord c = test::character("_classic_era_", "R", "N");
    c.level = 60;
    c.class_file = "WARRIOR";
    data.characters.push_back(c);
    EXPECT_EQ(build_character_sheet(data, 0, 0).subtitle, "Level 60 Warrior \xC2\xB7 Classic");
    data.characters[0].level.reset();
    data.characters[0].race = "Orc";
    // A flavor without a display name is dropped together with its separator, which leaves just
    // "Orc Warrior".
    data.characters[0].id.flavor = "_other_";
    EXPECT_EQ(build_character_sheet(data, 0, 0).subtitle, "Orc Warrior");
    EXPECT_EQ(build_character_sheet(data, 0, 0).last_seen_line, "");
}

TEST(CharacterSheetItems, StacksMergeAndRowsSortByNameWithoutCase) {
    MusterData data;
    std::vector<BagRecord> bags(2);
    bags[0].size = 4;
    // Item 10 lies in two stacks of 5 and 7, which add up to 12. "zzzzzz" is no color and gives no
    // quality, so the later stack's 9d9d9d supplies quality 0, while the name stays that of the
    // first stack. "no link here" holds no name, so item 13 is shown by its id.
    bags[0].items = {test::bag_item(1, 10, 5, -1, test::link_of(10, "copper ore", "zzzzzz")),
                     test::bag_item(2, 11, 1, 1, test::link_of(11, "Copper Bar")),
                     test::bag_item(3, 10, 7, -1, test::link_of(10, "Another Name", "9d9d9d"))};
    bags[1].size = 2;
    bags[1].items = {test::bag_item(1, 12, 1, 3, test::link_of(12, "Bolt")),
                     test::bag_item(2, 13, 2, -1, "no link here")};
    SheetSection section;
    // The counters start above zero to prove that bag_rows adds to them and does not reset them: 1
    // + 5 stacks = 6, and 10 + 4 + 2 slots = 16.
    std::int64_t filled = 1;
    std::int64_t total = 10;
    bag_rows(data, bags, section, &filled, &total);
    EXPECT_EQ(filled, 6);
    EXPECT_EQ(total, 16);
    // The first stack names the item; a later one fills a quality still missing.
    EXPECT_EQ(section.rows,
              (std::vector<SheetRow>{item_row({"Bolt", "1"}, 12, 3), item_row({"Copper Bar", "1"}, 11, 1),
                                     item_row({"copper ore", "12"}, 10, 0), item_row({"Item 13", "2"}, 13, -1)}));
}

// "Gem" and "gem" are equal without case, so the lower id goes first, 3 before 9. This makes the
// order independent of how the rows came in. "Ge" leads in spite of its high id because the name
// is compared before the id.
TEST(CharacterSheetItems, EqualNamesByItemId) {
    std::vector<SheetRow> rows = {item_row({"Gem"}, 9, -1), item_row({"gem"}, 3, -1), item_row({"Ge"}, 20, -1)};
    sort_item_rows(rows);
    EXPECT_EQ(rows[0].item_id, 20);
    EXPECT_EQ(rows[1].item_id, 3);
    EXPECT_EQ(rows[2].item_id, 9);
}

TEST(CharacterSheetItems, ExtremeStacksSaturate) {
    MusterData data;
    // 10,000 stacks at the saved maximum: more than 64 bits hold.
    std::vector<BagRecord> bags(10);
    for (BagRecord& bag : bags) {
        bag.size = 1000;
        for (int slot = 1; slot <= 1000; ++slot)
            bag.items.push_back(test::bag_item(slot, 2589, 1'000'000'000'000'000, 1, test::link_of(2589, "Linen")));
    }
    SheetSection section;
    // Only three more stacks fit before the counter overflows, and 10,000 are added. Signed
    // overflow is undefined in C++, so the sum has to stop at the maximum and not wrap to a
    // negative number.
    std::int64_t filled = std::numeric_limits<std::int64_t>::max() - 3;
    std::int64_t total = 0;
    bag_rows(data, bags, section, &filled, &total);
    EXPECT_EQ(filled, std::numeric_limits<std::int64_t>::max());
    ASSERT_EQ(section.rows.size(), 1u);
    EXPECT_EQ(section.rows[0].cells[1], "9,223,372,036,854,775,807");
}

TEST_F(MusterFixture, ExtremeAccountSheet) {
    // Sends the same kind of huge stacks through a written account and the loader, so the limits
    // must hold on the whole way from file to sheet and not just inside bag_rows.
    const MusterData extreme = load_muster_data(fs.get(), {test::write_extreme_account(temp)});
    ASSERT_EQ(extreme.characters.size(), 1u);
    const SheetSection bags = build_character_sheet(extreme, 0, fixture_now).sections[sheet_bags_number];
    ASSERT_EQ(bags.rows.size(), 1u);
    EXPECT_EQ(bags.rows[0], item_row({"Linen Cloth", "9,223,372,036,854,775,807"}, 2589, 1));
    EXPECT_EQ(bags.summary, "10,000 of 10,000 slots used in 10 bags.");
}

TEST(CharacterSheetSections, GoldRowsNewestFirstWithTheirChange) {
    CharacterRecord c = test::character("_forever_", "R", "N");
    c.money = 500;
    // The two times differ on purpose: the note has to use the inventory time, 2 minutes ago, and
    // not the details time, 2 hours ago.
    c.details_time = test::fixture_now - 7200;
    c.inventory_time = test::fixture_now - 120;
    const std::int64_t today = test::fixture_today;
    EXPECT_EQ(day_number(test::fixture_now), today);
    // From 300 to 100 copper is -200, shown as "-2s"; from 100 to 100 is "no change". The blank
    // cell is kept for the oldest point, where no change can be known.
    c.gold_history = {{today - 2, 300}, {today - 1, 100}, {today, 100}};
    const SheetSection gold = gold_section(c, test::fixture_now);
    EXPECT_EQ(cells_of(gold),
              (Cells{{"today", "1s", "no change"}, {"yesterday", "1s", "-2s"}, {"2 days ago", "3s", ""}}));
    EXPECT_EQ(gold.note, "As of the last logout or reload (2 minutes ago).");
    EXPECT_EQ(gold.summary, "Gold: 5s.");
    EXPECT_EQ(gold.points, c.gold_history);

    // A point dated after today still reads "today"; a clock that is no number gives day 0.
    c.gold_history = {{today + 3, 1}};
    EXPECT_EQ(cells_of(gold_section(c, test::fixture_now)), (Cells{{"today", "1c", ""}}));
    // Converting NaN or a value beyond the integer's range is undefined in C++, so day_number must
    // deal with both before it converts: NaN becomes 0 and 1e300 is held at a fixed upper limit.
    EXPECT_EQ(day_number(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(day_number(1e300), 1'000'000'000'000'000);
    // Days round down, not toward zero: one second before the epoch belongs to day -1, where plain
    // truncation would give day 0.
    EXPECT_EQ(day_number(-1), -1);
}

TEST(CharacterSheetSections, SkillRanksAndProgress) {
    EXPECT_EQ(skill_rank_text(150, 300), "150 / 300");
    // A maximum of zero or less counts as no maximum, so only the rank is shown.
    EXPECT_EQ(skill_rank_text(150, 0), "150");
    EXPECT_EQ(skill_rank_text(1500, -1), "1,500");
    EXPECT_EQ(skill_rank_text(0, 1000000), "0 / 1,000,000");

    SheetSection section;
    add_sheet_rows(section, {{"A", 150, 300}, {"B", 150, 0}, {"C", 400, 300}, {"D", 0, 300}}, "Primary");
    EXPECT_EQ(cells_of(section), (Cells{{"A", "Primary", "150 / 300"},
                                        {"B", "Primary", "150"},
                                        {"C", "Primary", "400 / 300"},
                                        {"D", "Primary", "0 / 300"}}));
    // A rank above its maximum is held at 1.0 while its text still says "400 / 300". Rank 0 of 300
    // gives 0.0, which must stay distinct from the -1.0 of a row without a maximum.
    EXPECT_EQ(fractions_of(section), (std::vector<double>{0.5, -1.0, 1.0, 0.0}));
    // These rows are not items, so they keep id 0 and quality -1.
    for (const SheetRow& row : section.rows) {
        EXPECT_EQ(row.item_id, 0);
        EXPECT_EQ(row.quality, -1);
    }
}

TEST(CharacterSheetSections, SkillsNamedLikeAProfessionAreLeftOut) {
    CharacterRecord c = test::character("_forever_", "R", "N");
    c.has_details = true;
    c.has_skills = true;
    c.primary_professions = {{"Mining", 10, 75}};
    c.secondary_professions = {{"Fishing", 1, 75}};
    // The group does not decide this: Fishing has an empty group and is still left out, because
    // its name is among the secondary professions.
    c.skills = {{"Mining", 10, 75, "Professions"}, {"Fishing", 1, 75, ""}};
    EXPECT_EQ(skills_section(c, 0).empty_text, "No other skills were in the game's skill list when it was saved.");
    c.skills.push_back({"mining", 3, 0, ""});  // only an exact name is a profession
    EXPECT_EQ(cells_of(skills_section(c, 0)), (Cells{{"mining", "", "3"}}));
}

TEST(CharacterSheetSections, ReputationStandingsAndProgress) {
    CharacterRecord c = test::character("_forever_", "R", "N");
    c.has_reputation = true;
    // Standing 1 reads "Hated", while 0 and 9 have no name and leave the cell blank. Standing and
    // progress are handled apart: C still shows "5 / 10" and 0.5, and B, which lacks both numbers,
    // gets an empty cell and -1.0.
    c.reputations = {{"A", 1, 0, 3000, "G"}, {"B", 0, std::nullopt, std::nullopt, ""}, {"C", 9, 5, 10, ""}};
    const SheetSection section = reputation_section(c, 0);
    EXPECT_EQ(cells_of(section), (Cells{{"A", "G", "Hated", "0 / 3,000"}, {"B", "", "", ""}, {"C", "", "", "5 / 10"}}));
    EXPECT_EQ(fractions_of(section), (std::vector<double>{0.0, -1.0, 0.5}));
    // No time was saved for this character, so the note ends without an age in brackets.
    EXPECT_EQ(section.note, "As of the last logout or reload.");
}

TEST(CharacterSheetSections, PlayedTimeWithoutTimeAtThisLevel) {
    CharacterRecord c = test::character("_forever_", "R", "N");
    // 59 seconds is less than the smallest unit shown, hence "under a minute". The zeros leave out
    // the row for this level and the age in the note.
    c.played = PlayedTime{59, 0, 0};
    const SheetSection section = played_section(c, test::fixture_now);
    EXPECT_EQ(cells_of(section), (Cells{{"In total", "under a minute"}}));
    EXPECT_EQ(section.note, "As the game last reported it.");
}

}  // namespace
}  // namespace hub
