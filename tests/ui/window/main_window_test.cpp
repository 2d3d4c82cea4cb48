// The frame of the main window on the fixture home: navigation by page, the splitter, the status
// bar and the busy state, closing while busy, the timers of each mode.

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>

#include "tests/ui/support/window_fixture.h"
#include "ui/auction/controller/auctions_controller.h"
#include "ui/pages/muster/muster_page.h"
#include "ui/pages/talents/talent_page.h"
#include "ui/window/main_window.h"
#include "ui/window/pages/install_page.h"

namespace hubui {
namespace {

using test::WindowTest;

// Collects the row texts from top to bottom so that the whole list is compared at once: a missing,
// extra or swapped row fails with both lists printed. An empty list gives an empty vector.
std::vector<std::string> row_texts(const QListWidget* nav) {
    std::vector<std::string> texts;
    for (int row = 0; row < nav->count(); ++row)
        texts.push_back(nav->item(row)->text().toStdString());
    return texts;
}

// Checks the window as it is made, before anything shows it. The sizes are therefore those the
// window sets itself, not what a desktop made of them.
TEST_F(WindowTest, FrameTitleSizesAndColumns) {
    MainWindow& w = open_window();
    EXPECT_EQ(w.windowTitle(), "Corvane Hub");
    EXPECT_EQ(w.size(), QSize(1180, 760));
    EXPECT_EQ(w.minimumSize(), QSize(960, 600));
    EXPECT_FALSE(w.isVisible());

    QListWidget* nav = w.navigation();
    EXPECT_EQ(nav->objectName(), "nav");
    // Equal minimum and maximum pin the column at 196 px, so dragging the splitter's handle cannot
    // change its width.
    EXPECT_EQ(nav->minimumWidth(), 196);
    EXPECT_EQ(nav->maximumWidth(), 196);
    EXPECT_EQ(row_texts(nav), (std::vector<std::string>{
                                  "Your game", "Auctions", "Muster", "Talent planner", "Profession planner",
                                  "Send to game", "Saved data", "Install or update", "Backups", "Restore from a backup",
                                  "Sessions and deaths", "Getting started", "Settings", "About"}));

    // The cast gives null for any other kind of central widget, and the assert then ends the test
    // before the pointer is used.
    auto* splitter = qobject_cast<QSplitter*>(w.centralWidget());
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->orientation(), Qt::Horizontal);
    EXPECT_FALSE(splitter->childrenCollapsible());
    EXPECT_EQ(splitter->handleWidth(), 1);
    EXPECT_EQ(splitter->widget(0), nav);
    EXPECT_EQ(splitter->widget(1), w.page_stack());
    ASSERT_EQ(splitter->count(), 3);
    EXPECT_EQ(splitter->widget(2), w.chat_panel());
    EXPECT_EQ(w.chat_panel()->objectName(), "chat");

