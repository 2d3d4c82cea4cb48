// The Auction prices card on "Your game" and the prices job's flow: the texts before, during and
// after a pass with a price server in memory, the button, the passes that wait while the window is
// held, and the start-up shot and hourly pass of normal mode.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <ctime>
#include <filesystem>
#include <memory>

#include "reports/install_count/install_ping.h"
#include "tests/support/prices/fake_price_fetcher.h"
#include "tests/support/prices/price_world.h"
#include "tests/ui/support/window_fixture.h"
#include "ui/auction/controller/auctions_controller.h"
#include "ui/theme/colors.h"
#include "ui/window/dialogs.h"
#include "ui/window/page_frame.h"
#include "ui/window/pages/backups_page.h"
#include "ui/window/pages/home_page.h"
#include "ui/window/pages/prices_card.h"

namespace hubui {
namespace {

using lw::test::FakePriceFetcher;
using lw::test::PriceWorld;
using lw::test::V1House;
using test::WindowTest;

// Starts with a line break because it is appended to other card text. It must stay above
// nothing_yet, which is built from it when the program starts: globals of one file are initialized
// in the order they are written.
const std::string credit_lines =
    "<br>Market data via the Blizzard Developer API.<br>Corvane Zovor and Corvane Hub are not affiliated with or "
    "endorsed by Blizzard Entertainment. World of Warcraft and Warcraft are trademarks or registered trademarks of "
    "Blizzard Entertainment, Inc., in the U.S. and/or other countries.";
const std::string nothing_yet =
    "<b>No auction prices for WoW Forever yet.</b><br>Corvane Hub gets them shortly after it opens, then about once "
    "an hour while it is open." +
    credit_lines;

// The window owns the price fetcher, while the test keeps a plain pointer to it to set answers and
// count requests. Passes run as jobs on the runner, so tests wait for them before reading the card
// or the files.
class PricesCardTest : public WindowTest {
protected:
    // The window with a price server in memory that this test can still look at.
    MainWindow& window_with_fetcher() {
        MainWindow& w = open_window();
        auto owned = std::make_unique<FakePriceFetcher>();
        // The pointer is taken before the move, which leaves owned empty. The answers are also set
        // before the window gets the fetcher, so no pass can meet one without them.
        fetcher = owned.get();
        serve();
        EXPECT_TRUE(w.set_price_fetcher(std::move(owned)));
        return w;
    }
    // One Horde house for the fixture's Mistvale characters.
    void serve() {
        // Three hours back, 3 * 3600 = 10800 seconds, which is where "3 hours ago" in kept_text
        // comes from. Change the two together.
        const double updated = static_cast<double>(std::time(nullptr)) - 3 * 3600;
        const V1House house{"11-horde", "Horde", updated, {"Mistvale"}};
        // A pass needs both answers: the list of houses, then the table of the house found there,
        // whose address is made from the house's id.
        fetcher->answer(PriceWorld::list_url(), 200, lw::test::v1_list({house}), "\"l1\"");
        fetcher->answer(PriceWorld::table_url(house.id), 200, lw::test::v1_table(house, lw::test::some_items()));
    }
    // Counts requests for the list alone, leaving out those for tables, so the number tells how
    // many passes really went to the server.
    int list_asks() const {
        int n = 0;
        for (const auto& call : fetcher->calls())
            n += call.url == PriceWorld::list_url() ? 1 : 0;
        return n;
    }
    std::string card_text() const { return window->prices_card()->words()->text().toStdString(); }
    std::string prices_file() const {
        return flavour(lw::Flavor::forever) + "/Interface/AddOns/CorvaneSuite_Plans/Prices.lua";
    }

