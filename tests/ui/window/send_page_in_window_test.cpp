// The send page in the main window: it is handed the game installs of the Hub's scan each time it
// is chosen, and keeps the player's choice of game across visits.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QStackedWidget>

#include "tests/ui/support/window_fixture.h"
#include "ui/window/main_window.h"
#include "ui/window/pages/send_page.h"

namespace hubui {
namespace {

using test::WindowTest;

QStringList games_of(const SendPage* page) {
    QStringList texts;
    for (int i = 0; i < page->game_picker()->count(); ++i)
        texts.append(page->game_picker()->itemText(i));
    return texts;
}

TEST_F(WindowTest, TheSendPageGetsTheGamesOfTheScanEachTimeItIsChosen) {
    temp.write(
        std::string("home/") + test::game_below_home + "/_forever_/WTF/Account/ACC3/SavedVariables/CorvaneSuite.lua",
        "CorvaneSuiteDB = { alts = { realms = { Mistvale = { Tove = { level = 30 } } } } }\n");
    MainWindow& w = open_window();
    SendPage* page = w.send_page();
    ASSERT_NE(page, nullptr);
    const int row = w.row_of(PageId::send_to_game);
    EXPECT_EQ(w.navigation()->item(row)->text(), "Send to game");
    auto* area = qobject_cast<QScrollArea*>(w.page_stack()->widget(row));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->widget(), page);
    // Not chosen yet: the page knows no game.
    EXPECT_FALSE(page->attention_label()->isHidden());

    w.show_page(PageId::send_to_game);
    EXPECT_EQ(w.current_page(), PageId::send_to_game);
    EXPECT_FALSE(w.chat_panel()->isHidden());
    EXPECT_TRUE(page->attention_label()->isHidden());
    EXPECT_EQ(games_of(page), (QStringList{"WoW Forever", "Classic"}));
    // The characters follow from the page's worker.
    ASSERT_TRUE(test::wait_until([page] { return !page->reading(); }));
    EXPECT_EQ(page->character_picker()->currentText(), "Tove (Mistvale)");
    page->game_picker()->setCurrentIndex(1);

    // A second game folder found meanwhile: every item names its folder, and Classic stays chosen.
    const std::string mac = second_game();
    w.show_page(PageId::your_game);
    w.rescan();
    EXPECT_EQ(games_of(page), (QStringList{"WoW Forever", "Classic"})) << "only when chosen";
    w.show_page(PageId::send_to_game);
    const QString here = QString::fromStdString(game());
    EXPECT_EQ(games_of(page), (QStringList{"WoW Forever in " + here, "Classic in " + here,
                                           "WoW Forever in " + QString::fromStdString(mac)}));
    EXPECT_EQ(page->game_picker()->currentText(), "Classic in " + here);
    EXPECT_EQ(page->list_lead()->text(), "Every plan in Classic's plan file, in the order they were sent.");
}

}  // namespace
}  // namespace hubui
