// The "Sessions and deaths" page in the window, with the theme the program applies: at the
// window's first size and at its minimum size (960x600) neither table scrolls sideways, nor does the
// page; "What" takes the width the other columns leave, and the rows wrap, so every text of the
// archive shows whole.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include <string>

#include "tests/ui/support/themed.h"
#include "tests/ui/support/window_fixture.h"
#include "ui/window/pages/archive_tables.h"
#include "ui/window/pages/sessions_page.h"
#include "ui/window/window_helpers.h"

namespace hubui {
namespace {

using test::apply_theme_once;
using test::settle;
using test::WindowTest;

class SessionsAtMinSize : public WindowTest {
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

    // Every check of one table at the window's size now; `narrow` is the minimum size.
    void check_table(const ArchiveTable* table, bool narrow) {
        SCOPED_TRACE(table->accessibleName().toStdString());
        ASSERT_GE(table->model()->rowCount(), 2);
        EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
        const QHeaderView* header = table->horizontalHeader();
        EXPECT_EQ(header->length(), table->viewport()->width()) << "every column in view";
        int others = 0;
        for (int column = 0; column < 3; ++column)
            others += header->sectionSize(column);
        const int what = header->sectionSize(3);
        EXPECT_EQ(what, table->viewport()->width() - others);
        EXPECT_EQ(header->sectionResizeMode(3), QHeaderView::Stretch);
        EXPECT_TRUE(table->wordWrap());
        if (narrow) {
            // The other columns gave up what they could: "What" has more than a third of the table.
            EXPECT_GT(what * 3, table->viewport()->width());
        } else {
            EXPECT_GE(what, readable_column_width);
            EXPECT_EQ(table->shown_lines(), ArchiveTable::text_lines);
        }
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            for (int column = 0; column < 4; ++column)
                EXPECT_FALSE(table->text_is_cut(table->model()->index(row, column)))
                    << row << "," << column << ": "
                    << table->model()->index(row, column).data().toString().toStdString();
        }
    }
};

TEST_F(SessionsAtMinSize, WhatTakesTheWidthTheOthersLeaveAndNothingScrollsSideways) {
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
    auto* area = qobject_cast<QScrollArea*>(w.page_stack()->currentWidget());
    ASSERT_NE(area, nullptr);

    for (const QSize size : {QSize(1180, 760), w.minimumSize(), QSize(1180, 760)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        w.resize(size);
        settle();
        ASSERT_EQ(w.size(), size);
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << "the page never scrolls sideways";
        const bool narrow = size == w.minimumSize();
        check_table(page->deaths_table(), narrow);
        check_table(page->sessions_table(), narrow);
    }
}

}  // namespace
}  // namespace hubui
