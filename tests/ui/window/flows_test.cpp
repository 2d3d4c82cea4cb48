// The change flows of the main window on the fixture home: each asks first, runs its job on the
// first runner with the busy state on, shows its outcome and refreshes every page. While a job
// runs (held at a gate in the file system), nothing else starts and the window stays open.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>

#include <filesystem>

#include "tests/install/engine/install_fixture.h"
#include "tests/install/saved_files_world.h"
#include "tests/ui/support/window_fixture.h"
#include "ui/window/page_frame.h"
#include "ui/window/pages/backups_page.h"
#include "ui/window/pages/home_page.h"
#include "ui/window/pages/install_page.h"
#include "ui/window/pages/restore_page.h"
#include "ui/window/pages/saved_data_page.h"

namespace hubui {
namespace {

using test::WindowTest;

constexpr lw::Flavor kClassic = lw::Flavor::classic_era;
constexpr lw::Flavor kForever = lw::Flavor::forever;

// Reads back what a flow left behind, the version from the file on disk and the journal from the
// page's table, so a test can tell a wrong page from a wrong install.
class FlowTest : public WindowTest {
protected:
    std::string version_in(lw::Flavor flavor) const {
        return lw::test::TempFolder::read(flavour(flavor) + "/Interface/AddOns/CorvaneSuite/CorvaneSuite.toc");
    }
    // Column 1 holds the kind of entry: "install", "snapshot" or "restore". The tests read row 0
    // after a job, so they rely on the newest entry being on top. The window must be open.
    QString journal_kind(int row) const {
        return window->backups_page()->journal()->model()->index(row, 1).data().toString();
    }
};

TEST_F(FlowTest, InstallAsksOncePerGameFolderAndShowsTheOutcome) {
    MainWindow& w = window_with_zip();
    InstallPage* page = w.install_page();
    ASSERT_TRUE(page->install_button()->isEnabled());
    // The expected wording comes from the hub, so this checks that the page asks about this folder
    // with both flavours, not how the question is phrased.
    const std::string question = hub->install_question(game(), {kClassic, kForever});
    script.answers = {true};
    page->install_button()->click();

    // Two ticked rows of one game folder: one question naming both flavours.
    ASSERT_EQ(script.questions.size(), 1u);
    EXPECT_EQ(script.questions[0].title, "Install Corvane Zovor");
    EXPECT_EQ(script.questions[0].text.toStdString(), question);
    EXPECT_EQ(script.questions[0].open_dialogs, 1);
    // Running: the busy state is on until the completion.
    EXPECT_FALSE(w.jobs_idle());
    // No gate holds this job. The busy texts can be checked because its completion is not handled
    // before wait_for_jobs; nothing that runs the event loop may come between the click and these
    // checks.
    EXPECT_EQ(page->result()->text(),
              "<b>Installing...</b><br>Your add-on folders and settings are being backed up first. Please keep this "
              "window open.");
    EXPECT_FALSE(page->result()->isHidden());
    EXPECT_FALSE(w.statusBar()->isHidden());
    EXPECT_EQ(w.status_label()->text(), "Installing Corvane Zovor. Please keep this window open.");
    EXPECT_FALSE(w.navigation()->isEnabled());

    ASSERT_TRUE(wait_for_jobs());
    EXPECT_TRUE(w.statusBar()->isHidden());
    EXPECT_TRUE(w.navigation()->isEnabled());
    EXPECT_TRUE(page->result()->text().startsWith("<b>Corvane Zovor 2.0.0 is installed.</b>"))
        << page->result()->text().toStdString();
    // An install that went well leaves no installer lines: the steps box stays empty.
    EXPECT_TRUE(page->steps()->toPlainText().isEmpty());
    EXPECT_NE(version_in(kClassic).find("## Version: 2.0.0"), std::string::npos);
    EXPECT_NE(version_in(kForever).find("## Version: 2.0.0"), std::string::npos);
    // Every page was refreshed: the journal and the game cards show the install.
    EXPECT_EQ(journal_kind(0), "install");
    // There is a card label for more than one game version, so one match among the labels named
    // "good" is enough.
    bool installed_shown = false;
    for (QLabel* label : w.home_page()->game_cards()->widget()->findChildren<QLabel*>("good"))
        installed_shown = installed_shown || label->text() == "Corvane Zovor 2.0.0 is installed.";
    EXPECT_TRUE(installed_shown);
}

TEST_F(FlowTest, SayingNoInstallsNothing) {
    MainWindow& w = window_with_zip();
    // Taken once the window is open and the zip chosen, so a difference at the end can only come
    // from the declined install.
    const lw::test::Tree before = lw::test::tree_of(game());
    script.answers = {false};
    w.install_clicked();
    EXPECT_TRUE(w.jobs_idle());
    ASSERT_EQ(script.questions.size(), 1u);
    InstallPage* page = w.install_page();
    EXPECT_EQ(page->result()->text(), "<b>Not installed in " + QString::fromStdString(game()).toHtmlEscaped() +
                                          ".</b><br>You said no. Nothing was changed.");
    EXPECT_FALSE(page->result()->isHidden());
    EXPECT_TRUE(page->steps()->toPlainText().isEmpty());
    EXPECT_EQ(lw::test::tree_of(game()), before);
    EXPECT_EQ(w.backups_page()->journal()->model()->rowCount(), 0);
}

// No to the first game folder, yes to the second: the declined text comes first, then the outcome.
TEST_F(FlowTest, DeclinedFoldersAndOutcomesAreJoined) {
    const std::string second = second_game();
    MainWindow& w = window_with_zip();
    // The first game folder gives two rows and the second one gives one. Questions go by folder
    // and not by row, so these three rows lead to two questions.
    ASSERT_EQ(w.install_page()->rows().size(), 3u);
    // Answers are used up in the order of the questions: no for the first folder, yes for the
    // second, where only Forever is installed.
    script.answers = {false, true};
    w.install_clicked();
    ASSERT_EQ(script.questions.size(), 2u);
    EXPECT_EQ(script.questions[1].text.toStdString(), hub->install_question(second, {kForever}));
    ASSERT_TRUE(wait_for_jobs());
    const QString declined = "<b>Not installed in " + QString::fromStdString(game()).toHtmlEscaped() +
                             ".</b><br>You said no. Nothing was changed.";
    const QString text = w.install_page()->result()->text();
    EXPECT_TRUE(text.startsWith(declined + "<br><br><b>Corvane Zovor 2.0.0 is installed.</b>")) << text.toStdString();
    // The declined folder keeps the version it had before, although the same click installed 2.0.0
    // in the other one.
    EXPECT_NE(version_in(kClassic).find("## Version: 1.0.0"), std::string::npos);
}

TEST_F(FlowTest, NothingTickedAsksNothing) {
    MainWindow& w = window_with_zip();
    for (const InstallRow& row : w.install_page()->rows())
        row.box->setChecked(false);
    // The handler is called directly, so this covers its own check for ticked rows, whatever state
    // the button is in. No folder was asked about, so there is no declined text to show either.
    w.install_clicked();
    EXPECT_TRUE(script.questions.empty());
    EXPECT_TRUE(w.install_page()->result()->isHidden());
    EXPECT_TRUE(w.jobs_idle());
}

TEST_F(FlowTest, BackUpNowAsksThenCopiesAndShowsTheOutcome) {
    MainWindow& w = open_window();
    BackupsPage* page = w.backups_page();
    // Entry 1 of the choice is the Forever version, which the expected question for kForever
    // confirms.
    page->version_choice()->setCurrentIndex(1);
    const std::string question = hub->backup_question(game(), kForever);
    script.answers = {true};
    page->back_up_button()->click();
    ASSERT_EQ(script.questions.size(), 1u);
    EXPECT_EQ(script.questions[0].title, "Back up now");
    EXPECT_EQ(script.questions[0].text.toStdString(), question);
    EXPECT_EQ(page->result()->text(),
              "<b>Backing up...</b><br>Your saved files are being copied. Please keep this window open.");
    EXPECT_FALSE(page->result()->isHidden());
    EXPECT_EQ(w.status_label()->text(), "Backing up Corvane Zovor's saved data. Please keep this window open.");

    ASSERT_TRUE(wait_for_jobs());
    EXPECT_TRUE(page->result()->text().startsWith("<b>Backup made: ")) << page->result()->text().toStdString();
    EXPECT_EQ(journal_kind(0), "snapshot");
    // The name is made from the time of the backup, here 2026-01-02 03:04:05. An exact match works
    // only because the hub under test does not run on the real time.
    EXPECT_EQ(lw::test::names_in(backups()), std::vector<std::string>{"snap-2026-01-02_03-04-05"});
    // The restore page knows the new backup at once.
    EXPECT_EQ(w.restore_page()->backup_choice()->count(), 1);
    EXPECT_TRUE(w.restore_page()->restore_button()->isEnabled());
}

TEST_F(FlowTest, BackUpSaidNoOrNotPossible) {
    MainWindow& w = open_window();
    BackupsPage* page = w.backups_page();
    script.answers = {false};
    w.back_up_clicked();
    EXPECT_EQ(page->result()->text(), "<b>No backup was made.</b><br>You said no. Nothing was copied.");
    EXPECT_TRUE(lw::test::names_in(backups()).empty());

    // Without a Documents folder there is no question to ask.
    window.reset();
    // The window was closed first, so it does not outlive the hub it was opened on. An empty
    // backups folder stands for a Documents folder that was not found.
    hub::HubSetup s = setup();
    s.backups_folder.clear();
    hub = std::make_unique<hub::Hub>(s);
    window = make_window(MainWindow::Mode::Background);
    // A click while a job runs is ignored, so the window must be idle before the back-up is tried.
    ASSERT_TRUE(wait_for_jobs()) << "the cards' first reads";
    window->back_up_clicked();
    // Still the one question from the first half of the test: the second click asked nothing and
    // went straight to the result text.
    EXPECT_EQ(script.questions.size(), 1u);
    EXPECT_EQ(window->backups_page()->result()->text(),
              "<b>No backup was made.</b><br>That game version or your Documents folder could not be found. Nothing "
              "was copied.");
    EXPECT_FALSE(window->backups_page()->result()->isHidden());
}

TEST_F(FlowTest, PuttingATableBackAsksThenRestoresAndRefreshes) {
    MainWindow& w = open_window();
    const std::string live = saved(kForever, "ACC1/SavedVariables/CorvaneSuite.lua");
    w.backups_page()->version_choice()->setCurrentIndex(1);
    script.answers = {true};
    w.back_up_clicked();
    ASSERT_TRUE(wait_for_jobs());
    // Changes the live file after the backup was made, so the two differ: the backup holds 12 and
    // the live file 99. Which number is found later tells whether the table was put back.
    lw::test::SavedFilesWorld::put(live, "CorvaneSuiteDB = {\n\t[\"gold\"] = 99,\n}\n");

    w.show_page(PageId::restore);
    RestorePage* page = w.restore_page();
    // The first file of the backup is the account file of ACC1.
    ASSERT_TRUE(page->chosen_request().has_value());
    ASSERT_EQ(page->chosen_request()->file.account, "ACC1");
    ASSERT_EQ(page->chosen_request()->table, "CorvaneSuiteDB");
    // Worked out from the request the page has chosen by itself on being shown; the test picks no
    // file or table.
    const std::string question = hub->restore_question(*page->chosen_request());

    script.answers = {false};
    page->restore_button()->click();
    EXPECT_EQ(page->outcome()->text(), "<b>Nothing was put back.</b><br>You said no. Nothing was changed.");
    EXPECT_FALSE(page->outcome()->isHidden());
    // Saying no leaves the changed value in the live file.
    EXPECT_NE(lw::test::TempFolder::read(live).find("99"), std::string::npos);

    script.answers = {true};
    page->restore_button()->click();
    // The three are the back-up, the declined restore and this one, so the restore's question is
    // at index 2.
    ASSERT_EQ(script.questions.size(), 3u);
    EXPECT_EQ(script.questions[2].title, "Restore from a backup");
    EXPECT_EQ(script.questions[2].text.toStdString(), question);
    EXPECT_EQ(page->outcome()->text(),
              "<b>Putting the table back...</b><br>The saved file is being backed up first. Please keep this window "
              "open.");
    EXPECT_EQ(w.status_label()->text(), "Putting a saved table back. Please keep this window open.");
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_TRUE(page->outcome()->text().startsWith("<b>CorvaneSuiteDB was put back from the backup.</b>"))
        << page->outcome()->text().toStdString();
    const std::string restored = lw::test::TempFolder::read(live);
    // The backup's 12 is in the file again and 99 is gone, so the table was replaced and not
    // merged with the live one.
    EXPECT_NE(restored.find("12"), std::string::npos) << restored;
    EXPECT_EQ(restored.find("99"), std::string::npos) << restored;
    EXPECT_EQ(journal_kind(0), "restore");
    // The editor's own backup of the file as it was is a new backup on the list.
    EXPECT_EQ(page->backup_choice()->count(), 2);
}

// A job held at the gate is really running: every button and handler meets the busy runner and
// starts nothing, asks nothing and changes no page; closing is refused until the job is done.
TEST_F(FlowTest, WhileAJobRunsNothingElseStartsAndTheWindowStaysOpen) {
    MainWindow& w = window_with_zip();
    w.show_page(PageId::backups);
    // Closed only after the window, the zip and the page are ready, since file work done by a job
    // from here on stops at the gate.
    gated.close_gate();
    script.answers = {true};
    w.back_up_clicked();
    ASSERT_FALSE(w.jobs_idle());
    // Not being idle only says that a job was taken on. Waiting for the worker to reach the gate
    // makes sure it is in the middle of its file work, so it cannot finish during the checks
    // below.
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));

