// The prices job on the Hub: one pass per WoW Forever game folder of the last scan, with the realms
// of its characters; the view, the journal line, the job launcher, and a pass while the game runs.

#include <gtest/gtest.h>

#include <filesystem>

#include "hub/hub.h"
#include "hub/jobs/jobs.h"
#include "tests/support/owner_queue.h"
#include "tests/support/prices/price_world.h"

namespace hub {
namespace {

using lw::test::an_hour;
using lw::test::FsOp;
using lw::test::V1House;
using lw::test::world_now;

// Relative to the temporary folder. It lies under "games", which the fixture sets as direct_root,
// so the scan finds it.
const std::string game = "games/World of Warcraft";

// Builds a game install with a WoW Forever and a Classic Era folder in a temporary directory, and
// a Hub whose file system, game process, clock and price server are fakes. A test changes files or
// fakes first, then calls hub(), which scans at that moment.
class HubPricesTest : public ::testing::Test {
protected:
    HubPricesTest() {
        temp.write(game + "/_forever_/WTF/Config.wtf", "SET portal \"EU\"\n");
        temp.make_dir(game + "/_forever_/Interface/AddOns");
        temp.make_dir(game + "/_classic_era_/Interface/AddOns");
        temp.write(game + "/_forever_/WTF/Account/ACC1/SavedVariables/CorvaneSuite.lua",
                   lw::test::account_text({{"Brightmoor", "Aldra", "Horde"}, {"Salt Marsh", "Cira", "Alliance"}}, {}));
        character(game + "/_forever_", "Brightmoor", "Aldra");
        character(game + "/_forever_", "Salt Marsh", "Cira");
        // This character lies in the Brightmoor folder but carries another realm after the hyphen
        // in its name. Both realms count for the pass, and Salt Marsh must still be listed only
        // once although Cira's folder names it too.
        character(game + "/_forever_", "Brightmoor", "Dorn-Salt Marsh");
        // A Classic Era character: its realm must not turn up among the realms of the prices pass.
        character(game + "/_classic_era_", "Stonereach", "Brom");
        // The setup holds plain pointers to members of this fixture. They stay valid for the Hub
        // because hub_ is declared last and is therefore destroyed first.
        setup.fs = &fs;
        setup.wow = &wow;
        setup.clock = &clock;
        setup.backups_folder = temp.make_dir("backups");
        setup.data_folder = temp.at("data");
        setup.temp_folder = temp.make_dir("tmp");
        setup.direct_root = temp.at("games");
        setup.home_root = temp.at("mac");
    }
    void character(const std::string& flavour, const std::string& realm, const std::string& name) {
        temp.write(flavour + "/WTF/Account/ACC1/" + realm + "/" + name + "/SavedVariables/CorvaneSuite.lua",
                   "CorvaneSuiteCharDB = {}\n");
    }
    // The Hub is made and the games are scanned on the first call only. Folders added or removed
    // after that call are not seen by the pass, so a test must arrange its files before it.
    Hub& hub() {
        if (!hub_) {
            hub_ = std::make_unique<Hub>(setup);
            hub_->scan_games();
        }
        return *hub_;
    }
    // Prepares good answers for the list and for the table of each house in it: one house per
    // faction with one realm each, and commodities, which names no realm. All three are an hour
    // old, which is where the expected 3 houses and "an hour ago" come from.
    void serve() {
        using W = lw::test::PriceWorld;
        const V1House horde{"11-horde", "Horde", world_now - an_hour, {"Brightmoor"}};
        const V1House alliance{"12-alliance", "Alliance", world_now - an_hour, {"Salt Marsh"}};
        const V1House commodities{"commodities", "All", world_now - an_hour, {}};
        fetcher.answer(W::list_url(), 200, lw::test::v1_list({horde, alliance, commodities}), "\"l\"");
        for (const V1House& h : {horde, alliance, commodities})
            fetcher.answer(W::table_url(h.id), 200, lw::test::v1_table(h, lw::test::some_items()));
    }
    std::string prices_file(const std::string& folder = game) const {
        return temp.at(folder + "/_forever_/Interface/AddOns/CorvaneSuite_Plans/Prices.lua");
    }
    // Keeps only the entries of the prices job, in journal order, so that entries of another kind
    // do not disturb the counts in the tests.
    std::vector<lw::JournalEntry> price_lines() {
        std::vector<lw::JournalEntry> out;
        for (const lw::JournalEntry& e : hub().journal_entries()) {
            if (e.kind == "Auction prices") out.push_back(e);
        }
        return out;
    }

