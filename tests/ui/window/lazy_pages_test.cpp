// The window builds each page when it is first shown: only "Your game" comes with the window, the
// stack holds a light placeholder for every other page until then, and what the refreshers,
// the jobs and the passes do meanwhile reaches a page when it is built.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>

#include <set>

#include "tests/ui/support/window_fixture.h"
#include "ui/auction/controller/auctions_controller.h"
#include "ui/auction/page/auctions_page.h"
#include "ui/settings/settings_page.h"
#include "ui/window/main_window.h"
#include "ui/window/pages/backups_page.h"
#include "ui/window/pages/restore_page.h"
#include "ui/window/pages/sessions_page.h"

namespace hubui {
namespace {

using test::WindowTest;

constexpr PageId every_page[] = {
    PageId::your_game,    PageId::auctions,        PageId::muster,   PageId::talent_planner, PageId::profession_planner,
    PageId::send_to_game, PageId::saved_data,      PageId::install,  PageId::backups,        PageId::restore,
    PageId::sessions,     PageId::getting_started, PageId::settings, PageId::about,
};

std::vector<PageId> built_pages(const MainWindow& w) {
    std::vector<PageId> built;
    for (const PageId id : every_page) {
        if (w.page_built(id)) built.push_back(id);
    }
    return built;
}

TEST_F(WindowTest, OnlyYourGameIsBuiltWithTheWindowAndTheOthersWaitAsPlaceholders) {
    MainWindow& w = open_window();
    EXPECT_EQ(built_pages(w), std::vector<PageId>{PageId::your_game});
    ASSERT_EQ(w.page_stack()->count(), w.navigation()->count());
    for (int row = 1; row < w.page_stack()->count(); ++row) {
        SCOPED_TRACE(w.navigation()->item(row)->text().toStdString());
        // Nothing inside: no widget to style, lay out or fill.
        EXPECT_TRUE(w.page_stack()->widget(row)->findChildren<QWidget*>().isEmpty());
    }
    // Refreshes, as after every job, build nothing.
    w.refresh_panels();
    w.refresh_start_at_login();
    w.refresh_install_count_line(QString());
    EXPECT_EQ(built_pages(w), std::vector<PageId>{PageId::your_game});
}

TEST_F(WindowTest, EachPageIsBuiltOnceWhenFirstShownInItsPlaceholdersPlace) {
    MainWindow& w = open_window();
    for (const PageId id : every_page) {
        const int row = w.row_of(id);
        SCOPED_TRACE(w.navigation()->item(row)->text().toStdString());
        QWidget* placeholder = w.page_stack()->widget(row);
        const bool was_built = w.page_built(id);
        w.show_page(id);
        EXPECT_TRUE(w.page_built(id));
        EXPECT_EQ(w.current_page(), id);
        EXPECT_EQ(w.page_stack()->currentIndex(), row);
        ASSERT_EQ(w.page_stack()->count(), w.navigation()->count());
        QWidget* page = w.page_stack()->widget(row);
        EXPECT_EQ(page == placeholder, was_built);
        EXPECT_FALSE(page->findChildren<QWidget*>().isEmpty());
        // Shown again later, the same page.
        w.show_page(PageId::your_game);
        w.show_page(id);
        EXPECT_EQ(w.page_stack()->widget(row), page);
    }
    // Every row still leads to its own page.
    for (int row = 0; row < w.navigation()->count(); ++row)
        EXPECT_EQ(w.row_of(w.page_at(row)), row);
    EXPECT_EQ(w.page_stack()->widget(w.row_of(PageId::auctions)), w.auctions()->page());
}

// Records every widget that moved to another parent with widgets in it: the move styles it again
// with everything it holds.
class FullMoves : public QObject {
public:
    std::set<const QObject*> moved;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ParentChange && watched->isWidgetType() &&
            watched->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly) != nullptr)
            moved.insert(watched);
        return false;
    }
};

