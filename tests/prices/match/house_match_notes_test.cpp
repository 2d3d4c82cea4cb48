/*
 * Checks the auction house notes kept in house-match.lua: how they are parsed, written back,
 * looked up and changed. The file cases put a raw Lua table or a saved HouseMatchNotes into a
 * temporary folder, call the function under test on the store, then load the file again, so the
 * verdict rests on what reached the disk. The lookup cases use notes built in memory and need no
 * store. The last cases let threads or child processes change one file together, which works only
 * if a load, its change and its save act as one step.
 */
#include "prices/match/house_match_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "prices/settings/price_config.h"
#include "tests/support/child_processes.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::TempFolder;

// The order of the members matters: they are built from top to bottom, and the store takes the
// address of fs and the path of temp, so both must come before it.
struct NotesSetup {
    TempFolder temp;
    test::FaultyFileSystem fs;
    HubStore store{&fs, temp.path()};

    // Writes raw Lua text past the save function, so a test can put entries in the file that a
    // save would not produce.
    void write_notes(const std::string& table) const {
        temp.write("house-match.lua", "CorvaneHubData = " + table + "\n");
    }
    std::string notes_text() const { return TempFolder::read(temp.at("house-match.lua")); }
};

// Builds a match whose visible realm equals its realm key. An empty realm key makes it a
// region-wide match; the defaults give two matches the same time, so a test that needs an order
// must pass at or scan.
HouseMatch match(std::string region, std::string realm_key, std::string faction, std::string house, bool manual,
                 double at = 100, double scan = 0) {
    HouseMatch m;
    m.region = std::move(region);
    m.realm_key = std::move(realm_key);
    // Reads the member, not the parameter, which has already been moved from.
    m.realm = m.realm_key.empty() ? "" : m.realm_key;
    m.faction = std::move(faction);
    m.house = std::move(house);
    m.manual = manual;
    m.at = at;
    m.scan = scan;
    return m;
}

