// The window's reads for its pages (the look at the archive, the two cards' views) on the first
// runner: they read on its worker while the window goes on, one after another, and a read holds
// the window far less than a job does.

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <string>

#include "tests/ui/support/window_fixture.h"
#include "ui/window/dialogs.h"
#include "ui/window/pages/archive_tables.h"
#include "ui/window/pages/backups_page.h"
#include "ui/window/pages/prices_card.h"
#include "ui/window/pages/reports_card.h"
#include "ui/window/pages/saved_data_page.h"
#include "ui/window/pages/sessions_page.h"

namespace hubui {
namespace {

using test::WindowTest;

class WindowReadsTest : public WindowTest {
protected:
    // A death in a character's saved file, as the game saves it.
    void save_a_death() {
        temp.write(
            std::string("home/") + test::game_below_home +
                "/_forever_/WTF/Account/ACC1/Mistvale/Aldra/SavedVariables/CorvaneSuite.lua",
            "CorvaneSuiteCharDB = {\n\t[\"level\"] = 60,\n\t[\"deathLog\"] = {\n\t\t[\"list\"] = {\n"
            "\t\t\t{ [\"t\"] = 1767196800, [\"level\"] = 59, [\"zone\"] = \"Mistfen Marsh\" },\n\t\t},\n\t},\n}\n");
    }
};

TEST_F(WindowReadsTest, TheLookReadsOnTheWorkerAndThePageFollowsItsEnd) {
    MainWindow& w = open_window();
    save_a_death();
    gated.close_gate_to_reads();
    int done = 0;
    w.look_again([&] { ++done; });
    EXPECT_TRUE(w.jobs_idle()) << "started from the event loop, not inside the caller";
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));
    EXPECT_TRUE(w.reading());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(w.last_look_text(), "");
    EXPECT_EQ(w.sessions_page()->deaths_table()->model()->rowCount(), 0);

    gated.open_gate();
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(w.last_look_text(), "Added 1 death and 0 sessions to the archive.");
    EXPECT_EQ(w.sessions_page()->deaths_table()->model()->rowCount(), 1);
    EXPECT_TRUE(w.sessions_page()->archive_label()->text().contains("Last look: Added 1 death"));
}

// While a read waits at the gate the pages still change and the window may close; the reads asked
// for meanwhile follow it, each once, and every look's done is called once.
TEST_F(WindowReadsTest, WhileAReadRunsThePagesChangeAndMoreReadsFollowIt) {
    MainWindow& w = open_window();
    gated.close_gate_to_reads();
    w.refresh_reports_card();
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));

    w.show_page(PageId::sessions);
    EXPECT_EQ(w.current_page(), PageId::sessions) << "a read does not hold the pages";
    w.show_page(PageId::your_game);
    EXPECT_EQ(w.current_page(), PageId::your_game);

    int looks_done = 0;
    w.look_again([&] { ++looks_done; });
    w.look_again([&] { ++looks_done; });
    w.prices_card()->show_html("old");
    w.refresh_prices_card();
    w.reports_card()->show_html("old");
    w.refresh_reports_card();
    EXPECT_EQ(looks_done, 0);

    QCloseEvent close;
    QApplication::sendEvent(&w, &close);
    EXPECT_TRUE(close.isAccepted()) << "a read is waited for as the window goes";

    gated.open_gate();
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_EQ(looks_done, 2);
    EXPECT_NE(w.last_look_text(), "");
    EXPECT_NE(w.prices_card()->words()->text(), "old");
    EXPECT_NE(w.reports_card()->words()->text(), "old");
}

