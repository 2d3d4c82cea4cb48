// The Auctions page in the main window: the row after "Your game", a sync from what is kept each
// time the page is shown and after a look that found the game's files changed, its tabs made only
// once shown, the Hub's game scan read only while no job of the window runs, and the window going
// while the page's job runs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QStackedWidget>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/ui/support/window_fixture.h"
#include "ui/auction/controller/auctions_controller.h"
#include "ui/auction/page/auctions_page.h"
#include "ui/window/pages/backups_page.h"

namespace hubui {
namespace {

using test::WindowTest;

class AuctionsWindowTest : public WindowTest {
protected:
    auc::AuctionsController& auctions() { return *window->auctions(); }
    bool auctions_settled() {
        return test::wait_until([this] { return window->auctions()->settled(); });
    }
    // Where the fixture's characters of WoW Forever live.
    std::string saved_character() const {
        return std::string("home/") + test::game_below_home +
               "/_forever_/WTF/Account/ACC1/Mistvale/Aldra/SavedVariables/CorvaneSuite.lua";
    }
};

// The controller makes the page's frame, which the window's first frame does not show: in normal
// mode it comes right after that frame (or when asked for first), in background mode with the
// window.
TEST_F(AuctionsWindowTest, InNormalModeTheControllerComesAfterTheFirstFrame) {
    hub = std::make_unique<hub::Hub>(setup());
    window = make_window(MainWindow::Mode::Normal);
    MainWindow& w = *window;
    EXPECT_FALSE(w.auctions_made());
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<auc::AuctionsPage*>(top), nullptr) << "no page is made with the window";
    w.show();
    ASSERT_TRUE(test::wait_until([&] { return w.auctions_made(); }));
    EXPECT_FALSE(w.page_built(PageId::auctions)) << "its page still waits to be shown";
    // Its first refresh is counted from then, as it was from the window's making.
    EXPECT_TRUE(w.auctions()->start_timer()->isActive());

    window.reset();
    window = make_window(MainWindow::Mode::Normal);
    ASSERT_NE(window->auctions(), nullptr) << "asked for before the first frame";
    EXPECT_TRUE(window->auctions_made());

    window.reset();
    EXPECT_TRUE(open_window().auctions_made()) << "background mode";
}

TEST_F(AuctionsWindowTest, ShowingThePageSyncsFromWhatIsKept) {
    MainWindow& w = open_window();
    ASSERT_NE(w.auctions(), nullptr);
    EXPECT_EQ(w.navigation()->item(w.row_of(PageId::auctions))->text(), "Auctions");
    EXPECT_EQ(w.page_stack()->widget(w.row_of(PageId::auctions)), auctions().page());
    EXPECT_EQ(auctions().snapshot(), nullptr) << "nothing before the page is shown";

    w.show_page(PageId::auctions);
    ASSERT_TRUE(auctions_settled());
    const auto first = auctions().snapshot();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(auctions().page()->snapshot(), first);
    EXPECT_TRUE(auction_server.calls().empty()) << "a sync from what is kept asks the price server nothing";

    w.show_page(PageId::your_game);
    w.show_page(PageId::auctions);
    ASSERT_TRUE(auctions_settled());
    EXPECT_NE(auctions().snapshot(), first) << "each visit syncs again";
}

TEST_F(AuctionsWindowTest, ALookThatFoundChangedFilesSyncsAgain) {
    // A file the look passes over counts as changed at every look: none here.
    std::filesystem::remove(temp.at(std::string("home/") + test::game_below_home +
                                    "/_forever_/WTF/Account/ACC2/SavedVariables/CorvaneSuite.lua"));
    MainWindow& w = open_window();
    w.look_again();
    ASSERT_TRUE(wait_for_jobs());
    ASSERT_TRUE(auctions_settled());
    const auto after_first = auctions().snapshot();
    ASSERT_NE(after_first, nullptr) << "the first look saw every saved file as new";

    w.look_again();
    ASSERT_TRUE(wait_for_jobs());
    ASSERT_TRUE(auctions_settled());
    EXPECT_EQ(auctions().snapshot(), after_first) << "nothing changed, nothing to sync";

    temp.write(saved_character(), "CorvaneSuiteCharDB = {\n\t[\"level\"] = 160,\n}\n");
    w.look_again();
    ASSERT_TRUE(wait_for_jobs());
    ASSERT_TRUE(auctions_settled());
    EXPECT_NE(auctions().snapshot(), after_first);
}

TEST_F(AuctionsWindowTest, NoTabIsMadeUntilThePageIsShownAndThenOnlyTheOneInView) {
    MainWindow& w = open_window();
    auc::AuctionsPage* page = auctions().page();
    for (int tab = 0; tab < 5; ++tab)
        EXPECT_EQ(page->tab_widget(tab), nullptr) << "the window starts without the page's tabs: " << tab;
    // A look that found the files changed syncs while another page is shown: still none is made.
    auctions().request_sync();
    ASSERT_TRUE(auctions_settled());
    ASSERT_NE(page->snapshot(), nullptr);
    EXPECT_EQ(page->tab_widget(0), nullptr);

    // Shown as the player sees it: the window on screen, the page chosen.
    w.show();
    w.show_page(PageId::auctions);
    ASSERT_TRUE(auctions_settled());
    ASSERT_NE(page->tab_widget(0), nullptr);
    EXPECT_TRUE(page->tab_widget(0)->isVisible());
    for (int tab = 1; tab < 5; ++tab)
        EXPECT_EQ(page->tab_widget(tab), nullptr) << tab;
}

TEST_F(AuctionsWindowTest, TheGameScanIsReadOnlyWhileNoJobOfTheWindowRuns) {
    MainWindow& w = open_window();
    w.backups_page()->version_choice()->setCurrentIndex(1);
    gated.close_gate();
    script.answers = {true};
    w.back_up_clicked();
    ASSERT_FALSE(w.jobs_idle());
    auctions().request_sync();
    gated.open_gate();
    ASSERT_TRUE(wait_for_jobs());
    ASSERT_TRUE(auctions_settled());
    ASSERT_NE(auctions().snapshot(), nullptr);
    EXPECT_TRUE(auctions().snapshot()->realms.empty()) << "the scan was not read while the back-up ran";

    auctions().request_sync();
    ASSERT_TRUE(auctions_settled());
    EXPECT_EQ(auctions().snapshot()->realms, (std::vector<std::string>{"Ashbury", "Mistvale"}));
}

TEST_F(AuctionsWindowTest, TheWindowGoesWhileThePagesJobRuns) {
    MainWindow& w = open_window();
    gated.close_gate_to_reads();
    w.show_page(PageId::auctions);
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));
    ASSERT_FALSE(auctions().settled());
    QPointer<auc::AuctionsPage> page = auctions().page();
    // The gate opens as the controller waits for its job, as a slow disk would answer at last.
    std::thread opener([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gated.open_gate();
    });
    window.reset();
    opener.join();
    EXPECT_TRUE(page.isNull()) << "the page went with the window";
}

}  // namespace
}  // namespace hubui
