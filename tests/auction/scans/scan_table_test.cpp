/*
 * Checks how saved auction tables become a ScanDb, a list of scans by realm and faction key. Most
 * tests write a Lua table as text, parse it with the real Lua reader and hand the value to
 * parse_scan_db, which merges full scans under agg with single sightings under realms. Others call
 * the helpers for numbers, item keys, scan keys and faction lookup directly. The ScanFile tests go
 * through files on disk instead, to fix which saved files are read and in what order their scans
 * are joined.
 */
#include "auction/scans/scan_table.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "core/luatext/lua_reader.h"
#include "core/platform/file_system.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

// The parser takes assignments, so the table is wrapped as the value of X. A parse failure is
// recorded without stopping the test, and a default Value comes back so that the caller can go on.
Value lua_table(const std::string& text) {
    const LuaParseResult parsed = parse_lua_text("X = " + text, lua_file_limits);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? parsed.assignments.at(0).value : Value();
}

ScanDb parse(const std::string& text) { return parse_scan_db(lua_table(text)); }

// The item of a one-scan table with one agg row.
std::optional<RealmScanItem> agg_item(const std::string& row_text, std::int64_t id = 2840) {
    const ScanDb db = parse("{ agg = { [\"Stormrage-Horde\"] = { t = 1700000000, rows = { [" + std::to_string(id) +
                            "] = \"" + row_text + "\" } } } }");
    // A scan whose only row is dropped is left out altogether, so an empty database also means
    // that the row was refused.
    if (db.empty() || db[0].items.count(id) == 0) return std::nullopt;
    return db[0].items.at(id);
}

TEST(ScanTable, ReadsAnAggregatedScan) {
    const ScanDb db =
        parse("{ agg = { [\"Stormrage-Horde\"] = { t = 1700000000, rows = { [2840] = \"5000,4800,12,3\" } } } }");
    ASSERT_EQ(db.size(), 1u);
    EXPECT_EQ(db[0].key, "Stormrage-Horde");
    EXPECT_EQ(db[0].realm, "Stormrage");
    EXPECT_EQ(db[0].faction, "Horde");
    EXPECT_EQ(db[0].time, 1700000000);
    ASSERT_EQ(db[0].items.size(), 1u);
    // The id comes from the row's key, the next four values from its text in order, and the time
    // from the t of the scan around it.
    EXPECT_EQ(db[0].items.at(2840), (RealmScanItem{2840, 5000, 4800, 12, 3, 1700000000}));
}

