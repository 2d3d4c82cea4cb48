// The auctions controller over a Hub with a temporary data folder and a price server in memory:
// when it syncs, how requests made while a job runs merge, what reaches the page, the export
// through the chooser, and a watchlist change that a stale snapshot must not undo.

#include "ui/auction/controller/auctions_controller.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "auction/watch/watchlist.h"
#include "core/store/hub_store.h"
#include "prices/settings/price_addresses.h"
#include "tests/ui/auction/icons/icon_test_support.h"
#include "tests/ui/auction/support/controller_world.h"
#include "tests/ui/auction/support/page_snapshots.h"
#include "tests/ui/auction/support/qt_print.h"
#include "tests/ui/auction/support/tab_widgets.h"
#include "ui/auction/icons/icon_cache.h"
#include "ui/auction/models/item_roles.h"
#include "ui/auction/models/market_columns.h"
#include "ui/auction/models/market_model.h"
#include "ui/auction/page/auctions_page.h"
#include "ui/auction/widgets/elided_label.h"
#include "ui/auction/widgets/flex_table.h"

namespace hubui::auc {
namespace {

using test::ControllerWorld;
using test::wait_until;

// Each test builds its world, lets make() create the controller and its page, then acts through
// the page's callbacks or buttons as a player would. Work runs beside the test, so results are
// checked only after settle() or wait_until(). A test that needs a job still running holds it at
// the price server's gate, makes its requests, and opens the gate again.
class ControllerTest : public ::testing::Test {
protected:
    // A forced sync that waits at the price server until the test lets it go.
    void hold_a_forced_sync(AuctionsController& c) {
        // The gate must be closed before the click; otherwise the sync could pass the price server
        // before the test makes its next request.
        w.fetcher.close_gate();
        c.page()->callbacks().refresh_clicked();
        // Returning only once the sync waits at the server ensures that what the test does next
        // falls within a running job. The caller has to open the gate before it settles. A failed
        // ASSERT here leaves only this helper, not the test that called it.
        ASSERT_TRUE(wait_until([&] { return w.fetcher.waiting(); }));
    }
    void sync_now(AuctionsController& c) {
        // The page's callback is the same path a press on Refresh takes, so this sync is forced,
        // unlike request_sync().
        c.page()->callbacks().refresh_clicked();
        ASSERT_TRUE(w.settle());
    }
    QString status() const { return w.page->status_line()->full_text(); }

