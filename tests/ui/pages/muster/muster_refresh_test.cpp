// Reading the saved files on the page's own runner: the status line while it reads, refreshes asked
// for meanwhile collapsing into one rerun, the read skipped when nothing changed on disk, a
// changed file read again with the selection kept, no read while the page is disabled or hidden,
// a page that goes while it reads, and a first read that ends before the page's first frame.

#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/wait_until.h"
#include "tests/ui/pages/muster/muster_page_fixture.h"
#include "ui/pages/muster/muster_read.h"

namespace hubui::mus {
namespace {

using lw::test::FsOp;

// Without the account file cut short, so that a finished read leaves the status line empty.
class MusterRefreshTest : public test::MusterPageTest {
protected:
    MusterRefreshTest() { std::filesystem::remove(account.cut_short_path); }

    QPushButton* refresh_button() {
        for (QPushButton* button : page().findChildren<QPushButton*>()) {
            if (button->text() == "Refresh") return button;
        }
        ADD_FAILURE() << "no Refresh button";
        return nullptr;
    }
    // Waits for the reads to end and the status line to empty.
    bool read_done() {
        MusterPage& p = page();
        QLabel* status = child<QLabel>("musStatus");
        return test::settle_until([&] { return !p.reading() && status->text().isEmpty(); });
    }
    // The saved files are read whole through read_prefix, with the reader's size cap.
    int file_reads() const { return fs.calls(FsOp::read_prefix); }
};

// Writes down the page's paints, each with whether the page had its data then.
class PaintLog : public QObject {
public:
    PaintLog(MusterPage& page, std::vector<std::string>& log) : page_(page), log_(log) {
        page.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) log_.push_back(page_.has_data() ? "paint with data" : "paint");
        return false;
    }

private:
    MusterPage& page_;
    std::vector<std::string>& log_;
};

TEST_F(MusterRefreshTest, TheStatusLineSaysSoWhileTheRunnerReads) {
    MusterPage& p = page();
    p.show();
    EXPECT_TRUE(p.reading());
    EXPECT_EQ(text_of("musStatus"), "Reading the saved files...");
    ASSERT_TRUE(read_done());
    EXPECT_TRUE(p.has_data());
    EXPECT_EQ(list()->rowCount(), 12);
}

TEST_F(MusterRefreshTest, RefreshesAskedForWhileOneRunsBecomeOneForcedRerun) {
    shown_page();
    ASSERT_TRUE(read_done());
    int before = file_reads();
    refresh_button()->click();
    ASSERT_TRUE(read_done());
    const int per_read = file_reads() - before;
    ASSERT_GT(per_read, 0);

    const struct {
        int clicks;
        int reads;
    } cases[] = {{1, 1}, {2, 2}, {3, 2}, {6, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicks);
        before = file_reads();
        // The first click starts a read; its completion cannot run before this loop ends, so every
        // later click finds the runner busy.
        for (int i = 0; i < c.clicks; ++i)
            refresh_button()->click();
        ASSERT_TRUE(read_done());
        // Nothing changed on disk, so only a forced rerun reads the files again.
        EXPECT_EQ(file_reads() - before, c.reads * per_read);
    }
}

TEST_F(MusterRefreshTest, ShowingThePageAgainWithNothingChangedReadsOnlyTheSignature) {
    MusterPage& p = shown_page();
    ASSERT_TRUE(read_done());
    QHeaderView* header = list()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(6) + 4, 5));
    select("Cara");
    const QTableWidgetItem* first_cell = list()->item(0, 0);
    const int reads = file_reads();
    const int stats = fs.calls(FsOp::stat);

    p.hide();
    p.show();
    EXPECT_TRUE(p.reading());
    ASSERT_TRUE(read_done());
    EXPECT_EQ(file_reads(), reads);
    EXPECT_GT(fs.calls(FsOp::stat), stats) << "the files' sizes and times were looked at";
    // The same cells, sort and selection: nothing was filled again.
    EXPECT_EQ(list()->item(0, 0), first_cell);
    EXPECT_EQ(list()->horizontalHeaderItem(6)->text(), "Gold \u25B2");
    EXPECT_EQ(p.selected_key().name, "Cara");
}

