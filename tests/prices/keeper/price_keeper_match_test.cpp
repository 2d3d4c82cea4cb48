// The price pass with the suite's in-game scans: the house matcher finds the player's realm-less
// house from its tables or from the item histories at the scan's hour, through the pass's own
// ways to the price server; and no answer of the server, of any size or shape, upsets a pass.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <regex>

#include "prices/keeper/price_keeper.h"
#include "prices/match/house_match_notes.h"
#include "tests/prices/keeper/keeper_world.h"

namespace lw {
namespace {

using test::an_hour;
using test::has_line;
using test::KeeperWorld;
using test::our_realms;
using test::V1House;
using test::V2HouseSpec;
using test::world_now;
using test::WorldScan;

// Used for the scan and for the tables' update times alike, so both describe the same moment and
// the prices can be compared directly.
constexpr double scan_t = world_now - an_hour;

// A price world whose account also holds one in-game scan, taken by the Horde on Brightmoor. The
// tests script the server's tables and item histories from the scanned items, shifted in price
// where a house should not fit, and then run a pass.
class ScanWorld : public KeeperWorld {
public:
    // The base class has already written ACC1 without a scan; this writes the same account and
    // characters again with the scan added. The items are made first, as the scan is built from
    // them.
    explicit ScanWorld(int items) : items_(test::scan_items(items)) {
        write_account(
            "ACC1",
            {{"Brightmoor", "Aldra", "Horde"}, {"Brightmoor", "Brom", "Alliance"}, {"Salt Marsh", "Cira", "Horde"}},
            {{"scan-1", "Brightmoor", "Horde", scan_t, true, items_}});
    }
    const std::vector<ScanItem>& items() const { return items_; }