    // GoogleTest makes a new fixture for each test, so no store, page or request count carries
    // over from one test to the next.
    ControllerWorld w;
};

TEST_F(ControllerTest, TheFirstForcedSyncRunsShortlyAfterStartThenTheRefreshTimerTakesOver) {
    w.serve_market();
    AuctionsController& c = w.make(true);
    ASSERT_NE(c.page(), nullptr);
    EXPECT_EQ(c.page()->parent(), nullptr) << "the window's page stack takes it";
    EXPECT_TRUE(c.start_timer()->isActive());
    EXPECT_TRUE(c.start_timer()->isSingleShot());
    EXPECT_EQ(c.start_timer()->interval(), 1500);
    EXPECT_EQ(w.forced_syncs(), 0);
    EXPECT_FALSE(c.refresh_timer()->isActive());

    // A new interval on a running QTimer takes effect at once, so the sync starts after 1 ms
    // instead of 1500.
    c.start_timer()->setInterval(1);
    // The count alone is not enough, as it tells that the server was asked, not that the result
    // has reached the controller.
    ASSERT_TRUE(wait_until([&] { return w.forced_syncs() == 1 && c.settled() && c.snapshot() != nullptr; }));
    EXPECT_EQ(c.snapshot()->house_id, "1-horde");
    EXPECT_EQ(w.page->snapshot(), c.snapshot()) << "the page shows what the sync made";
    EXPECT_EQ(w.page->refresh_button()->text(), "Refresh");
    EXPECT_TRUE(w.page->refresh_button()->isEnabled());
    // The list was made an hour ago and announced no refresh, so its news is due now: the server
    // is asked again in an hour.
    EXPECT_TRUE(c.refresh_timer()->isActive());
    EXPECT_TRUE(c.refresh_timer()->isSingleShot());
    // One hour in milliseconds: 60 x 60 x 1000.
    EXPECT_EQ(c.refresh_interval_ms(), 3'600'000);
    EXPECT_EQ(c.refresh_timer()->interval(), c.refresh_interval_ms());

    // Each tick asks for a forced sync, and the window's hourly price pass follows it.
    int passes = 0;
    // Set after the first sync, so the pass counted below can only come from the refresh timer's
    // tick.
    c.after_timed_refresh = [&] { ++passes; };
    // Restarting the timer with 1 ms brings the hourly tick forward; the interval checked above is
    // replaced only for this tick.
    c.refresh_timer()->start(1);
    ASSERT_TRUE(wait_until([&] { return w.forced_syncs() == 2 && c.settled(); }));
    EXPECT_EQ(passes, 1);
}

TEST_F(ControllerTest, WithoutAutoRefreshOnlyRequestsSync) {
    w.serve_market();
    AuctionsController& c = w.make(false);
    EXPECT_FALSE(c.start_timer()->isActive());
    // This sync still has to make a snapshot, although it is not a forced one and leaves the
    // forced count at zero.
    c.request_sync();
    ASSERT_TRUE(w.settle());
    ASSERT_NE(c.snapshot(), nullptr);
    EXPECT_EQ(w.forced_syncs(), 0) << "a requested sync reads what is kept";
    sync_now(c);
    EXPECT_EQ(w.forced_syncs(), 1);
    EXPECT_FALSE(c.refresh_timer()->isActive()) << "the background runner drives the work then";
    // The interval is worked out even though the timer stays off, and it is never less than a
    // second here, so whoever drives the work cannot be told to spin.
    EXPECT_GE(c.refresh_interval_ms(), 1000);
}

TEST_F(ControllerTest, TwoRefreshClicksWhileASyncRunsGiveOneMoreForcedSync) {
    w.serve_market();
    AuctionsController& c = w.make();
    hold_a_forced_sync(c);
    EXPECT_FALSE(w.page->refresh_button()->isEnabled());
    EXPECT_EQ(w.page->refresh_button()->text(), "Refreshing...");
    // Three requests arrive while the first sync is held: two forced and one plain. They merge
    // into a single waiting sync, and the later plain request must not turn it into an unforced
    // one.
    c.page()->callbacks().refresh_clicked();
    c.page()->callbacks().refresh_clicked();
    c.request_sync();
    w.fetcher.open_gate();
    ASSERT_TRUE(w.settle());
    // The held sync and the merged one. Without merging, the three clicks would give 3; if the
    // plain request had weakened the waiting sync, the count would stay at 1.
    EXPECT_EQ(w.forced_syncs(), 2);
    EXPECT_TRUE(w.page->refresh_button()->isEnabled());
}

TEST_F(ControllerTest, OnlyTheLastItemChosenWhileASyncRunsHasItsHistoryRead) {
    w.serve_market();
    AuctionsController& c = w.make();
    // Before a house is known the choice is dropped, not kept for later.
    c.page()->callbacks().item_selected(100);
    ASSERT_TRUE(w.settle());
    // The first snapshot of a house has the Item Terminal choose the house's first item.
    sync_now(c);

    hold_a_forced_sync(c);
    // Each choice replaces the one waiting before it, so of 200, 300 and 400 only 400 is left when
    // the gate opens.
    for (const std::int64_t item : {200, 300, 400})
        c.page()->callbacks().item_selected(item);
    w.fetcher.open_gate();
    ASSERT_TRUE(w.settle());
    ASSERT_NE(c.snapshot(), nullptr);
    // Item 100 was chosen before there was a house. The zero shows that the choice did not come
    // back once the later syncs had found one.
    EXPECT_EQ(w.fetcher.calls_to(ControllerWorld::history_url("1-horde", 100)), 0);
    EXPECT_EQ(w.fetcher.calls_to(ControllerWorld::history_url("1-horde", 200)), 0);
    EXPECT_EQ(w.fetcher.calls_to(ControllerWorld::history_url("1-horde", 300)), 0);
    EXPECT_EQ(w.fetcher.calls_to(ControllerWorld::history_url("1-horde", 400)), 1)
        << "asked after the sync, in the house it chose";
}

TEST_F(ControllerTest, AStoreChangeRunsBeforeTheForcedSyncItAsksFor) {
    w.serve_market();
    AuctionsController& c = w.make();
    // Choosing a region does two things: it saves the region to the store and asks for a forced
    // sync. If the sync ran first, it would read the old region and the snapshot below would not
    // say "eu".
    c.page()->callbacks().region_chosen("eu");
    ASSERT_TRUE(w.settle());
    ASSERT_NE(c.snapshot(), nullptr);
    EXPECT_EQ(c.snapshot()->region, "eu");
    EXPECT_EQ(w.fetcher.calls_to(hub::test::DeskWorld::houses_url("eu")), 1);
    EXPECT_NE(w.store_text("price-config").find("\"eu\""), std::string::npos);

    // An unknown region fails at the save. The reason follows a fixed opening in the status line,
    // so only that opening is compared, and the region saved before stays in force.
    c.page()->callbacks().region_chosen("atlantis");
    ASSERT_TRUE(w.settle());
    EXPECT_TRUE(status().startsWith("The region could not be saved: ")) << status().toStdString();
    EXPECT_EQ(c.snapshot()->region, "eu");
}

TEST_F(ControllerTest, AWatchlistSaveSyncsWithoutAskingTheServerUnlessAForcedSyncWaits) {
    w.serve_market();
    AuctionsController& c = w.make();
    sync_now(c);
    // The baseline for the counts below: one forced sync so far.
    ASSERT_EQ(w.forced_syncs(), 1);
    const lw::WatchItem entry = test::watch(2840, "1-horde", 40);
    c.page()->change_watchlist({entry});
    ASSERT_TRUE(w.settle());
    // The count stays at 1 although the new snapshot holds the entry, so the sync after the save
    // worked from prices already kept.
    EXPECT_EQ(w.forced_syncs(), 1);
    EXPECT_EQ(c.snapshot()->watchlist, (std::vector<lw::WatchItem>{entry}));

    // A forced sync asked for before stays forced.
    hold_a_forced_sync(c);
    // The click leaves a forced sync waiting behind the held one, and the watchlist change then
    // joins it. The change alone would ask only for a plain sync, which must not replace the
    // forced one.
    c.page()->callbacks().refresh_clicked();
    c.page()->change_watchlist({});
    w.fetcher.open_gate();
    ASSERT_TRUE(w.settle());
    // One from the start, the held one and the waiting one. A count of 2 would mean that the
    // watchlist change had weakened the waiting sync.
    EXPECT_EQ(w.forced_syncs(), 3);
    EXPECT_TRUE(c.snapshot()->watchlist.empty());
}

// The player removes an entry while a sync runs; that sync's snapshot still holds the entry. The
// next change must not bring the removed entry back.
TEST_F(ControllerTest, AStaleSnapshotDoesNotBringBackARemovedWatchlistEntry) {
    const lw::WatchItem kept = test::watch(2840, "1-horde", 40);
    const lw::WatchItem removed = test::watch(2770, "1-horde", 90);
    // Saved straight to the store before the controller exists, so that the first sync reads both
    // entries.
    ASSERT_EQ(w.world.desk.save_watchlist({kept, removed}).code, 0);
    w.serve_market();
    AuctionsController& c = w.make();
    sync_now(c);
    ASSERT_EQ(w.page->working_watchlist(), (std::vector<lw::WatchItem>{kept, removed}));

    hold_a_forced_sync(c);
    // Holding the old snapshot keeps its address in use, so the pointer comparison below cannot
    // mistake a new snapshot for it.
    const std::shared_ptr<const hub::AuctionSnapshot> before = c.snapshot();
    std::vector<lw::WatchItem> list = w.page->working_watchlist();
    // The index comes from the page's own working list, the same list that was just copied, so it
    // fits the copy.
    list.erase(list.begin() + w.page->watch_index({removed.itemId, removed.houseId}));
    w.page->change_watchlist(list);
    w.fetcher.open_gate();
    // The running sync's snapshot arrives, with the list as it was when the sync began.
    ASSERT_TRUE(wait_until([&] { return w.page->snapshot() != before; }));
    ASSERT_EQ(w.page->snapshot()->watchlist, (std::vector<lw::WatchItem>{kept, removed}));
    // The page's working list keeps the player's removal although the snapshot it shows still has
    // both entries. The next edit starts from this list, not from the snapshot's.
    EXPECT_EQ(w.page->working_watchlist(), (std::vector<lw::WatchItem>{kept}));

    // The player changes the kept entry's target.
    list = w.page->working_watchlist();
    const int at = w.page->watch_index({kept.itemId, kept.houseId});
    // A negative index means the entry was not found; cast to size_t it would become a huge
    // position in the line below.
    ASSERT_GE(at, 0);
    list[static_cast<std::size_t>(at)].targetBuyCopper = 55;
    w.page->change_watchlist(list);
    ASSERT_TRUE(w.settle());

    lw::WatchItem changed = kept;
    changed.targetBuyCopper = 55;
    // Read back from the data folder, so the check covers what was saved and not only what the
    // page and the snapshot hold.
    const lw::WatchlistRead stored = lw::read_watchlist(lw::HubStore{&w.world.fs, w.world.data()});
    EXPECT_EQ(stored.items, (std::vector<lw::WatchItem>{changed}));
    EXPECT_EQ(w.page->working_watchlist(), (std::vector<lw::WatchItem>{changed}));
    EXPECT_EQ(c.snapshot()->watchlist, (std::vector<lw::WatchItem>{changed}));
}

TEST_F(ControllerTest, TheExportAsksTheChooserOnlyWithAPortfolioAndShowsTheOutcome) {
    AuctionsController& c = w.make();
    c.page()->callbacks().export_requested({});
    ASSERT_TRUE(w.settle());
    EXPECT_EQ(w.choices, 0) << "nothing to export yet";

    // Opening this tab is what has the portfolio read; until then the controller has none and an
    // export request never reaches the chooser.
    w.page->tab_buttons()->button(4)->click();
    ASSERT_TRUE(w.settle());
    ASSERT_NE(c.portfolio(), nullptr);
    EXPECT_EQ(w.page->portfolio(), c.portfolio());
    EXPECT_EQ(w.page->portfolio_time(), w.clock_now);

    // A marker text: if the cancelled export wrote anything to the status line, it would be
    // replaced.
    w.page->set_status(QStringLiteral("before"));
    c.page()->callbacks().export_requested({});
    ASSERT_TRUE(w.settle());
    EXPECT_EQ(w.choices, 1);
    EXPECT_EQ(status(), "before") << "a cancelled choice does nothing";

    const std::string file = w.world.temp.make_dir("exports") + "/ledger.csv";
    w.export_file = QString::fromStdString(file);
    c.page()->callbacks().export_requested({});
    ASSERT_TRUE(w.settle());
    EXPECT_EQ(w.choices, 2);
    // An empty ledger is still exported. The file then holds the header row alone, whose start is
    // checked below.
    EXPECT_EQ(status(), "Exported 0 rows of your own auction ledger.");
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" check.
    EXPECT_EQ(lw::test::TempFolder::read(file).rfind("date,character,realm,faction,type,", 0), 0u);

    // A path under a game folder is refused after the player has chosen it, and the status line
    // tells why.
    w.export_file = QString::fromStdString(w.world.temp.at("game/_forever_/ledger.csv"));
    c.page()->callbacks().export_requested({});
    ASSERT_TRUE(w.settle());
    EXPECT_EQ(status(), "Corvane Hub never writes an export inside a game folder. Choose another place.");
}

TEST_F(ControllerTest, OnceThePortfolioWasOpenedEachRefreshReadsItAgain) {
    w.serve_market();
    AuctionsController& c = w.make();
    sync_now(c);
    EXPECT_EQ(c.portfolio(), nullptr) << "not before the player opens it";
    w.page->tab_buttons()->button(4)->click();
    ASSERT_TRUE(w.settle());
    // Kept as a shared pointer so that the first portfolio stays alive, and a different pointer
    // later really means a new reading.
    const auto first = c.portfolio();
    ASSERT_NE(first, nullptr);
    sync_now(c);
    EXPECT_NE(c.portfolio(), first);
    const auto second = c.portfolio();
    // A plain sync reads the portfolio again too, not only a forced one.
    c.request_sync();
    ASSERT_TRUE(w.settle());
    EXPECT_NE(c.portfolio(), second);
}

TEST_F(ControllerTest, TheJitterIsTheOneAskedForOrAWholeRandomNumberOfSeconds) {
    // Negative and NaN both mean that no jitter was asked for. Zero is a real request for none,
    // and 500 lies above the limit and comes out as 120.
    const double asked[] = {-1, std::numeric_limits<double>::quiet_NaN(), 0, 45, 500};
    for (const double jitter : asked) {
        AuctionsController::Options options;
        options.jitter_seconds = jitter;
        AuctionsController c(w.hub, w.fetcher, options);
        const double got = c.schedule().jitter;
        // The page has no parent, so the test has to own it. Declared after the controller, it is
        // destroyed before it.
        std::unique_ptr<AuctionsPage> page(c.page());
        // NaN compares false with everything, so it takes the random branch together with -1.
        if (jitter >= 0) {
            EXPECT_EQ(got, std::min(jitter, 120.0)) << jitter;
        } else {
            EXPECT_GE(got, 20);
            EXPECT_LE(got, 90);
            EXPECT_EQ(got, std::floor(got));
        }
    }
}

TEST_F(ControllerTest, ThePageOutlivesTheControllerWithoutReachingIt) {
    w.serve_market();
    AuctionsController& c = w.make();
    sync_now(c);
    // The world keeps the page alive while the controller goes, as when a window closes its parts
    // in that order.
    w.controller.reset();
    ASSERT_NE(w.page, nullptr);
    // With the callbacks still set, these clicks would call into a controller that no longer
    // exists.
    w.page->refresh_button()->click();
    w.page->tab_buttons()->button(4)->click();
    EXPECT_FALSE(w.page->callbacks().refresh_clicked);
}

TEST_F(ControllerTest, ASnapshotReplacedByTheNextSyncIsLetGoAndTheTablesShowTheNewOnesRows) {
    w.serve_market();
    AuctionsController& c = w.make();
    // The Screener made and left for the Item Terminal: one table shown, one hidden.
    test::open_tab(*w.page, 2);
    test::open_tab(*w.page, 1);
    sync_now(c);
    ASSERT_NE(c.snapshot(), nullptr);
    // Weak pointers do not keep what they watch alive, so they expire exactly when the last owner
    // lets go.
    std::weak_ptr<const hub::AuctionSnapshot> first = c.snapshot();
    std::weak_ptr<const std::vector<MarketItemTexts>> first_texts = c.item_texts();
    ASSERT_FALSE(first_texts.expired()) << "the tables' item texts, made on the worker";
    sync_now(c);
    EXPECT_TRUE(first.expired()) << "neither the page nor its tables, shown or hidden, keep the old rows";
    EXPECT_TRUE(first_texts.expired()) << "nor their item texts";
    EXPECT_NE(c.item_texts(), nullptr);
    ASSERT_NE(c.snapshot(), nullptr);
    EXPECT_NE(c.snapshot(), first.lock());
    EXPECT_EQ(w.page->snapshot(), c.snapshot());
    ASSERT_FALSE(c.snapshot()->item_rows.empty());
    // Whatever table lists the items shows the snapshot's own rows, the hidden one once it is shown.
    const auto tables_with_the_rows = [&] {
        int tables = 0;
        for (QAbstractItemModel* any : w.page->findChildren<QAbstractItemModel*>()) {
            // The models have no meta-object of their own.
            auto* model = dynamic_cast<MarketModel*>(any);
            // Other models under the page are passed over, and so is a table whose row count
            // differs from the snapshot's. The hidden Screener is not counted until it is shown
            // and filled.
            if (model == nullptr || model->rowCount() != static_cast<int>(c.snapshot()->item_rows.size())) continue;
            ++tables;
            // Comparing addresses proves that the model reads the snapshot's own rows and not a
            // copy or the rows of an earlier snapshot.
            EXPECT_EQ(model->row_at(0), &c.snapshot()->item_rows[0]);
        }
        return tables;
    };
    EXPECT_EQ(tables_with_the_rows(), 1) << "the terminal's list";
    test::open_tab(*w.page, 2);
    EXPECT_EQ(tables_with_the_rows(), 2) << "the terminal's list and the screener";
}

TEST_F(ControllerTest, TheScreenersColumnsAreRankedOnTheWorkerAndTheScreenerListsItsRowsByThem) {
    w.serve_market();
    AuctionsController& c = w.make();
    sync_now(c);
    ASSERT_NE(c.snapshot(), nullptr);
    // A reference into the current snapshot, good only until the next sync replaces it; it is not
    // used after the second sync below.
    const std::vector<lw::MarketRow>& rows = c.snapshot()->item_rows;
    ASSERT_FALSE(rows.empty());
    ASSERT_NE(c.column_ranks(), nullptr);
    for (const int id : screener_columns) {
        const std::vector<int>* ranks = c.column_ranks()->of(id, c.column_ranks()->shown);
        // A null result means that the column was not ranked. Otherwise there must be one rank for
        // each row.
        ASSERT_NE(ranks, nullptr) << id;
        EXPECT_EQ(ranks->size(), rows.size()) << id;
    }
    // The Screener, first shown after the snapshot came, lists the rows by Listed Supply.
    QWidget* tab = test::open_tab(*w.page, 2);
    const QAbstractItemModel* listed = tab->findChild<FlexTable*>("aucScreenerTable")->model();
    ASSERT_EQ(listed->rowCount(), static_cast<int>(rows.size()));
    std::vector<std::int64_t> supplies;
    for (int row = 0; row < listed->rowCount(); ++row) {
        // The item id leads from a row of the table back to its row in the snapshot, whatever
        // order the table uses.
        const qint64 item = listed->index(row, 0).data(ItemIdRole).toLongLong();
        const auto found =
            std::find_if(rows.begin(), rows.end(), [&](const lw::MarketRow& r) { return r.item_id == item; });
        ASSERT_NE(found, rows.end());
        supplies.push_back(found->supply);
    }
    // Read from the back, the supplies must not fall, so from the top they go from highest to
    // lowest. Equal values pass: 90, 40, 40 reads backwards as 40, 40, 90.
    EXPECT_TRUE(std::is_sorted(supplies.rbegin(), supplies.rend()));

    std::weak_ptr<const MarketColumnRanks> first = c.column_ranks();
    sync_now(c);
    EXPECT_TRUE(first.expired()) << "let go with the snapshot they were made for";
    EXPECT_NE(c.column_ranks(), nullptr);
}

TEST_F(ControllerTest, TheIconCacheFollowsEachSnapshotsRegionAndIsTheCurrentOneWhileTheControllerLives) {
    test::FakeIconFetcher icons;
    // Set before make(), since the controller has its icon cache from the moment it is made.
    w.icon_fetcher = &icons;
    w.serve_market();
    AuctionsController& c = w.make();
    ASSERT_NE(c.icon_cache(), nullptr);
    EXPECT_EQ(current_icon_cache(), c.icon_cache());
    EXPECT_EQ(icons.count(), 0u) << "no region before the first snapshot";

    sync_now(c);
    // Icon requests get their own wait, apart from the one for the controller's work.
    ASSERT_TRUE(wait_until([&] { return icons.count() > 0; }));
    // The expected address is built from the snapshot's own endpoint and region, so the cache must
    // have learned both from that snapshot.
    const std::optional<std::string> list = lw::icon_list_url(c.snapshot()->price_settings.endpoint, "us");
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(icons.requests()[0].url.toString().toStdString(), *list);

    // The controller goes first here, while the local icon fetcher still exists, and must withdraw
    // its cache as the current one.
    w.controller.reset();
    EXPECT_EQ(current_icon_cache(), nullptr);
}

// A plain TEST, because the fixture's world takes no folder and this one has to place its data
// folder inside a game install.
TEST(ControllerIcons, ADataFolderInsideAGameInstallGetsNoIconCache) {
    test::ControllerWorld w("Interface/AddOns/hub");
    test::FakeIconFetcher icons;
    w.icon_fetcher = &icons;
    w.serve_market();
    AuctionsController& c = w.make();
    EXPECT_EQ(c.icon_cache(), nullptr);
    EXPECT_EQ(current_icon_cache(), nullptr);
    c.page()->callbacks().refresh_clicked();
    // A full sync brings a region, which would start the icon list request if there were a cache.
    ASSERT_TRUE(w.settle());
    EXPECT_EQ(icons.count(), 0u);
}

}  // namespace
}  // namespace hubui::auc
