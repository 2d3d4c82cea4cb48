/*
 * Checks where planner_prices finds its prices: in a house summary the price client has kept, else
 * in the scans of the saved account files, else nowhere, which gives an empty PlannerPrices. The
 * tests fill a PriceInputs world through its keep_ and account methods and then ask for prices.
 * The writers and the lookup meet in the files under one temporary folder, so the filling has to
 * come first. Times are counted back from world_now, which keeps the ages fixed.
 */
#include "planners/professions/inputs/planner_price_lookup.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "prices/client/cached_download.h"
#include "prices/match/house_match_notes.h"
#include "tests/prices/price_texts.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/prices/fake_price_fetcher.h"
#include "tests/support/prices/price_world.h"
#include "tests/support/temp_folder.h"

namespace hub {
namespace {

using lw::test::a_day;
using lw::test::V2HouseSpec;
using lw::test::world_now;
using Prices = std::map<std::int64_t, std::int64_t>;

// A summary row: the item, its lowest and its market price, and valid figures after them.
std::string summary_row(long long item, long long lowest, long long market) {
    // The thirteen figures after the first three are the same in every row. A lowest price of 0
    // makes the lookup take the market price, so (2592, 0, 300) comes out as 300; with both at 0
    // the item is left out.
    return lw::test::row({item, lowest, market, 90, 120, 50, 5, -10, 20, -30, 105, 108, 80, 130, 250, 40});
}

// `seen` is saved as the entry's "t" and decides which faction is tried first when the caller
// names none. Each character writes a realm key of its own, so two of one realm in one file would
// repeat that key.
struct Character {
    std::string realm;
    std::string name;
    std::string faction;
    double seen;
};

// `t` becomes PlannerPrices::time when this scan is the source. In a row's text the first number
// is the price, and the second is used when the first is 0.
struct Scan {
    std::string key;  // realm, '-', faction as the suite saves it
    double t;
    std::vector<std::pair<long long, std::string>> rows;  // item, "lowest,second,count,count"
};

// Builds the Lua text by hand: characters go into the first global table, scans into the second,
// and both are written even when empty. Names are put between quotes unescaped, so a quote or
// backslash in one would break the file.
std::string account_text(const std::vector<Character>& characters, const std::vector<Scan>& scans) {
    std::string out = "CorvaneSuiteDB = {\n\t[\"alts\"] = {\n\t\t[\"realms\"] = {\n";
    for (const Character& c : characters) {
        out += "\t\t\t[\"" + c.realm + "\"] = { [\"" + c.name + "\"] = { [\"faction\"] = \"" + c.faction +
               "\", [\"t\"] = " + lw::test::json_whole(c.seen) + " } },\n";
    }
    out += "\t\t},\n\t},\n}\nCorvaneSuiteAuctionDB = {\n\t[\"agg\"] = {\n";
    for (const Scan& s : scans) {
        out += "\t\t[\"" + s.key + "\"] = { [\"t\"] = " + lw::test::json_whole(s.t) + ", [\"rows\"] = {";
        for (const auto& [item, text] : s.rows)
            out += " [" + std::to_string(item) + "] = \"" + text + "\",";
        out += " } },\n";
    }
    return out + "\t},\n}\n";
}

// A WoW Forever and a Classic Era folder of one game (the former in region eu), a data folder
// whose price-v2 cache is filled the way the price client fills it, and the saved files.
struct PriceInputs {
    // The portal line gives the Forever folder its region, which has to agree with the "eu" that
    // the keep_ methods pass to the price client.
    PriceInputs() {
        temp.write("game/_forever_/WTF/Config.wtf", "SET portal \"EU\"\n");
        temp.make_dir("game/_classic_era_");
        temp.make_dir("data");
    }

    lw::WowFlavor forever() const { return {lw::Flavor::forever, temp.at("game/_forever_")}; }
    lw::WowFlavor classic() const { return {lw::Flavor::classic_era, temp.at("game/_classic_era_")}; }
    // Both games are handed over every time, so the lookup itself has to pick the folder by game.
    // Ashbury is also the realm WhichHouse notes a house for; the two must stay the same.
    AuctionInputs inputs() const { return AuctionInputs{{classic(), forever()}, {"Ashbury"}}; }