// A user's action that needs the runner, pressed while a read holds it, follows the read instead of
// being dropped; and a saved file chosen meanwhile is read beside it on the viewer's own worker.
TEST_F(WindowReadsTest, AnActionDuringAReadFollowsIt) {
    MainWindow& w = open_window();
    w.backups_page()->version_choice()->setCurrentIndex(1);
    gated.close_gate_to_reads();
    w.refresh_reports_card();
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));

    script.answers = {true};
    w.backups_page()->back_up_button()->click();
    EXPECT_TRUE(script.questions.empty()) << "asked once the read has ended";
    SavedDataPage* saved = w.saved_data_page();
    QTreeWidgetItem* file_item = nullptr;
    for (QTreeWidgetItemIterator it(saved->files_tree()); *it != nullptr && file_item == nullptr; ++it) {
        if ((*it)->data(0, SavedDataPage::file_index_role).isValid()) file_item = *it;
    }
    ASSERT_NE(file_item, nullptr);
    saved->files_tree()->setCurrentItem(file_item);
    ASSERT_NE(saved->current_file(), nullptr);
    EXPECT_TRUE(saved->reading()) << "the file is read beside the read";
    EXPECT_TRUE(w.reading());

    gated.open_gate();
    ASSERT_TRUE(wait_for_jobs());
    // The backup's completion fills the tree of files anew, which empties the values.
    ASSERT_TRUE(test::wait_until([&] { return !saved->reading(); }));
    ASSERT_EQ(script.questions.size(), 1u);
    EXPECT_EQ(script.questions[0].title, "Back up now");
    EXPECT_EQ(lw::test::names_in(backups()), std::vector<std::string>{"snap-2026-01-02_03-04-05"});
}

// The two choosers wait for a read too: a click on them is never lost.
TEST_F(WindowReadsTest, AChooserAskedForDuringAReadOpensAfterIt) {
    MainWindow& w = open_window();
    gated.close_gate_to_reads();
    w.refresh_reports_card();
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));
    w.pick_game_folder();
    w.pick_zip();
    EXPECT_TRUE(script.choosers.empty()) << "opened once the read has ended";

    gated.open_gate();
    ASSERT_TRUE(wait_for_jobs());
    ASSERT_EQ(script.choosers.size(), 2u);
    EXPECT_TRUE(script.choosers[0].startsWith(QStringLiteral("Choose the World of Warcraft folder")));
    EXPECT_TRUE(script.choosers[1].startsWith(QStringLiteral("Choose the Corvane Zovor zip")));
}

// While one of the window's questions is open no read starts: the answer starts a job on the
// runner, which must be free then. The reads come once the question is gone.
TEST_F(WindowReadsTest, NoReadStartsWhileAQuestionIsOpen) {
    MainWindow& w = open_window();
    w.prices_card()->show_html("old");
    {
        const OpenDialog open;
        w.refresh_prices_card();
        test::wait_until([] { return false; }, 600);
        EXPECT_FALSE(w.reading());
        EXPECT_TRUE(w.jobs_idle());
        EXPECT_EQ(w.prices_card()->words()->text(), "old");
    }
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_NE(w.prices_card()->words()->text(), "old");
}

// A job holds the window as it always did: the look is left out (its done comes at once), the
// cards are left to the job's completion, pages keep still and the window stays open.
TEST_F(WindowReadsTest, AJobLeavesTheReadsOutAndHoldsThePages) {
    MainWindow& w = open_window();
    script.answers = {true};
    gated.close_gate();
    w.back_up_clicked();
    ASSERT_FALSE(w.jobs_idle());
    ASSERT_FALSE(w.reading());

    int done = 0;
    w.look_again([&] { ++done; });
    EXPECT_EQ(done, 1);
    w.prices_card()->show_html("old");
    w.refresh_prices_card();
    w.show_page(PageId::sessions);
    EXPECT_EQ(w.current_page(), PageId::your_game);
    QCloseEvent close;
    QApplication::sendEvent(&w, &close);
    EXPECT_FALSE(close.isAccepted());

    gated.open_gate();
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_EQ(w.last_look_text(), "");
    EXPECT_EQ(w.prices_card()->words()->text(), "old") << "the backup's completion does not touch prices";
}

}  // namespace
}  // namespace hubui
