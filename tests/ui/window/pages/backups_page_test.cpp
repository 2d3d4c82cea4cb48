// "Backups" on the fixture home: the game-version choice and the journal, newest first.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include <filesystem>

#include "tests/ui/support/window_fixture.h"
#include "ui/window/page_frame.h"
#include "ui/window/pages/backups_page.h"

namespace hubui {
namespace {

using test::WindowTest;

// Each entry's text is the version's name, two spaces and the game folder in brackets. The page's
// rows run in the same order as the entries, so index 1 is WoW Forever in both.
TEST_F(WindowTest, BackupsPageOffersEveryGameVersion) {
    MainWindow& w = open_window();
    BackupsPage* page = w.backups_page();
    EXPECT_EQ(page->widget()->findChild<QLabel*>("pageTitle")->text(), "Backups");
    EXPECT_EQ(page->widget()->findChild<QLabel*>("pageLead")->text(),
              "Back up now copies Corvane Zovor's saved files for one game version into Documents > Lanternway "
              "Backups. It asks you first. It only reads the game's files, so it is safe while the game is open.");
    // The choice asks for its longest entry but gives way to "Back up now" in a narrow page; the
    // whole entry is in its tool tip then.
    EXPECT_LT(page->version_choice()->minimumSizeHint().width(), page->version_choice()->sizeHint().width());
    ASSERT_EQ(page->version_choice()->count(), 2);
    // Both versions of the fixture lie in the same game folder, so only the name in front tells
    // the two entries apart.
    const QString folder = QString::fromStdString(game());
    EXPECT_EQ(page->version_choice()->itemText(0), "Classic Era  (" + folder + ")");
    EXPECT_EQ(page->version_choice()->itemText(1), "WoW Forever  (" + folder + ")");
    EXPECT_EQ(page->version_choice()->toolTip(), whole_text_tip("Classic Era  (" + folder + ")"));
    ASSERT_EQ(page->rows().size(), 2u);
    EXPECT_EQ(page->rows()[1].flavor, lw::Flavor::forever);
    EXPECT_EQ(page->rows()[1].game_folder, game());
    EXPECT_EQ(page->back_up_button()->text(), "Back up now");
    EXPECT_TRUE(page->back_up_button()->isEnabled());
    EXPECT_EQ(page->result()->objectName(), "result");
    // isHidden reads the label's own state, so this holds whichever page the window has in front.
    EXPECT_TRUE(page->result()->isHidden());
    EXPECT_EQ(page->widget()->findChild<QLabel*>("cardTitle")->text(), "What Corvane Hub has done");

    const JournalTable* journal = page->journal();
    ASSERT_EQ(journal->model()->columnCount(), 4);
    QStringList headers;
    for (int c = 0; c < 4; ++c)
        headers << journal->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, QStringList({"When", "What", "Result", "Details"}));
    EXPECT_EQ(journal->accessibleName(), "What Corvane Hub has done");
    EXPECT_EQ(journal->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(journal->selectionBehavior(), QAbstractItemView::SelectRows);
    // With no horizontal scroll bar, a text wider than its column can only be read by wrapping, so
    // this setting and the word wrap below belong together.
    EXPECT_EQ(journal->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(journal->wordWrap());
    EXPECT_TRUE(journal->verticalHeader()->isHidden());
    // The first three columns are sized to their texts once per refill; "Details" takes the rest.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(journal->horizontalHeader()->sectionResizeMode(c), QHeaderView::Fixed) << c;
    EXPECT_EQ(journal->horizontalHeader()->sectionResizeMode(3), QHeaderView::Stretch);
}

TEST_F(WindowTest, WithoutAGameNothingCanBeBackedUp) {
    // The game has to be gone before the window opens, so that the page is filled without it. The
    // choice is then empty, and chosen_row() answers null instead of a row.
    std::filesystem::remove_all(game());
    MainWindow& w = open_window();
    EXPECT_EQ(w.backups_page()->version_choice()->count(), 0);
    EXPECT_FALSE(w.backups_page()->back_up_button()->isEnabled());
    EXPECT_EQ(w.backups_page()->chosen_row(), nullptr);
}

TEST_F(WindowTest, TheJournalShowsTheNewestEntryFirst) {
    MainWindow& w = open_window();
    const struct {
        const char* stamp;
        const char* kind;
        const char* result;
        const char* text;
    } entries[] = {
        {"2026-01-01_10-00-00", "snapshot", "ok", "Backed up <b>WoW Forever</b>."},
        {"2026-01-02_10-00-00", "install", "wow-running", "Nothing was installed."},
        {"2026-01-03_10-00-00", "restore", "ok", "Put CorvaneSuiteDB back."},
    };
    for (const auto& e : entries) {
        // add_journal takes no stamp; the entry gets the time of the fixture's clock, so the clock
        // must be set before each call.
        clock.set(e.stamp);
        ASSERT_TRUE(hub->add_journal(e.kind, e.result, e.text));
    }
    w.show_page(PageId::backups);  // showing the page reads the journal again
    const QAbstractItemModel* journal = w.backups_page()->journal()->model();
    ASSERT_EQ(journal->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        // The entries were added oldest first, so the table reverses them: row 0 shows entries[2]
        // and row 2 shows entries[0].
        const auto& e = entries[2 - row];
        // The stamp may break after its date (a zero-width space) in a narrow table.
        const QString texts[] = {QString(e.stamp).replace(u'_', QStringLiteral("_\u200b")), e.kind, e.result, e.text};
        for (int column = 0; column < 4; ++column) {
            const QModelIndex index = journal->index(row, column);
            // The first entry's text holds <b> tags, and the model must hand them out unchanged as
            // part of the text.
            EXPECT_EQ(index.data().toString(), texts[column]) << row << "," << column;
            EXPECT_FALSE(journal->flags(index) & Qt::ItemIsEditable) << row << "," << column;
        }
    }
}

// A journal longer than the program keeps (written by hand) shows its newest 2000 lines.
TEST_F(WindowTest, TheJournalTableHoldsAtMostTwoThousandRows) {
    // A journal line is stamp, kind, result and text with tabs between them. The stamps here are
    // all equal, so only the place in the file can decide which line is newest.
    std::string text;
    for (int i = 1; i <= 2003; ++i)
        text += "2026-01-01_00-00-00\tsnapshot\tok\tline " + std::to_string(i) + "\n";
    // The file is written before the window opens, so the page finds it on its first read and no
    // later show_page() is needed.
    temp.write("home/.local/share/CorvaneHub/journal.log", text);
    MainWindow& w = open_window();
    const QAbstractItemModel* journal = w.backups_page()->journal()->model();
    ASSERT_EQ(journal->rowCount(), 2000);
    EXPECT_EQ(journal->index(0, 3).data().toString(), "line 2003");
    EXPECT_EQ(journal->index(1999, 3).data().toString(), "line 4");
}

}  // namespace
}  // namespace hubui
