// The Muster page in the main window: right after Auctions, not in a scroll area, refreshing by
// itself every minute only in normal mode, and starting no read while the window's page stack is
// disabled for a job.

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>

#include "hub/account/account_texts.h"
#include "tests/ui/support/window_fixture.h"
#include "ui/pages/muster/muster_page.h"
#include "ui/window/main_window.h"

namespace hubui {
namespace {

using test::WindowTest;

bool read_shown(const mus::MusterPage* page) {
    return test::wait_until([page] { return page->has_data() && !page->reading(); });
}

// The fixture home's suite files are per character, and its one account file is cut short: the
// page read them and says so.
void expect_fixture_home_read(const mus::MusterPage* page) {
    EXPECT_EQ(page->findChild<QLabel*>("musStatus")->text(), "1 saved file could not be read and was left out.");
    EXPECT_EQ(page->main_stack()->currentIndex(), 1);
    EXPECT_EQ(page->findChild<QLabel*>("musNothing")->text(),
              QString::fromStdString(hub::muster_empty_text::no_characters()));
}

TEST_F(WindowTest, InBackgroundModeTheMusterPageNeverReadsByItself) {
    MainWindow& w = open_window();
    mus::MusterPage* page = w.muster_page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(w.navigation()->item(w.row_of(PageId::muster))->text(), "Muster");
    EXPECT_EQ(w.row_of(PageId::muster), w.row_of(PageId::auctions) + 1);
    EXPECT_EQ(w.page_stack()->widget(w.row_of(PageId::muster)), page);
    EXPECT_EQ(page->refresh_timer(), nullptr);
    // Chosen in the hidden window of background mode, the page is never shown and reads nothing.
    w.show_page(PageId::muster);
    test::wait_until([] { return false; }, 200);
    EXPECT_FALSE(page->has_data());
    EXPECT_FALSE(page->reading());
}

TEST_F(WindowTest, InNormalModeTheMusterPageRefreshesEveryMinute) {
    hub = std::make_unique<hub::Hub>(setup());
    window = make_window(MainWindow::Mode::Normal);
    QTimer* timer = window->muster_page()->refresh_timer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 60000);
}

TEST_F(WindowTest, WhileThePagesAreDisabledForAJobTheMusterPageStartsNoRead) {
    MainWindow& w = open_window();
    mus::MusterPage* page = w.muster_page();
    w.show();
    w.set_busy(true, "Backing up.");
    w.show_page(PageId::muster);
    ASSERT_EQ(w.current_page(), PageId::muster);
    EXPECT_FALSE(page->reading());
    EXPECT_EQ(page->findChild<QLabel*>("musStatus")->text(), "");

    // Once the job is over, the page reads when asked.
    w.set_busy(false, QString());
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        if (button->text() == "Refresh") button->click();
    }
    ASSERT_TRUE(read_shown(page));
    expect_fixture_home_read(page);
}

TEST_F(WindowTest, TheMusterPageReadsWhenChosenInAShownWindow) {
    MainWindow& w = open_window();
    w.show();
    w.show_page(PageId::muster);
    EXPECT_TRUE(w.chat_panel()->isHidden());
    ASSERT_TRUE(read_shown(w.muster_page()));
    expect_fixture_home_read(w.muster_page());
}

}  // namespace
}  // namespace hubui
