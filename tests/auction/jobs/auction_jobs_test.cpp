/*
 * Runs the auction jobs on a real worker thread and checks which thread each part lands on. A
 * start function hands work to the JobRunner, the worker posts the completion to the OwnerQueue,
 * and the test's thread, acting as the owner, runs it with drain. Each test therefore waits for
 * the post before draining, and reads its results after that.
 */
#include "auction/jobs/auction_jobs.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "tests/auction/desk/desk_world.h"
#include "tests/support/owner_queue.h"

namespace hub::test {
namespace {

using lw::test::OwnerQueue;

TEST(AuctionJobs, TheSyncArrivesOnTheOwnersThread) {
    DeskWorld world;
    world.fetcher.answer(DeskWorld::houses_url(), 200, houses_doc({{"1-horde", "Horde"}}));
    OwnerQueue owner;
    // Locals are destroyed in reverse order, so the runner goes before the queue it posts to and
    // the desk its jobs are given.
    JobRunner runner(owner.poster());
    std::shared_ptr<const AuctionSnapshot> got;
    std::thread::id on;
    // The callback writes to locals without a lock. That holds because it runs inside drain, on
    // the thread that reads them.
    ASSERT_TRUE(start_auction_sync(runner, world.desk, world.inputs, &world.fetcher, now, true,
                                   [&](std::shared_ptr<const AuctionSnapshot> snap) {
                                       got = std::move(snap);
                                       on = std::this_thread::get_id();
                                   }));
    // Refused although the worker may already have finished: the first job's completion is still
    // waiting for the owner, and the runner counts as busy until then.
    EXPECT_FALSE(start_auction_sync(runner, world.desk, world.inputs, &world.fetcher, now, true, nullptr))
        << "one job at a time";
    owner.wait_for_posted(1);
    EXPECT_EQ(got, nullptr) << "nothing before the owner runs the completion";
    owner.drain();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(on, std::this_thread::get_id());
    EXPECT_EQ(got->house_id, "1-horde");
    EXPECT_EQ(got->synced_at, now);
    EXPECT_FALSE(runner.busy());
}

// The flag before the callback is the force flag. Unforced, the job still delivers a snapshot, but
// without a house list. The prepared answer would have filled houses, so its absence and the empty
// call list show that nothing was fetched.
TEST(AuctionJobs, AnUnforcedSyncGetsNoFetcher) {
    DeskWorld world;
    world.fetcher.answer(DeskWorld::houses_url(), 200, houses_doc({{"1-horde", "Horde"}}));
    OwnerQueue owner;
    JobRunner runner(owner.poster());
    std::shared_ptr<const AuctionSnapshot> got;
    ASSERT_TRUE(start_auction_sync(runner, world.desk, world.inputs, &world.fetcher, now, false,
                                   [&](std::shared_ptr<const AuctionSnapshot> snap) { got = std::move(snap); }));
    owner.wait_for_posted(1);
    owner.drain();
    ASSERT_NE(got, nullptr);
    EXPECT_FALSE(got->houses);
    EXPECT_TRUE(world.fetcher.calls().empty());
}

// A history needs no sync beforehand: region, house and item are passed in directly. The single
// hourly point in the prepared answer must come back as one entry.
TEST(AuctionJobs, TheHistoryArrivesOnTheOwnersThread) {
    DeskWorld world;
    world.fetcher.answer(DeskWorld::history_url("1-horde", 2840), 200,
                         history_doc("1-horde", 2840, now - hour, {now - hour}));
    OwnerQueue owner;
    JobRunner runner(owner.poster());
    ItemHistory got;
    std::thread::id on;
    ASSERT_TRUE(
        start_auction_history(runner, world.desk, "eu", "1-horde", 2840, &world.fetcher, now, 0, [&](ItemHistory h) {
            got = std::move(h);
            on = std::this_thread::get_id();
        }));
    owner.wait_for_posted(1);
    owner.drain();
    EXPECT_EQ(on, std::this_thread::get_id());
    EXPECT_EQ(got.item_id, 2840);
    ASSERT_TRUE(got.history);
    EXPECT_EQ(got.history->hourly.size(), 1u);
}

TEST(AuctionJobs, ATaskRunsAStoreChangeOnTheWorker) {
    DeskWorld world;
    OwnerQueue owner;
    JobRunner runner(owner.poster());
    // Set to a text no task returns, so a completion that never ran differs from a success, which
    // is reported as an empty string.
    std::string got = "unset";
    std::thread::id worker;
    ASSERT_TRUE(start_auction_task(
        runner,
        [&] {
            worker = std::this_thread::get_id();
            // This region is refused, so the code is not 0 and the task returns the prefix with
            // the desk's message. That text goes unchanged to the completion.
            const DeskResult r = world.desk.set_price_region("US");
            return r.code == 0 ? std::string() : "The region could not be saved: " + r.message;
        },
        [&](std::string text) { got = std::move(text); }));
    owner.wait_for_posted(1);
    owner.drain();
    // The worker's id is written on the other thread and read here after the completion has passed
    // through the queue, which puts the write before the read.
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(got, "The region could not be saved: not a region Corvane Hub knows");
}

}  // namespace
}  // namespace hub::test
