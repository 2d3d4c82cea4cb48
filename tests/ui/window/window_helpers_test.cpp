/*
 * Exercises the helpers for delayed calls, queued calls, page scroll areas and value trees. Delays
 * are first driven by a hand-moved clock, so the remaining wait can be checked to the millisecond,
 * then once by the real event loop. The tests of dropped calls destroy the receiver before events
 * are processed, then wait for a later call to arrive as proof that the dropped one had its
 * chance. The widget tests check the resulting geometry and item texts.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "tests/ui/support/window_fixture.h"
#include "ui/window/window_helpers.h"

namespace hubui {
namespace {

using test::wait_until;

// A clock the test moves by hand, and shots the test fires by hand.
struct HandClock {
    qint64 now = 1000;
    std::vector<std::pair<int, std::function<void()>>> shots;

    // Both lambdas keep a pointer to this object, so it must stay in place and outlive every use
    // of the clock it hands out.
    LaterClock clock() {
        LaterClock c;
        c.now_ms = [this] { return now; };
        c.single_shot = [this](QObject*, int ms, std::function<void()> shot) {
            shots.emplace_back(ms, std::move(shot));
        };
        return c;
    }
    // Fires the newest shot after `elapsed` milliseconds.
    void fire_after(qint64 elapsed) {
        now += elapsed;
        // Moved out before the call because running it may append to shots, and a reallocation
        // would destroy a function still executing. The emptied entry stays in the list, so its
        // size counts every shot ever asked for. At least one shot must exist.
        std::function<void()> shot = std::move(shots.back().second);
        shot();
    }
};

// The clock starts at 1000, so the action is due at 1100: at 1050 another 50 ms are asked for, at
// 1099 one more, and at 1100 it runs without a further shot.
TEST(RunLater, AShotThatFiresEarlyWaitsForWhatIsMissing) {
    QObject owner;
    HandClock hand;
    int runs = 0;
    run_later(
        &owner, 100, [&] { ++runs; }, hand.clock());
    ASSERT_EQ(hand.shots.size(), 1u);
    EXPECT_EQ(hand.shots[0].first, 100);

    hand.fire_after(50);  // 50 ms early
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(hand.shots.size(), 2u);
    EXPECT_EQ(hand.shots[1].first, 50);

    hand.fire_after(49);  // still 1 ms early
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(hand.shots.size(), 3u);
    EXPECT_EQ(hand.shots[2].first, 1);

    hand.fire_after(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(hand.shots.size(), 3u);
}

TEST(RunLater, AShotOnTimeOrLateRunsAtOnce) {
    QObject owner;
    // 100 is the boundary: a shot exactly on time already counts as due.
    for (const qint64 elapsed : {100, 101, 5000}) {
        HandClock hand;
        int runs = 0;
        run_later(
            &owner, 100, [&] { ++runs; }, hand.clock());
        hand.fire_after(elapsed);
        EXPECT_EQ(runs, 1) << elapsed;
        EXPECT_EQ(hand.shots.size(), 1u) << elapsed;
    }
}

TEST(RunLater, RunsLaterOnTheOwnersThreadAndNeverForAGoneOwner) {
    QObject owner;
    auto gone = std::make_unique<QObject>();
    bool ran = false;
    bool ran_for_gone = false;
    run_later(gone.get(), 1, [&] { ran_for_gone = true; });
    run_later(&owner, 20, [&] { ran = true; });
    // Destroyed before the event loop turns. Its 1 ms delay is shorter than the 20 ms one, so
    // waiting for the second call gives the first ample time to show itself.
    gone.reset();
    EXPECT_FALSE(ran);
    ASSERT_TRUE(wait_until([&] { return ran; }));
    EXPECT_FALSE(ran_for_gone);
}

TEST(PostQueued, RunsOnTheTargetsThreadFromAWorker) {
    QObject target;
    std::atomic<bool> posted{false};
    Qt::HANDLE ran_on = nullptr;
    std::thread worker([&] {
        post_queued(
            &target, [&] { ran_on = QThread::currentThreadId(); }, Qt::QueuedConnection);
        posted = true;
    });
    // Joining first means the worker is finished before ran_on is read, and this thread has
    // processed no events yet, so the call must still be pending.
    worker.join();
    EXPECT_TRUE(posted);
    EXPECT_EQ(ran_on, nullptr);  // queued, not run on the worker
    ASSERT_TRUE(wait_until([&] { return ran_on != nullptr; }));
    EXPECT_EQ(ran_on, QThread::currentThreadId());
}

TEST(PostQueued, DroppedWhenTheTargetGoesFirst) {
    auto target = std::make_unique<QObject>();
    QObject sentinel;
    bool ran = false;
    bool sentinel_ran = false;
    post_queued(
        target.get(), [&] { ran = true; }, Qt::QueuedConnection);
    target.reset();
    // Queued calls to one thread are delivered in posting order, so once the sentinel has run, the
    // earlier call would have run too.
    post_queued(
        &sentinel, [&] { sentinel_ran = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(wait_until([&] { return sentinel_ran; }));
    EXPECT_FALSE(ran);
}

TEST(WindowHelpers, ScrollAreaIsFramelessAndResizable) {
    auto* page = new QLabel("page");
    std::unique_ptr<QScrollArea> area(make_page_scroll_area());
    // The area takes ownership of the page, so only the area is held by a smart pointer.
    area->setWidget(page);
    EXPECT_EQ(area->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(area->widgetResizable());
    EXPECT_EQ(area->widget(), page);
}

// A page wider than its area is reached by a sideways scroll bar, also when the page grew while
// the area was not on screen.
TEST(WindowHelpers, ScrollAreaScrollsSidewaysToAPageGrownWhileHidden) {
    QWidget holder;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* wide = new QLabel("wide");
    layout->addWidget(wide);
    QScrollArea* area = make_page_scroll_area(&holder);
    area->setWidget(page);
    area->resize(300, 200);
    holder.show();
    QApplication::processEvents();
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);

    area->hide();
    wide->setMinimumWidth(700);
    // Lets the layout take in the new minimum while the area is still hidden. The page then needs
    // 700 pixels in a view at most 300 wide, leaving at least 400 to scroll.
    QApplication::processEvents();
    area->show();
    QApplication::processEvents();
    EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
    EXPECT_GE(page->width(), 700);
}

TEST(WindowHelpers, ValueTreeKeepsOrderAndDepth) {
    hub::SavedValueNode node{
        "alts", "2 entries", {{"Ashbury", "1 entry", {{"Alice", "60", {}}}}, {"x", "\"<b>\"", {}}}};
    QTreeWidget tree;
    auto* root = new QTreeWidgetItem(&tree, {"CorvaneSuiteDB", "1 entry"});
    fill_value_tree(root, node);
    // The node becomes a child of the given root rather than filling the root itself.
    ASSERT_EQ(root->childCount(), 1);
    QTreeWidgetItem* alts = root->child(0);
    EXPECT_EQ(alts->text(0), "alts");
    EXPECT_EQ(alts->text(1), "2 entries");
    ASSERT_EQ(alts->childCount(), 2);
    EXPECT_EQ(alts->child(0)->text(0), "Ashbury");
    ASSERT_EQ(alts->child(0)->childCount(), 1);
    EXPECT_EQ(alts->child(0)->child(0)->text(1), "60");
    // Quotes and angle brackets must arrive as plain characters, neither stripped nor escaped.
    EXPECT_EQ(alts->child(1)->text(1), "\"<b>\"");
    EXPECT_EQ(alts->child(1)->childCount(), 0);
}

}  // namespace
}  // namespace hubui