TEST_F(WindowTest, EveryPageIsMadeWhereItStays) {
    FullMoves moves;
    qApp->installEventFilter(&moves);
    MainWindow& w = open_window();
    for (const PageId id : every_page) {
        SCOPED_TRACE(w.navigation()->item(w.row_of(id))->text().toStdString());
        w.show_page(id);
        QWidget* shown = w.page_stack()->widget(w.row_of(id));
        auto* area = qobject_cast<QScrollArea*>(shown);
        QWidget* page = area != nullptr ? area->widget() : shown;
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(moves.moved.count(page), 0U);
        EXPECT_EQ(moves.moved.count(shown), 0U);
    }
    qApp->removeEventFilter(&moves);
}

TEST_F(WindowTest, AnAccessorBuildsItsPageWithoutShowingIt) {
    MainWindow& w = open_window();
    BackupsPage* backups = w.backups_page();
    ASSERT_NE(backups, nullptr);
    EXPECT_TRUE(w.page_built(PageId::backups));
    EXPECT_EQ(w.current_page(), PageId::your_game);
    // Filled as when it is shown: the game versions of the scan.
    EXPECT_GT(backups->version_choice()->count(), 0);
    EXPECT_EQ(w.backups_page(), backups);
    EXPECT_EQ(built_pages(w), (std::vector<PageId>{PageId::your_game, PageId::backups}));
}

TEST_F(WindowTest, APageBuiltAfterAJobShowsWhatTheJobChanged) {
    MainWindow& w = open_window();
    w.show_page(PageId::backups);
    script.answers = {true};
    w.back_up_clicked();
    ASSERT_TRUE(wait_for_jobs());
    ASSERT_FALSE(w.page_built(PageId::restore));
    // The completion refreshed the pages that were there; the Restore page, built now, lists the
    // snapshot as it would have had it been built with the window.
    RestorePage* restore = w.restore_page();
    EXPECT_EQ(restore->backup_choice()->count(), 1);
    EXPECT_GT(restore->file_choice()->count(), 0);
}

TEST_F(WindowTest, ABackgroundPassBuildsNoPageAndTheSessionsPageShowsItsLookLater) {
    MainWindow& w = open_window();
    bool done = false;
    w.run_background_pass([&done] { done = true; });
    ASSERT_TRUE(test::wait_until([&] { return done && w.settled(); }));
    EXPECT_EQ(built_pages(w), std::vector<PageId>{PageId::your_game});
    ASSERT_FALSE(w.last_look_text().empty());
    EXPECT_TRUE(w.sessions_page()->archive_label()->text().contains(
        "Last look: " + QString::fromStdString(w.last_look_text()).toHtmlEscaped()));
}

TEST_F(WindowTest, ASettingsPageBuiltLaterShowsTheLastLineItWasGiven) {
    MainWindow& w = open_window();
    w.refresh_install_count_line(QStringLiteral("Your choice could not be saved."));
    ASSERT_FALSE(w.page_built(PageId::settings));
    EXPECT_TRUE(w.settings_page()->status_label()->text().startsWith("Your choice could not be saved. "));
    // Shown, it reads the state anew, as it always did.
    w.show_page(PageId::settings);
    EXPECT_FALSE(w.settings_page()->status_label()->text().startsWith("Your choice could not be saved."));
}

TEST_F(WindowTest, TheAuctionsPageIsMadeInThePageStackAndGoesWithTheWindow) {
    MainWindow& w = open_window();
    // Not through auctions(), which puts the page among the stack's pages.
    const QPointer<QWidget> page = w.findChild<QWidget*>(QStringLiteral("auctionsPage"));
    ASSERT_NE(page, nullptr) << "its controller makes it before the window shows it";
    EXPECT_EQ(page->parentWidget(), w.page_stack());
    EXPECT_EQ(w.page_stack()->indexOf(page), -1);
    // Nor does the window's show show it over the stack's pages.
    w.show();
    QApplication::processEvents();
    EXPECT_FALSE(page->isVisible());
    window.reset();
    EXPECT_EQ(page, nullptr);
}

}  // namespace
}  // namespace hubui