    lw::test::TempFolder temp;
    lw::test::FaultyFileSystem fs;
    lw::test::FakeWowProcess wow;
    lw::test::FixedClock clock{{"2023-11-14_22-13-20"}};
    lw::test::FakePriceFetcher fetcher;
    HubSetup setup;
    std::unique_ptr<Hub> hub_;
};

TEST_F(HubPricesTest, TheJobKeepsPricesForEachWowForeverFolder) {
    serve();
    const PricesView view = hub().fetch_prices(fetcher, world_now, false);
    EXPECT_TRUE(view.ok);
    EXPECT_TRUE(view.tried);
    EXPECT_EQ(view.houses, 3);
    EXPECT_EQ(view.downloaded, 3);
    // The newest time is that of the price data, an hour before the pass, and not the time of the
    // download.
    EXPECT_EQ(view.newest, world_now - an_hour);
    EXPECT_EQ(view.realms, (std::vector<std::string>{"Brightmoor", "Salt Marsh"}))
        << "the realm folders and the realm in a character's name";
    EXPECT_EQ(view.text.headline,
              "Auction prices for WoW Forever: 3 auction houses (Brightmoor, Salt Marsh), fetched "
              "from the auction house an hour ago.");
    EXPECT_TRUE(std::filesystem::exists(prices_file()));
    const std::vector<lw::JournalEntry> lines = price_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].result, "3 auction houses");
    EXPECT_EQ(lines[0].text, "1 price file(s) written for WoW Forever (Interface/AddOns/CorvaneSuite_Plans).");

    // The card's view asks nothing and, with nothing changed, writes no journal line.
    fetcher.clear_calls();
    // A minute later the view still reports 3 houses, now from what the first pass kept. The
    // values tried and downloaded describe this call alone, so they fall back to false and 0.
    const PricesView card = hub().prices_view(world_now + 60);
    EXPECT_TRUE(fetcher.calls().empty());
    EXPECT_FALSE(card.tried);
    EXPECT_EQ(card.downloaded, 0);
    EXPECT_EQ(card.houses, 3);
    EXPECT_EQ(price_lines().size(), 1u);
}

TEST_F(HubPricesTest, TheFirstViewSaysPricesComeSoon) {
    const PricesView view = hub().prices_view(world_now);
    EXPECT_EQ(view.text.headline, "No auction prices for WoW Forever yet.");
    EXPECT_EQ(view.text.lines.at(0),
              "Corvane Hub gets them shortly after it opens, then about once an hour while it is open.");
    // With no prices kept and no older price file in the game folder there is nothing to write, so
    // looking at the card leaves neither a file nor a journal line.
    EXPECT_TRUE(price_lines().empty());
    EXPECT_FALSE(std::filesystem::exists(prices_file()));
}

TEST_F(HubPricesTest, WithoutWowForeverThereIsNoPass) {
    // Must come before the first hub() call, or the scan would still have found the folder. Only
    // Classic Era is left then, and no prices are fetched for it.
    std::filesystem::remove_all(temp.at(game + "/_forever_"));
    serve();
    const PricesView view = hub().fetch_prices(fetcher, world_now, true);
    EXPECT_TRUE(view.ok);
    EXPECT_EQ(view.text.headline, "Auction prices: no WoW Forever found on this computer.");
    // The fetcher has good answers ready, so an empty call list shows that the job did not ask at
    // all, not that the asking failed.
    EXPECT_TRUE(fetcher.calls().empty());
    EXPECT_TRUE(price_lines().empty());
}

// The plans add-on holds only generated data: prices reach it whether or not the game runs.
TEST_F(HubPricesTest, APassWhileTheGameRunsStillWritesThePriceFile) {
    wow.run_from(1);
    serve();
    // Makes sure the fake process really counts as running for this game folder; without that the
    // test would pass without showing anything.
    ASSERT_TRUE(hub().wow_running(temp.at(game)));
    const PricesView view = hub().fetch_prices(fetcher, world_now, true);
    EXPECT_EQ(view.houses, 3);
    EXPECT_TRUE(std::filesystem::exists(prices_file()));
}

