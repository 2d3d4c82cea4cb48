/*
 * Runs whole syncs of the auction desk against a fake price server and a temporary game folder,
 * and checks the snapshot that comes back. A sync settles the region, reads or asks for the house
 * list and catalogue, chooses a house, gathers up to six summaries and one probing history, and
 * derives totals, rows and alerts from them. The forced flag decides whether the server may be
 * asked; without it the cache of earlier syncs has to do. Tests therefore often sync once to fill
 * the cache, change an answer or a store, clear the recorded calls and sync again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "auction/desk/auction_desk.h"
#include "prices/client/cached_download.h"
#include "prices/match/house_match_notes.h"
#include "tests/auction/desk/desk_world.h"

namespace hub::test {
namespace {

using lw::test::FsOp;

// Two Horde houses and one Alliance house, each with a summary of three items.
class MarketSync : public ::testing::Test {
protected:
    // The Horde character steers the automatic choice to the Horde houses. No history is
    // registered, so the probe finds none unless a test adds one.
    void SetUp() override {
        world.write_account("ACC", {{"Stormrage", "Mira", "Horde"}});
        serve_houses({{"1-horde", "Horde", 900}, {"2-horde", "Horde", 300}, {"3-alliance", "Alliance", 700}});
        world.fetcher.answer(DeskWorld::catalog_url(), 200,
                             catalog_doc({{2589, "Linen Cloth"}, {2840, "Copper Bar", "Ore & Bars"}, {3576, ""}}),
                             "\"cat-1\"");
    }

    void serve_houses(const std::vector<HouseSpec>& houses, double next_refresh = 0) {
        // The next refresh goes into the list alone; the summaries below announce none.
        world.fetcher.answer(DeskWorld::houses_url(), 200, houses_doc(houses, now - hour, next_refresh), "\"list-1\"");
        for (const HouseSpec& h : houses) {
            // The summary carries the same time that the list announces for it, so once it is
            // cached the list promises nothing newer. The three rows have one rising, one falling
            // and one unchanged item, with 3, 20 and 1 auctions.
            world.fetcher.answer(
                DeskWorld::summary_url(h.id), 200,
                summary_doc(h.id, h.faction,
                            {summary_row(2589, 100, 3, 500), summary_row(2840, 30, 20, -200), summary_row(3576, 70, 1)},
                            h.summary_updated),
                "\"s-" + h.id + "\"");
        }
    }

    DeskWorld world;
};

TEST_F(MarketSync, FirstRunAsksForEverythingAndGuessesTheBusiestHouse) {
    const AuctionSnapshot snap = world.sync();
    EXPECT_EQ(snap.synced_at, now);
    EXPECT_EQ(snap.region, "eu") << "from the game's Config.wtf";
    EXPECT_EQ(snap.message, "");
    ASSERT_TRUE(snap.houses);
    EXPECT_EQ(snap.houses->houses.size(), 3u);
    ASSERT_TRUE(snap.catalog);
    EXPECT_EQ(snap.house_id, "1-horde");
    EXPECT_EQ(snap.house_faction, "Horde");
    EXPECT_TRUE(snap.house_unsure) << "two Horde houses fit";
    EXPECT_FALSE(snap.house_claimed);
    EXPECT_FALSE(snap.viewing_other);
    EXPECT_EQ(snap.realms, std::vector<std::string>{"Stormrage"});
    ASSERT_TRUE(snap.has_house_summary);
    ASSERT_EQ(snap.summaries.size(), 3u);
    EXPECT_EQ(snap.summaries[0].house_id, "1-horde");
    // The shown house comes first whatever its size; after it 700 listings go before 300.
    EXPECT_EQ(snap.summaries[1].house_id, "3-alliance") << "then by listings";
    EXPECT_EQ(snap.summaries[2].house_id, "2-horde");
    EXPECT_TRUE(snap.poll.answered);
    EXPECT_FALSE(snap.poll.unchanged);
    EXPECT_EQ(snap.poll.updated, now - hour);
    EXPECT_EQ(snap.poll.next_refresh, 0);
    // The server announced no refresh. The prices are from now - hour, and one hour after that is
    // now.
    EXPECT_EQ(snap.next_refresh_time(), now);
    EXPECT_EQ(snap.prices_time(), now - hour);
    EXPECT_EQ(snap.totals.listed_items, 3);
    // 3 + 20 + 1 auctions over the three rows.
    EXPECT_EQ(snap.totals.listed_auctions, 24);
    EXPECT_EQ(snap.totals.rising, 1);
    EXPECT_EQ(snap.totals.falling, 1);
    EXPECT_EQ(snap.totals.unchanged, 1);
    ASSERT_EQ(snap.item_rows.size(), 3u);
    // Each row lists 50 pieces, so the lowest prices of 100, 70 and 30 settle the order.
    EXPECT_EQ(snap.item_rows[0].item_id, 2589) << "the largest listed value first";
    EXPECT_EQ(snap.item_rows[1].item_id, 3576);
    EXPECT_EQ(snap.item_rows[2].item_id, 2840);
    ASSERT_EQ(snap.gainers.size(), 1u);
    EXPECT_EQ(snap.gainers[0].item_id, 2589);
    ASSERT_EQ(snap.losers.size(), 1u);
    EXPECT_EQ(snap.losers[0].item_id, 2840);
    EXPECT_EQ(snap.categories.size(), 9u);
    EXPECT_EQ(snap.crafts.size(), 45u);
    EXPECT_EQ(snap.item_display_name(2840), "Copper Bar");
    EXPECT_EQ(snap.item_display_name(3576), "Item 3576") << "an empty catalogue name";
    EXPECT_EQ(snap.item_display_name(99), "Item 99");
    EXPECT_EQ(world.calls_to(DeskWorld::houses_url()), 1);
    EXPECT_EQ(world.calls_to(DeskWorld::catalog_url()), 1);
    EXPECT_EQ(world.calls_to(DeskWorld::summary_url("2-horde")), 1);
    // Item 2840 has 20 auctions, more than the other two, which makes it the one whose history is
    // asked for.
    EXPECT_EQ(world.calls_to(DeskWorld::history_url("1-horde", 2840)), 1) << "the probe: the most auctions";
}

TEST_F(MarketSync, AnUnforcedSyncAsksNothing) {
    const AuctionSnapshot empty = world.sync(false);
    EXPECT_TRUE(world.fetcher.calls().empty());
    EXPECT_FALSE(empty.houses);
    EXPECT_EQ(empty.house_id, "");
    EXPECT_FALSE(empty.poll.answered);
    EXPECT_EQ(empty.message, "No market data yet. Corvane Hub asks the price server once an hour; Refresh asks now.");
    // Nothing has been synced from the server, so there is no time to count from and the answer is
    // 0.
    EXPECT_EQ(empty.next_refresh_time(), 0);

    const AuctionSnapshot first = world.sync();
    world.fetcher.clear_calls();
    // Ten seconds after the forced sync the snapshot must be as full as the first, built from the
    // files that sync left behind.
    const AuctionSnapshot cached = world.sync(false, now + 10);
    EXPECT_TRUE(world.fetcher.calls().empty()) << "the cache alone";
    EXPECT_EQ(cached.house_id, first.house_id);
    EXPECT_EQ(cached.summaries.size(), first.summaries.size());
    EXPECT_TRUE(cached.catalog);
    EXPECT_EQ(cached.history_start, first.history_start);
    EXPECT_FALSE(cached.poll.answered);
    EXPECT_EQ(cached.message, "");
}

TEST_F(MarketSync, NotModifiedKeepsTheCacheAndAsksNoSummaryAgain) {
    world.sync();
    // Replaces the list with a bare 304, so houses can appear in the next snapshot just by way of
    // the cached copy.
    world.fetcher.answer(DeskWorld::houses_url(), 304);
    world.fetcher.clear_calls();
    const AuctionSnapshot snap = world.sync(true, now + 2 * hour);
    EXPECT_TRUE(snap.poll.answered);
    EXPECT_TRUE(snap.poll.unchanged);
    ASSERT_TRUE(snap.houses);
    EXPECT_EQ(snap.summaries.size(), 3u);
    EXPECT_EQ(world.calls_to(DeskWorld::houses_url()), 1);
    ASSERT_FALSE(world.fetcher.calls().empty());
    // The list has to be the first question, since the need for summaries is judged by it, and it
    // must carry the etag kept from the first answer.
    EXPECT_EQ(world.fetcher.calls()[0].etag, "\"list-1\"");
    for (const char* house : {"1-horde", "2-horde", "3-alliance"})
        EXPECT_EQ(world.calls_to(DeskWorld::summary_url(house)), 0) << house << ": no newer summary announced";
    EXPECT_EQ(world.calls_to(DeskWorld::catalog_url()), 1) << "an hour old";
}

TEST_F(MarketSync, ANewerAnnouncedSummaryIsAskedOnlyWhenForced) {
    world.sync();
    // 1-horde's summary is now announced for now + 60 while the cached one is from now - hour. The
    // other two keep their times.
    serve_houses({{"1-horde", "Horde", 900, now + 60}, {"2-horde", "Horde", 300}, {"3-alliance", "Alliance", 700}});
    world.fetcher.clear_calls();
    // Even with a newer summary waiting on the server, an unforced sync does not fetch the list
    // that would reveal it.
    world.sync(false, now + 120);
    EXPECT_TRUE(world.fetcher.calls().empty());
    world.sync(true, now + 120);
    EXPECT_EQ(world.calls_to(DeskWorld::summary_url("1-horde")), 1);
    // Still from now - hour, the same as the cached copy, so there is no reason to ask.
    EXPECT_EQ(world.calls_to(DeskWorld::summary_url("2-horde")), 0);
}

TEST_F(MarketSync, AtMostSixSummariesTheShownOneFirst) {
    std::vector<HouseSpec> houses;
    // Listings grow with the number, from 100 for 1-alliance to 1000 for 10-alliance, so the
    // expected order runs downwards.
    for (int i = 1; i <= 10; ++i)
        houses.push_back({std::to_string(i) + "-alliance", "Alliance", 100 * i});
    // The smallest house of all is the single Horde one, so it can reach the front just by being
    // the shown house.
    houses.push_back({"11-horde", "Horde", 50});
    serve_houses(houses);
    const AuctionSnapshot snap = world.sync();
    EXPECT_EQ(snap.house_id, "11-horde") << "the character's faction";
    ASSERT_EQ(snap.summaries.size(), 6u);
    EXPECT_EQ(snap.summaries[0].house_id, "11-horde");
    EXPECT_EQ(snap.summaries[1].house_id, "10-alliance");
    // One place goes to the shown house and five to the largest others, 10 down to 6; 5-alliance
    // is the first one cut.
    EXPECT_EQ(snap.summaries[5].house_id, "6-alliance");
    EXPECT_FALSE(snap.house_unsure);
    EXPECT_EQ(world.calls_to(DeskWorld::summary_url("5-alliance")), 0);
}

TEST_F(MarketSync, AHouseChosenByHandWins) {
    // 2-horde has fewer listings than 1-horde, so the guess would not pick it; the claim has to be
    // what decides.
    ASSERT_EQ(world.desk.choose_auction_house("2-horde", "eu", "Stormrage", now - 50).code, 0);
    const AuctionSnapshot snap = world.sync();
    EXPECT_EQ(snap.house_id, "2-horde");
    EXPECT_TRUE(snap.house_claimed);
    EXPECT_TRUE(snap.match_manual);
    EXPECT_EQ(snap.match_key, "eu|stormrage|Horde");
    EXPECT_EQ(snap.match_realm, "Stormrage");
    // The faction is filled when the house is guessed; a house that comes from a note leaves it
    // empty.
    EXPECT_EQ(snap.house_faction, "");
    ASSERT_EQ(snap.house_matches.size(), 1u);
    EXPECT_EQ(snap.house_matches[0].label, "Horde - Stormrage");
    EXPECT_EQ(snap.house_matches[0].since, now - 50);
    EXPECT_EQ(snap.summaries.at(0).house_id, "2-horde");
}

TEST_F(MarketSync, ARememberedMatchIsShown) {
    lw::HouseMatchNotes notes;
    lw::HouseMatch m;
    // No realm is set and manual keeps its default, so this is a note for the whole region, as
    // opposed to a claim by hand.
    m.region = "eu";
    m.faction = "Horde";
    m.house = "2-horde";
    m.score = 0.9;
    m.at = now - day;
    // Ten seconds before at, to tell the two apart: the row's since has to take the scan's time
    // although it is the older one.
    m.scan = now - day - 10;
    notes.matches.push_back(m);
    ASSERT_EQ(lw::save_house_match_notes(world.desk.store, notes).code, 0);
    const AuctionSnapshot snap = world.sync();
    EXPECT_EQ(snap.house_id, "2-horde");
    EXPECT_FALSE(snap.house_claimed);
    EXPECT_EQ(snap.match_key, "eu||Horde");
    EXPECT_FALSE(snap.house_unsure);
    ASSERT_EQ(snap.house_matches.size(), 1u);
    EXPECT_EQ(snap.house_matches[0].since, now - day - 10) << "the scan's time";
    EXPECT_EQ(snap.house_matches[0].score, 0.9);
}

TEST_F(MarketSync, ViewingChoices) {
    ASSERT_EQ(world.desk.choose_viewing_house("3-alliance").code, 0);
    AuctionSnapshot snap = world.sync();
    EXPECT_EQ(snap.house_id, "3-alliance");
    EXPECT_TRUE(snap.viewing_other);

    // The choice is accepted because the id has a valid form; whether the house exists is settled
    // during the sync, against the list.
    ASSERT_EQ(world.desk.choose_viewing_house("77-alliance").code, 0);
    snap = world.sync();
    EXPECT_EQ(snap.house_id, "1-horde") << "a house missing from the list is passed over";
    EXPECT_FALSE(snap.viewing_other);

    ASSERT_EQ(world.desk.choose_auction_house("2-horde", "eu", "Stormrage", now).code, 0);
    ASSERT_EQ(world.desk.set_viewing_house_note("eu|stormrage|Horde").code, 0);
    snap = world.sync();
    EXPECT_EQ(snap.house_id, "2-horde");
    // Removes the claim and the viewing choice that points at it, so the next sync guesses again
    // and takes the busier Horde house.
    ASSERT_EQ(world.desk.forget_house_match("eu|stormrage|Horde").code, 0);
    snap = world.sync();
    EXPECT_EQ(snap.house_id, "1-horde") << "back to automatic";
    EXPECT_TRUE(snap.house_matches.empty());
}

TEST_F(MarketSync, NoHouseFits) {
    // Each house is ruled out for its own reason: 1-horde names a realm, so it is not guessed, and
    // 3-alliance has no listings.
    serve_houses({{"1-horde", "Horde", 900, now - hour, {"Stormrage"}}, {"3-alliance", "Alliance", 0}});
    const AuctionSnapshot snap = world.sync();
    ASSERT_TRUE(snap.houses);
    EXPECT_EQ(snap.house_id, "");
    EXPECT_FALSE(snap.has_house_summary);
    EXPECT_TRUE(snap.summaries.empty());
    EXPECT_EQ(snap.message, "Open the auction house in game once so Corvane can find yours");
    // Without a shown house there is no summary time to report, so the list's time stands in.
    EXPECT_EQ(snap.poll.updated, now - hour) << "the house list's time";
    EXPECT_EQ(snap.categories.size(), 9u) << "the nine groups, empty";
    EXPECT_TRUE(snap.item_rows.empty());
    EXPECT_TRUE(snap.crafts.empty());
}

TEST_F(MarketSync, AChosenHouseWithoutASummary) {
    // The list still offers the house, so it is chosen, but its summary gets no answer. The other
    // two summaries arrive and must not hide that.
    world.fetcher.forget(DeskWorld::summary_url("1-horde"));
    const AuctionSnapshot snap = world.sync();
    EXPECT_EQ(snap.house_id, "1-horde");
    EXPECT_FALSE(snap.has_house_summary);
    EXPECT_EQ(snap.summaries.size(), 2u);
    EXPECT_EQ(snap.message, "The price server did not answer.") << "the shown house's answer";
    // 45 days is past the limit of 30, so the answer comes but is not stored.
    world.fetcher.answer(DeskWorld::summary_url("1-horde"), 200,
                         summary_doc("1-horde", "Horde", {summary_row(5)}, now - 45 * day));
    const AuctionSnapshot old = world.sync();
    EXPECT_EQ(old.message, "The price server's answer was older than 30 days, so it was not kept.");
    // An unforced sync has no server answer to report and finds nothing cached, so the message
    // speaks of the missing prices instead of the earlier failure.
    const AuctionSnapshot unforced = world.sync(false);
    EXPECT_EQ(unforced.message, "No prices for this auction house yet.");
}

TEST_F(MarketSync, DownloadsSwitchedOff) {
    world.sync();
    world.write_store("price-config", "{ enabled = false }");
    world.fetcher.clear_calls();
    // Two hours on, a forced sync would ask for the list and the catalogue, so the silence comes
    // from the switch alone.
    const AuctionSnapshot snap = world.sync(true, now + 2 * hour);
    EXPECT_TRUE(world.fetcher.calls().empty());
    EXPECT_EQ(snap.message, "Downloading prices is switched off in Corvane Hub's price settings.");
    EXPECT_FALSE(snap.poll.answered);
    EXPECT_TRUE(snap.houses) << "the cache is still shown";
    EXPECT_TRUE(snap.has_house_summary);
    EXPECT_FALSE(snap.price_settings.enabled);
}

TEST_F(MarketSync, TheServerFails) {
    world.fetcher.answer(DeskWorld::houses_url(), 500);
    const AuctionSnapshot snap = world.sync();
    EXPECT_FALSE(snap.poll.answered);
    EXPECT_FALSE(snap.houses);
    EXPECT_EQ(snap.message, "The price server answered 500.");
}

TEST_F(MarketSync, AnAnswerThatCouldNotBeKeptIsUsedOnceAndCountsAsAnswered) {
    // Writing, writing a new file and renaming all fail from the first try for paths with
    // "eu-houses", so the list cannot reach the disk by any of these ways, while the other
    // documents still can.
    world.fs.fail_from(FsOp::write_file, 1, "eu-houses");
    world.fs.fail_from(FsOp::write_new_file, 1, "eu-houses");
    world.fs.fail_from(FsOp::rename, 1, "eu-houses");
    const AuctionSnapshot snap = world.sync();
    EXPECT_EQ(snap.message, lw::answer_not_kept);
    // The server did answer; a failure to save must not look like a failed poll.
    EXPECT_TRUE(snap.poll.answered);
    EXPECT_TRUE(snap.houses);
    EXPECT_EQ(snap.house_id, "1-horde");
    // Without a fetch the desk depends on the disk, where the list is missing, so the earlier one
    // must have lived in memory just for that sync.
    const AuctionSnapshot later = world.sync(false);
    EXPECT_FALSE(later.houses) << "nothing was kept";
}

TEST_F(MarketSync, RegionRules) {
    struct Case {
        const char* config;
        bool forever_install;
        const char* region;
        int asked;
    };
    // A valid setting beats the game's portal, which says EU. Without a setting the portal
    // decides, and without a WoW Forever install the region falls back to "us".
    const Case cases[] = {
        {"{ region = \"kr\" }", true, "kr", 1},
        // A refused setting stops every download, with the settings' own sentence.
        {"{ region = \"KR\" }", true, "eu", 0},
        {"{}", true, "eu", 1},
        {"{}", false, "us", 1},
    };
    for (const Case& c : cases) {
        world.write_store("price-config", c.config);
        world.inputs.installs =
            c.forever_install ? std::vector<lw::WowFlavor>{world.forever()} : std::vector<lw::WowFlavor>{};
        world.fetcher.clear_calls();
        const AuctionSnapshot snap = world.sync();
        EXPECT_EQ(snap.region, c.region) << c.config;
        // The fake server has no answers for "kr" or "us"; what counts here is which address was
        // asked.
        EXPECT_EQ(world.calls_to(DeskWorld::houses_url(c.region)), c.asked) << c.config;
        if (c.asked == 0) {
            EXPECT_FALSE(snap.price_settings.ok);
            // The refused value has to surface as the settings' own message, or the user would see
            // no reason for the missing prices.
            EXPECT_EQ(snap.message, snap.price_settings.message);
        }
    }
}

TEST_F(MarketSync, ARegionChangeShowsThatRegion) {
    ASSERT_EQ(world.sync().house_id, "1-horde");
    ASSERT_EQ(world.desk.set_price_region("us").code, 0);
    // Just a list and one summary are served for "us". The "eu" catalogue is in the cache by now,
    // which makes the check at the end meaningful.
    world.fetcher.answer(DeskWorld::houses_url("us"), 200, houses_doc({{"9-horde", "Horde", 10}}, now - hour, 0, "us"));
    world.fetcher.answer(DeskWorld::summary_url("9-horde", "us"), 200,
                         summary_doc("9-horde", "Horde", {summary_row(2589)}, now - hour, 0, "us"));
    const AuctionSnapshot snap = world.sync();
    EXPECT_EQ(snap.region, "us");
    EXPECT_EQ(snap.house_id, "9-horde");
    EXPECT_EQ(snap.price_settings.region, "us");
    EXPECT_FALSE(snap.catalog) << "the other region's catalogue is not used";
}

TEST_F(MarketSync, TheAnnouncedRefreshOfTheSummaryComesFirst) {
    serve_houses({{"1-horde", "Horde", 900}}, now + 1800);
    AuctionSnapshot snap = world.sync();
    // The summary carries no nextRefresh, so the list's time is used.
    EXPECT_EQ(snap.poll.next_refresh, now + 1800) << "the list's, when the summary announces none";
    world.fetcher.answer(DeskWorld::summary_url("1-horde"), 200,
                         summary_doc("1-horde", "Horde", {summary_row(1)}, now - 60, now + 900));
    // The summary time moves from now - hour to now - 60, so the cached summary counts as old and
    // is asked for again.
    serve_houses({{"1-horde", "Horde", 900, now - 60}}, now + 1800);
    // serve_houses has just replaced the summary's answer with one that announces no refresh, so
    // this one must be registered after it.
    world.fetcher.answer(DeskWorld::summary_url("1-horde"), 200,
                         summary_doc("1-horde", "Horde", {summary_row(1)}, now - 60, now + 900));
    snap = world.sync(true, now + 10);
    // Now both announce a time, and the summary's now + 900 is preferred to the list's now + 1800.
    EXPECT_EQ(snap.poll.next_refresh, now + 900);
    EXPECT_EQ(snap.poll.updated, now - 60);
}

TEST_F(MarketSync, InGameScansOfTheShownFaction) {
    // The Alliance scan is the newest of all but belongs to the other faction. Among the Horde
    // scans now - 60 in the second account beats now - 600 in the first, and its key spells the
    // faction in lower case.
    world.write_account(
        "ACC", {{"Stormrage", "Mira", "Horde"}},
        {{"Stormrage-Horde", now - 600, {{2589, "80,0,3,1"}}}, {"Stormrage-Alliance", now, {{2589, "10,0,3,1"}}}});
    world.write_account("ALT", {}, {{"Frostmane-horde", now - 60, {{2840, "25,0,3,1"}}}});
    lw::WatchItem w;
    w.itemId = 2840;
    w.houseId = "1-horde";
    // Lies between the scan's 25 and the server's 30, so the alert appears just when the scan's
    // price is used.
    w.targetBuyCopper = 28;
    ASSERT_EQ(world.desk.save_watchlist({w}).code, 0);
    const AuctionSnapshot snap = world.sync();
    ASSERT_TRUE(snap.scan);
    EXPECT_EQ(snap.scan->key, "Frostmane-horde") << "the newest Horde scan of every account file";
    EXPECT_EQ(snap.scan->items.at(2840).lowest, 25);
    const lw::PriceSource source = snap.item_source_line(2840);
    EXPECT_TRUE(source.from_scan);
    EXPECT_EQ(source.price, 25);
    // Item 2589 is in the older Horde scan, but scans are not merged: the newest one lacks it, so
    // the server's 100 stands.
    EXPECT_FALSE(snap.item_source_line(2589).from_scan) << "the scan lacks it";
    EXPECT_EQ(snap.item_source_line(2589).price, 100);
    ASSERT_EQ(snap.alerts.size(), 1u) << "the server's 30c alone would not reach 28c";
    EXPECT_EQ(snap.alerts[0].message,
              "Copper Bar is listed at 25c, at or below your buy target of 28c (Live In-Game Scan, just now).");
}

TEST_F(MarketSync, ClassicEraFilesDoNotCount) {
    world.temp.write("game/_classic_era_/WTF/Config.wtf", "SET portal \"KR\"\n");
    world.write_account("ACC", {{"Old", "Ann", "Horde", now}}, {{"Old-Alliance", now, {{2840, "1,0,3,1"}}}},
                        "_classic_era_");
    world.write_account("ACC", {}, {{"Stormrage-Alliance", now - 600, {{2840, "5,0,3,1"}}}});
    // Classic Era comes first in the list, so taking the first install would give "kr" and fail
    // the region check.
    world.inputs.installs = {world.classic(), world.forever()};
    const AuctionSnapshot horde = world.sync();
    EXPECT_EQ(horde.region, "eu") << "only a WoW Forever install names the region";
    EXPECT_EQ(horde.house_id, "3-alliance") << "only WoW Forever characters count: none, so Alliance first";
    ASSERT_TRUE(horde.scan);
    EXPECT_EQ(horde.scan->key, "Stormrage-Alliance") << "the Classic Era scan is not read";

    // The scan stays the same and just the character is new. It turns the choice to the Horde, and
    // the Alliance scan no longer fits the shown house.
    world.write_account("ACC", {{"Stormrage", "Mira", "Horde"}},
                        {{"Stormrage-Alliance", now - 600, {{2840, "5,0,3,1"}}}});
    const AuctionSnapshot mine = world.sync();
    EXPECT_EQ(mine.house_id, "1-horde") << "the WoW Forever character decides";
    EXPECT_FALSE(mine.scan) << "no Horde scan in a WoW Forever file";
}

TEST_F(MarketSync, HistoryDepthFromTheProbe) {
    // The oldest row lies 84,600 seconds before the newest, which is 23.5 hours: half an hour
    // short of a day still counts as a day of history.
    world.fetcher.answer(DeskWorld::history_url("1-horde", 2840), 200,
                         history_doc("1-horde", 2840, now - hour, {now - hour - 84'600, now - hour}));
    AuctionSnapshot snap = world.sync();
    EXPECT_EQ(snap.history_start, now - hour - 84'600);
    EXPECT_TRUE(snap.totals.has_day_history) << "exactly 84,600 s";
    EXPECT_FALSE(snap.totals.has_week_history);
}

TEST_F(MarketSync, WithoutAProbeTheChangesDecide) {
    // The fixture serves no history, so the start stays 0 and the summary rows are the evidence:
    // two have a 24-hour change, and their 7-day changes are 0.
    const AuctionSnapshot snap = world.sync();
    EXPECT_EQ(snap.history_start, 0);
    EXPECT_TRUE(snap.totals.has_day_history) << "some 24-hour change";
    EXPECT_FALSE(snap.totals.has_week_history) << "no 7-day change";
}

TEST_F(MarketSync, TheWatchlistIsRead) {
    lw::WatchItem w;
    w.itemId = 2840;
    w.houseId = "1-horde";
    w.targetBuyCopper = 40;
    ASSERT_EQ(world.desk.save_watchlist({w}).code, 0);
    AuctionSnapshot snap = world.sync();
    EXPECT_TRUE(snap.watchlist_ok);
    EXPECT_EQ(snap.watchlist, std::vector<lw::WatchItem>{w});
    // The entry saved before is overwritten with text that does not parse. The sync has to go on
    // with an empty list and say so through watchlist_ok.
    world.write_store("auction-watchlist", "{ not lua");
    snap = world.sync();
    EXPECT_FALSE(snap.watchlist_ok);
    EXPECT_TRUE(snap.watchlist.empty());
}

TEST_F(MarketSync, ACarriedOverHouseAndAManualChoiceAtOnceLoseNeither) {
    // The overlap of the two threads differs from run to run, so many rounds are needed to give a
    // lost update a chance to show.
    for (int round = 0; round < 40; ++round) {
        // A house in the settings with no notes file gives the sync something to carry over, so
        // both stores are restored to this state before each round.
        world.write_store("price-config", "{ enabled = true, house_id = \"1-horde\", ruleset = 5 }");
        std::remove(world.temp.at("data/house-match.lua").c_str());
        // A second desk on the same folder, so whatever keeps the writers apart must work between
        // objects and not just within one.
        AuctionDesk other(&world.fs, world.data());
        // With no fetcher and no force the sync stays local, yet it still writes when it moves the
        // old house from the settings to the notes.
        std::thread sync([&] { world.desk.sync_auctions(world.inputs, nullptr, now, false); });
        std::thread choose([&] {
            EXPECT_EQ(other.choose_auction_house("2-horde", "eu", "Stormrage", now).code, 0);
            EXPECT_EQ(other.set_price_region("kr").code, 0);
        });
        // Both threads must be finished before the stores are read, or the checks would race with
        // the writers.
        sync.join();
        choose.join();
        const lw::PriceConfigRead settings = lw::read_price_settings(world.desk.store);
        EXPECT_EQ(settings.region, "kr") << round;
        EXPECT_EQ(settings.house_id, "") << round;
        // Neither thread sets the ruleset, so it is lost if one of them rewrites the settings
        // without the rest of what was stored.
        EXPECT_EQ(settings.ruleset, 5) << round;
        const lw::HouseMatchNotes notes = lw::load_house_match_notes(world.desk.store);
        ASSERT_TRUE(notes.ok) << round;
        EXPECT_TRUE(notes.carry_over_cleared) << round;
        // Exactly one note in either order: the carried-over 1-horde must not replace the choice
        // made by hand, nor stay beside it.
        ASSERT_EQ(notes.matches.size(), 1u) << round;
        EXPECT_EQ(notes.matches[0].house, "2-horde") << round;
    }
}

}  // namespace
}  // namespace hub::test
