// "Restore from a backup" on the fixture home: the three pickers, what they show, and when the
// button may be pressed.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "tests/install/saved_files_world.h"
#include "tests/ui/support/window_fixture.h"
#include "ui/theme/colors.h"
#include "ui/window/page_frame.h"
#include "ui/window/pages/restore_page.h"

namespace hubui {
namespace {

using test::WindowTest;

// Returns the entries from top to bottom, so one comparison with an expected list checks count,
// order and wording together; an empty box gives an empty list.
QStringList items_of(const QComboBox* choice) {
    QStringList items;
    for (int i = 0; i < choice->count(); ++i)
        items << choice->itemText(i);
    return items;
}

class RestorePageTest : public WindowTest {
protected:
    // Two "Back up now" snapshots of WoW Forever, an hour apart, made before the window opens.
    void make_two_backups() {
        // This Hub lives only inside the helper. What it leaves is on disk, and the Hub behind the
        // window opened afterwards lists it from there, so tests call this before open_window().
        hub::Hub maker(setup());
        maker.scan_games();
        // The clock's time becomes the backup's name: this one is listed as
        // "snap-2026-01-02_03-04-05", the next as "snap-2026-01-02_04-04-05". Moving the clock
        // between the two keeps the names apart and gives the list an order to show.
        clock.set("2026-01-02_03-04-05");
        // A failed ASSERT leaves only this helper, not the test that called it, and needs the
        // helper to return void.
        ASSERT_TRUE(maker.back_up(game(), lw::Flavor::forever, true).made);
        clock.set("2026-01-02_04-04-05");
        ASSERT_TRUE(maker.back_up(game(), lw::Flavor::forever, true).made);
    }
};

TEST_F(RestorePageTest, WithoutBackupsItSaysHowToMakeOne) {
    MainWindow& w = open_window();
    RestorePage* page = w.restore_page();
    EXPECT_EQ(page->widget()->findChild<QLabel*>("pageTitle")->text(), "Restore from a backup");
    EXPECT_EQ(page->widget()->findChild<QLabel*>("pageLead")->text(),
              "Put one of Corvane Zovor's saved tables back the way it was in a backup. You are asked before anything "
              "is written, World of Warcraft must be closed, and the file as it is now is copied to the backup folder "
              "first.");
    EXPECT_EQ(page->backup_choice()->objectName(), "restoreBackup");
    EXPECT_EQ(page->file_choice()->objectName(), "restoreFile");
    EXPECT_EQ(page->table_choice()->objectName(), "restoreTable");
    for (QComboBox* choice : {page->backup_choice(), page->file_choice(), page->table_choice()}) {
        // Long backup and file names give way in a narrow page rather than widening it.
        EXPECT_LE(choice->minimumSizeHint().width(), 240);
        EXPECT_EQ(choice->count(), 0);
    }
    EXPECT_EQ(page->restore_button()->objectName(), "restoreButton");
    EXPECT_EQ(page->restore_button()->text(), "Put this table back...");
    // With no backup there is no file and so no table to choose, which keeps the button off.
    EXPECT_FALSE(page->restore_button()->isEnabled());
    EXPECT_EQ(page->text()->objectName(), "result");
    // isHidden() asks about the widget itself, so the answer does not depend on its parents being
    // shown, as isVisible() would.
    EXPECT_FALSE(page->text()->isHidden());
    EXPECT_EQ(page->text()->text(),
              "<b>There are no backups to use yet.</b><br>Back up now, on the Backups page, makes one. So does every "
              "change Corvane Hub makes to a saved file.");
    EXPECT_TRUE(page->outcome()->isHidden());
    auto* again = page->widget()->findChild<QPushButton*>("quiet");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), "Look again");
}

