// The tables of "Sessions and deaths" and the Backups page's journal in the window, with the theme
// the program applies: at the window's first size and at its minimum size (960x600) no table scrolls
// sideways, nor does its page; the text column takes the width the other columns leave, and the rows
// wrap, so every text of the archive shows whole, and a journal line too long for its row ends in an
// ellipsis with the whole line in its tool tip.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolTip>

#include <functional>
#include <string>
#include <vector>

#include "tests/ui/support/themed.h"
#include "tests/ui/support/window_fixture.h"
#include "ui/window/pages/archive_tables.h"
#include "ui/window/pages/backups_page.h"
#include "ui/window/pages/journal_table.h"
#include "ui/window/pages/sessions_page.h"
#include "ui/window/window_helpers.h"

namespace hubui {
namespace {

using test::apply_theme_once;
using test::settle;
using test::WindowTest;

class TablesAtMinSize : public WindowTest {
protected:
    // Deaths and sessions with the longest texts the archive gives: zone, sub-zone, dungeon and
    // Hardcore; a realm with a blank in it.
    void save_archive() {
        const std::string forever = std::string("home/") + test::game_below_home + "/_forever_/WTF/Account/ACC1/";
        temp.write(forever + "Mistvale/Aldra/SavedVariables/CorvaneSuite.lua", R"(CorvaneSuiteCharDB = {
    ["deathLog"] = { ["list"] = {
        { ["t"] = 1767541200, ["level"] = 12, ["zone"] = "The Sunken Vault", ["inst"] = true },
        { ["t"] = 1767196800, ["level"] = 11, ["zone"] = "Mistfen Marsh", ["sub"] = "Raven Hollow" },
    } },
    ["sessionLog"] = {
        { ["id"] = "s1", ["start"] = 1767531600, ["at"] = 1767540000, ["xp"] = 9200, ["runs"] = 2, ["deaths"] = 1 },
    },
}
)");
        temp.write(std::string("home/") + test::game_below_home +
                       "/_classic_era_/WTF/Account/ACC1/Stone's Reach/Brom/SavedVariables/CorvaneSuite.lua",
                   R"(CorvaneSuiteCharDB = {
    ["deathLog"] = { ["list"] = {
        { ["t"] = 1766944800, ["level"] = 38, ["zone"] = "Stonehaven", ["sub"] = "The Market", ["hc"] = true },
    } },
    ["sessionLog"] = {
        { ["id"] = "s2", ["start"] = 1766930400, ["at"] = 1766944800, ["xp"] = 41200, ["levels"] = 2, ["deaths"] = 1 },
    },
}
)");
    }

    // Journal lines as the jobs write them, the longest of each kind and result, and one far
    // longer than a row holds (a hand-made line, or an install into a deep folder).
    void save_journal() {
        std::string text;
        for (const std::string& line : journal_lines)
            text += line + "\n";
        temp.write("home/.local/share/CorvaneHub/journal.log", text);
    }
    static inline const std::vector<std::string> journal_lines = {
        "2026-01-02_10-00-00\tsnapshot\tok\tsnapshot made, 4 file(s) (snap-2026-01-02_10-00-00)",
        "2026-01-02_10-05-00\tinstall\twow-running\tCorvane Zovor 2.0.0 into _classic_era_ and _forever_ at "
        "/home/player/Games/World of Warcraft: the game is running.",
        "2026-01-02_10-10-00\trestore\tbackup-failed\tCorvaneSuiteDB from snap-2026-01-02_10-00-00 in "
        "_forever_/WTF/Account/ACC1/SavedVariables/CorvaneSuite.lua: the backup could not be made.",
        "2026-01-02_11-00-00\tAuction prices\tok\t1 price file(s) written for WoW Forever "
        "(Interface/AddOns/CorvaneSuite_Plans).",
        "2026-01-02_12-00-00\tSend problem reports\tok\t2 report(s) sent.",
        "2026-01-02_13-00-00\tinstall\tok\tCorvane Zovor 2.0.1 into _classic_era_ and _forever_ at "
        "/home/player/Games/battlenet/drive_c/Program Files (x86)/World of Warcraft: installed and checked, "
        "every file read back the same (backup: /home/player/Documents/Lanternway Backups/"
        "install-2026-01-02_13-00-00 with About this backup.txt). The old folders were removed after the new ones "
        "were in place, and the plans add-on was written again for both game versions.",
    };

