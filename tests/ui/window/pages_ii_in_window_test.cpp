// The pages Sessions and deaths, Getting started and About, and the chat column, as the window
// wires them: the last look's headline, the note flow, answers refused while a job runs, the
// About Qt notice.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "tests/ui/support/window_fixture.h"
#include "ui/theme/colors.h"
#include "ui/window/page_frame.h"
#include "ui/window/pages/about_page.h"
#include "ui/window/pages/backups_page.h"
#include "ui/window/pages/chat_panel.h"
#include "ui/window/pages/getting_started_page.h"
#include "ui/window/pages/sessions_page.h"

namespace hubui {
namespace {

using test::WindowTest;

// The label must not mention a last look until the button has been used. The look runs as a job,
// so the headline is read only after the wait, and a non-empty last_look_text() first makes sure
// there is something to compare.
TEST_F(WindowTest, SessionsPageShowsTheLastLookOnlyAfterALook) {
    MainWindow& w = open_window();
    SessionsPage* page = w.sessions_page();
    EXPECT_FALSE(page->archive_label()->text().contains("Last look: "));
    page->look_again_button()->click();
    ASSERT_TRUE(wait_for_jobs()) << "the look reads on the runner's worker";
    ASSERT_FALSE(w.last_look_text().empty());
    // The label holds HTML, so the plain headline is escaped before comparing. endsWith also pins
    // it as the last thing in the label.
    EXPECT_TRUE(page->archive_label()->text().endsWith(
        "<br>" + color_span(theme::inkSoft, false) +
        "Last look: " + QString::fromStdString(w.last_look_text()).toHtmlEscaped() + "</span>"))
        << page->archive_label()->text().toStdString();
}

// Works on two accounts, ACC1 and ACC2, in the Forever flavour. The file of each is read back from
// disk, to see which one a note reached.
class NoteTest : public WindowTest {
protected:
    // A ruleset answer kept, so there is a note to leave.
    MainWindow& window_with_answer() {
        MainWindow& w = open_window();
        hub->save_ruleset(1);
        // The answer went straight into the hub, past the page's own controls, so the page is
        // refreshed by hand before it is shown.
        w.refresh_getting_started();
        w.show_page(PageId::getting_started);
        return w;
    }
    std::string account_file(const std::string& account) const {
        return lw::test::TempFolder::read(saved(lw::Flavor::forever, account + "/SavedVariables/CorvaneSuite.lua"));
    }
};

TEST_F(NoteTest, TheNoteGoesToTheChosenAccountAfterAYes) {
    MainWindow& w = window_with_answer();
    GettingStartedPage* page = w.getting_started_page();
    ASSERT_EQ(page->note_targets().size(), 2u);
    EXPECT_FALSE(page->note_target_choice()->isHidden());
    ASSERT_TRUE(page->note_button()->isEnabled());
    // No target has been picked yet, so the question must be the one for the first, ACC1. It is
    // taken from the hub before the click, while nothing has been written.
    const std::string question = hub->note_question(game(), "ACC1");
    ASSERT_FALSE(question.empty());

    script.answers = {true};
    page->note_button()->click();
    ASSERT_EQ(script.questions.size(), 1u);
    EXPECT_EQ(script.questions[0].title, "Leave a note for Corvane Zovor");
    EXPECT_EQ(script.questions[0].text.toStdString(), question);
    // Read before waiting for the job, so these are the texts shown while the note is still being
    // written.
    EXPECT_EQ(page->result_label()->text(),
              "<b>Writing the note...</b><br>The saved file is being backed up first. Please keep this window open.");
    EXPECT_FALSE(page->result_label()->isHidden());
    EXPECT_EQ(w.status_label()->text(), "Writing the note for Corvane Zovor. Please keep this window open.");
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_FALSE(page->result_label()->text().startsWith("<b>Writing the note"));
    EXPECT_NE(account_file("ACC1").find("hubFirstRun"), std::string::npos) << account_file("ACC1");
    // The other account still holds the fixture's text, so the note went into the chosen file
    // alone.
    EXPECT_EQ(account_file("ACC2"), test::cut_short_text);
    EXPECT_EQ(w.backups_page()->journal()->model()->index(0, 1).data().toString(), "first-run");
}

TEST_F(NoteTest, SayingNoWritesNothingAndTheSecondTargetIsAskedAbout) {
    MainWindow& w = window_with_answer();
    GettingStartedPage* page = w.getting_started_page();
    const std::string before = account_file("ACC1");
    // Index 1 is the second target, so the question must now be the one for ACC2.
    page->note_target_choice()->setCurrentIndex(1);
    script.answers = {false};
    w.note_clicked();
    ASSERT_EQ(script.questions.size(), 1u);
    EXPECT_EQ(script.questions[0].text.toStdString(), hub->note_question(game(), "ACC2"));
    EXPECT_EQ(page->result_label()->text(), "<b>The note was not written.</b><br>You said no. Nothing was changed.");
    EXPECT_FALSE(page->result_label()->isHidden());
    EXPECT_EQ(account_file("ACC1"), before);
    // A no ends the flow before any job is queued, so there is nothing to wait for.
    EXPECT_TRUE(w.jobs_idle());
}

TEST_F(NoteTest, NothingDecidedAsksNothing) {
    MainWindow& w = open_window();
    EXPECT_FALSE(w.getting_started_page()->note_button()->isEnabled());
    // A disabled button ignores clicks, so the handler is called directly: it has to refuse by
    // itself when there is no note to leave.
    w.note_clicked();
    EXPECT_TRUE(script.questions.empty());
    EXPECT_TRUE(w.jobs_idle());
}

// The answers on Getting started wait for the runner like every other change.
TEST_F(NoteTest, AnswersAreRefusedWhileAJobRuns) {
    MainWindow& w = window_with_answer();
    // The closed gate keeps the note's job unfinished, so the calls below surely arrive while it
    // runs.
    gated.close_gate();
    script.answers = {true};
    w.note_clicked();
    ASSERT_FALSE(w.jobs_idle());
    // Emitted directly, as if the user had picked another entry. Had they been taken, the state
    // would end as ruleset 2 and preset 1 instead of 1 and 0.
    Q_EMIT w.getting_started_page()->ruleset_choice()->activated(2);
    Q_EMIT w.getting_started_page()->preset_choice()->activated(1);
    w.note_clicked();
    // Still the one question from the first call: the second note_clicked() returned without
    // asking.
    EXPECT_EQ(script.questions.size(), 1u);
    gated.open_gate();
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_EQ(hub->getting_started().state.ruleset, 1);
    EXPECT_EQ(hub->getting_started().state.preset, 0);
}

TEST_F(WindowTest, AboutQtOpensQtsOwnNotice) {
    MainWindow& w = open_window();
    w.about_page()->about_qt_button()->click();
    // The script records the title of the notice, and the list must hold exactly this one.
    EXPECT_EQ(script.informed, std::vector<QString>{"About Qt"});
}

TEST_F(WindowTest, TheChatSaysNothingWasSent) {
    MainWindow& w = open_window();
    w.chat()->input()->setText("hello");
    w.chat()->send_button()->click();
    EXPECT_EQ(w.chat()->notice()->text(),
              "Chat is not switched on yet. Nothing was sent, and nothing you typed was saved.");
    // The typed text stays in the box, since it went nowhere.
    EXPECT_EQ(w.chat()->input()->text(), "hello");
}

}  // namespace
}  // namespace hubui
