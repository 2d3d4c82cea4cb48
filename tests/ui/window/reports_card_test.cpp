// The Problem reports card on "Your game" and the report job's flow: the texts before, during and
// after a pass, the button, the passes that wait while the window is held, and the start-up shot.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <memory>

#include "reports/install_count/install_ping.h"
#include "tests/support/reports/fake_report_poster.h"
#include "tests/ui/support/window_fixture.h"
#include "ui/theme/colors.h"
#include "ui/window/dialogs.h"
#include "ui/window/hourly_pass.h"
#include "ui/window/page_frame.h"
#include "ui/window/pages/backups_page.h"
#include "ui/window/pages/home_page.h"
#include "ui/window/pages/reports_card.h"

namespace hubui {
namespace {

using lw::test::FakeReportPoster;
using test::WindowTest;

const std::string waiting_text =
    "<b>Problem reports: 1 waiting, 0 sent.</b><br>They go out the next time Corvane Hub sends (shortly after it "
    "opens, then once an hour while it is open).<br>Only what the game's &quot;Show what we'll send&quot; listed is "
    "sent.";

class ReportsCardTest : public WindowTest {
protected:
    ReportsCardTest() {
        temp.write(std::string("home/") + test::game_below_home +
                       "/_forever_/WTF/Account/ACC1/SavedVariables/CorvaneSuite.lua",
                   "CorvaneSuiteReportsDB = {\n\t[\"installId\"] = \"instA01\",\n\t[\"reports\"] = {\n"
                   "\t\t{ [\"id\"] = \"r1\", [\"note\"] = \"it broke\" },\n\t},\n}\n");
    }
    // The window with a poster in memory that this test can still look at.
    MainWindow& window_with_poster() {
        MainWindow& w = open_window();
        auto owned = std::make_unique<FakeReportPoster>();
        poster = owned.get();
        EXPECT_TRUE(w.set_report_poster(std::move(owned)));
        return w;
    }
    std::string card_text() const { return window->reports_card()->words()->text().toStdString(); }

    FakeReportPoster* poster = nullptr;
};

TEST_F(ReportsCardTest, SitsOnYourGameAboveTheGameCards) {
    MainWindow& w = open_window();
    ReportsCard* card = w.reports_card();
    EXPECT_EQ(card->frame()->objectName(), "card");
    EXPECT_EQ(card->frame()->parentWidget(), w.home_page()->widget());
    auto* title = card->frame()->findChild<QLabel*>("cardTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Problem reports");
    EXPECT_EQ(card->send_button()->text(), "Send waiting reports now");
    EXPECT_EQ(card->send_button()->objectName(), "quiet");
    EXPECT_EQ(card->words()->textFormat(), Qt::RichText);
    EXPECT_EQ(card_text(), waiting_text) << "the card's first text comes from a dry pass";
    EXPECT_FALSE(w.report_timer()->isActive()) << "background mode starts no timed pass";
    EXPECT_EQ(w.report_timer()->interval(), 3600000);
    EXPECT_EQ(w.report_start_timer()->interval(), 3000);
}

TEST_F(ReportsCardTest, ShowsItsTextBeforeDuringAndAfterAPass) {
    MainWindow& w = window_with_poster();
    ASSERT_EQ(card_text(), waiting_text);
    // The job's first write (the ticket number) waits at the gate, so the window is seen mid-job.
    gated.close_gate();
    w.reports_card()->send_button()->click();
    EXPECT_FALSE(w.jobs_idle());
    EXPECT_FALSE(w.reports_card()->send_button()->isEnabled());
    EXPECT_EQ(card_text(),
              waiting_text + "<br>" + color_span(theme::inkSoft, false).toStdString() + "Sending...</span>");
    EXPECT_TRUE(w.navigation()->isEnabled()) << "the report job leaves the pages usable";
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));
    // Refreshing while the job runs changes nothing.
    w.refresh_reports_card();
    EXPECT_TRUE(card_text().ends_with("Sending...</span>"));
    gated.open_gate();
    ASSERT_TRUE(wait_for_jobs());

    EXPECT_TRUE(w.reports_card()->send_button()->isEnabled());
    EXPECT_EQ(
        card_text(),
        "<b>Problem reports: 0 waiting, 1 sent.</b><br>Report CS-1001 received.<br>Only what the game's &quot;Show "
        "what we'll send&quot; listed is sent.");
    ASSERT_EQ(poster->posts().size(), 1u);
    EXPECT_EQ(FakeReportPoster::report_ids(poster->posts()[0].body), std::vector<std::string>{"r1"});
    // The journal view shows the job's entries.
    const QAbstractItemModel* journal = w.backups_page()->journal()->model();
    ASSERT_GE(journal->rowCount(), 1);
    bool sent_entry = false;
    for (int row = 0; row < journal->rowCount(); ++row) {
        if (journal->index(row, 1).data().toString() == "Send problem reports") sent_entry = true;
    }
    EXPECT_TRUE(sent_entry);
    // The next view knows the report went. It is read on the runner's worker: the card keeps its
    // text, and the window goes on, while the read waits at the gate.
    const std::string after_job = card_text();
    gated.close_gate_to_reads();
    w.refresh_reports_card();
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));
    EXPECT_TRUE(w.reading());
    EXPECT_EQ(card_text(), after_job);
    gated.open_gate();
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_FALSE(w.reading());
    EXPECT_TRUE(card_text().starts_with("<b>Problem reports: 0 waiting, 1 sent.</b><br>CS-1001 · received"));
}