TEST(ScanTable, RowTexts) {
    struct Case {
        const char* text;
        bool kept;
    };
    // A row needs four comma-separated numbers, none negative and none longer than 15 digits. What
    // follows the fourth number is ignored, so "3x" and a fifth field are accepted, while a space
    // before a number or another separator drops the row. Zeros are valid here.
    const Case cases[] = {
        {"5000,4800,12,3", true},
        {"5000,4800,12,3,9", true},
        {"5000,4800,12,3x", true},
        {"0,0,0,0", true},
        {"999999999999999,1,1,1", true},
        {"5000,-4800,12,3", false},
        {"5000,4800,12", false},
        {"5000, 4800,12,3", false},
        {"1000000000000000,1,1,1", false},
        {"5000,4800,12,1000000000000000", false},
        {"", false},
        {"-,1,2,3", false},
        {"5000;4800;12;3", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(agg_item(c.text).has_value(), c.kept) << c.text;
    EXPECT_EQ(agg_item("5000,4800,12,3,9")->number4, 3);
}

TEST(ScanTable, NumberReaderStopsAtItsCount) {
    std::int64_t n[3] = {};
    // The fourth number has 17 digits, which would fail if it were read; with a count of 3 it is
    // not looked at.
    EXPECT_TRUE(read_scan_numbers("1,-2,3,99999999999999999", n, 3));
    // The reader itself accepts a minus sign. Rows with negative numbers are refused by the code
    // that uses it.
    EXPECT_EQ(n[1], -2);
    EXPECT_FALSE(read_scan_numbers("1,2", n, 3));
    EXPECT_FALSE(read_scan_numbers("1,2,1234567890123456", n, 3)) << "a 16th digit drops the entry";
}

TEST(ScanTable, ItemKeys) {
    struct Case {
        const char* key;
        std::int64_t id;
    };
    // Zero is the result for "no item"; valid ids run from 1 to 10000000. Digits in quotes count
    // as well, with leading zeros allowed, so "00000042" gives 42, but a leading space or an empty
    // text does not. A fraction is refused and not rounded.
    const Case cases[] = {
        {"0", 0},       {"10000001", 0},        {"2.5", 0},
        {"-3", 0},      {"10000000", 10000000}, {"1", 1},
        {"\"abc\"", 0}, {"\"123456789\"", 0},   {"\"00000042\"", 42},
        {"\"\"", 0},    {"\"0\"", 0},           {"\"10000001\"", 0},
        {"\" 42\"", 0},
    };
    for (const Case& c : cases) {
        // The key is pasted in as Lua source, so bare and quoted keys reach scan_item_id with the
        // types the real parser gives them.
        const Value t = lua_table(std::string("{ [") + c.key + "] = 1 }");
        ASSERT_TRUE(t.is_table()) << c.key;
        EXPECT_EQ(scan_item_id(t.as_table()->entries.at(0).first), c.id) << c.key;
    }
    EXPECT_EQ(scan_item_id(Value(true)), 0);
    // Infinity and NaN have to be refused before any conversion, since casting them to an integer
    // is undefined in C++.
    EXPECT_EQ(scan_item_id(Value(std::numeric_limits<double>::infinity())), 0);
    EXPECT_EQ(scan_item_id(Value(std::numeric_limits<double>::quiet_NaN())), 0);
}

TEST(ScanTable, SightingsReplaceOlderOrUnpricedScanItems) {
    struct Case {
        const char* agg_row;
        std::int64_t lowest;
        double time;
    };
    // The agg scan is at 1700000000; the sighting 4500 at 1700000100.
    const Case cases[] = {
        {"5000,4800,12,3", 4500, 1700000100},
        {"0,4800,12,3", 4500, 1700000100},
    };
    for (const Case& c : cases) {
        // The sighting text holds price, time and count. It is 100 seconds newer than the scan, so
        // its price of 4500 and its own time replace the values of the row, even where the row's
        // price is 0.
        const ScanDb db =
            parse(std::string("{ agg = { [\"S-Horde\"] = { t = 1700000000, rows = { [2840] = \"") + c.agg_row +
                  "\" } } }, realms = { [\"S-Horde\"] = { items = { [2840] = "
                  "\"4500,1700000100,7\" } } } }");
        ASSERT_EQ(db.size(), 1u);
        EXPECT_EQ(db[0].items.at(2840).lowest, c.lowest) << c.agg_row;
        EXPECT_EQ(db[0].items.at(2840).time, c.time) << c.agg_row;
    }
    // A priced row stays when the scan is as new as the sighting or newer; at equal times the scan
    // wins.
    for (const char* t : {"1700000100", "1700000200"}) {
        const ScanDb db = parse(std::string("{ agg = { [\"S-Horde\"] = { t = ") + t +
                                ", rows = { [2840] = \"5000,4800,12,3\" } } }, realms = { [\"S-Horde\"] = { items = { "
                                "[2840] = \"4500,1700000100,7\" } } } }");
        ASSERT_EQ(db.size(), 1u);
        EXPECT_EQ(db[0].items.at(2840).lowest, 5000) << "agg at " << t;
    }
    const ScanDb only = parse("{ realms = { [\"S-Horde\"] = { items = { [7] = \"4500,1700000100,7\" } } } }");
    ASSERT_EQ(only.size(), 1u);
    // An item known only from a sighting gets the count 7 in the place of an agg row's third
    // number, and zeros where a sighting has no value. The scan takes its time from the sighting,
    // as there is no agg entry to give one.
    EXPECT_EQ(only[0].items.at(7), (RealmScanItem{7, 4500, 0, 7, 0, 1700000100}));
    EXPECT_EQ(only[0].time, 1700000100);
}

TEST(ScanTable, SightingsNeedAPriceATimeAndACount) {
    // Each row breaks one rule: no price, no time, a negative count, a missing count. A count of
    // zero is allowed, as the key order test below shows with "9,30,0".
    for (const char* row : {"0,1700000100,7", "4500,0,7", "4500,1700000100,-1", "4500,1700000100"}) {
        const ScanDb db = parse(std::string("{ realms = { [\"S-Horde\"] = { items = { [7] = \"") + row + "\" } } } }");
        EXPECT_TRUE(db.empty()) << row;
    }
}

TEST(ScanTable, EntriesThatContributeNothing) {
    // The tables fail one by one on the time (zero, negative, absent, a string), on the rows
    // (absent, not a table, no usable row), on the key (empty, a number) and on a row that is not
    // text. The last ones put rows where realms needs items, use the name house, or hold nothing
    // at all.
    const char* tables[] = {
        "{ agg = { [\"S-Horde\"] = { t = 0, rows = { [1] = \"1,1,1,1\" } } } }",
        "{ agg = { [\"S-Horde\"] = { t = -5, rows = { [1] = \"1,1,1,1\" } } } }",
        "{ agg = { [\"S-Horde\"] = { rows = { [1] = \"1,1,1,1\" } } } }",
        "{ agg = { [\"S-Horde\"] = { t = \"1700000000\", rows = { [1] = \"1,1,1,1\" } } } }",
        "{ agg = { [\"S-Horde\"] = { t = 1700000000 } } }",
        "{ agg = { [\"S-Horde\"] = { t = 1700000000, rows = \"1,1,1,1\" } } }",
        "{ agg = { [\"S-Horde\"] = { t = 1700000000, rows = { [1] = \"x\", [0] = \"1,1,1,1\" } } } }",
        "{ agg = { [\"\"] = { t = 1700000000, rows = { [1] = \"1,1,1,1\" } } } }",
        "{ agg = { [5] = { t = 1700000000, rows = { [1] = \"1,1,1,1\" } } } }",
        "{ agg = { [\"S-Horde\"] = { t = 1700000000, rows = { [1] = 5 } } } }",
        "{ realms = { [\"S-Horde\"] = { rows = { [1] = \"1,1,1\" } } } }",
        "{ house = { [\"S-Horde\"] = { t = 1700000000, rows = \"1,1,1\" } } }",
        "{}",
    };
    for (const char* t : tables)
        EXPECT_TRUE(parse(t).empty()) << t;
    EXPECT_TRUE(parse_scan_db(Value("text")).empty());
    // The longest key kept has 200 characters: 201 are refused here, and substr(1) cuts the same
    // key to exactly 200 for the check after it.
    const std::string long_key(201, 'a');
    EXPECT_TRUE(parse("{ agg = { [\"" + long_key + "\"] = { t = 1, rows = { [1] = \"1,1,1,1\" } } } }").empty());
    EXPECT_EQ(parse("{ agg = { [\"" + long_key.substr(1) + "\"] = { t = 1, rows = { [1] = \"1,1,1,1\" } } } }").size(),
              1u);
}

TEST(ScanTable, ScansAreInKeyOrderWithTheirNewestTime) {
    // The entry with empty rows adds no scan, which leaves two. They come out sorted although
    // b-Horde is written first, and its time rises from 10 to 30 because its sighting is newer
    // than its agg scan.
    const ScanDb db = parse(
        "{ agg = { [\"b-Horde\"] = { t = 10, rows = { [1] = \"1,1,1,1\" } }, [\"a-Alliance\"] = { t = 20, rows = { [1] "
        "= \"1,1,1,1\" } }, [\"a-Alliance-x\"] = { t = 5, rows = {} } }, realms = { [\"b-Horde\"] = { items = { [2] = "
        "\"9,30,0\" } } } }");
    ASSERT_EQ(db.size(), 2u);
    EXPECT_EQ(db[0].key, "a-Alliance");
    EXPECT_EQ(db[1].key, "b-Horde");
    EXPECT_EQ(db[1].time, 30);
}

TEST(ScanTable, KeysSplitAtTheFirstDash) {
    std::map<std::string, RealmScan> scans;
    // Only the first dash splits, so a realm name with a dash of its own loses its second half to
    // the faction. Callers that compare factions must expect this.
    RealmScan& a = realm_scan_for_key(scans, "Azjol-Nerub-Horde");
    EXPECT_EQ(a.realm, "Azjol");
    EXPECT_EQ(a.faction, "Nerub-Horde");
    a.time = 5;
    // The second call finds the entry already in the map, with the time set through the first
    // reference. References into a std::map stay valid when other keys are added.
    EXPECT_EQ(realm_scan_for_key(scans, "Azjol-Nerub-Horde").time, 5) << "made once";
    RealmScan& b = realm_scan_for_key(scans, "Stormrage");
    EXPECT_EQ(b.realm, "Stormrage");
    EXPECT_EQ(b.faction, "");
}

TEST(ScanTable, FindsTheNewestScanOfAFaction) {
    // Two scans tie at 30 with the faction in different case, and the newest of all has no
    // faction. That one must not be returned for "Horde"; only an empty name finds it.
    ScanDb db(4);
    db[0] = {"A-Horde", "A", "Horde", 10, {}};
    db[1] = {"B-horde", "B", "horde", 30, {}};
    db[2] = {"C-HORDE", "C", "HORDE", 30, {}};
    db[3] = {"D", "D", "", 50, {}};
    ASSERT_NE(find_by_folded_name(db, "Horde"), nullptr);
    EXPECT_EQ(find_by_folded_name(db, "hORDE")->key, "B-horde") << "the first of equally new ones";
    EXPECT_EQ(find_by_folded_name(db, "Alliance"), nullptr);
    ASSERT_NE(find_by_folded_name(db, ""), nullptr);
    EXPECT_EQ(find_by_folded_name(db, "")->key, "D");
    EXPECT_EQ(find_by_folded_name({}, "Horde"), nullptr);
}

class ScanFile : public ::testing::Test {
protected:
    // Describes the account's own file. Tests that need another kind change one copy of it, such
    // as scope = 1 with a realm and a character name.
    SavedVarsFile account_file(bool legacy = false) const {
        SavedVarsFile f;
        f.folder = temp.at("game/_forever_");
        f.flavor = Flavor::forever;
        f.legacy = legacy;
        f.account = "ACC";
        return f;
    }
    void write(const std::string& name, const std::string& text) const {
        temp.write("game/_forever_/WTF/Account/ACC/SavedVariables/" + name, text);
    }

    test::TempFolder temp;
    // The reader below keeps a plain pointer to this file system, so it has to be declared first
    // and outlive the reader.
    std::unique_ptr<IFileSystem> fs = make_real_file_system();
    SavedFileReader reader{fs.get()};
};

constexpr const char* one_scan =
    "CorvaneSuiteAuctionDB = { agg = { [\"Stormrage-Horde\"] = { t = 1700000000, rows = { [2840] = \"5000,4800,12,3\" "
    "} } } }\n";

TEST_F(ScanFile, ReadsTheAccountFile) {
    write("CorvaneSuite.lua", one_scan);
    const ScanDb db = read_scan_db(reader, account_file());
    ASSERT_EQ(db.size(), 1u);
    EXPECT_EQ(db[0].items.at(2840).lowest, 5000);
}

TEST_F(ScanFile, ReadsNothingElse) {
    // Both account files, and later the character's file, hold a good scan. An empty result
    // therefore comes from the choice of file and not from its content.
    write("CorvaneSuite.lua", one_scan);
    write("Lanternway.lua", one_scan);
    EXPECT_TRUE(read_scan_db(reader, account_file(true)).empty()) << "the earlier product's file";
    SavedVarsFile character = account_file();
    character.scope = 1;
    character.realm = "Stormrage";
    character.character = "Mira";
    temp.write("game/_forever_/WTF/Account/ACC/Stormrage/Mira/SavedVariables/CorvaneSuite.lua", one_scan);
    EXPECT_TRUE(read_scan_db(reader, character).empty()) << "a character's file";
    SavedVarsFile bad = account_file();
    // As a path part, ".." would lead out of the Account folder; such an account name yields no
    // scans.
    bad.account = "..";
    EXPECT_TRUE(read_scan_db(reader, bad).empty());
    write("CorvaneSuite.lua", "CorvaneSuiteAuctionDB = { agg = ");
    EXPECT_TRUE(read_scan_db(reader, account_file()).empty()) << "not plain data";
    // This parses, but the variable holds a number and not a table. The next text lacks the
    // variable altogether, and a missing file also ends in an empty list, not in an error.
    write("CorvaneSuite.lua", "CorvaneSuiteAuctionDB = 5\n");
    EXPECT_TRUE(read_scan_db(reader, account_file()).empty());
    write("CorvaneSuite.lua", "CorvaneSuiteDB = {}\n");
    EXPECT_TRUE(read_scan_db(reader, account_file()).empty());
    SavedVarsFile missing = account_file();
    missing.account = "OTHER";
    EXPECT_TRUE(read_scan_db(reader, missing).empty());
}

TEST_F(ScanFile, ScansOfOneFlavourAcrossAccountsAndFolders) {
    write("CorvaneSuite.lua", one_scan);
    write("Lanternway.lua",
          "CorvaneSuiteAuctionDB = { agg = { [\"Legacy-Horde\"] = { t = 1, rows = { [1] = \"1,1,1,1\" } } } }\n");
    temp.write(
        "game/_forever_/WTF/Account/ZED/SavedVariables/CorvaneSuite.lua",
        "CorvaneSuiteAuctionDB = { agg = { [\"Argent-Alliance\"] = { t = 5, rows = { [7] = \"9,9,1,1\" } } } }\n");
    temp.write(
        "game/_classic_era_/WTF/Account/ACC/SavedVariables/CorvaneSuite.lua",
        "CorvaneSuiteAuctionDB = { agg = { [\"Mistvale-Horde\"] = { t = 5, rows = { [7] = \"9,9,1,1\" } } } }\n");
    const std::vector<WowFlavor> installs{{Flavor::classic_era, temp.at("game/_classic_era_")},
                                          {Flavor::forever, temp.at("game/_forever_")}};
    std::vector<std::string> keys;
    for (const RealmScan& scan : flavour_scans(reader, installs, Flavor::forever))
        keys.push_back(scan.key);
    // The scans follow the order of the accounts, ACC before ZED, and are not sorted again by key
    // across files. The Legacy-Horde scan is absent because the older file is passed over here
    // too.
    EXPECT_EQ(keys, (std::vector<std::string>{"Stormrage-Horde", "Argent-Alliance"}));
    keys.clear();
    for (const RealmScan& scan : flavour_scans(reader, installs, Flavor::classic_era))
        keys.push_back(scan.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Mistvale-Horde"}));
    // A reader made without a file system yields no scans.
    EXPECT_TRUE(flavour_scans(SavedFileReader{}, installs, Flavor::forever).empty());
}

}  // namespace
}  // namespace lw
