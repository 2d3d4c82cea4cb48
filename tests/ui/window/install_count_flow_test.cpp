// The install-count flow of the main window: the notice at the first start and what its answer
// saves and schedules, the Settings switch (saved at once, or kept until a running post ends),
// the one try per run, and a record left by a killed try. This build sends no count: every road
// ends before a post, also through the local TLS world.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <memory>

#include "net/qt_report_poster.h"
#include "reports/install_count/install_ping.h"
#include "tests/support/net/net_test_support.h"
#include "tests/support/net/net_test_world.h"
#include "tests/support/reports/fake_report_poster.h"
#include "tests/ui/support/window_fixture.h"
#include "ui/settings/install_ping_notice.h"
#include "ui/settings/settings_page.h"
#include "ui/theme/colors.h"
#include "ui/window/page_frame.h"
#include "ui/window/pages/reports_card.h"

namespace hubui {
namespace {

using lw::test::FakeReportPoster;
using test::WindowTest;

const QString never_sent =
    QStringLiteral("This Linux build never sends the install count, so nothing is sent whatever you choose.");
const QString switched_off = QStringLiteral("Switched off. Nothing is sent.");

class InstallCountTest : public WindowTest {
protected:
    InstallCountTest() {
        // One waiting report, so that a report pass is seen at the poster.
        temp.write(std::string("home/") + test::game_below_home +
                       "/_forever_/WTF/Account/ACC1/SavedVariables/CorvaneSuite.lua",
                   "CorvaneSuiteReportsDB = {\n\t[\"installId\"] = \"instA01\",\n\t[\"reports\"] = {\n"
                   "\t\t{ [\"id\"] = \"r1\", [\"note\"] = \"it broke\" },\n\t},\n}\n");
    }
    lw::HubStore store() const { return lw::HubStore{const_cast<test::GatedFileSystem*>(&gated), data()}; }
    void answered(bool yes) { ASSERT_EQ(lw::save_install_notice_answer(store(), yes).code, 0); }
    lw::InstallPingState state() const { return lw::read_install_ping_state(store()); }

    // The window as main builds it, with posters in memory and short waits.
    MainWindow& open(MainWindow::Mode mode) {
        hub = std::make_unique<hub::Hub>(setup());
        window = make_window(mode);
        auto reports = std::make_unique<FakeReportPoster>();
        report_poster = reports.get();
        EXPECT_TRUE(window->set_report_poster(std::move(reports)));
        auto count = std::make_unique<FakeReportPoster>();
        count_poster = count.get();
        EXPECT_TRUE(window->set_install_count_poster(std::move(count)));
        window->set_install_count_delays({1, 1, 1, 1});
        return *window;
    }
    InstallPingNotice* notice() const { return window->findChild<InstallPingNotice*>(); }
    QString line() const { return window->settings_page()->status_label()->text(); }
    QCheckBox* settings_switch() const { return window->settings_page()->install_count_switch(); }
    // A short look at the event loop: long enough for a shot of a millisecond that is due.
    static void let_events_run() {
        test::wait_until([] { return false; }, 200);
    }