TEST_F(HubPricesTest, OneFileWrittenAndOneFailedAreBothInTheJournal) {
    // A second install, below home_root, gives the pass two price files to write. One of them can
    // then fail while the other succeeds.
    temp.make_dir("mac/Applications/World of Warcraft/_forever_/Interface/AddOns");
    temp.write("mac/Applications/World of Warcraft/_forever_/WTF/Config.wtf", "SET portal \"EU\"\n");
    character("mac/Applications/World of Warcraft/_forever_", "Brightmoor", "Aldra");
    // There is a file to lose here: the status line checked below promises that a failed write
    // leaves the old content as it was.
    temp.write("mac/Applications/World of Warcraft/_forever_/Interface/AddOns/CorvaneSuite_Plans/Prices.lua", "old");
    // The path fragment starts at "Applications", so it matches the second install only. Each
    // rename onto that price file fails from the first one on, while the file under "games" is
    // written normally.
    fs.fail_from(FsOp::rename, 1,
                 "Applications/World of Warcraft/_forever_/Interface/AddOns/CorvaneSuite_Plans/Prices");
    serve();
    const PricesView view = hub().fetch_prices(fetcher, world_now, true);
    // Confirms that the scan found both installs; with one game the mixed result could not come
    // about.
    EXPECT_EQ(hub().scan()->games.size(), 2u);
    const std::vector<lw::JournalEntry> lines = price_lines();
    // One pass writes one journal line, however many files it handled, so the success and the
    // failure share its text.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text,
              "1 price file(s) written for WoW Forever (Interface/AddOns/CorvaneSuite_Plans). A price "
              "file could not be written; it is tried again later.");
    EXPECT_TRUE(std::find(view.text.lines.begin(), view.text.lines.end(),
                          "The price file for the game could not be written (the price file could not be written; "
                          "what was there is untouched); Corvane Hub tries again later.") != view.text.lines.end());
}

TEST_F(HubPricesTest, NoPricesKeptIsTheJournalsWordWhenAFileFails) {
    // A price file left in the game folder makes even a plain view write: the Hub holds no prices,
    // so the file is out of step and has to be replaced.
    temp.write(game + "/_forever_/Interface/AddOns/CorvaneSuite_Plans/Prices.lua", "old");
    fs.fail_from(FsOp::rename, 1, "Prices.lua");
    hub().prices_view(world_now);
    const std::vector<lw::JournalEntry> lines = price_lines();
    ASSERT_EQ(lines.size(), 1u);
    // The result tells how many houses are kept, here none, while the text tells what happened to
    // the files. No file was written, so the sentence with the number of files is left out.
    EXPECT_EQ(lines[0].result, "no prices kept");
    EXPECT_EQ(lines[0].text, "A price file could not be written; it is tried again later.");
}

TEST_F(HubPricesTest, TheLauncherHandsTheViewToTheOwner) {
    serve();
    Hub& h = hub();
    lw::test::OwnerQueue owner;
    JobRunner runner(owner.poster());
    std::optional<PricesView> got;
    ASSERT_TRUE(start_prices(runner, h, fetcher, world_now, true, [&](PricesView v) { got = std::move(v); }));
    // Refused because the first job's result has not been handed over yet. The runner stays busy
    // until the owner runs the posted callback, so this holds even if the work itself has already
    // ended.
    EXPECT_FALSE(start_prices(runner, h, fetcher, world_now, true, [&](PricesView) { FAIL(); }));
    // The job works on another thread and only posts its result. Nothing reaches got until drain()
    // runs the callback on this thread, and the count of 1 shows that the refused start posted
    // nothing.
    owner.wait_for_posted(1);
    EXPECT_EQ(owner.drain(), 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->houses, 3);
    EXPECT_TRUE(got->tried);
}

TEST_F(HubPricesTest, GarbledAnswersEndInTheStatusText) {
    using W = lw::test::PriceWorld;
    // Nothing at all, a cut-off object, two million opening braces and deeply nested arrays strain
    // the parser. The fourth body is valid JSON with numbers where houses are expected, so it has
    // to be turned down by its shape.
    const std::vector<std::string> bodies = {"", "{", std::string(2'000'000, '{'), "{\"format\":1,\"houses\":[1,2]}",
                                             "[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]"};
    double now = world_now;
    for (const std::string& body : bodies) {
        for (const int status : {0, 200, 304, 500}) {
            fetcher.answer(W::list_url(), status, body, "\"x\"");
            // Each pass runs two hours after the one before, past the hour that the job waits
            // between tries. One Hub lives through all 20 passes, so anything kept from a bad
            // answer would show in a later one.
            now += 2 * an_hour;
            const PricesView view = hub().fetch_prices(fetcher, now, false);
            // A bad answer from the server does not make the pass itself fail; it shows in the
            // text only.
            EXPECT_TRUE(view.ok);
            EXPECT_EQ(view.text.headline, "No auction prices for WoW Forever yet.");
            // The reason comes first, followed by at least the credit and the disclaimer.
            ASSERT_GE(view.text.lines.size(), 3u);
            // Which sentence appears depends on whether the answer could be used as a list, so
            // either is accepted for each mix of body and status.
            EXPECT_TRUE(view.text.lines[0] ==
                            "The price server could not be reached; Corvane Hub tries again in an hour. The game keeps "
                            "using its own auction scans." ||
                        view.text.lines[0].starts_with("The price server has no prices for "))
                << view.text.lines[0];
        }
    }
}

}  // namespace
}  // namespace hub
