// The Talent planner in the main window: its place in the navigation, without a scroll area, its
// characters read again each time it is chosen, and the Send to game page's way to it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "tests/ui/support/window_fixture.h"
#include "ui/pages/talents/talent_page.h"
#include "ui/window/main_window.h"
#include "ui/window/pages/send_page.h"

namespace hubui {
namespace {

using test::WindowTest;

// The page reads on a worker of its own; its list follows once the read is in.
bool read_done(const TalentPage* page) {
    const bool ended = QTest::qWaitFor([page] { return !page->reading(); }, 60000);
    QApplication::processEvents();
    return ended;
}

QStringList characters_of(const TalentPage* page) {
    const auto* picker = page->findChild<QComboBox*>(QStringLiteral("talentCharacter"));
    QStringList texts;
    for (int i = 0; picker != nullptr && i < picker->count(); ++i)
        texts.append(picker->itemText(i));
    return texts;
}

TEST_F(WindowTest, TheTalentPlannerReadsTheCharactersAgainEachTimeItIsChosen) {
    MainWindow& w = open_window();
    TalentPage* page = w.talent_page();
    ASSERT_NE(page, nullptr);
    const int row = w.row_of(PageId::talent_planner);
    EXPECT_EQ(row, w.row_of(PageId::muster) + 1);
    EXPECT_EQ(w.navigation()->item(row)->text(), "Talent planner");
    EXPECT_EQ(w.page_stack()->widget(row), page);
    ASSERT_TRUE(read_done(page));
    EXPECT_EQ(characters_of(page), (QStringList{"No saved character"}));

    // The game saved a Classic character meanwhile.
    temp.write(std::string("home/") + test::game_below_home +
                   "/_classic_era_/WTF/Account/ACC1/SavedVariables/CorvaneSuite.lua",
               "CorvaneSuiteDB = { alts = { realms = { Stonereach = { Brom = { classFile = \"WARLOCK\", "
               "class = \"Warlock\", level = 25 } } } } }\n");
    QApplication::processEvents();
    EXPECT_EQ(characters_of(page), (QStringList{"No saved character"})) << "only when chosen";
    w.show_page(PageId::talent_planner);
    EXPECT_EQ(w.current_page(), PageId::talent_planner);
    EXPECT_TRUE(w.chat_panel()->isHidden());
    ASSERT_TRUE(read_done(page));
    EXPECT_EQ(characters_of(page),
              (QStringList{"No character", QString::fromUtf8("Brom (Stonereach) \u00b7 level 25 Warlock")}));
}

TEST_F(WindowTest, TheSendPageOpensTheTalentPlanner) {
    MainWindow& w = open_window();
    SendPage* send = w.send_page();
    w.show_page(PageId::send_to_game);
    EXPECT_FALSE(send->talent_button()->isHidden());
    EXPECT_FALSE(send->talent_note()->text().contains("not part of this build"));
    send->talent_button()->click();
    EXPECT_EQ(w.current_page(), PageId::talent_planner);
}

}  // namespace
}  // namespace hubui