TEST_F(MusterRefreshTest, AChangedFileIsReadAgainAndTheSelectedCharacterStaysSelected) {
    MusterPage& p = shown_page();
    ASSERT_TRUE(read_done());
    select("Cara");
    std::string text(test::second_forever_account);
    const std::string marker = "\t\t\t[\"Ashbury\"] = {\n";
    text.insert(text.find(marker) + marker.size(),
                "\t\t\t\t[\"Zed\"] = { [\"faction\"] = \"Horde\", [\"classFile\"] = \"MONK\", [\"level\"] = 70 },\n");
    temp.write("World of Warcraft/_forever_/WTF/Account/ACCT3/SavedVariables/CorvaneSuite.lua", text);

    p.hide();
    p.show();
    ASSERT_TRUE(read_done());
    EXPECT_EQ(list()->rowCount(), 13);
    EXPECT_GE(row_named("Zed"), 0);
    EXPECT_EQ(p.selected_key().name, "Cara");
    const int row = list()->selectionModel()->selectedRows().front().row();
    EXPECT_EQ(list()->item(row, 0)->text(), "Cara");
    EXPECT_EQ(text_of("musName"), "Cara (Ashbury)");
}

// A read makes the list's rows for the pickers' choices as they were when it began. A choice the
// new data no longer offers gives way to the picker's first entry, and the list shows the rows for
// that one.
TEST_F(MusterRefreshTest, ARealmChosenThatTheNewReadNoLongerHasGivesWayToEveryRealm) {
    MusterPage& p = shown_page();
    ASSERT_TRUE(read_done());
    const std::string path = "World of Warcraft/_forever_/WTF/Account/ACCT3/SavedVariables/CorvaneSuite.lua";
    std::string text(test::second_forever_account);
    const std::string marker = "\t\t[\"realms\"] = {\n";
    text.insert(text.find(marker) + marker.size(),
                "\t\t\t[\"Farshore\"] = { [\"Zed\"] = { [\"faction\"] = \"Horde\", [\"level\"] = 70 } },\n");
    temp.write(path, text);
    p.hide();
    p.show();
    ASSERT_TRUE(read_done());
    choose("musRealm", "Farshore");
    EXPECT_EQ(column(list(), 0), QStringList{"Zed"});

    temp.write(path, test::second_forever_account);
    refresh_button()->click();
    ASSERT_TRUE(read_done());
    EXPECT_EQ(child<QComboBox>("musRealm")->currentText(), "Every realm");
    EXPECT_EQ(list()->rowCount(), 12);
    EXPECT_LT(row_named("Zed"), 0);
}

TEST_F(MusterRefreshTest, ADisabledPageStartsNoRead) {
    QWidget window;
    MusterPage::Options options;
    options.now = [] { return hub::test::fixture_now; };
    auto* p = new MusterPage(hub(), options, &window);
    const int lists = fs.calls(FsOp::list);
    // The window disables its pages while one of its jobs may replace the Hub's game scan.
    window.setEnabled(false);
    window.show();
    p->refresh(true);
    QTest::qWait(20);
    EXPECT_FALSE(p->reading());
    EXPECT_FALSE(p->has_data());
    EXPECT_EQ(fs.calls(FsOp::list), lists);
    EXPECT_EQ(p->findChild<QLabel*>("musStatus")->text(), "");

    window.setEnabled(true);
    p->refresh(false);
    EXPECT_TRUE(p->reading());
    ASSERT_TRUE(test::settle_until([p] { return !p->reading() && p->has_data(); }));
}

TEST_F(MusterRefreshTest, WithoutAutomaticRefreshThePageReadsOnlyWhenShownOrAsked) {
    MusterPage& p = page(false);
    EXPECT_EQ(p.refresh_timer(), nullptr);
    QTest::qWait(50);
    EXPECT_FALSE(p.reading());
    EXPECT_FALSE(p.has_data());
    EXPECT_EQ(fs.calls(FsOp::stat), 0);
}