    // Two realm-less Horde houses in both lists, with the tables given, and the commodities house.
    void two_houses(const std::string& a, const std::vector<HouseItem>& a_rows, const std::string& b,
                    const std::vector<HouseItem>& b_rows) {
        // No realms are given, so the list alone cannot tell which of the two serves the player.
        const V1House ha{a, "Horde", scan_t};
        const V1House hb{b, "Horde", scan_t};
        fetcher.answer(list_url(), 200, test::v1_list({ha, hb, test::commodities()}), "\"list-1\"");
        fetcher.answer(table_url(a), 200, test::v1_table(ha, a_rows));
        fetcher.answer(table_url(b), 200, test::v1_table(hb, b_rows));
        fetcher.answer(table_url("commodities"), 200, test::v1_table(test::commodities(), test::some_items()));
        // The matcher asks this second list, and the calls to it show whether a pass compared
        // houses at all.
        fetcher.answer(v2_url("/houses"), 200, test::v2_houses({{a, "Horde", scan_t}, {b, "Horde", scan_t}}));
    }
    // Each item's history in the house: an hourly row at the scan's hour at the scanned price plus `shift`.
    void histories(const std::string& house, std::int64_t shift) {
        // Two rows an hour apart, and only the one at the scan's hour carries the shift. A
        // comparison that took the wrong hour would see the scanned price in both houses and could
        // not tell them apart.
        for (const ScanItem& item : items_) {
            fetcher.answer(history_url(house, item.id), 200,
                           test::v2_history(house, item.id, world_now - 600,
                                            {{scan_t - an_hour, item.price, item.price, 1, 1, 0},
                                             {scan_t, item.price + shift, item.price + shift, item.quantity, 1, 0}}));
        }
    }
    // Reads the notes back from the store, so a match counts only once the pass has saved it. The
    // empty realm asks for the region-wide match.
    std::optional<HouseMatch> horde_match() {
        return find_exact_match(load_house_match_notes(store), "eu", "", "Horde");
    }

private:
    std::vector<ScanItem> items_;
};

TEST(PriceKeeperScans, TheScanPicksTheRealmlessHouseByItsTable) {
    ScanWorld w(30);
    // The first table repeats the scanned prices and the second is 900 off on each item, hence the
    // 1.00 and 0.00 in the message.
    w.two_houses("21-horde", test::table_of_scan(w.items()), "22-horde", test::table_of_scan(w.items(), 900));
    const PricePass pass = w.run(our_realms);
    EXPECT_EQ(pass.scans, 1);
    EXPECT_EQ(pass.matched, 1);
    EXPECT_EQ(pass.unsure, 0);
    EXPECT_TRUE(has_line(pass.messages, "faction Horde: matched a house (best 1.00, next 0.00, 2 houses)."));
    EXPECT_FALSE(has_line(pass.messages,
                          "Several WoW Forever auction houses were found, and none is matched to your "
                          "realm yet. Open the auction house in the game once so Corvane Hub can find "
                          "yours."));
    ASSERT_TRUE(w.horde_match());
    EXPECT_EQ(w.horde_match()->house, "21-horde");
    EXPECT_EQ(w.calls_to(w.table_url("21-horde")), 1) << "the matcher's copy serves the selection too";
    EXPECT_EQ(w.calls_to(w.table_url("22-horde")), 1);
    EXPECT_EQ(w.calls_to(w.v2_url("/houses")), 1);
    // Both Horde tables and the commodities were fetched, but only the matched house and the
    // commodities go into the price file, so the next count is 2.
    EXPECT_EQ(pass.downloaded, 3);
    EXPECT_EQ(pass.houses, 2);
    const std::string text = w.prices_text();
    // The scan was made on Brightmoor, yet Salt Marsh is served too, because the match holds for
    // the region.
    EXPECT_TRUE(text.find("[\"Salt Marsh\"] = { Horde = \"21-horde\" },") != std::string::npos) << text;
    EXPECT_EQ(text.find("22-horde"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(w.kept_file("eu", "22-horde"))) << "a house the matcher looked at stays";

    // A week later the match stands; the same scan is not compared again.
    w.fetcher.clear_calls();
    const PricePass later = w.run(our_realms, world_now + 2 * an_hour, true);
    EXPECT_EQ(later.matched, 0);
    EXPECT_EQ(w.calls_to(w.v2_url("/houses")), 0);
}

TEST(PriceKeeperScans, TheHourComparisonAsksTheItemHistories) {
    ScanWorld w(45);
    // The two tables fit the scan equally well: only the hour can tell.
    w.two_houses("31-horde", test::table_of_scan(w.items(), 1), "32-horde", test::table_of_scan(w.items(), 2));
    w.histories("31-horde", 0);
    w.histories("32-horde", 500);
    // One item the first house never had at the hour, one the server does not know.
    w.fetcher.answer(w.history_url("31-horde", 1000), 200,
                     test::v2_history("31-horde", 1000, world_now - 600, {{scan_t - 5 * an_hour, 9, 9, 1, 1, 0}}));
    // Set after histories(), which gives each item an answer. Of the 45 items the two odd ones
    // cost one from the count and one exact hit: 43 of 44 is 0.977, shown as 0.98.
    w.fetcher.answer(w.history_url("31-horde", 1001), 404, "{}");
    const PricePass pass = w.run(our_realms);
    // Each of the 45 items is asked of both houses, and the odd answers count as asked.
    EXPECT_EQ(pass.histories_asked, 90);
    EXPECT_EQ(pass.matched, 1);
    EXPECT_TRUE(has_line(pass.messages,
                         "faction Horde, at the scan's hour: matched a house (best fit 0.98, next 0.00, "
                         "2 houses, 44 items, 43 at exactly its lowest price)."))
        << testing::PrintToString(pass.messages);
    ASSERT_TRUE(w.horde_match());
    EXPECT_EQ(w.horde_match()->house, "31-horde");
    EXPECT_EQ(load_house_match_notes(w.store).hour_asked.n, 90);
    EXPECT_FALSE(test::TempFolder::names_in_or_none(w.data() + "/price-v2").empty()) << "the histories are kept";
}

TEST(PriceKeeperScans, AServerThatStopsAnsweringStopsTheHourComparison) {
    ScanWorld w(40);
    w.two_houses("31-horde", test::table_of_scan(w.items(), 1), "32-horde", test::table_of_scan(w.items(), 2));
    w.histories("31-horde", 0);
    w.histories("32-horde", 500);
    // Item ids start at 1000, so this is the sixth item of the second house; the 429 ends the
    // asking there.
    w.fetcher.answer(w.history_url("32-horde", 1005), 429, "{}");
    const PricePass pass = w.run(our_realms);
    EXPECT_EQ(pass.histories_asked, 46) << "40 of the first house and six of the second";
    EXPECT_EQ(pass.matched, 0);
    EXPECT_EQ(pass.unsure, 1);
    EXPECT_TRUE(has_line(pass.messages,
                         "faction Horde, at the scan's hour: the price server did not answer for every "
                         "auction house; Corvane Hub tries again in an hour."));
    const HouseMatchNotes notes = load_house_match_notes(w.store);
    ASSERT_EQ(notes.unsure.count("eu||Horde"), 1u);
    // The comparison at the hour is noted as not done, which lets a later pass take it up again
    // instead of settling for unsure.
    EXPECT_FALSE(notes.unsure.at("eu||Horde").hour);

    // An hour later the kept histories are used and only the missing ones are asked.
    w.fetcher.answer(w.history_url("32-horde", 1005), 200,
                     test::v2_history("32-horde", 1005, world_now, {{scan_t, 5000, 5000, 1, 1, 0}}));
    w.fetcher.clear_calls();
    const PricePass again = w.run(our_realms, world_now + an_hour, true);
    // Five of the second house's histories arrived before the refusal and were kept, as were all
    // 40 of the first: 40 less 5 leaves 35.
    EXPECT_EQ(again.histories_asked, 35) << "the second house's last 35 items";
    EXPECT_EQ(again.matched, 1);
}

// Lists the texts a pass may show, so a message made from a damaged answer would stand out. Fixed
// texts must match in full, the download failure may vary in its count, and the matcher's lines
// are known by their "faction " start because their figures change.
bool is_known_message(const std::string& m) {
    // Static, so the pattern is compiled once and not again for each message of the forty rounds.
    static const std::regex failed(
        "^[0-9]+ auction houses? could not be downloaded; the last good prices are kept "
        "\\(at most 30 days\\)\\.$");
    return m == "The price server's list of auction houses was not usable; Corvane Hub tries again in an hour." ||
           m == "The price server did not answer; Corvane Hub tries again in an hour." ||
           m == "Several WoW Forever auction houses were found, and none is matched to your realm yet. Open the "
                "auction house in the game once so Corvane Hub can find yours." ||
           m == "More auction houses matched than Corvane Hub keeps; only the first 24 were taken." ||
           std::regex_match(m, failed) || m.starts_with("faction ");
}

// What a broken or hostile server might send: cut, bent and swollen versions of real answers.
std::string odd_body(std::mt19937& random, const std::string& good) {
    // Cases 8 and 9 fall to the default, so about one body in five arrives whole and good data
    // keeps mixing with bad.
    switch (random() % 10) {
        case 0:
            return "";
        case 1:
            // The added 1 allows the full length as a cut and keeps the divisor above zero for an
            // empty text.
            return good.substr(0, random() % (good.size() + 1));
        case 2: {
            std::string bent = good;
            for (int i = 0; i < 5 && !bent.empty(); ++i)
                bent[random() % bent.size()] = static_cast<char>(random() % 256);
            return bent;
        }
        case 3:
            // Nesting this deep would exhaust the stack of a reader that called itself for each
            // level without a limit.
            return std::string(200'000, '[');
        case 4:
            return "{\"format\":1,\"houses\":[" + std::string(100, '{') + "]}";
        // 1e400 is beyond the largest double, about 1.8e308, and the twenty-digit price is beyond
        // a 64-bit integer.
        case 5:
            return "{\"format\":1,\"id\":\"21-horde\",\"faction\":\"Horde\",\"updated\":1e400,\"realms\":[],"
                   "\"items\":[[1,99999999999999999999,1,1]]}";
        case 6:
            // 1,048,577 is one more than 2 to the power of 20, so these bodies are one to three
            // bytes over a mebibyte.
            return std::string(static_cast<std::size_t>(1'048'577 + random() % 3), 'x');
        case 7:
            return "null";
        default:
            return good;
    }
}

TEST(PriceKeeperScans, NoAnswerOfAnyShapeUpsetsAPass) {
    ScanWorld w(40);
    // 200 stands three times among nine, so a third of the answers have their body offered as a
    // success and the damage gets past the status check.
    const std::vector<int> statuses = {0, 200, 200, 200, 304, 302, 404, 429, 500};
    // A fixed seed gives the same run of random numbers each time, so a failing round can be found
    // again by its number.
    std::mt19937 random(20240611);
    const V1House a{"21-horde", "Horde", scan_t};
    // Bound to a realm while the other house is not, so a pass goes through both ways of choosing
    // a house.
    const V1House b{"22-horde", "Horde", scan_t, {"Brightmoor"}};
    const std::vector<std::pair<std::string, std::string>> goods = [&] {
        std::vector<std::pair<std::string, std::string>> out = {
            {w.list_url(), test::v1_list({a, b, test::commodities()})},
            {w.table_url("21-horde"), test::v1_table(a, test::table_of_scan(w.items()))},
            {w.table_url("22-horde"), test::v1_table(b, test::some_items())},
            {w.table_url("commodities"), test::v1_table(test::commodities(), test::some_items())},
            {w.v2_url("/houses"), test::v2_houses({{"21-horde", "Horde", scan_t}, {"22-horde", "Horde", scan_t}})},
        };
        for (const ScanItem& item : w.items()) {
            for (const char* house : {"21-horde", "22-horde"})
                out.emplace_back(w.history_url(house, item.id),
                                 test::v2_history(house, item.id, world_now, {{scan_t, item.price, 1, 1, 1, 0}}));
        }
        return out;
    }();
    double now = world_now;
    // One world lives through all the rounds, so whatever a bad answer left in the store or the
    // data folder is met again by the next pass.
    for (int round = 0; round < 40; ++round) {
        for (const auto& [url, good] : goods)
            w.fetcher.answer(url, statuses[random() % statuses.size()], odd_body(random, good), "\"t\"");
        // Forty steps of seven hours come to 280 hours, under twelve days, so good tables from
        // early rounds stay within the thirty-day limit.
        now += 7 * an_hour;
        const PricePass pass = w.run(our_realms, now, round % 3 == 0);
        EXPECT_TRUE(pass.ok) << round;
        for (const std::string& message : pass.messages)
            EXPECT_TRUE(is_known_message(message)) << round << ": " << message;
        // The two Horde houses and the commodities are all the server ever names properly; a
        // higher count would mean a house made up from damaged text.
        EXPECT_LE(pass.houses, 3);
        // Bad answers must not turn into failed writes.
        EXPECT_EQ(pass.file_failures, 0);
    }
}

}  // namespace
}  // namespace lw