// A pass that comes while the card is being read waits for the read and then runs, instead of
// being dropped as it is while a job holds the window.
TEST_F(ReportsCardTest, APassThatComesDuringTheCardsReadFollowsIt) {
    MainWindow& w = window_with_poster();
    gated.close_gate_to_reads();
    w.refresh_reports_card();
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));
    int done = 0;
    w.send_reports_now([&] { ++done; });
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(poster->calls().empty());
    gated.open_gate();
    ASSERT_TRUE(test::wait_until([&] { return done == 1; }));
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_EQ(poster->posts().size(), 1u);
    EXPECT_TRUE(card_text().starts_with("<b>Problem reports: 0 waiting, 1 sent.</b>")) << card_text();
}

TEST_F(ReportsCardTest, AHeldWindowOnlyCallsDone) {
    MainWindow& w = window_with_poster();
    int done = 0;
    {
        const OpenDialog open;
        w.send_reports_now([&] { ++done; });
    }
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(w.jobs_idle());
    EXPECT_EQ(card_text(), waiting_text);
    EXPECT_TRUE(w.reports_card()->send_button()->isEnabled());

    // A job that runs holds the window too.
    gated.close_gate();
    w.send_reports_now({});
    ASSERT_FALSE(w.jobs_idle());
    w.send_reports_now([&] { ++done; });
    EXPECT_EQ(done, 2);
    gated.open_gate();
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_EQ(poster->posts().size(), 1u);
}

TEST_F(ReportsCardTest, WithoutAPosterTheCardIsOnlyRefreshed) {
    MainWindow& w = open_window();
    int done = 0;
    w.reports_card()->show_html("old");
    w.send_reports_now([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(w.jobs_idle());
    EXPECT_TRUE(w.reports_card()->send_button()->isEnabled());
    ASSERT_TRUE(wait_for_jobs()) << "the card's view is read on the runner";
    EXPECT_EQ(card_text(), waiting_text);
}

TEST_F(ReportsCardTest, TheHourlyPassWaitsWhileTheWindowIsHeld) {
    MainWindow& w = window_with_poster();
    w.set_report_retry_ms(1);
    auto open = std::make_unique<OpenDialog>();
    w.hourly_report_pass(5);
    EXPECT_TRUE(w.jobs_idle());
    EXPECT_TRUE(poster->calls().empty());
    open.reset();
    ASSERT_TRUE(test::wait_until([&] { return !poster->posts().empty(); }));
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_TRUE(card_text().starts_with("<b>Problem reports: 0 waiting, 1 sent.</b>"));
}

TEST(HourlyPass, TriesOnceAndThenAtMostTriesMoreTimes) {
    QObject owner;
    int asked = 0;
    int ran = 0;
    hourly_pass(
        &owner, 3, 1, [&] { return ++asked < 3; }, [&] { ++ran; });
    ASSERT_TRUE(test::wait_until([&] { return ran == 1; }));
    EXPECT_EQ(asked, 3);

    int held_asked = 0;
    hourly_pass(
        &owner, 2, 1, [&] { return ++held_asked > 0; }, [&] { ++ran; });
    ASSERT_TRUE(test::wait_until([&] { return held_asked == 3; }));
    // The third answer was the last try: nothing is scheduled after it.
    EXPECT_EQ(ran, 1);

    int free_ran = 0;
    hourly_pass(
        &owner, 0, 1, [] { return false; }, [&] { ++free_ran; });
    EXPECT_EQ(free_ran, 1) << "a window that is not held runs the pass at once";
}

TEST_F(ReportsCardTest, NormalModeSendsShortlyAfterStart) {
    // The install-count notice was answered at an earlier start: no notice holds the window now.
    hub = std::make_unique<hub::Hub>(setup());
    ASSERT_EQ(lw::save_install_notice_answer(hub->store, false).code, 0);
    window = make_window(MainWindow::Mode::Normal);
    MainWindow& w = *window;
    auto owned = std::make_unique<FakeReportPoster>();
    poster = owned.get();
    ASSERT_TRUE(w.set_report_poster(std::move(owned)));
    EXPECT_TRUE(w.report_timer()->isActive());
    EXPECT_EQ(w.report_timer()->interval(), 3600000);
    ASSERT_TRUE(w.report_start_timer()->isActive());
    EXPECT_TRUE(w.report_start_timer()->isSingleShot());
    w.report_start_timer()->setInterval(1);
    ASSERT_TRUE(test::wait_until([&] { return !poster->posts().empty(); }));
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_TRUE(card_text().starts_with("<b>Problem reports: 0 waiting, 1 sent.</b>"));
}

TEST_F(ReportsCardTest, ThePosterIsNotSwappedUnderARunningJob) {
    MainWindow& w = window_with_poster();
    gated.close_gate();
    w.send_reports_now({});
    ASSERT_FALSE(w.jobs_idle());
    EXPECT_FALSE(w.set_report_poster(std::make_unique<FakeReportPoster>()));
    gated.open_gate();
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_EQ(poster->posts().size(), 1u);
}

}  // namespace
}  // namespace hubui
