// The profession planner in the main window: its row between Auctions and Send to game, in a
// scroll area of its own, reading the characters of the window's scan each time it is shown, and
// at the window's smallest size a plan's tables fit the page's width.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>

#include "tests/ui/support/window_fixture.h"
#include "ui/pages/professions/professions_page.h"
#include "ui/theme/apply.h"
#include "ui/window/main_window.h"

namespace hubui {
namespace {

using test::WindowTest;

constexpr const char* classic_account = R"LUA(CorvaneSuiteDB = {
	["alts"] = {
		["realms"] = {
			["Stonereach"] = {
				["Brom"] = { ["faction"] = "Horde", ["level"] = 25,
					["profs"] = { ["prim"] = { { "Tailoring", 80, 150 } } } },
			},
		},
	},
}
)LUA";

// Picked as the player does, until the page has read what the new plan needs on its worker.
void pick(QComboBox* box, const QString& text) {
    const int item = box->findText(text);
    ASSERT_GE(item, 0) << text.toStdString();
    box->setCurrentIndex(item);
    Q_EMIT box->activated(item);
    const prof::ProfessionsPage* page = nullptr;
    for (QWidget* up = box->parentWidget(); up != nullptr && page == nullptr; up = up->parentWidget())
        page = qobject_cast<const prof::ProfessionsPage*>(up);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::wait_until([page] { return !page->reading(); }));
}

TEST_F(WindowTest, TheProfessionPlannerFollowsAuctionsAndReadsTheScanWhenShown) {
    temp.write(std::string("home/") + test::game_below_home +
                   "/_classic_era_/WTF/Account/ACC1/SavedVariables/CorvaneSuite.lua",
               classic_account);
    MainWindow& w = open_window();
    prof::ProfessionsPage* page = w.professions_page();
    ASSERT_NE(page, nullptr);
    const int row = w.row_of(PageId::profession_planner);
    EXPECT_EQ(w.navigation()->item(row)->text(), QStringLiteral("Profession planner"));
    EXPECT_LT(w.row_of(PageId::auctions), row);
    EXPECT_LT(row, w.row_of(PageId::send_to_game));
    auto* area = qobject_cast<QScrollArea*>(w.page_stack()->widget(row));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->widget(), page);

    // It knows its characters once it is shown.
    w.show();
    w.show_page(PageId::profession_planner);
    ASSERT_TRUE(test::wait_until([page] { return !page->reading(); }));
    EXPECT_TRUE(w.chat_panel()->isHidden());
    auto* characters = page->findChild<QComboBox*>(QStringLiteral("profCharacter"));
    ASSERT_NE(characters, nullptr);
    EXPECT_EQ(characters->findText(QStringLiteral("Brom (Stonereach)")), 1);
    pick(page->findChild<QComboBox*>(QStringLiteral("profProfession")), QStringLiteral("Tailoring"));
    pick(characters, QStringLiteral("Brom (Stonereach)"));
    EXPECT_TRUE(page->plan().planned);
    EXPECT_EQ(page->plan().result.start, 80);
}

TEST_F(WindowTest, AtTheMinimumSizeAPlansTablesFitThePage) {
    // The program applies its theme once; the tests of one process share it.
    static const bool themed = [] {
        theme::apply_theme(*qApp);
        return true;
    }();
    (void)themed;
    MainWindow& w = open_window();
    w.resize(w.minimumSize());
    w.show();
    w.show_page(PageId::profession_planner);
    prof::ProfessionsPage* page = w.professions_page();
    ASSERT_TRUE(test::wait_until([page] { return !page->reading(); }));
    pick(page->findChild<QComboBox*>(QStringLiteral("profProfession")), QStringLiteral("Tailoring"));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    ASSERT_EQ(w.size(), QSize(960, 600));

    auto* area = qobject_cast<QScrollArea*>(w.page_stack()->currentWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    for (const char* name : {"profSteps", "profShopping"}) {
        auto* table = page->findChild<QTableWidget*>(QString::fromLatin1(name));
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(table->isVisible()) << name;
        const QPoint left = table->mapTo(area->viewport(), QPoint(0, 0));
        EXPECT_GE(left.x(), 0) << name;
        EXPECT_LE(left.x() + table->width(), area->viewport()->width()) << name;
        // Every row shows: the table is as high as its rows, its header and its frame.
        int rows = 0;
        for (int r = 0; r < table->rowCount(); ++r)
            rows += table->rowHeight(r);
        EXPECT_EQ(table->height(), rows + table->horizontalHeader()->height() + 2 * table->frameWidth()) << name;
    }
}

}  // namespace
}  // namespace hubui