    // Every check of one table at the window's size now; `narrow` is the minimum size. With
    // `whole` every text shows whole; else the first three columns' texts do, and a text column
    // that is cut gives its whole text in its tool tip.
    void check_table(const TextTable* table, bool narrow, bool whole) {
        SCOPED_TRACE(table->accessibleName().toStdString());
        ASSERT_GE(table->model()->rowCount(), 2);
        EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
        const QHeaderView* header = table->horizontalHeader();
        EXPECT_EQ(header->length(), table->viewport()->width()) << "every column in view";
        int others = 0;
        for (int column = 0; column < 3; ++column)
            others += header->sectionSize(column);
        const int text = header->sectionSize(3);
        EXPECT_EQ(text, table->viewport()->width() - others);
        EXPECT_EQ(header->sectionResizeMode(3), QHeaderView::Stretch);
        EXPECT_TRUE(table->wordWrap());
        if (narrow) {
            // The other columns gave up what they could: the text has more than a third of the table.
            EXPECT_GT(text * 3, table->viewport()->width());
        } else {
            EXPECT_GE(text, readable_column_width);
            EXPECT_EQ(table->shown_lines(), TextTable::text_lines);
        }
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            for (int column = 0; column < 4; ++column) {
                const QModelIndex index = table->model()->index(row, column);
                const QString shown = index.data().toString();
                if (whole || column < 3) {
                    EXPECT_FALSE(table->text_is_cut(index)) << row << "," << column << ": " << shown.toStdString();
                } else if (table->text_is_cut(index)) {
                    EXPECT_EQ(table->tool_tip(index), "<span>" + shown.toHtmlEscaped() + "</span>") << row;
                } else {
                    EXPECT_EQ(table->tool_tip(index), "") << row;
                }
            }
        }
    }

    // The page shown now at the window's first size, at its minimum and at its first size again:
    // the page never scrolls sideways, and `check` runs, told whether the size is the minimum.
    void at_each_size(MainWindow& w, const std::function<void(bool narrow)>& check) {
        auto* area = qobject_cast<QScrollArea*>(w.page_stack()->currentWidget());
        ASSERT_NE(area, nullptr);
        for (const QSize size : {QSize(1180, 760), w.minimumSize(), QSize(1180, 760)}) {
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
            w.resize(size);
            settle();
            ASSERT_EQ(w.size(), size);
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << "the page never scrolls sideways";
            check(size == w.minimumSize());
        }
    }
};

TEST_F(TablesAtMinSize, SessionsAndDeathsShowTheirWholeTextsAndNeverScrollSideways) {
    apply_theme_once();
    save_archive();
    MainWindow& w = open_window();
    w.show();
    w.show_page(PageId::sessions);
    w.look_again();
    ASSERT_TRUE(wait_for_jobs());
    const SessionsPage* page = w.sessions_page();
    ASSERT_EQ(page->deaths_table()->model()->rowCount(), 3);
    ASSERT_EQ(page->sessions_table()->model()->rowCount(), 2);
    at_each_size(w, [&](bool narrow) {
        check_table(page->deaths_table(), narrow, true);
        check_table(page->sessions_table(), narrow, true);
    });
}

TEST_F(TablesAtMinSize, TheJournalsDetailsTakeTheWidthLeftAndALongLineEndsInItsToolTip) {
    apply_theme_once();
    save_journal();
    MainWindow& w = open_window();
    w.show();
    w.show_page(PageId::backups);
    const BackupsPage* page = w.backups_page();
    const JournalTable* journal = page->journal();
    ASSERT_EQ(journal->model()->rowCount(), static_cast<int>(journal_lines.size()));
    const QModelIndex longest = journal->model()->index(0, 3);
    at_each_size(w, [&](bool narrow) {
        check_table(journal, narrow, false);
        // The install into a deep folder is more than a row holds at either size.
        EXPECT_TRUE(journal->text_is_cut(longest));
        // "Back up now" stays whole beside the choice.
        EXPECT_GE(page->back_up_button()->width(), page->back_up_button()->minimumSizeHint().width());
    });

    // What the table shows when the pointer rests on that line.
    const QPoint at = journal->visualRect(longest).center();
    QHelpEvent help(QEvent::ToolTip, at, journal->viewport()->mapToGlobal(at));
    QApplication::sendEvent(journal->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), "<span>" + longest.data().toString().toHtmlEscaped() + "</span>");
    QToolTip::hideText();
}

}  // namespace
}  // namespace hubui