    // There is one file for each game and account name, so scans that belong together are passed
    // in one call.
    void account(const lw::WowFlavor& flavour, const std::string& account, const std::vector<Character>& characters,
                 const std::vector<Scan>& scans = {}) {
        const std::string folder = flavour.flavor == lw::Flavor::forever ? "_forever_" : "_classic_era_";
        temp.write("game/" + folder + "/WTF/Account/" + account + "/SavedVariables/CorvaneSuite.lua",
                   account_text(characters, scans));
    }

    // Downloads through the price client at `fetched`, so the cache holds what it keeps.
    void keep_houses(const std::vector<V2HouseSpec>& houses, double fetched = world_now - a_day) {
        // The answer must be in place before the client asks, and is dropped afterwards so that it
        // serves this one download only.
        const std::string url = lw::test::PriceWorld::v2_url("/houses");
        fetcher.answer(url, 200, lw::test::v2_houses(houses, fetched));
        const auto kept = lw::get_houses(client, lw::read_price_settings(store), "eu", &fetcher, fetched, 0);
        // A failed ASSERT leaves only this method: the test is marked as failed but runs on with
        // an unfilled cache.
        ASSERT_TRUE(kept.doc) << kept.message;
        fetcher.forget(url);
    }
    // `updated` is the time the tests expect back as PlannerPrices::time, not the download two
    // hours later. The id and faction go in as raw JSON, hence the quotes added around them.
    void keep_summary(const std::string& house, const std::string& faction, const std::vector<std::string>& rows,
                      double updated = world_now - a_day) {
        // Fetched some time after the server made it.
        const double fetched = updated + 2 * 3600;
        const std::string url = lw::test::PriceWorld::v2_url("/house/" + house + "/summary");
        lw::test::Members members = lw::test::summary_members(lw::test::rows(rows), updated);
        members = lw::test::with(members, "id", "\"" + house + "\"");
        members = lw::test::with(members, "faction", "\"" + faction + "\"");
        fetcher.answer(url, 200, lw::test::json_object(members));
        const auto kept =
            lw::get_house_summary(client, lw::read_price_settings(store), "eu", house, &fetcher, fetched, 0);
        ASSERT_TRUE(kept.doc) << kept.message;
        fetcher.forget(url);
    }

    PlannerPrices prices(const std::string& game, const std::string& faction, double now = world_now) {
        return planner_prices(fs, temp.at("data"), inputs(), game, faction, now);
    }