    // Not owned, and null until a test has created a fetcher. serve() and list_asks() use it
    // unchecked, so they must come after that.
    FakePriceFetcher* fetcher = nullptr;
};

// Only the beginning of the card's text: what follows "Last asked " depends on the clock, so tests
// compare with starts_with.
const std::string kept_text =
    "<b>Auction prices for WoW Forever: 1 auction house (Ashbury, Mistvale), fetched from the auction house 3 hours "
    "ago.</b><br>The game reads them at login or /reload and shows them in item tooltips. Free, and never older than "
    "30 days.<br>Last asked ";

// The card alone, without a window: it shows its first text before anything has been read, and the
// button does no more than call the function it was given.
TEST(PricesCard, ItsFirstTextAndButton) {
    int asked = 0;
    PricesCard card([&] { ++asked; });
    EXPECT_EQ(card.frame()->objectName(), "card");
    auto* title = card.frame()->findChild<QLabel*>("cardTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Auction prices");
    EXPECT_EQ(card.words()->objectName(), "pricesWords");
    EXPECT_EQ(card.words()->textFormat(), Qt::RichText);
    EXPECT_EQ(card.words()->text().toStdString(),
              "<b>Auction prices for WoW Forever: looking...</b><br>Market data via the Blizzard Developer API.<br>"
              "Corvane Zovor and Corvane Hub are not affiliated with or endorsed by Blizzard Entertainment. World of "
              "Warcraft and Warcraft are trademarks or registered trademarks of Blizzard Entertainment, Inc., in the "
              "U.S. and/or other countries.");
    EXPECT_EQ(card.get_button()->text(), "Get prices now");
    EXPECT_EQ(card.get_button()->objectName(), "quiet");
    card.get_button()->click();
    EXPECT_EQ(asked, 1);
}

TEST_F(PricesCardTest, SitsOnYourGameWithTheKeptPricesText) {
    MainWindow& w = open_window();
    EXPECT_EQ(w.prices_card()->frame()->parentWidget(), w.home_page()->widget());
    EXPECT_EQ(card_text(), nothing_yet) << "the window's first look at the kept prices";
    EXPECT_FALSE(w.prices_start_timer()->isActive()) << "background mode starts no timed pass";
    // The interval of 8000 ms is set even though the timer is not started in this mode.
    EXPECT_EQ(w.prices_start_timer()->interval(), 8000);
    ASSERT_NE(w.auctions(), nullptr);
    EXPECT_FALSE(w.auctions()->start_timer()->isActive()) << "nor does the Auctions page";
}

// One pass from click to finish. The gate stops the job midway, so the text and the disabled
// button can be checked while it runs, then opens to let the result in.
TEST_F(PricesCardTest, ShowsItsTextBeforeDuringAndAfterAPass) {
    MainWindow& w = window_with_fetcher();
    ASSERT_EQ(card_text(), nothing_yet);
    gated.close_gate();
    w.prices_card()->get_button()->click();
    EXPECT_FALSE(w.jobs_idle());
    EXPECT_FALSE(w.prices_card()->get_button()->isEnabled());
    EXPECT_EQ(card_text(),
              nothing_yet + "<br>" + color_span(theme::inkSoft, false).toStdString() + "Getting prices...</span>");
    EXPECT_TRUE(w.navigation()->isEnabled()) << "the prices job leaves the pages usable";
    // Waits until the worker really stands at the gate, so the refresh below meets a running job.
    // The card must keep its "Getting prices..." line then.
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));
    w.refresh_prices_card();
    EXPECT_TRUE(card_text().ends_with("Getting prices...</span>")) << "no refresh while the job runs";
    gated.open_gate();
    ASSERT_TRUE(wait_for_jobs());

    EXPECT_TRUE(w.prices_card()->get_button()->isEnabled());
    EXPECT_TRUE(card_text().starts_with(kept_text)) << card_text();
    EXPECT_TRUE(card_text().ends_with(credit_lines));
    EXPECT_TRUE(std::filesystem::exists(prices_file()));
    const QAbstractItemModel* journal = w.backups_page()->journal()->model();
    bool price_entry = false;
    // Every row is searched, so the test does not depend on where the journal puts the entry.
    for (int row = 0; row < journal->rowCount(); ++row) {
        if (journal->index(row, 1).data().toString() == "Auction prices") price_entry = true;
    }
    EXPECT_TRUE(price_entry) << "the journal shows the pass that downloaded";

    // The card's own look keeps the same text, without asking the server.
    const int asks = static_cast<int>(fetcher->calls().size());
    // A marker text, so the check below can pass only if the refresh wrote the card again. The
    // unchanged number of calls shows that it used the kept prices.
    w.prices_card()->show_html("old");
    w.refresh_prices_card();
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_TRUE(card_text().starts_with(kept_text));
    EXPECT_EQ(static_cast<int>(fetcher->calls().size()), asks);
}

// With false the pass respects the hour since the last request, while the button's pass does not.
// The list is asked for once by the first pass, not again by the second, and a second time after
// the click: 1, 1, 2.
TEST_F(PricesCardTest, TheUsersAskGoesToTheServerWithinTheHourTheTimedOneDoesNot) {
    MainWindow& w = window_with_fetcher();
    w.get_prices_now(false, {});
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_EQ(list_asks(), 1);
    int done = 0;
    // The callback must run even when the pass finds it too early to ask the server.
    w.get_prices_now(false, [&] { ++done; });
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(list_asks(), 1) << "asked less than an hour ago";
    EXPECT_FALSE(card_text().find("Getting prices...") != std::string::npos);
    w.prices_card()->get_button()->click();
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_EQ(list_asks(), 2) << "Get prices now asks again";
}

