// The timed passes of the main window: a pass that meets a held window (a job, an open dialog, a
// modal widget) tries again a limited number of times and is then dropped; and the pass the
// background runner asks for, which calls its done exactly once on every road.

#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>

#include <memory>

#include "tests/support/reports/fake_report_poster.h"
#include "tests/ui/support/window_fixture.h"
#include "ui/window/dialogs.h"
#include "ui/window/hourly_pass.h"

namespace hubui {
namespace {

using lw::test::FakeReportPoster;
using test::WindowTest;

// How often must_wait is asked and whether run ran, for a window held for the first `held` asks.
TEST(HourlyPassTries, AskedOnceAndThenAtMostTriesMoreTimes) {
    const struct {
        int tries;
        int held;
        int asked;
        bool ran;
    } cases[] = {
        {0, 0, 1, true},  {0, 1, 1, false},  {5, 0, 1, true},    {5, 3, 4, true},     {5, 5, 6, true},
        {5, 6, 6, false}, {5, 99, 6, false}, {10, 10, 11, true}, {10, 11, 11, false}, {1, 2, 2, false},
    };
    for (const auto& c : cases) {
        QObject owner;
        int asked = 0;
        int ran = 0;
        hourly_pass(
            &owner, c.tries, 1, [&] { return ++asked <= c.held; }, [&] { ++ran; });
        // Done once it ran, or once every try was used up and a little time passed without another.
        ASSERT_TRUE(test::wait_until([&] { return ran > 0 || asked == c.asked; }));
        test::wait_until([] { return false; }, 50);
        EXPECT_EQ(asked, c.asked) << c.tries << " " << c.held;
        EXPECT_EQ(ran, c.ran ? 1 : 0) << c.tries << " " << c.held;
    }
}

TEST(HourlyPassTries, NothingRunsOnceTheOwnerIsGone) {
    int ran = 0;
    {
        QObject owner;
        hourly_pass(
            &owner, 3, 1, [] { return true; }, [&] { ++ran; });
    }
    test::wait_until([] { return false; }, 50);
    EXPECT_EQ(ran, 0);
}

class TimedPassTest : public WindowTest {
protected:
    MainWindow& window_with_poster() {
        temp.write(std::string("home/") + test::game_below_home +
                       "/_forever_/WTF/Account/ACC1/SavedVariables/CorvaneSuite.lua",
                   "CorvaneSuiteReportsDB = {\n\t[\"installId\"] = \"instA01\",\n\t[\"reports\"] = {\n"
                   "\t\t{ [\"id\"] = \"r1\", [\"note\"] = \"it broke\" },\n\t},\n}\n");
        MainWindow& w = open_window();
        auto owned = std::make_unique<FakeReportPoster>();
        poster = owned.get();
        EXPECT_TRUE(w.set_report_poster(std::move(owned)));
        return w;
    }
    FakeReportPoster* poster = nullptr;
};

TEST_F(TimedPassTest, TheHourlyPassWaitsForARunningJobAndThenRuns) {
    MainWindow& w = window_with_poster();
    // Retries spread over a few seconds, so one comes after the job has ended.
    w.set_report_retry_ms(100);
    // A job holds the window: a backup whose writing waits at the gate.
    script.answers = {true};
    gated.close_gate();
    w.back_up_clicked();
    ASSERT_FALSE(w.jobs_idle());
    w.hourly_report_pass(50);
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));
    EXPECT_TRUE(poster->calls().empty());
    gated.open_gate();
    ASSERT_TRUE(test::wait_until([&] { return !poster->posts().empty(); }));
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_EQ(poster->posts().size(), 1u);
}

TEST_F(TimedPassTest, AModalWidgetHoldsThePassAndItIsGivenUpAfterItsTries) {
    MainWindow& w = window_with_poster();
    w.set_report_retry_ms(1);
    QDialog modal(&w);
    modal.setModal(true);
    modal.show();
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    w.hourly_report_pass(2);
    // Long enough for every retry of a millisecond; the window stays held all along.
    test::wait_until([] { return false; }, 200);
    modal.hide();
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
    test::wait_until([] { return false; }, 200);
    EXPECT_TRUE(poster->calls().empty()) << "the pass was dropped, not kept for later";
    EXPECT_TRUE(w.jobs_idle());
}

TEST_F(TimedPassTest, TheBackgroundPassLooksAgainSendsAndCallsDoneOnce) {
    MainWindow& w = window_with_poster();
    ASSERT_EQ(w.last_look_text(), "");
    int done = 0;
    // The look reads the saved files on the runner's worker; the report job waits for its end.
    gated.close_gate_to_reads();
    w.run_background_pass([&] { ++done; });
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));
    EXPECT_TRUE(w.reading()) << "the look at the archive runs first";
    EXPECT_EQ(w.last_look_text(), "");
    EXPECT_TRUE(poster->calls().empty());
    gated.open_gate();
    ASSERT_TRUE(test::wait_until([&] { return !w.reading(); }));
    EXPECT_NE(w.last_look_text(), "");
    EXPECT_FALSE(w.jobs_idle()) << "then the report job";
    EXPECT_EQ(done, 0);
    ASSERT_TRUE(test::wait_until([&] { return done > 0; }));
    ASSERT_TRUE(wait_for_jobs());
    test::wait_until([] { return false; }, 50);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(poster->posts().size(), 1u);
}

TEST_F(TimedPassTest, TheBackgroundPassOfAHeldWindowOnlyCallsDone) {
    MainWindow& w = window_with_poster();
    script.answers = {true};
    gated.close_gate();
    w.back_up_clicked();
    ASSERT_FALSE(w.jobs_idle());
    int done = 0;
    w.run_background_pass([&] { ++done; });
    EXPECT_EQ(done, 1) << "done at once, on the GUI thread";
    EXPECT_EQ(w.last_look_text(), "") << "no look while a job runs";
    gated.open_gate();
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_TRUE(poster->calls().empty());
    EXPECT_EQ(done, 1);

    // An open question holds it too: the look, which would hold the runner its answer needs, and
    // the two jobs.
    {
        const OpenDialog open;
        w.run_background_pass([&] { ++done; });
    }
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(w.jobs_idle());
    EXPECT_EQ(w.last_look_text(), "");
    EXPECT_TRUE(poster->calls().empty());
    // And an empty done is allowed.
    w.run_background_pass({});
    ASSERT_TRUE(wait_for_jobs());
}

}  // namespace
}  // namespace hubui