TEST_F(RestorePageTest, BackupsNewestFirstWithTheirFilesAndTables) {
    make_two_backups();
    MainWindow& w = open_window();
    w.show_page(PageId::restore);
    RestorePage* page = w.restore_page();
    // The expected texts come from the same Hub the window uses, so the test checks that the page
    // agrees with the Hub rather than repeating its labels here.
    const std::vector<hub::BackupEntry> list = hub->backup_list();
    // Stops here on a wrong count, since the entries are indexed below.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "snap-2026-01-02_04-04-05");
    EXPECT_EQ(items_of(page->backup_choice()),
              QStringList({QString::fromStdString(list[0].label), QString::fromStdString(list[1].label)}));
    QStringList files;
    // Only the first backup's files are expected: nothing was picked by hand, so the page stands
    // on the newest backup, and on its first file and table.
    for (const hub::BackupFile& file : list[0].files)
        files << QString::fromStdString(file.label);
    EXPECT_EQ(items_of(page->file_choice()), files);

    const hub::BackupFile& first = list[0].files[0];
    const hub::RestoreChoices choices = hub->restore_choices(list[0].name, first.file);
    ASSERT_TRUE(choices.can_put_back);
    QStringList tables;
    for (const std::string& table : choices.tables)
        tables << QString::fromStdString(table);
    EXPECT_EQ(items_of(page->table_choice()), tables);
    EXPECT_TRUE(page->restore_button()->isEnabled());
    // The text names the copy inside the backup, the one that would be put back.
    std::string copy;
    // Returns 0 on success and writes the copy's path to the last argument.
    ASSERT_EQ(hub->backup_copy(hub->game_for_flavor(game(), lw::Flavor::forever).get(), list[0].name, first.file, copy),
              0);
    // The slash after the name makes this the backup's own folder, not another whose name merely
    // begins the same way.
    EXPECT_TRUE(copy.starts_with(backups() + "/" + list[0].name + "/")) << copy;
    EXPECT_EQ(page->text()->text(), result_html(choices.text) + "<br>" + color_span(theme::inkSoft, true) +
                                        QString::fromStdString(copy).toHtmlEscaped() + "</span>");

    const std::optional<hub::RestoreRequest> request = page->chosen_request();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->backup, list[0].name);
    EXPECT_EQ(request->file, first.file);
    EXPECT_EQ(request->table, choices.tables[0]);
}

// The backup and file choices are refilled with their signals blocked: each refill runs the
// dependent refresh once, not once per entry.
TEST_F(RestorePageTest, RefillsDoNotSignalEntryByEntry) {
    make_two_backups();
    MainWindow& w = open_window();
    RestorePage* page = w.restore_page();
    // The spies start after the window has opened, so they count only what the refresh and the
    // choice below cause.
    QSignalSpy backup_changes(page->backup_choice(), &QComboBox::currentIndexChanged);
    QSignalSpy file_changes(page->file_choice(), &QComboBox::currentIndexChanged);
    w.refresh_backups_page();
    // Unblocked, emptying and refilling a combo box would move its index to -1 and back to 0,
    // signalling each time.
    EXPECT_EQ(backup_changes.count(), 0);
    EXPECT_EQ(file_changes.count(), 0);
    EXPECT_EQ(page->backup_choice()->count(), 2);

    // Choosing the older backup refills its files (without their signals) and its tables.
    page->table_choice()->clear();
    // The table list was emptied just above, so entries found in it afterwards prove that this
    // choice refilled it. The index goes from 0 to 1, a real change, so exactly one signal is due.
    page->backup_choice()->setCurrentIndex(1);
    EXPECT_EQ(backup_changes.count(), 1);
    EXPECT_EQ(file_changes.count(), 0);
    EXPECT_GT(page->file_choice()->count(), 0);
    EXPECT_GT(page->table_choice()->count(), 0);
    // The second entry is the older backup, made at 03-04-05.
    EXPECT_EQ(page->chosen_request()->backup, "snap-2026-01-02_03-04-05");
}

TEST_F(RestorePageTest, ACopyThatCannotBeUsedKeepsTheButtonOff) {
    make_two_backups();
    MainWindow& w = open_window();
    RestorePage* page = w.restore_page();
    const std::vector<hub::BackupEntry> list = hub->backup_list();
    const hub::BackupFile& first = list[0].files[0];
    std::string copy;
    ASSERT_EQ(hub->backup_copy(hub->game_for_flavor(game(), lw::Flavor::forever).get(), list[0].name, first.file, copy),
              0);
    // Overwrites the copy inside the newest backup, the one the page has chosen, with text that
    // breaks off early. The page learns of it only through the refresh that follows.
    lw::test::SavedFilesWorld::put(copy, test::cut_short_text);
    w.refresh_backups_page();
    EXPECT_EQ(page->table_choice()->count(), 0);
    EXPECT_FALSE(page->restore_button()->isEnabled());
    EXPECT_TRUE(page->text()->text().startsWith(
        "<b>This backup copy cannot be read as plain saved data, so nothing can be put back from it.</b>"))
        << page->text()->text().toStdString();
    // Without a table there is no complete request, so the page returns an empty optional instead
    // of one with a blank table name.
    EXPECT_FALSE(page->chosen_request().has_value());
}

}  // namespace
}  // namespace hubui