    // The order of these members matters: the store takes the address of `fs` and a path from
    // `temp`, and the client takes the addresses of `fs` and the store. They are destroyed in
    // reverse, so the folder outlives its users.
    lw::test::TempFolder temp;
    lw::test::FaultyFileSystem fs;
    lw::HubStore store{&fs, temp.at("data")};
    lw::V2PriceClient client{false, &fs, &store};
    lw::test::FakePriceFetcher fetcher;
};

V2HouseSpec house(const std::string& id, const std::string& faction, long long listings) {
    return V2HouseSpec(id, faction, world_now - a_day, {}, listings);
}

// The Alliance summary is four days newer and cheaper, yet neither its time nor its 7 may show up
// in an answer for the Horde.
TEST(PlannerPrices, AHouseSummaryAsThePriceClientKeepsIt) {
    PriceInputs world;
    world.keep_houses({house("1234-horde", "Horde", 500), house("5678-alliance", "Alliance", 500)});
    world.keep_summary("1234-horde", "Horde",
                       {summary_row(2589, 100, 110), summary_row(2592, 0, 300), summary_row(4306, 0, 0)},
                       world_now - 5 * a_day);
    world.keep_summary("5678-alliance", "Alliance", {summary_row(2589, 7, 7)});

    const PlannerPrices prices = world.prices("forever", "Horde");
    EXPECT_EQ(prices.source_kind, "house");
    EXPECT_EQ(prices.name, "Horde");
    EXPECT_FALSE(prices.several);
    // Days older than the hour after which the Auctions page asks again, and still used: the page
    // says how old the prices are.
    EXPECT_EQ(prices.time, world_now - 5 * a_day);
    EXPECT_EQ(prices.prices, (Prices{{2589, 100}, {2592, 300}}));
}

// All three summaries are kept in every case, so the list and the note alone decide. A note counts
// unless a kept list lacks that house; then the busiest one is taken, 900 listings against 20.
// `several` is true only when the choice fell to that rule, not when a note settled it.
TEST(PlannerPrices, WhichHouse) {
    const struct {
        std::string what;
        std::string noted;  // the user's choice for the realm, or empty
        bool list_kept;
        std::int64_t price;  // tells the house: 100 from 1234-horde, 900 from 9999-horde, 800 from 8888-horde
        bool several;
    } cases[] = {
        {"the busiest house of the list", "", true, 100, true},
        {"the noted house", "9999-horde", true, 900, false},
        {"a noted house the list no longer has", "8888-horde", true, 100, true},
        {"the noted house without a list", "9999-horde", false, 900, false},
        {"neither", "", false, 0, false},
    };
    for (const auto& c : cases) {
        PriceInputs world;
        if (c.list_kept) world.keep_houses({house("1234-horde", "Horde", 900), house("9999-horde", "Horde", 20)});
        world.keep_summary("1234-horde", "Horde", {summary_row(2589, 100, 100)});
        world.keep_summary("9999-horde", "Horde", {summary_row(2589, 900, 900)});
        world.keep_summary("8888-horde", "Horde", {summary_row(2589, 800, 800)});
        if (!c.noted.empty()) {
            ASSERT_EQ(lw::set_manual_house_match(world.store, "eu", "Ashbury", c.noted, world_now - a_day).code, 0);
        }
        const PlannerPrices prices = world.prices("forever", "Horde");
        // Summaries are on disk here too, but with neither a list nor a note nothing ties one of
        // them to the realm.
        if (c.price == 0) {
            EXPECT_EQ(prices, PlannerPrices{}) << c.what;
            continue;
        }
        EXPECT_EQ(prices.source_kind, "house") << c.what;
        EXPECT_EQ(prices.prices, (Prices{{2589, c.price}})) << c.what;
        EXPECT_EQ(prices.several, c.several) << c.what;
    }
}

TEST(PlannerPrices, WithoutACharacterTheFactionsOfTheGamesCharactersAreTried) {
    PriceInputs world;
    world.keep_houses({house("1234-horde", "Horde", 500), house("5678-alliance", "Alliance", 500)});
    world.keep_summary("1234-horde", "Horde", {summary_row(2589, 100, 100)});
    world.keep_summary("5678-alliance", "Alliance", {summary_row(2589, 7, 7)});
    // The faction seen last comes first; a Classic Era character does not count for WoW Forever.
    world.account(
        world.forever(), "ACCT1",
        {{"Ashbury", "Alice", "Alliance", world_now - 2 * a_day}, {"Thornwood", "Cara", "Horde", world_now - a_day}});
    // Seen later than both Forever characters: if Aldra counted, the Alliance would come first and
    // the price would be 7.
    world.account(world.classic(), "ACCT1", {{"Mistvale", "Aldra", "Alliance", world_now}});
    const PlannerPrices prices = world.prices("forever", "");
    EXPECT_EQ(prices.name, "Horde");
    EXPECT_EQ(prices.prices, (Prices{{2589, 100}}));

    // The chosen character's faction alone.
    EXPECT_EQ(world.prices("forever", "Alliance").prices, (Prices{{2589, 7}}));
}

// With no faction given and no account file to take one from, even a kept list and summary go
// unused.
TEST(PlannerPrices, NoCharactersNoFactionNoPrices) {
    PriceInputs world;
    world.keep_houses({house("1234-horde", "Horde", 500)});
    world.keep_summary("1234-horde", "Horde", {summary_row(2589, 100, 100)});
    EXPECT_EQ(world.prices("forever", ""), PlannerPrices{});
}

// The key says "horde", but the name comes back as "Horde". The first number wins even when the
// second is lower, 500 over 450, while "0,700" gives 700 and "0,0" drops the item. The newer
// Alliance scan adds nothing.
TEST(PlannerPrices, InGameScansMatchTheFactionInAnyCase) {
    PriceInputs world;
    world.account(
        world.classic(), "ACCT1", {},
        {{"Mistvale-horde", world_now - 3 * a_day, {{2589, "500,450,3,1"}, {2592, "0,700,1,1"}, {4306, "0,0,1,1"}}},
         {"Mistvale-Alliance", world_now - a_day, {{2589, "9,9,1,1"}}}});
    const PlannerPrices prices = world.prices("era", "Horde");
    EXPECT_EQ(prices.source_kind, "scan");
    EXPECT_EQ(prices.name, "Horde");
    EXPECT_FALSE(prices.several);
    EXPECT_EQ(prices.time, world_now - 3 * a_day);
    EXPECT_EQ(prices.prices, (Prices{{2589, 500}, {2592, 700}}));
}

TEST(PlannerPrices, ClassicEraNeverReadsThePriceServersDocuments) {
    PriceInputs world;
    world.keep_houses({house("1234-horde", "Horde", 500)});
    world.keep_summary("1234-horde", "Horde", {summary_row(2589, 100, 100)});
    world.account(world.classic(), "ACCT1", {}, {{"Mistvale-Horde", world_now, {{2592, "40,40,1,1"}}}});
    // Recording starts only now, because filling the cache goes through the same file system and
    // would put price-v2 paths into the record.
    world.fs.record_calls(true);
    const PlannerPrices prices = world.prices("era", "Horde");
    world.fs.record_calls(false);
    EXPECT_EQ(prices.source_kind, "scan");
    EXPECT_EQ(prices.prices, (Prices{{2592, 40}}));
    for (const auto& call : world.fs.recorded()) {
        EXPECT_EQ(call.path.find("price-v2"), std::string::npos) << call.path;
        EXPECT_EQ(call.path.find("house-match"), std::string::npos) << call.path;
    }
}

TEST(PlannerPrices, ScansWhenNoHouseHasPrices) {
    PriceInputs world;
    world.account(world.forever(), "ACCT1", {}, {{"Ashbury-Horde", world_now, {{2592, "40,40,1,1"}}}});
    EXPECT_EQ(world.prices("forever", "Horde").source_kind, "scan");
    // Without a data folder the price server's documents are not looked for.
    world.keep_houses({house("1234-horde", "Horde", 500)});
    // From here on both sources exist, and the house goes before the scan.
    world.keep_summary("1234-horde", "Horde", {summary_row(2589, 100, 100)});
    EXPECT_EQ(world.prices("forever", "Horde").source_kind, "house");
    EXPECT_EQ(planner_prices(world.fs, "", world.inputs(), "forever", "Horde", world_now).source_kind, "scan");
}

TEST(PlannerPrices, NothingFoundIsEmpty) {
    PriceInputs world;
    EXPECT_EQ(world.prices("forever", "Horde"), PlannerPrices{});
    EXPECT_EQ(world.prices("era", "Horde"), PlannerPrices{});
    // A scan of the other faction only, and one without prices.
    world.account(
        world.classic(), "ACCT1", {},
        {{"Mistvale-Alliance", world_now, {{2589, "9,9,1,1"}}}, {"Mistvale-Horde", world_now, {{2589, "0,0,1,1"}}}});
    // The Horde scan exists and has a time, but without one usable price it must not leave a
    // source or a time behind.
    EXPECT_EQ(world.prices("era", "Horde"), PlannerPrices{});
}

}  // namespace
}  // namespace hub