    // The back-up's own question is already in this count, so an equal count later means that no
    // further dialog was opened.
    const int asked = script.dialog_calls();
    const auto scan = hub->scan();
    const auto zip = hub->zip();
    const int shown_row = w.page_stack()->currentIndex();
    // Every answer is yes, and the folder and zip are real ones, so a flow that slipped past the
    // busy check would go through and show up in the comparisons below.
    script.answers = {true, true, true};
    script.folder = QString::fromStdString(game());
    script.file = QString::fromStdString(write_release_zip("3.0.0"));

    // A close event starts out accepted, so finding it not accepted means the window refused it.
    // sendEvent delivers it before returning.
    QCloseEvent close;
    QCoreApplication::sendEvent(&w, &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(w.status_label()->text(), "Still working. Please wait; you can close the window when this is done.");

    for (QAbstractButton* button : w.findChildren<QAbstractButton*>())
        button->click();
    // A click on a disabled button does nothing, so the handlers are also called directly: each
    // must meet the busy runner itself and not rely on its button being off.
    w.back_up_clicked();
    w.install_clicked();
    w.restore_clicked();
    w.pick_zip();
    w.pick_game_folder();
    w.rescan();
    w.rescan_and_look_again();
    w.look_again();
    w.show_saved_file();
    w.check_game_running();
    w.game_timer_tick();
    w.refresh_restore_tables();
    // Disabling the list stops the user but not setCurrentRow, so the window has to put the row
    // back itself. The checks below want both the page and the marked row as they were.
    for (int row = 0; row < w.navigation()->count(); ++row)
        w.navigation()->setCurrentRow(row);

    EXPECT_EQ(script.dialog_calls(), asked);
    EXPECT_EQ(hub->scan(), scan);
    EXPECT_EQ(hub->zip(), zip);
    EXPECT_EQ(w.page_stack()->currentIndex(), shown_row);
    EXPECT_EQ(w.navigation()->currentRow(), shown_row);
    EXPECT_EQ(w.last_look_text(), "");
    EXPECT_FALSE(w.statusBar()->isHidden());

    gated.open_gate();
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_TRUE(w.backups_page()->result()->text().startsWith("<b>Backup made: "));
    // A new event, since the first one is already marked as refused. The same request is accepted
    // once the job is done.
    QCloseEvent later;
    QCoreApplication::sendEvent(&w, &later);
    EXPECT_TRUE(later.isAccepted());
}

TEST_F(FlowTest, AChoiceMadeWhileAJobStartedIsIgnored) {
    const std::string second = second_game();
    MainWindow& w = open_window();
    // Keeps the back-up running until after the chooser has returned; without the gate it might be
    // over by then and the choice would rightly count.
    gated.close_gate();
    script.folder = QString::fromStdString(second);
    script.answers = {true};
    // While the folder chooser is open, a backup starts (as a timed pass might start a job).
    script.during_chooser = [&] { w.back_up_clicked(); };
    // The runner is idle when this starts and busy when the chooser returns, so a check made only
    // at the start would miss the job. The chosen folder is a real game folder, which leaves the
    // running job as the reason for dropping it.
    w.pick_game_folder();
    EXPECT_FALSE(w.jobs_idle());
    EXPECT_EQ(hub->chosen_game_folder(), "");
    gated.open_gate();
    ASSERT_TRUE(wait_for_jobs());
}

TEST_F(FlowTest, ChoosingTheGameFolder) {
    MainWindow& w = open_window();
    script.folder = QString::fromStdString(temp.make_dir("nothing-here"));
    w.pick_game_folder();
    ASSERT_EQ(script.choosers.size(), 1u);
    EXPECT_EQ(script.choosers[0], "Choose the World of Warcraft folder");
    ASSERT_EQ(script.informed.size(), 1u);
    EXPECT_TRUE(script.informed[0].startsWith("Corvane Hub: ")) << script.informed[0].toStdString();
    // The folder without a game was refused with one message, and the counts from the first scan
    // are still shown.
    EXPECT_EQ(w.home_page()->lead()->text(), "Found 2 game versions and 4 characters with Corvane Zovor data.");

    const std::string second = second_game();
    script.folder = QString::fromStdString(second);
    w.pick_game_folder();
    // Still the one message from the refused folder: a good choice is taken without one.
    EXPECT_EQ(script.informed.size(), 1u);
    EXPECT_TRUE(hub::Hub::same_folder(hub->chosen_game_folder(), second));
    // An entry of the choice holds more than the folder's path, so the path is looked for anywhere
    // in its text.
    EXPECT_NE(w.backups_page()->version_choice()->findText(QString::fromStdString(second), Qt::MatchContains), -1);

    // A cancelled chooser changes nothing.
    const auto scan = hub->scan();
    // An empty path is what a cancelled chooser gives back; the scan must then stay the one from
    // before.
    script.folder.clear();
    w.pick_game_folder();
    EXPECT_EQ(hub->scan(), scan);
}

}  // namespace
}  // namespace hubui