    // Every page sits in a frameless, resizable scroll area but the Auctions and Muster pages, whose
    // tabs, lists and tables scroll on their own under their headers, and the Talent planner, whose
    // trees take its whole height. Each page is built when it is first shown.
    ASSERT_EQ(w.page_stack()->count(), nav->count());
    // Replaces the placeholders with real pages first. A placeholder is no scroll area, so the
    // casts further down would give null for any page not yet shown.
    for (int row = 0; row < nav->count(); ++row)
        w.show_page(w.page_at(row));
    // The loop leaves the last row, About, current. Going back here is what lets the closing
    // checks find row 0 and "Your game".
    w.show_page(PageId::your_game);
    ASSERT_NE(w.auctions(), nullptr);
    EXPECT_EQ(w.page_stack()->widget(1), w.auctions()->page());
    EXPECT_EQ(w.auctions()->page()->objectName(), "auctionsPage");
    ASSERT_NE(w.muster_page(), nullptr);
    EXPECT_EQ(w.page_stack()->widget(2), w.muster_page());
    EXPECT_EQ(w.muster_page()->objectName(), "musterPage");
    const int talents = w.row_of(PageId::talent_planner);
    ASSERT_NE(w.talent_page(), nullptr);
    EXPECT_EQ(w.page_stack()->widget(talents), w.talent_page());
    EXPECT_EQ(w.talent_page()->objectName(), "talentPage");
    for (int i = 0; i < w.page_stack()->count(); ++i) {
        // Of the 14 rows, these three hold their page directly in the stack, so the other 11 have
        // to be scroll areas. A new page without a scroll area needs an exception here too.
        if (i == 1 || i == 2 || i == talents) continue;
        auto* area = qobject_cast<QScrollArea*>(w.page_stack()->widget(i));
        ASSERT_NE(area, nullptr) << i;
        EXPECT_EQ(area->frameShape(), QFrame::NoFrame);
        EXPECT_TRUE(area->widgetResizable());
        EXPECT_EQ(area->widget()->objectName(), "page") << i;
    }
    EXPECT_EQ(nav->currentRow(), 0);
    EXPECT_EQ(w.current_page(), PageId::your_game);
}

TEST_F(WindowTest, PagesAreFoundByTheirIdsAndRowsFollowTheOrderOfTheList) {
    MainWindow& w = open_window();
    // Pairs each id with its literal row, so moving a page in the list fails here. The table goes
    // from 9 to 12: Sessions and Getting started, rows 10 and 11, are left out of it but are shown
    // in the loop that follows.
    const struct {
        PageId id;
        int row;
    } rows[] = {
        {PageId::your_game, 0},
        {PageId::auctions, 1},
        {PageId::muster, 2},
        {PageId::talent_planner, 3},
        {PageId::profession_planner, 4},
        {PageId::send_to_game, 5},
        {PageId::saved_data, 6},
        {PageId::install, 7},
        {PageId::backups, 8},
        {PageId::restore, 9},
        {PageId::settings, 12},
        {PageId::about, 13},
    };
    // Checks the lookup both ways, from id to row and from row to id: Restore must give 9, and 9
    // must give Restore.
    for (const auto& r : rows) {
        EXPECT_EQ(w.row_of(r.id), r.row) << static_cast<int>(r.id);
        if (r.row >= 0) {
            EXPECT_EQ(w.page_at(r.row), r.id);
        }
    }
    // These ids are out of list order, so most steps jump over rows, and the stack's index must
    // still follow the id. They are the ten pages that leave the chat in place.
    for (const PageId id :
         {PageId::restore, PageId::about, PageId::send_to_game, PageId::saved_data, PageId::getting_started,
          PageId::settings, PageId::backups, PageId::install, PageId::sessions, PageId::your_game}) {
        w.show_page(id);
        EXPECT_EQ(w.current_page(), id);
        EXPECT_EQ(w.page_stack()->currentIndex(), w.row_of(id));
        // Asks isHidden, not isVisible: the window itself is not shown, so isVisible would be
        // false for the panel in either case.
        EXPECT_FALSE(w.chat_panel()->isHidden());
    }
    // The Auctions page and the planners take the chat's room.
    w.show_page(PageId::auctions);
    EXPECT_EQ(w.current_page(), PageId::auctions);
    EXPECT_EQ(w.page_stack()->currentIndex(), 1);
    EXPECT_TRUE(w.chat_panel()->isHidden());
    w.show_page(PageId::muster);
    EXPECT_EQ(w.current_page(), PageId::muster);
    EXPECT_EQ(w.page_stack()->currentIndex(), 2);
    EXPECT_TRUE(w.chat_panel()->isHidden());
    // Returning to a page with chat proves that the panel comes back, and that the next page hides
    // it anew instead of finding it already hidden. The Talent planner then follows another wide
    // page directly, where the panel has to stay hidden.
    w.show_page(PageId::your_game);
    EXPECT_FALSE(w.chat_panel()->isHidden());
    w.show_page(PageId::profession_planner);
    EXPECT_EQ(w.page_stack()->currentIndex(), w.row_of(PageId::profession_planner));
    EXPECT_TRUE(w.chat_panel()->isHidden());
    w.show_page(PageId::talent_planner);
    EXPECT_EQ(w.current_page(), PageId::talent_planner);
    EXPECT_TRUE(w.chat_panel()->isHidden());
    w.show_page(PageId::your_game);
    EXPECT_EQ(w.current_page(), PageId::your_game);
}

// Needs no window, since the rule depends on the page id alone. The two lists hold 4 and 10 ids,
// together the 14 pages of the navigation; a new page has to be added to one of them by hand.
TEST(PageIds, TheChatMakesRoomForTheWidePages) {
    for (const PageId id : {PageId::auctions, PageId::muster, PageId::talent_planner, PageId::profession_planner})
        EXPECT_TRUE(page_hides_chat(id)) << static_cast<int>(id);
    for (const PageId id :
         {PageId::your_game, PageId::send_to_game, PageId::saved_data, PageId::install, PageId::backups,
          PageId::restore, PageId::sessions, PageId::getting_started, PageId::settings, PageId::about})
        EXPECT_FALSE(page_hides_chat(id)) << static_cast<int>(id);
}

TEST_F(WindowTest, StatusBarShowsOnlyWhileBusyAndLocksTheColumns) {
    MainWindow& w = open_window();
    EXPECT_TRUE(w.statusBar()->isHidden());
    EXPECT_FALSE(w.statusBar()->isSizeGripEnabled());
    // With plain text, a message holding markup characters, such as a path with "<" in it, is
    // shown as it is written.
    EXPECT_EQ(w.status_label()->textFormat(), Qt::PlainText);
    // A minimum and maximum of both 0 put a QProgressBar into its busy state, which moves without
    // claiming a percentage.
    EXPECT_EQ(w.busy_bar()->minimum(), 0);
    EXPECT_EQ(w.busy_bar()->maximum(), 0);
    EXPECT_FALSE(w.busy_bar()->isTextVisible());

    w.set_busy(true, "Backing up.");
    EXPECT_FALSE(w.statusBar()->isHidden());
    EXPECT_EQ(w.status_label()->text(), "Backing up.");
    // Both columns are locked, so during a job the user can neither change page nor press anything
    // on the current one.
    EXPECT_FALSE(w.navigation()->isEnabled());
    EXPECT_FALSE(w.page_stack()->isEnabled());

    // The text given along with false is dropped: the label ends up empty, so no old message is
    // there when the bar next appears.
    w.set_busy(false, "ignored");
    EXPECT_TRUE(w.statusBar()->isHidden());
    EXPECT_EQ(w.status_label()->text(), "");
    EXPECT_TRUE(w.navigation()->isEnabled());
    EXPECT_TRUE(w.page_stack()->isEnabled());
}

// sendEvent delivers the event before it returns, so the answer can be read on the next line. A
// close event starts out accepted, so this shows that the idle window did not refuse it.
TEST_F(WindowTest, ClosingWhenIdleIsAccepted) {
    MainWindow& w = open_window();
    QCloseEvent event;
    QCoreApplication::sendEvent(&w, &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_EQ(w.status_label()->text(), "");
}

// The intervals are set although neither timer runs: 60000 ms is one minute and 2000 ms two
// seconds.
TEST_F(WindowTest, BackgroundModeRunsNoTimer) {
    MainWindow& w = open_window();
    EXPECT_FALSE(w.look_again_timer()->isActive());
    EXPECT_EQ(w.look_again_timer()->interval(), 60000);
    EXPECT_EQ(w.game_timer()->interval(), 2000);
    // In background mode the install page is checked once and not polled.
    w.show_page(PageId::install);
    EXPECT_FALSE(w.game_timer()->isActive());
}

// The mode is given when the window is made and open_window gives background mode, so this test
// makes the hub and the window itself.
TEST_F(WindowTest, NormalModeLooksAgainEveryMinuteAndPollsTheGameOnlyOnTheInstallPage) {
    hub = std::make_unique<hub::Hub>(setup());
    window = make_window(MainWindow::Mode::Normal);
    MainWindow& w = *window;
    EXPECT_TRUE(w.look_again_timer()->isActive());
    EXPECT_FALSE(w.game_timer()->isActive());
    w.show_page(PageId::install);
    // The poll follows the page: it starts on entering Install, stops on leaving it and starts
    // again on return.
    EXPECT_TRUE(w.game_timer()->isActive());
    w.show_page(PageId::backups);
    EXPECT_FALSE(w.game_timer()->isActive());
    w.show_page(PageId::install);
    EXPECT_TRUE(w.game_timer()->isActive());
    // A hidden window stops its poll at the next tick.
    w.game_timer_tick();
    // The window was never shown, yet choosing the page started the timer; it is the tick that
    // looks at visibility. Calling the tick directly saves waiting two seconds for it.
    EXPECT_FALSE(w.game_timer()->isActive());
    // The start-up look at the archive runs from the event loop, not in the constructor.
    EXPECT_EQ(w.last_look_text(), "");
    // Must come after the check for an empty text, because waiting lets the event loop run and
    // with it the first look.
    ASSERT_TRUE(test::wait_until([&] { return !w.last_look_text().empty(); }));
}

}  // namespace
}  // namespace hubui