TEST(HouseMatchKey, SplitsAtTheFirstTwoBars) {
    struct Case {
        const char* key;
        bool valid;
    };
    // A key is region, realm key and faction. With "eu|a|b|Horde" the cut at the first two bars
    // leaves "b|Horde" as the faction, which is not a known one. The realm may be empty, but its
    // bar may not be left out, and the faction's case counts.
    const Case cases[] = {
        {"us||Horde", true}, {"us|stormrage|Horde", true}, {"eu|a|b|Horde", false}, {"xx||Horde", false},
        {"us||All", false},  {"us||horde", false},         {"us|Horde", false},     {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_house_match_key(c.key).valid, c.valid) << c.key;
    // The limit on the realm key is inclusive: 64 bytes pass, 65 do not.
    EXPECT_TRUE(parse_house_match_key("us|" + std::string(64, 'k') + "|Neutral").valid);
    EXPECT_FALSE(parse_house_match_key("us|" + std::string(65, 'k') + "|Neutral").valid);
    const HouseMatchKey parts = parse_house_match_key("eu|saltmarsh|Alliance");
    EXPECT_EQ(parts.region, "eu");
    EXPECT_EQ(parts.realm_key, "saltmarsh");
    EXPECT_EQ(parts.faction, "Alliance");
    EXPECT_EQ(house_match_key("us", "", "Horde"), "us||Horde");
}

TEST(HouseMatchNotes, BadEntriesAreDroppedOneByOne) {
    NotesSetup s;
    // One byte over the limit, used below as a visible realm name, not as a key.
    const std::string long_realm(65, 'r');
    // Of the six matches, four must go: "commodities" and "12-all" name no single faction's house,
    // "13-alliance" contradicts the Neutral in its key, and "us|a|b|Horde" is no valid key. The
    // "eu||Horde" entry has good and bad fields mixed, to show that a bad field falls back to its
    // default without taking the entry with it.
    s.write_notes(
        "{ format = 1, viewing = \"us||Horde\", hour_asked = { day = 19675 },"
        " matches = {"
        " [\"us||Horde\"] = { house = \"commodities\" },"
        " [\"us||Alliance\"] = { house = \"12-all\" },"
        " [\"us||Neutral\"] = { house = \"13-alliance\" },"
        " [\"us|a|b|Horde\"] = { house = \"14-horde\" },"
        " [\"eu||Horde\"] = { house = \"15-horde\", realm = \"" +
        long_realm +
        "\", score = 2, second = 0.25, at = 5, scan = -1, manual = 1 },"
        " [\"eu|saltmarsh|Alliance\"] = { house = \"16-alliance\", realm = \"Salt Marsh\", manual = true, "
        "at = 1700000000 },"
        " },"
        " unsure = { [\"eu||Horde\"] = 1700000000, [\"eu||Alliance\"] = { gap = 5 },"
        " [\"eu||Neutral\"] = { scan = 9, gap = 1e13, hour = 1, hour_at = 7 } } }");
    const HouseMatchNotes notes = load_house_match_notes(s.store);
    ASSERT_TRUE(notes.ok);
    // The viewed key stays although the match it names was dropped just above.
    EXPECT_EQ(notes.viewing, "us||Horde");
    EXPECT_EQ(notes.hour_asked, HourAsked{}) << "a day without a count reads as nothing asked";
    ASSERT_EQ(notes.matches.size(), 2u);
    const HouseMatch& wide = notes.matches[0];
    EXPECT_EQ(wide.house, "15-horde");
    EXPECT_EQ(wide.realm, "") << "a realm of 65 bytes gives way to the realm key";
    // The score of 2 falls back to 0, while the 0.25 beside it is kept; likewise the scan of -1
    // becomes 0.
    EXPECT_EQ(wide.score, 0);
    EXPECT_EQ(wide.second, 0.25);
    EXPECT_EQ(wide.at, 5);
    EXPECT_EQ(wide.scan, 0);
    // The file holds the number 1, and only a Lua boolean true makes a match manual.
    EXPECT_FALSE(wide.manual);
    EXPECT_EQ(notes.matches[1].realm, "Salt Marsh");
    EXPECT_TRUE(notes.matches[1].manual);
    // Three entries were written. The Alliance one has a gap but no scan time, so it is dropped;
    // the Neutral one stays with its gap of 1e13 reset to 0.
    ASSERT_EQ(notes.unsure.size(), 2u);
    EXPECT_EQ(notes.unsure.at("eu||Horde"), (UnsureScan{1700000000, 0, false, 0})) << "a bare number is the scan time";
    EXPECT_EQ(notes.unsure.at("eu||Neutral"), (UnsureScan{9, 0, false, 7})) << "only the boolean true is the hour";

    // What is written back is only what was read.
    ASSERT_EQ(save_house_match_notes(s.store, notes).code, 0);
    // The two loads compare equal, so the reset values survive a write, and 0.25 is not changed by
    // the rounding of scores.
    EXPECT_EQ(load_house_match_notes(s.store), notes);
    EXPECT_EQ(s.notes_text().find("hour_asked"), std::string::npos) << "n = 0 is not written";
}

TEST(HouseMatchNotes, AtMost200MatchesAreRead) {
    NotesSetup s;
    std::string matches;
    // Entry i holds house i + 1, so the house number tells which entries were read.
    for (int i = 0; i < 250; ++i)
        matches += "[\"us|r" + std::to_string(i) + "|Horde\"] = { house = \"" + std::to_string(i + 1) + "-horde\" },";
    s.write_notes("{ matches = {" + matches + "} }");
    const HouseMatchNotes notes = load_house_match_notes(s.store);
    ASSERT_EQ(notes.matches.size(), 200u);
    // Entries are taken in file order: the 200th is i = 199 with house "200-horde", and the 50
    // after it are left out.
    EXPECT_EQ(notes.matches.back().house, "200-horde");
}

TEST(HouseMatchNotes, RoundTripsWithRoundedScores) {
    NotesSetup s;
    HouseMatchNotes notes;
    notes.viewing = "other:5-horde";
    notes.carry_over_cleared = true;
    notes.hour_asked = {19675, 120};
    // The time has a fraction on purpose: 1700000000.7 must come back as 1700000000, cut down and
    // not rounded up.
    HouseMatch m = match("eu", "", "Horde", "5-horde", false, 1700000000.7, 1699990000);
    m.score = 0.81234;
    m.second = 0.3336;
    notes.matches.push_back(m);
    notes.unsure["eu||Alliance"] = UnsureScan{1699990000, 3600, true, 1700000000};
    ASSERT_EQ(save_house_match_notes(s.store, notes).code, 0);
    const HouseMatchNotes back = load_house_match_notes(s.store);
    ASSERT_EQ(back.matches.size(), 1u);
    // Scores are kept to three decimals, rounded to the nearest: 0.81234 becomes 0.812 and 0.3336
    // becomes 0.334. Because of this a whole-struct comparison with the original notes would fail,
    // so the fields are checked one by one.
    EXPECT_DOUBLE_EQ(back.matches[0].score, 0.812);
    EXPECT_DOUBLE_EQ(back.matches[0].second, 0.334);
    EXPECT_EQ(back.matches[0].at, 1700000000);
    EXPECT_EQ(back.viewing, notes.viewing);
    EXPECT_TRUE(back.carry_over_cleared);
    EXPECT_EQ(back.hour_asked, notes.hour_asked);
    EXPECT_EQ(back.unsure, notes.unsure);
}

TEST(HouseMatchNotes, AnUnreadableFileIsNeverOverwritten) {
    NotesSetup s;
    // The table is never closed, so the text does not parse. Such a file may still hold the user's
    // choices, which is why a change must be refused rather than started from empty notes.
    s.temp.write("house-match.lua", "CorvaneHubData = {");
    const HouseMatchNotes notes = load_house_match_notes(s.store);
    EXPECT_FALSE(notes.ok);
    EXPECT_TRUE(notes.message.starts_with("Corvane Hub's auction house notes could not be read ("));
    EXPECT_TRUE(notes.message.ends_with("), so no house is matched or changed."));
    // Code 3 stands for unreadable notes here, apart from the 2 given for a bad argument, and the
    // outcome carries the load's own message.
    const StoreOutcome chosen = set_manual_house_match(s.store, "us", "Argent Dawn", "1-alliance", 5);
    EXPECT_EQ(chosen.code, 3);
    EXPECT_EQ(chosen.message, notes.message);
    EXPECT_EQ(clear_house_match(s.store, "us|argentdawn|Alliance").code, 3);
    EXPECT_EQ(set_viewing_house(s.store, "x").code, 3);
    // Even a direct save, with no load before it, must refuse to replace the file.
    EXPECT_NE(save_house_match_notes(s.store, HouseMatchNotes{}).code, 0);
    EXPECT_EQ(carry_over_config_house(s.store), 0);
    // Compared after all the attempts above, so one stray write by any of them would show.
    EXPECT_EQ(s.notes_text(), "CorvaneHubData = {");
}

TEST(HouseMatchLookups, ChoicesAndMatchesInTheirOrder) {
    HouseMatchNotes notes;
    // Both matches are manual and the realm one is newer (50 against 10), so time alone would pick
    // "2-horde"; being region-wide has to outweigh it.
    notes.matches = {match("us", "", "Horde", "1-horde", true, 10), match("us", "ash", "Horde", "2-horde", true, 50)};
    EXPECT_EQ(find_house_match(notes, "us", "Horde", {"ash"})->house, "1-horde")
        << "a manual region-wide match wins over a newer realm choice";
    notes.matches[0].manual = false;
    EXPECT_EQ(find_house_match(notes, "us", "Horde", {"ash"})->house, "2-horde")
        << "a realm choice of the pass wins over an automatic region-wide match";
    // The choice for "ash" does not count for a pass over "brook", so the automatic region-wide
    // match is what remains.
    EXPECT_EQ(find_house_match(notes, "us", "Horde", {"brook"})->house, "1-horde");
    EXPECT_EQ(find_house_match(notes, "us", "Horde", {})->house, "2-horde") << "no realms: any realm";

    HouseMatchNotes realms;
    // The list is not in key order, so "the first one found" would give "3-horde" or "4-horde" at
    // the wrong moments. The first two tie on time at 50; the last two tie on time at 0 and differ
    // in their scans, 900 and 800.
    realms.matches = {
        match("us", "cove", "Horde", "3-horde", true, 50), match("us", "ash", "Horde", "2-horde", true, 50),
        match("us", "dale", "Horde", "4-horde", false, 0, 900), match("us", "elm", "Horde", "5-horde", false, 0, 800)};
    EXPECT_EQ(find_house_match(realms, "us", "Horde", {})->house, "2-horde") << "a tie: the smaller realm key";
    EXPECT_EQ(find_house_match(realms, "us", "Horde", {"dale", "elm"})->house, "4-horde") << "then the newer scan";
    EXPECT_FALSE(find_house_match(realms, "eu", "Horde", {}));
    EXPECT_FALSE(find_house_match(realms, "us", "Alliance", {}));

    EXPECT_EQ(realm_house_match(notes, "us", "ash", "Horde")->house, "2-horde");
    // An automatic match for the realm itself does not count here: once "ash" is no longer manual,
    // the lookup passes it over for the region-wide match.
    notes.matches[1].manual = false;
    EXPECT_EQ(realm_house_match(notes, "us", "ash", "Horde")->house, "1-horde") << "else the region's match";
    EXPECT_EQ(realm_house_match(notes, "us", "", "Horde")->house, "1-horde");
    EXPECT_FALSE(realm_house_match(HouseMatchNotes{}, "us", "ash", "Horde"));
}

TEST(HouseMatchLookups, NamesAndFactionOrder) {
    HouseMatch wide = match("us", "", "Horde", "1-horde", false);
    EXPECT_EQ(house_display_name(wide), "Horde");
    HouseMatch chosen = match("us", "saltmarsh", "Horde", "1-horde", true);
    // The helper copied the key into the realm, so the readable name is set by hand to show which
    // of the two is displayed.
    chosen.realm = "Salt Marsh";
    EXPECT_EQ(house_display_name(chosen), "Horde - Salt Marsh");
    using Order = std::vector<std::string>;
    // Two entries each and nothing between them in numbers: Alliance goes first whatever the order
    // of the input.
    EXPECT_EQ(house_factions_order({{"Horde", 0}, {"Horde", 0}, {"Alliance", 0}, {"Alliance", 0}}),
              (Order{"Alliance", "Horde", "Neutral"}));
    // The larger number goes first, 9 before 5, but Neutral stays last even with 50.
    EXPECT_EQ(house_factions_order({{"Alliance", 5}, {"Horde", 9}, {"Neutral", 50}}),
              (Order{"Horde", "Alliance", "Neutral"}));
    // Two Horde entries come before one Alliance entry, although -1 makes their sum the smaller
    // one.
    EXPECT_EQ(house_factions_order({{"Horde", 0}, {"Horde", -1}, {"Alliance", 0}}),
              (Order{"Horde", "Alliance", "Neutral"}));
    EXPECT_EQ(house_factions_order({}), (Order{"Alliance", "Horde", "Neutral"}));
}

TEST(HouseMatchChoices, AChoiceIsAManualRealmMatchAndTheViewedHouse) {
    NotesSetup s;
    ASSERT_EQ(set_manual_house_match(s.store, "us", "Argent Dawn", "1234-alliance", 1700000000.9).code, 0);
    HouseMatchNotes notes = load_house_match_notes(s.store);
    ASSERT_EQ(notes.matches.size(), 1u);
    // The realm key is the name in lower case without its space, and the faction comes from the
    // house id. The typed name is kept apart for display.
    EXPECT_EQ(house_match_key(notes.matches[0]), "us|argentdawn|Alliance");
    EXPECT_EQ(notes.matches[0].realm, "Argent Dawn");
    EXPECT_EQ(notes.matches[0].at, 1700000000);
    EXPECT_TRUE(notes.matches[0].manual);
    EXPECT_EQ(notes.viewing, "us|argentdawn|Alliance");
    // Choosing again for the same realm and faction replaces the choice.
    ASSERT_EQ(set_manual_house_match(s.store, "us", "argent-dawn", "99-alliance", 5).code, 0);
    notes = load_house_match_notes(s.store);
    ASSERT_EQ(notes.matches.size(), 1u);
    EXPECT_EQ(notes.matches[0].house, "99-alliance");

    // Each row breaks one rule: an unknown region, no realm, a realm with nothing left for a key,
    // a realm holding the key's separator, and three ids that are not a number with a faction.
    for (const auto& [region, realm, house] :
         std::vector<std::tuple<std::string, std::string, std::string>>{{"xx", "Ash", "1-horde"},
                                                                        {"us", "", "1-horde"},
                                                                        {"us", "'-", "1-horde"},
                                                                        {"us", "A|b", "1-horde"},
                                                                        {"us", "Ash", "commodities"},
                                                                        {"us", "Ash", "1-all"},
                                                                        {"us", "Ash", "horde"}}) {
        const StoreOutcome refused = set_manual_house_match(s.store, region, realm, house, 5);
        EXPECT_EQ(refused.code, 2) << region << " " << realm << " " << house;
        EXPECT_EQ(refused.message, "not a region, realm or auction house Corvane Hub knows");
    }
    EXPECT_EQ(set_viewing_choice(s.store, "commodities").code, 2);
    EXPECT_EQ(set_viewing_choice(s.store, "commodities").message, "not an auction house Corvane Hub knows");
    ASSERT_EQ(set_viewing_choice(s.store, "7-horde").code, 0);
    // No match names "7-horde", so the house itself is noted behind "other:" in place of a match
    // key.
    EXPECT_EQ(load_house_match_notes(s.store).viewing, "other:7-horde");

    // Forgetting the choice leaves automatic matches alone.
    notes = load_house_match_notes(s.store);
    // Sets up the three places that can name the choice, namely the match, the unsure scan and the
    // viewed house, next to an automatic match that must survive.
    notes.matches.push_back(match("us", "", "Alliance", "5-alliance", false));
    notes.unsure["us|argentdawn|Alliance"] = UnsureScan{5, 0, false, 0};
    notes.viewing = "us|argentdawn|Alliance";
    ASSERT_EQ(save_house_match_notes(s.store, notes).code, 0);
    ASSERT_EQ(clear_house_match(s.store, "us|argentdawn|Alliance").code, 0);
    notes = load_house_match_notes(s.store);
    ASSERT_EQ(notes.matches.size(), 1u);
    EXPECT_EQ(notes.matches[0].house, "5-alliance");
    EXPECT_TRUE(notes.unsure.empty());
    EXPECT_EQ(notes.viewing, "");
}

TEST(HouseMatchChoices, TheOneTimeCleanupRemovesBulkChoices) {
    NotesSetup s;
    s.temp.write("price-config.lua", "CorvaneHubData = { enabled = true, house_id = \"5-horde\", region = \"eu\" }\n");
    HouseMatchNotes notes;
    // Saving cuts the times to whole seconds, so "ash" and "brook" both end up at 100 while "cove"
    // stays at 101. The automatic match shares the house and the second, but was not chosen by
    // hand.
    notes.matches = {
        match("eu", "ash", "Horde", "5-horde", true, 100.2), match("eu", "brook", "Horde", "5-horde", true, 100.7),
        match("eu", "cove", "Horde", "5-horde", true, 101), match("eu", "", "Horde", "5-horde", false, 100)};
    notes.viewing = "eu|brook|Horde";
    notes.unsure["eu|ash|Horde"] = UnsureScan{1, 0, false, 0};
    ASSERT_EQ(save_house_match_notes(s.store, notes).code, 0);

    // Two are removed: the manual matches for the configured house that share second 100. A single
    // choice like "cove" does not look like a bulk one and stays.
    EXPECT_EQ(carry_over_config_house(s.store), 2);
    notes = load_house_match_notes(s.store);
    ASSERT_EQ(notes.matches.size(), 2u);
    EXPECT_EQ(notes.matches[0].realm_key, "cove");
    EXPECT_FALSE(notes.matches[1].manual);
    // The viewed key named the removed "brook" match, and the unsure scan belonged to "ash", so
    // both go with them.
    EXPECT_EQ(notes.viewing, "");
    EXPECT_TRUE(notes.unsure.empty());
    EXPECT_TRUE(notes.carry_over_cleared);
    // The house id leaves the settings, while other fields such as the region must survive the
    // rewrite.
    const StoreRead config = s.store.load(price_config_store);
    EXPECT_EQ(table_get(*config.table.as_table(), "house_id"), nullptr);
    EXPECT_EQ(string_field(config.table, "region"), "eu");
    // Once only.
    ASSERT_EQ(set_manual_house_match(s.store, "eu", "Dale", "5-horde", 101).code, 0);
    EXPECT_EQ(carry_over_config_house(s.store), 0);
    EXPECT_EQ(load_house_match_notes(s.store).matches.size(), 3u);
}

// Two job runners choosing houses at the same time lose none of each other's choices.
TEST(HouseMatchChoices, ChoicesFromTwoThreadsAreAllKept) {
    NotesSetup s;
    // Two threads make 80 matches, well below the 200 that a load reads, so the final count cannot
    // be cut short by that limit.
    constexpr int per_thread = 40;
    const auto choose = [&s](const std::string& prefix, const std::string& house) {
        for (int i = 0; i < per_thread; ++i)
            EXPECT_EQ(set_manual_house_match(s.store, "eu", prefix + std::to_string(i), house, 100 + i).code, 0);
    };
    std::thread a(choose, "Ash", "1-horde");
    std::thread b(choose, "Brook", "2-alliance");
    // The third thread changes another field of the same file; a save from an old copy would wipe
    // out a match written in between.
    std::thread c([&s] {
        for (int i = 0; i < per_thread; ++i)
            EXPECT_EQ(set_viewing_choice(s.store, std::to_string(i + 1) + "-neutral").code, 0);
    });
    a.join();
    b.join();
    c.join();
    const HouseMatchNotes notes = load_house_match_notes(s.store);
    ASSERT_TRUE(notes.ok);
    EXPECT_EQ(notes.matches.size(), static_cast<std::size_t>(2 * per_thread));
}

// The window and the background instance choosing houses at the same time lose none of each
// other's choices either.
TEST(HouseMatchChoices, ChoicesFromTwoProcessesAreAllKept) {
    NotesSetup s;
    constexpr int per_process = 60;
    // Locks inside one process do not reach another, so this case needs the file itself to be
    // guarded. The index gives each child its own realm names, and the expected total is 120,
    // again under 200.
    const int done = test::run_in_child_processes(2, [&s](int index) {
        const std::string prefix = index == 0 ? "Ash" : "Brook";
        const std::string house = index == 0 ? "1-horde" : "2-alliance";
        for (int i = 0; i < per_process; ++i) {
            // Failure is returned as a bool, because a failed EXPECT would be recorded in the
            // child process alone.
            if (set_manual_house_match(s.store, "eu", prefix + std::to_string(i), house, 100 + i).code != 0)
                return false;
        }
        return true;
    });
    EXPECT_EQ(done, 2);
    const HouseMatchNotes notes = load_house_match_notes(s.store);
    ASSERT_TRUE(notes.ok);
    EXPECT_EQ(notes.matches.size(), static_cast<std::size_t>(2 * per_process));
}

// The price settings: the pass drops "house_id" while the auction desk sets a house and ruleset.
TEST(HouseMatchChoices, SettingsChangedFromTwoThreadsKeepEveryChange) {
    NotesSetup s;
    s.temp.write("price-config.lua", "CorvaneHubData = { region = \"eu\" }\n");
    constexpr int rounds = 60;
    // Only this thread sets the ruleset and it counts upwards, so 60 at the end means that no
    // older copy written by the other thread came last.
    std::thread desk([&s] {
        for (int i = 1; i <= rounds; ++i)
            EXPECT_EQ(set_price_config_house(s.store, "5-horde", i).code, 0);
    });
    std::thread pass([&s] {
        for (int i = 0; i < rounds; ++i)
            carry_over_config_house(s.store);
    });
    desk.join();
    pass.join();
    const PriceConfigRead read = read_price_settings(s.store);
    EXPECT_EQ(read.ruleset, rounds) << "the last ruleset set stays";
    // Neither thread sets the region, so it survives only if both keep the fields they do not
    // change.
    EXPECT_EQ(read.region, "eu");
}

}  // namespace
}  // namespace lw