// Two things hold the window: an open dialog and a running job. In both cases the call starts
// nothing but still runs its callback, so a caller that waits for it is not left hanging.
TEST_F(PricesCardTest, AHeldWindowOnlyCallsDone) {
    MainWindow& w = window_with_fetcher();
    int done = 0;
    {
        // The window counts as held for as long as this object lives, so the block's end releases
        // it.
        const OpenDialog open;
        w.get_prices_now(true, [&] { ++done; });
    }
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(w.jobs_idle());
    EXPECT_EQ(card_text(), nothing_yet) << "no Getting prices line while a dialog is open";
    EXPECT_TRUE(fetcher->calls().empty());

    gated.close_gate();
    // This pass takes an empty callback, so done can rise from 1 to 2 only through the refused
    // call below.
    w.get_prices_now(true, {});
    ASSERT_FALSE(w.jobs_idle());
    w.get_prices_now(true, [&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(w.set_price_fetcher(std::make_unique<FakePriceFetcher>())) << "not swapped under a running job";
    gated.open_gate();
    ASSERT_TRUE(wait_for_jobs());
    // Only the gated pass reached the server; the refused one was not saved up for later.
    EXPECT_EQ(list_asks(), 1);
}

TEST_F(PricesCardTest, WithoutAFetcherTheCardIsOnlyRefreshed) {
    MainWindow& w = open_window();
    // No fetcher was set, so there is no pass to run. The marker text shows that the card is
    // nevertheless filled again from what is kept.
    w.prices_card()->show_html("old");
    int done = 0;
    w.get_prices_now(true, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(w.jobs_idle());
    EXPECT_TRUE(w.prices_card()->get_button()->isEnabled());
    ASSERT_TRUE(wait_for_jobs()) << "the card's view is read on the runner";
    EXPECT_EQ(card_text(), nothing_yet);
}

TEST_F(PricesCardTest, TheHourlyPassWaitsWhileTheWindowIsHeld) {
    MainWindow& w = window_with_fetcher();
    // A very short retry time, so the test does not sit through the normal wait.
    w.set_price_retry_ms(1);
    auto open = std::make_unique<OpenDialog>();
    // The pass is put off, not dropped: once the dialog is gone it runs without another call. The
    // dialog is held by a pointer so that the test can close it midway.
    w.hourly_price_pass(10);
    EXPECT_TRUE(w.jobs_idle());
    EXPECT_TRUE(fetcher->calls().empty());
    open.reset();
    // The card changes only on this thread, once the job has completed.
    ASSERT_TRUE(test::wait_until([&] { return card_text().starts_with(kept_text); }));
    EXPECT_EQ(list_asks(), 1);
}

TEST_F(PricesCardTest, NormalModeGetsPricesShortlyAfterStartAndEveryHour) {
    // The install-count notice was answered at an earlier start: no notice holds the window now.
    hub = std::make_unique<hub::Hub>(setup());
    // The answer must be in the store before the window is made.
    ASSERT_EQ(lw::save_install_notice_answer(hub->store, false).code, 0);
    window = make_window(MainWindow::Mode::Normal);
    MainWindow& w = *window;
    auto owned = std::make_unique<FakePriceFetcher>();
    fetcher = owned.get();
    serve();
    ASSERT_TRUE(w.set_price_fetcher(std::move(owned)));
    ASSERT_NE(w.auctions(), nullptr);
    EXPECT_TRUE(w.auctions()->start_timer()->isActive()) << "the Auctions page's first refresh, then its timer";
    ASSERT_TRUE(w.prices_start_timer()->isActive());
    EXPECT_TRUE(w.prices_start_timer()->isSingleShot());
    // A new interval takes effect on a running QTimer, so the pass comes after about 1 ms instead
    // of the full delay.
    w.prices_start_timer()->setInterval(1);
    ASSERT_TRUE(test::wait_until([&] { return card_text().starts_with(kept_text); }));
    EXPECT_EQ(list_asks(), 1);
    EXPECT_EQ(card_text().find("Getting prices..."), std::string::npos) << "a timed pass adds no line";

    // Every hour the Auctions page refreshes on its timer, and the hourly price pass follows.
    ASSERT_TRUE(wait_for_jobs());
    ASSERT_TRUE(w.auctions()->after_timed_refresh);
    // Called by hand in place of an hour's wait. The button, disabled during the job and enabled
    // after it, shows that a pass began and ended.
    w.auctions()->after_timed_refresh();
    EXPECT_FALSE(w.jobs_idle()) << "the prices job started";
    EXPECT_FALSE(w.prices_card()->get_button()->isEnabled());
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_TRUE(w.prices_card()->get_button()->isEnabled());
}

}  // namespace
}  // namespace hubui