TEST_F(MusterRefreshTest, TheMinuteTimerReadsOnlyWhileThePageIsShown) {
    MusterPage& p = page(true);
    QTimer* timer = p.refresh_timer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 60000);
    EXPECT_TRUE(timer->isActive());

    // Hidden: the ticks do nothing.
    timer->start(1);
    QTest::qWait(30);
    EXPECT_FALSE(p.has_data());
    EXPECT_EQ(fs.calls(FsOp::stat), 0);

    timer->stop();
    p.show();
    ASSERT_TRUE(read_done());
    const int stats = fs.calls(FsOp::stat);
    const int reads = file_reads();
    timer->start(1);
    ASSERT_TRUE(test::settle_until([&] { return fs.calls(FsOp::stat) > stats; }));
    timer->stop();
    ASSERT_TRUE(read_done());
    EXPECT_EQ(file_reads(), reads) << "a tick with nothing changed reads no file";
}

TEST_F(MusterRefreshTest, APageThatGoesWhileItReadsWaitsForTheRead) {
    std::atomic<bool> entered{false};
    std::atomic<bool> finished{false};
    fs.before_nth(FsOp::read_prefix, file_reads() + 1, [&] {
        entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        finished = true;
    });
    page().show();
    ASSERT_TRUE(lw::test::wait_until([&] { return entered.load(); }));
    drop_page();
    EXPECT_TRUE(finished.load());
    // The read's completion, queued to a page that is gone, is dropped.
    QTest::qWait(20);
}

// The first open builds and paints the page in one wait of the window. A read that ends meanwhile
// is shown after that frame, and only once the window's timers had their turn: opening and filling
// are two waits, not one.
TEST_F(MusterRefreshTest, AReadThatEndsBeforeTheFirstFrameIsShownAfterTheWindowHadItsTurn) {
    MusterPage& p = page();
    std::vector<std::string> log;
    PaintLog paints(p, log);
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (log.empty() || log.back() != "tick") log.push_back(p.has_data() ? "tick with data" : "tick");
    });
    ticker.start(0);
    p.show();
    // Nothing is painted while the GUI thread waits here, and the small read ends on its worker.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(read_done());
    ASSERT_TRUE(test::settle_until([&] { return std::count(log.begin(), log.end(), "paint with data") > 0; }));
    ticker.stop();
    // From the first paint on; the timers may tick before it.
    const auto first_paint =
        std::find_if(log.begin(), log.end(), [](const std::string& s) { return s.starts_with("paint"); });
    const std::vector<std::string> first(first_paint, std::find(log.begin(), log.end(), "paint with data") + 1);
    EXPECT_EQ(first, (std::vector<std::string>{"paint", "tick", "paint with data"}));
    EXPECT_EQ(list()->rowCount(), 12);
}

// A page that is shown but not painted (a minimised window) still takes its read, after a wait.
TEST_F(MusterRefreshTest, APageNeverPaintedStillShowsItsRead) {
    MusterPage& p = page();
    p.setUpdatesEnabled(false);
    std::vector<std::string> log;
    PaintLog paints(p, log);
    p.show();
    ASSERT_TRUE(read_done());
    EXPECT_TRUE(p.has_data());
    EXPECT_EQ(list()->rowCount(), 12);
    EXPECT_TRUE(log.empty()) << "the page was painted; this case needs one that is not";
}

TEST(MusterRead, TheSignatureDecidesWhetherTheFilesAreRead) {
    lw::test::TempFolder temp;
    const hub::test::FixtureAccount account = hub::test::write_fixture_account(temp);
    const std::vector<lw::WowFlavor> installs{account.classic, account.forever};
    const struct {
        bool forced;
        bool same_signature;
        bool read;
    } cases[] = {{false, true, false}, {true, true, true}, {false, false, true}, {true, false, true}};
    lw::test::FaultyFileSystem fs;
    const std::string signature = hub::muster_files_signature(&fs, installs);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.forced) + std::to_string(c.same_signature));
        const int reads = fs.calls(FsOp::read_prefix);
        MusterReadResult result;
        read_muster_data(&fs, installs, c.forced, c.same_signature ? signature : "older", result);
        EXPECT_EQ(result.signature, signature);
        EXPECT_EQ(result.unchanged, !c.read);
        EXPECT_EQ(result.data != nullptr, c.read);
        EXPECT_EQ(fs.calls(FsOp::read_prefix) > reads, c.read);
        if (c.read) {
            EXPECT_EQ(result.data->characters.size(), 10u);
        }
    }
}

}  // namespace
}  // namespace hubui::mus
