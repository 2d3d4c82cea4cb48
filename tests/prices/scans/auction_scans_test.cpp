/*
 * Checks the reading of auction scans from the addon's saved Lua files, from the inside out. A
 * rows text becomes items, a table of entries becomes scans, and the files of several accounts
 * become one scan for each faction. Bad input is dropped at the smallest level that can hold it: a
 * bad row loses that row, a bad entry that scan, and an unreadable file that file. The last two
 * tests write real files through PriceWorld, while the others parse text in memory.
 */
#include "prices/scans/auction_scans.h"

#include <gtest/gtest.h>

#include "core/luatext/lua_reader.h"
#include "tests/support/prices/price_world.h"

namespace lw {
namespace {

using test::PriceWorld;
using test::WorldScan;

// The parser reads assignments, so a bare table needs a name in front of it. An ASSERT cannot be
// used in a function that returns a value; after a failed parse the caller gets an empty Value
// instead of reading a missing assignment.
Value lua_table(const std::string& text) {
    const LuaParseResult parsed = parse_lua_text("X = " + text, lua_file_limits);
    EXPECT_TRUE(parsed.ok());
    return parsed.ok() ? parsed.assignments.at(0).value : Value();
}

TEST(ScanRows, ReadsTheFirstRowOfEachItem) {
    // The later row for item 123 is cheaper and is still ignored: the order in the text decides,
    // not the price.
    EXPECT_EQ(parse_scan_rows("123,4500,2;123,4400,1"), (std::vector<ScanItem>{{123, 4500, 2}}));
    // Fields after the third are ignored, and the closing semicolon does not start another row.
    EXPECT_EQ(parse_scan_rows("1,2,3,4;"), (std::vector<ScanItem>{{1, 2, 3}}));
    EXPECT_EQ(parse_scan_rows(""), std::vector<ScanItem>{});
}

TEST(ScanRows, SkipsEveryBadRow) {
    struct Case {
        const char* rows;
        const char* why;
    };
    const Case cases[] = {
        {"1,2", "two fields"},
        {"1,,3", "an empty field"},
        {"1,2,-3", "a sign"},
        {"0,5,1", "item 0"},
        {"10000001,5,1", "an item past 10,000,000"},
        {"1,0,1", "price 0"},
        {"1,10000000000001,1", "a price past 10^13"},
        {"1,2,1000000001", "a quantity past 10^9"},
        {"1,2,100000000000000", "a 15-digit field"},
        {"1, 2,3", "a space"},
        {"1,2,3x", "another byte in the third field"},
    };
    for (const Case& c : cases) {
        // The good row behind the bad one shows that reading goes on after a row is skipped. An
        // empty result would also appear if the parser gave up.
        EXPECT_TRUE(parse_scan_rows(std::string(c.rows) + ";7,8,9") == (std::vector<ScanItem>{{7, 8, 9}})) << c.why;
    }
    EXPECT_EQ(parse_scan_rows("1,2,0"), (std::vector<ScanItem>{{1, 2, 0}})) << "a quick browse has quantity 0";
    // The largest price and the largest quantity are themselves allowed; the cases above go one
    // past them.
    EXPECT_EQ(parse_scan_rows("1,10000000000000,1000000000"), (std::vector<ScanItem>{{1, 10000000000000, 1000000000}}));
}

TEST(ScanRows, StopsAt300Items) {
    std::string text;
    for (int i = 1; i <= 310; ++i)
        text += std::to_string(i) + ",5,1;";
    // Items 301 to 310 are dropped, so with too many items the first ones in the text are kept.
    const std::vector<ScanItem> items = parse_scan_rows(text);
    ASSERT_EQ(items.size(), 300u);
    EXPECT_EQ(items.back().id, 300);
}

TEST(HouseScans, ChecksEveryFieldOfAnEntry) {
    // The braces are left out so that this text can be used in the case table and again below.
    const std::string good =
        "t = 1700000000, v = 1, faction = \"Horde\", realm = \"Salt Marsh\", full = true, rows = "
        "\"5,10,1\"";
    struct Case {
        std::string entry;
        bool kept;
        const char* why;
    };
    const std::string realm65(65, 'r');
    const Case cases[] = {
        {"{" + good + "}", true, "a good entry"},
        {"{t = 1700000000, v = 2, faction = \"Horde\", rows = \"5,10,1\"}", false, "v 2"},
        {"{t = 0, v = 1, faction = \"Horde\", rows = \"5,10,1\"}", false, "t 0"},
        {"{t = 100000000001, v = 1, faction = \"Horde\", rows = \"5,10,1\"}", false, "t past 10^11"},
        {"{t = 1700000000, v = 1, faction = \"All\", rows = \"5,10,1\"}", false, "faction All"},
        {"{t = 1700000000, v = 1, rows = \"5,10,1\"}", false, "no faction"},
        {"{t = 1700000000, v = 1, faction = \"Horde\", rows = \"x\"}", false, "no item"},
        {"{t = 1700000000, v = 1, faction = \"Horde\"}", false, "no rows"},
    };
    for (const Case& c : cases) {
        const std::vector<HouseScan> scans = read_house_scans(lua_table("{ house = { s1 = " + c.entry + " } }"));
        // A single wrong field drops the whole entry, and so does a rows text that yields no item.
        EXPECT_EQ(scans.size(), c.kept ? 1u : 0u) << c.why;
    }
    const HouseScan scan = read_house_scans(lua_table("{ house = { s1 = {" + good + "} } }")).at(0);
    EXPECT_EQ(scan.key, "s1");
    EXPECT_EQ(scan.realm, "Salt Marsh");
    EXPECT_EQ(scan.faction, "Horde");
    EXPECT_EQ(scan.t, 1700000000);
    EXPECT_TRUE(scan.full);

    // A realm of 65 bytes or one with a pipe is cleared, but the scan is kept. The realm is
    // therefore optional, unlike the time, version, faction and rows.
    for (const std::string& realm : {realm65, std::string("a|b")}) {
        const std::vector<HouseScan> odd =
            read_house_scans(lua_table("{ house = { s1 = { t = 5, v = 1, faction = \"Alliance\", full = 1, realm = \"" +
                                       realm + "\", rows = \"5,10,1\" } } }"));
        ASSERT_EQ(odd.size(), 1u);
        EXPECT_EQ(odd[0].realm, "") << "an unusable realm reads as empty";
        EXPECT_FALSE(odd[0].full) << "only true is a full scan";
    }
}

TEST(HouseScans, RowsOverTheLimitGiveNoItems) {
    std::string rows = "5,10,1;";
    // The text still begins with a valid row, so without the length check this scan would be kept
    // with item 5. One byte over 64 KiB discards the whole text instead of cutting it short.
    rows.resize(65'537, '9');
    const std::vector<HouseScan> scans = read_house_scans(
        lua_table("{ house = { s1 = { t = 5, v = 1, faction = \"Horde\", rows = \"" + rows + "\" } } }"));
    EXPECT_TRUE(scans.empty());
}

TEST(HouseScans, TakesAtMost16PerFile) {
    std::string house;
    // The times rise with the position, so the entry that is lost, s17, is the newest. The cap
    // follows file order, and a newer entry behind it gets no preference.
    for (int i = 1; i <= 17; ++i)
        house += "s" + std::to_string(i) + " = { t = " + std::to_string(i) +
                 ", v = 1, faction = \"Horde\", rows = \"5,10,1\" },";
    const std::vector<HouseScan> scans = read_house_scans(lua_table("{ house = {" + house + "} }"));
    ASSERT_EQ(scans.size(), 16u);
    EXPECT_EQ(scans.back().t, 16);
}

TEST(AuctionScans, KeepsTheNewestScanOfEachFactionOverTheAccounts) {
    PriceWorld w;
    // The two Horde scans share the time 500 to test a tie. The Alliance scans differ, and the
    // newer one is a quick browse, which shows that a full scan is not preferred over a later
    // quick one.
    w.write_account("ACC1", {},
                    {{"a1", "Brightmoor", "Horde", 500, true, {{1, 10, 1}}},
                     {"a2", "Brightmoor", "Alliance", 100, true, {{2, 10, 1}}}});
    w.write_account("ACC2", {},
                    {{"b1", "Brightmoor", "Horde", 500, true, {{3, 10, 1}}},
                     {"b2", "Brightmoor", "Alliance", 300, false, {{4, 10, 0}}},
                     {"b3", "", "Neutral", 50, true, {{5, 10, 1}}}});
    // Earlier-name and per-character files hold no scans that count.
    w.temp.write("game/_forever_/WTF/Account/ACC3/SavedVariables/Lanternway.lua",
                 test::account_text({}, {{"c1", "", "Horde", 900, true, {{6, 10, 1}}}}));
    w.temp.write("game/_forever_/WTF/Account/ACC1/Brightmoor/Aldra/SavedVariables/CorvaneSuite.lua",
                 test::account_text({}, {{"d1", "", "Horde", 900, true, {{7, 10, 1}}}}));
    const std::vector<HouseScan> scans = read_auction_scans(w.fs, w.forever());
    // One scan remains for each faction, ordered Alliance, Horde, Neutral whatever the order in
    // the files.
    ASSERT_EQ(scans.size(), 3u);
    EXPECT_EQ(scans[0].key, "b2") << "Alliance first; the newer scan wins";
    EXPECT_EQ(scans[1].key, "a1") << "equal times: the file listed first stays";
    EXPECT_EQ(scans[2].key, "b3");
}

TEST(AuctionScans, UnreadableFilesAreSkippedSilently) {
    PriceWorld w;
    // The table is never closed, so this file does not parse. The scan of the other account must
    // still come through.
    w.temp.write("game/_forever_/WTF/Account/ACC1/SavedVariables/CorvaneSuite.lua", "CorvaneSuiteAuctionDB = {");
    w.write_account("ACC2", {}, {{"b1", "", "Horde", 5, true, {{3, 10, 1}}}});
    const std::vector<HouseScan> scans = read_auction_scans(w.fs, w.forever());
    ASSERT_EQ(scans.size(), 1u);
    EXPECT_EQ(scans[0].key, "b1");
    EXPECT_TRUE(is_faction_name("Neutral"));
    // A scan belongs to one real faction, so "All" is refused here, although is_faction_word
    // accepts it for price houses.
    EXPECT_FALSE(is_faction_name("All"));
    EXPECT_FALSE(is_faction_name("horde"));
}

}  // namespace
}  // namespace lw
