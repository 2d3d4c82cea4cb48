// The keyboard's road through every page, with the theme the program applies: from the navigation
// list the Tab key visits each control of the page shown, leaves every table and list at the next
// press, and comes round through the chat column (where the page shows it) to the navigation
// again. Every stop shows where the keyboard is in the focus ring's colour, and answers a key:
// Space or Enter, typing, or the arrows.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include <string>
#include <vector>

#include "tests/hub/account/account_fixture.h"
#include "tests/ui/support/themed.h"
#include "tests/ui/support/window_fixture.h"
#include "ui/auction/controller/auctions_controller.h"
#include "ui/auction/page/auctions_page.h"
#include "ui/pages/muster/muster_page.h"
#include "ui/theme/colors.h"
#include "ui/window/pages/archive_tables.h"
#include "ui/window/pages/backups_page.h"
#include "ui/window/pages/sessions_page.h"

namespace hubui {
namespace {

using test::apply_theme_once;
using test::WindowTest;

std::string describe(const QWidget* widget) {
    if (widget == nullptr) return "nothing";
    std::string text = widget->metaObject()->className();
    if (!widget->objectName().isEmpty()) text += " \"" + widget->objectName().toStdString() + "\"";
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        text += " [" + button->text().toStdString() + "]";
    } else if (!widget->accessibleName().isEmpty()) {
        text += " (" + widget->accessibleName().toStdString() + ")";
    }
    return text;
}

// A stop answers Space or Enter (buttons, check boxes, choices), takes typing (fields), or moves
// with the arrows (tables, trees, lists, sliders, tab bars). Anything else is a stop that does
// nothing with the keyboard.
bool answers_keys(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr || qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
           qobject_cast<const QTextEdit*>(widget) != nullptr ||
           qobject_cast<const QAbstractItemView*>(widget) != nullptr ||
           qobject_cast<const QAbstractSlider*>(widget) != nullptr || qobject_cast<const QTabBar*>(widget) != nullptr;
}

int ring_pixels(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == theme::accent.rgb() ? 1 : 0;
    }
    return count;
}

// The style paints a ring for the widget while it has the focus: there are more pixels of the
// ring's colour with the focus than without it (the window itself holds the focus meanwhile).
bool shows_focus(QWidget* widget, QWidget* window) {
    const int focused = ring_pixels(widget);
    window->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    const int unfocused = ring_pixels(widget);
    widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // A ring two pixels wide round even the smallest control, a check box's box.
    return focused - unfocused >= 24;
}

class TabWalk : public WindowTest {
protected:
    // Every page with its fullest contents: two game folders, a chosen zip (its target rows),
    // characters with their bags and gold, deaths and sessions in the archive, and a journal longer
    // than the table shows.
    MainWindow& full_window() {
        apply_theme_once();
        second_game();
        temp.write(std::string("home/") + test::game_below_home +
                       "/_forever_/WTF/Account/ACC1/Mistvale/Aldra/SavedVariables/CorvaneSuite.lua",
                   "CorvaneSuiteCharDB = {\n\t[\"level\"] = 60,\n\t[\"deathLog\"] = {\n\t\t[\"list\"] = {\n"
                   "\t\t\t{ [\"t\"] = 1767196800, [\"level\"] = 59, [\"zone\"] = \"Mistfen Marsh\" },\n"
                   "\t\t\t{ [\"t\"] = 1767096800, [\"level\"] = 58, [\"zone\"] = \"Stonehaven\" },\n\t\t},\n\t},\n"
                   "\t[\"sessionLog\"] = {\n"
                   "\t\t{ [\"id\"] = \"s1\", [\"start\"] = 1767000000, [\"at\"] = 1767003600, [\"xp\"] = 1200 },\n"
                   "\t},\n}\n");
        // Characters with bags, gear and gold for the Muster page's list and sheet.
        temp.write(std::string("home/") + test::game_below_home +
                       "/_forever_/WTF/Account/ACC1/SavedVariables/CorvaneSuite.lua",
                   hub::test::forever_account_text);
        MainWindow& w = window_with_zip();
        for (int i = 0; i < 60; ++i)
            EXPECT_TRUE(hub->add_journal("snapshot", "ok", "entry " + std::to_string(i)));
        w.refresh_journal();
        w.look_again();
        EXPECT_TRUE(wait_for_jobs());
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }
};