    FakeReportPoster* report_poster = nullptr;
    FakeReportPoster* count_poster = nullptr;
};

TEST_F(InstallCountTest, TheSettingsRowShowsTheStoredState) {
    MainWindow& w = open(MainWindow::Mode::Background);
    ASSERT_NE(w.settings_page(), nullptr);
    EXPECT_EQ(w.navigation()->item(w.row_of(PageId::settings))->text(), "Settings");
    EXPECT_EQ(w.row_of(PageId::settings) + 1, w.row_of(PageId::about));
    // Built with the window: a fresh data folder, nothing answered yet.
    EXPECT_EQ(line(), never_sent);
    EXPECT_TRUE(settings_switch()->isChecked());
    EXPECT_TRUE(settings_switch()->isEnabled());

    // Shown again: the line follows the store, whatever changed it.
    answered(false);
    w.show_page(PageId::settings);
    EXPECT_EQ(w.current_page(), PageId::settings);
    EXPECT_EQ(line(), switched_off);
    EXPECT_FALSE(settings_switch()->isChecked());

    lw::InstallPingState sent = state();
    sent.sent = true;
    sent.sent_at = 1'741'176'000;
    ASSERT_EQ(store().save(lw::install_ping_store, lw::install_ping_state_table(sent), false).code, 0);
    w.show_page(PageId::your_game);
    w.show_page(PageId::settings);
    EXPECT_EQ(line(), "Sent once, on 5 March 2025. It is never sent again.");

    // A file that cannot be read: the switch is off and cannot be used, and the file stays.
    temp.write("home/.local/share/CorvaneHub/install-ping.lua", "CorvaneHubData = {");
    w.refresh_install_count_line(QString());
    EXPECT_FALSE(settings_switch()->isChecked());
    EXPECT_FALSE(settings_switch()->isEnabled());
    EXPECT_EQ(line(),
              "Corvane Hub's install count file could not be read, so nothing is sent. The file is left as it is.");
    EXPECT_EQ(lw::test::TempFolder::read(data() + "/install-ping.lua"), "CorvaneHubData = {");
}

TEST_F(InstallCountTest, TheNoticeHoldsTheStartUpPassesUntilItIsAnswered) {
    MainWindow& w = open(MainWindow::Mode::Normal);
    ASSERT_TRUE(test::wait_until([&] { return notice() != nullptr && notice()->isVisible(); }));
    EXPECT_EQ(notice()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(notice()->parentWidget(), &w);
    // The start-up report shot meets the open notice and is dropped; so is a click meanwhile.
    w.report_start_timer()->setInterval(1);
    ASSERT_TRUE(test::wait_until([&] { return !w.report_start_timer()->isActive(); }));
    const QString before = w.reports_card()->words()->text();
    w.send_reports_now({});
    let_events_run();
    EXPECT_TRUE(report_poster->calls().empty());
    EXPECT_EQ(w.reports_card()->words()->text(), before) << "no Sending... line while the notice is open";

    notice()->continue_button()->click();
    lw::InstallPingState expected;
    expected.notice_dismissed = true;
    EXPECT_EQ(state(), expected);
    // The answer schedules the report pass again, and the try (which sends nothing here).
    ASSERT_TRUE(test::wait_until([&] { return !report_poster->posts().empty(); }));
    ASSERT_TRUE(test::wait_until([&] { return w.install_count_tried() && w.install_count_idle(); }));
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_TRUE(count_poster->calls().empty());
    EXPECT_EQ(state(), expected) << "this build writes no try down";
    EXPECT_EQ(line(), never_sent);
    ASSERT_TRUE(test::wait_until([&] { return notice() == nullptr; })) << "the notice deletes itself once closed";
}

TEST_F(InstallCountTest, AnsweringNoSwitchesItOffAndTriesNothing) {
    MainWindow& w = open(MainWindow::Mode::Normal);
    ASSERT_TRUE(test::wait_until([&] { return notice() != nullptr && notice()->isVisible(); }));
    notice()->box()->setChecked(false);
    notice()->continue_button()->click();
    EXPECT_TRUE(state().notice_dismissed);
    EXPECT_FALSE(state().send);
    EXPECT_EQ(line(), switched_off);
    EXPECT_FALSE(settings_switch()->isChecked());
    // The passes come all the same; the try does not.
    ASSERT_TRUE(test::wait_until([&] { return !report_poster->posts().empty(); }));
    ASSERT_TRUE(wait_for_jobs());
    let_events_run();
    EXPECT_FALSE(w.install_count_tried());
}

TEST_F(InstallCountTest, AnAnswerThatCannotBeSavedIsAskedAgainNextTime) {
    MainWindow& w = open(MainWindow::Mode::Normal);
    ASSERT_TRUE(test::wait_until([&] { return notice() != nullptr && notice()->isVisible(); }));
    // The data folder is a file now: nothing can be saved into it.
    std::filesystem::remove_all(data());
    temp.write("home/.local/share/CorvaneHub", "not a folder");
    notice()->continue_button()->click();
    EXPECT_TRUE(line().startsWith(
        "Your answer could not be saved, so nothing is sent. Corvane Hub asks again the next time it opens. "))
        << line().toStdString();
    let_events_run();
    EXPECT_FALSE(w.install_count_tried());
    std::filesystem::remove(data());
    EXPECT_TRUE(lw::install_notice_pending(store()));
}

TEST_F(InstallCountTest, WithoutANoticeDueTheCountIsTriedShortlyAfterStart) {
    answered(true);
    MainWindow& w = open(MainWindow::Mode::Normal);
    ASSERT_TRUE(test::wait_until([&] { return w.install_count_tried() && w.install_count_idle(); }));
    EXPECT_EQ(notice(), nullptr);
    EXPECT_TRUE(count_poster->calls().empty());
}

TEST_F(InstallCountTest, TheSwitchSavesAtOnceAndTriesOncePerRun) {
    answered(false);
    MainWindow& w = open(MainWindow::Mode::Background);
    w.show_page(PageId::settings);
    EXPECT_EQ(line(), switched_off);
    // In background mode the count is never tried.
    settings_switch()->click();
    EXPECT_TRUE(state().send);
    EXPECT_EQ(line(), never_sent);
    EXPECT_FALSE(w.install_count_tried());
    EXPECT_TRUE(w.install_count_idle());
    settings_switch()->click();
    EXPECT_FALSE(state().send);
    EXPECT_EQ(line(), switched_off);
}

TEST_F(InstallCountTest, AtMostOneTryPerRun) {
    answered(false);
    MainWindow& w = open(MainWindow::Mode::Normal);
    let_events_run();
    EXPECT_FALSE(w.install_count_tried()) << "switched off: nothing to try";
    settings_switch()->click();
    EXPECT_TRUE(w.install_count_tried());
    EXPECT_FALSE(w.install_count_idle()) << "turning it on tries at once";
    ASSERT_TRUE(test::wait_until([&] { return w.install_count_idle(); }));
    settings_switch()->click();
    settings_switch()->click();
    EXPECT_TRUE(state().send);
    EXPECT_TRUE(w.install_count_idle()) << "a second try in the same run never starts";
    w.try_install_count();
    EXPECT_TRUE(w.install_count_idle());
    EXPECT_TRUE(count_poster->calls().empty());
}

TEST_F(InstallCountTest, SwitchesDuringThePostKeepOnlyTheLastAnswer) {
    answered(true);
    MainWindow& w = open(MainWindow::Mode::Normal);
    w.set_install_count_delays({600'000, 1, 1, 1});
    w.show_page(PageId::settings);
    const QString line_before = line();
    // The post's reading of the record waits at the gate, so the switch is clicked while it runs.
    gated.close_gate_to_reads();
    w.try_install_count();
    ASSERT_FALSE(w.install_count_idle());
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));
    settings_switch()->click();  // off
    settings_switch()->click();  // on
    settings_switch()->click();  // off
    EXPECT_TRUE(state().send) << "nothing is saved while the post runs";
    EXPECT_EQ(line(), line_before) << "nor is the line refreshed";
    gated.open_gate();
    ASSERT_TRUE(test::wait_until([&] { return w.install_count_idle(); }));
    EXPECT_FALSE(state().send);
    EXPECT_EQ(line(), switched_off);
    EXPECT_FALSE(settings_switch()->isChecked());
}

TEST_F(InstallCountTest, AChoiceThatCannotBeSavedShowsTheStoredState) {
    answered(true);
    MainWindow& w = open(MainWindow::Mode::Background);
    w.show_page(PageId::settings);
    // The store can be read but not written.
    gated.refuse_changes(true);
    settings_switch()->click();
    gated.refuse_changes(false);
    EXPECT_TRUE(state().send);
    EXPECT_TRUE(settings_switch()->isChecked()) << "the switch shows the stored state, not the click";
    EXPECT_EQ(line(), "Your choice could not be saved. " + never_sent);
}

// A try killed during its post left "trying" behind: that counts as sent.
TEST_F(InstallCountTest, ARecordOfAKilledTryCountsAsSent) {
    lw::InstallPingState left;
    left.notice_dismissed = true;
    left.trying = true;
    left.tries = 1;
    left.last_try = 1'741'176'000;
    ASSERT_EQ(store().save(lw::install_ping_store, lw::install_ping_state_table(left), true).code, 0);
    MainWindow& w = open(MainWindow::Mode::Normal);
    let_events_run();
    EXPECT_FALSE(w.install_count_tried());
    w.try_install_count();
    EXPECT_TRUE(w.install_count_idle());
    EXPECT_EQ(notice(), nullptr);
    EXPECT_EQ(line(), "An earlier try may have reached the server, so it is never sent again.");
    EXPECT_EQ(state(), left);
}

// The program's own poster, through the local world: the try of this build reaches no server.
TEST_F(InstallCountTest, NothingReachesTheServerThroughTheNetwork) {
    lw::test::NetTestWorld world;
    CORVANE_NEED_NET_WORLD(world);
    world.answer("/v1/install", lw::test::answer_with(200, "{}"));
    answered(true);
    MainWindow& w = open(MainWindow::Mode::Normal);
    w.set_install_count_delays({600'000, 1, 1, 1});
    ASSERT_TRUE(w.set_install_count_poster(std::make_unique<QtReportPoster>(10'000, test::route_of(world))));
    w.try_install_count();
    EXPECT_TRUE(w.install_count_tried());
    ASSERT_TRUE(test::wait_until([&] { return w.install_count_idle(); }));
    EXPECT_TRUE(world.connects().empty());
    EXPECT_TRUE(world.requests().empty());
}

// The record through the program's poster and a server that answers, for a build that names its
// system: no answer, then the count taken, then never again.
TEST_F(InstallCountTest, TheRecordThroughTheNetworkForASendingBuild) {
    lw::test::NetTestWorld world;
    CORVANE_NEED_NET_WORLD(world);
    answered(true);
    QtReportPoster poster(10'000, test::route_of(world));
    const std::string url = lw::install_count_endpoint();
    const struct {
        int answer;
        int code;
        int requests;
    } steps[] = {{503, 8, 1}, {200, 9, 2}, {200, 3, 2}};
    for (const auto& step : steps) {
        world.answer("/v1/install", lw::test::answer_with(step.answer, "{}"));
        const lw::InstallPingOutcome out = lw::try_install_ping(store(), &poster, 1'741'176'000, url, "0.9.9.7", "mac");
        EXPECT_EQ(out.code, step.code) << step.answer;
        EXPECT_EQ(world.requests().size(), static_cast<std::size_t>(step.requests));
    }
    EXPECT_EQ(world.requests().back().body, R"({"event":"install","version":"0.9.9.7","os":"mac"})");
    const lw::InstallPingState kept = state();
    EXPECT_TRUE(kept.sent);
    EXPECT_EQ(kept.tries, 2);
    EXPECT_EQ(kept.last_status, 200);
}

}  // namespace
}  // namespace hubui