TEST_F(TabWalk, TabLeavesEveryTableAndEveryStopShowsItsFocusAndAnswersAKey) {
    MainWindow& w = full_window();
    // Tables long enough that Tab moving from cell to cell would be seen.
    ASSERT_GE(w.backups_page()->journal()->model()->rowCount(), 60);
    ASSERT_GE(w.sessions_page()->deaths_table()->model()->rowCount(), 2);

    std::vector<std::string> faults;
    QListWidget* nav = w.navigation();
    nav->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (!shows_focus(nav, &w)) faults.push_back("navigation: shows no focus");

    // From the navigation round to it again, on the page as it is shown now.
    auto walk = [&](const std::string& page, bool hides_chat) {
        nav->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        bool chat = false;
        bool round = false;
        int own = 0;
        QWidget* before = nav;
        for (int press = 0; press < 80 && !round; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
            QWidget* now = QApplication::focusWidget();
            if (now == nav) {
                round = true;
                break;
            }
            if (now == nullptr || now->window() != &w) {
                faults.push_back(page + ": Tab after " + describe(before) + " left the window");
                break;
            }
            if (now == before) {
                faults.push_back(page + ": Tab stays inside " + describe(now));
                break;
            }
            own += w.page_stack()->isAncestorOf(now) ? 1 : 0;
            chat = chat || w.chat_panel()->isAncestorOf(now);
            if (!shows_focus(now, &w)) faults.push_back(page + ": " + describe(now) + " shows no focus");
            if (!answers_keys(now)) faults.push_back(page + ": " + describe(now) + " answers no key");
            before = now;
        }
        if (!round) faults.push_back(page + ": Tab never came back to the navigation");
        if (!hides_chat && !chat) faults.push_back(page + ": Tab never reached the chat column");
        if (own == 0) faults.push_back(page + ": Tab reaches none of the page's controls");
    };

    for (int row = 0; row < nav->count(); ++row) {
        const std::string page = nav->item(row)->text().toStdString();
        // As a click on the row would: the window may build the page only now.
        nav->setCurrentRow(row);
        QApplication::processEvents();
        walk(page, page_hides_chat(w.page_at(row)));
    }
    // Each tab of the Auctions page is a page of its own, with its own tables.
    w.show_page(PageId::auctions);
    QApplication::processEvents();
    const QButtonGroup* tabs = w.auctions()->page()->tab_buttons();
    ASSERT_GE(tabs->buttons().size(), 2);
    for (QAbstractButton* tab : tabs->buttons()) {
        tab->click();
        QApplication::processEvents();
        walk("Auctions, " + tab->text().toStdString(), true);
    }

    // The Muster page once it has read the characters, with one chosen, on each tab of its sheet.
    w.show_page(PageId::muster);
    mus::MusterPage* muster = w.muster_page();
    muster->refresh(true);
    ASSERT_TRUE(test::wait_until([muster] { return !muster->reading() && muster->has_data(); }));
    ASSERT_GT(muster->character_list()->rowCount(), 0);
    muster->character_list()->selectRow(0);
    QApplication::processEvents();
    walk("Muster, a character chosen", true);
    for (QAbstractButton* tab : muster->tab_buttons()->buttons()) {
        tab->click();
        QApplication::processEvents();
        walk("Muster, " + tab->text().toStdString(), true);
    }
    muster->search_box()->setText(QStringLiteral("a"));
    QApplication::processEvents();
    walk("Muster, who has it", true);

    EXPECT_TRUE(faults.empty()) << [&] {
        std::string text;
        for (const std::string& fault : faults)
            text += fault + "\n";
        return text;
    }();
}

// Inside a table the arrows move the current row; Tab goes on to the next control at once.
TEST_F(TabWalk, ArrowsMoveInsideATableAndTabLeavesIt) {
    MainWindow& w = full_window();
    w.show_page(PageId::backups);
    QApplication::processEvents();
    QTableView* journal = w.backups_page()->journal();
    journal->setFocus(Qt::TabFocusReason);
    journal->setCurrentIndex(journal->model()->index(0, 0));
    QTest::keyClick(journal, Qt::Key_Down);
    QTest::keyClick(journal, Qt::Key_Down);
    EXPECT_EQ(journal->currentIndex().row(), 2);
    QTest::keyClick(journal, Qt::Key_Right);
    EXPECT_EQ(journal->currentIndex().column(), 1);
    QTest::keyClick(journal, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), journal);
    EXPECT_EQ(journal->currentIndex().row(), 2) << "Tab moved no cell";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), journal);
}

}  // namespace
}  // namespace hubui
