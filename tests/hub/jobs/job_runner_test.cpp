/*
 * Runs a job runner through its whole cycle: start gives a work to another thread, the end of the
 * work posts a completion to the owner's queue, and the completion runs when the test drains that
 * queue on its own thread. Waiting for the number of posts comes before the checks, because by
 * then the work has ended while the runner still counts as busy. Gate holds a work back where a
 * test needs the runner caught in the middle. Other tests cover refused starts, destruction with
 * something still outstanding, a thread that cannot be made, and the launchers that carry a result
 * to a callback.
 */
#include "hub/jobs/job_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "hub/jobs/jobs.h"
#include "tests/support/owner_queue.h"

namespace {

using hub::JobRunner;
using hub::JobStart;
using lw::test::OwnerQueue;

// A work that waits until the test opens it.
class Gate {
public:
    // The work holds its own copy of the shared future, so it does not refer back to the Gate. The
    // flag is stored after the wait, so a true value proves that the gate was opened and the work
    // went on to its end. The flag itself must outlive the work.
    std::function<void()> work(std::atomic<bool>* finished = nullptr) {
        auto opened = opened_;
        return [opened, finished] {
            opened.wait();
            if (finished != nullptr) finished->store(true);
        };
    }
    // Once per Gate: a promise throws when its value is set a second time.
    void open() { promise_.set_value(); }

private:
    std::promise<void> promise_;
    // Must stay below promise_, since members are initialised in the order they are declared and
    // this one takes its future from the promise.
    std::shared_future<void> opened_ = promise_.get_future().share();
};

TEST(JobRunner, WorkOnWorkerDoneOnOwnerThread) {
    OwnerQueue owner;
    JobRunner runner(owner.poster());
    std::thread::id work_thread;
    std::thread::id done_thread;
    int done_calls = 0;
    ASSERT_TRUE(runner.start([&] { work_thread = std::this_thread::get_id(); },
                             [&] {
                                 done_thread = std::this_thread::get_id();
                                 ++done_calls;
                             }));
    // From here on the completion sits in the queue but has not run, which is the state the next
    // two checks need.
    owner.wait_for_posted(1);
    EXPECT_TRUE(runner.busy()) << "busy until the completion ran on the owner's thread";
    EXPECT_EQ(done_calls, 0);
    EXPECT_EQ(owner.drain(), 1);
    EXPECT_FALSE(runner.busy());
    EXPECT_EQ(done_calls, 1);
    EXPECT_NE(work_thread, std::this_thread::get_id());
    EXPECT_EQ(done_thread, std::this_thread::get_id());
}

TEST(JobRunner, RefusesWhileBusyUntilTheCompletionRan) {
    OwnerQueue owner;
    JobRunner runner(owner.poster());
    Gate gate;
    int first_done = 0;
    bool second_ran = false;
    ASSERT_EQ(runner.start(gate.work(), [&] { ++first_done; }).code, JobStart::started);

    // Refused while the work runs ...
    EXPECT_EQ(runner.start([&] { second_ran = true; }, [&] { second_ran = true; }).code, JobStart::busy);
    gate.open();
    owner.wait_for_posted(1);
    // ... and while its completion waits in the owner's queue.
    EXPECT_EQ(runner.start([&] { second_ran = true; }, [&] { second_ran = true; }).code, JobStart::busy);
    owner.drain();
    EXPECT_EQ(first_done, 1);
    EXPECT_FALSE(second_ran);

    int third_done = 0;
    ASSERT_TRUE(runner.start([] {}, [&] { ++third_done; }));
    // The count covers all posts since the queue was made, not those still waiting: the first
    // completion was drained already, so this job's post is number 2.
    owner.wait_for_posted(2);
    owner.drain();
    EXPECT_EQ(third_done, 1);
    EXPECT_FALSE(second_ran) << "a refused job is dropped, not queued";
}

TEST(JobRunner, DoneFunctionMayStartTheNextJob) {
    OwnerQueue owner;
    JobRunner runner(owner.poster());
    std::vector<std::string> order;
    // Begins as failed, so that started can only come from the start call inside the completion.
    JobStart chained{JobStart::failed};
    ASSERT_TRUE(runner.start([&] { order.push_back("work 1"); },
                             [&] {
                                 order.push_back("done 1");
                                 // Works only if the runner stops being busy before it calls the
                                 // done function; otherwise this call would be refused and "work
                                 // 2" would never appear.
                                 chained = runner.start([&] { order.push_back("work 2"); },
                                                        [&] { order.push_back("done 2"); });
                             }));
    owner.wait_for_posted(1);
    owner.drain();
    EXPECT_EQ(chained.code, JobStart::started);
    owner.wait_for_posted(2);
    owner.drain();
    EXPECT_EQ(order, (std::vector<std::string>{"work 1", "done 1", "work 2", "done 2"}));
    EXPECT_FALSE(runner.busy());
}

TEST(JobRunner, WorkThatStartsOnItsOwnRunnerIsRefused) {
    OwnerQueue owner;
    JobRunner runner(owner.poster());
    // Begins as started, so that busy proves the inner call was made and refused while its own
    // work was running.
    JobStart inner{JobStart::started};
    ASSERT_TRUE(runner.start([&] { inner = runner.start([] {}, [] {}); }, [] {}));
    owner.wait_for_posted(1);
    owner.drain();
    EXPECT_EQ(inner.code, JobStart::busy);
}

TEST(JobRunner, CompletionAfterTheRunnerIsGoneIsDropped) {
    OwnerQueue owner;
    bool done_ran = false;
    bool work_ran = false;
    {
        JobRunner runner(owner.poster());
        ASSERT_TRUE(runner.start([&] { work_ran = true; }, [&] { done_ran = true; }));
        // Without this wait the block could end before the work had posted, and the test would no
        // longer cover a completion that is already queued when its runner goes away.
        owner.wait_for_posted(1);
    }
    EXPECT_TRUE(work_ran);
    // The queued entry is still there and still runs; it just must not reach the done function of
    // a runner that no longer exists.
    EXPECT_EQ(owner.drain(), 1);
    EXPECT_FALSE(done_ran);
}

TEST(JobRunner, DestructorWaitsForRunningWork) {
    OwnerQueue owner;
    Gate gate;
    std::atomic<bool> finished{false};
    bool done_ran = false;
    // Declared outside the block so that it can be joined after the runner is gone; a thread
    // object destroyed while joinable ends the program.
    std::thread opener;
    {
        JobRunner runner(owner.poster());
        ASSERT_TRUE(runner.start(gate.work(&finished), [&] { done_ran = true; }));
        // Opened from another thread while this one sits in the destructor (or just before it).
        opener = std::thread([&gate] { gate.open(); });
    }
    EXPECT_TRUE(finished.load()) << "the destructor returned before the work ended";
    opener.join();
    owner.drain();
    EXPECT_FALSE(done_ran);
}

TEST(JobRunner, IdleRunnerIsDestroyedAtOnce) {
    OwnerQueue owner;
    JobRunner runner(owner.poster());
    EXPECT_FALSE(runner.busy());
}

TEST(JobRunner, ThreadThatCannotBeMadeLeavesTheRunnerIdle) {
    OwnerQueue owner;
    int attempts = 0;
    // The second argument stands in for making the thread. Attempt 1 throws the kind of error
    // std::thread throws when the system has no thread to give; attempt 2 makes a real one.
    JobRunner runner(owner.poster(), [&attempts](std::function<void()> body) {
        if (++attempts == 1) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(body));
    });
    bool work_ran = false;
    bool done_ran = false;
    const JobStart refused = runner.start([&] { work_ran = true; }, [&] { done_ran = true; });
    EXPECT_EQ(refused.code, JobStart::failed);
    EXPECT_FALSE(static_cast<bool>(refused));
    EXPECT_FALSE(runner.busy());
    // A start that failed has posted nothing, so no completion can turn up later for a job the
    // caller was told did not begin.
    EXPECT_EQ(owner.drain(), 0);
    EXPECT_FALSE(work_ran);
    EXPECT_FALSE(done_ran);

    // The runner is usable again at once.
    ASSERT_TRUE(runner.start([&] { work_ran = true; }, [&] { done_ran = true; }));
    owner.wait_for_posted(1);
    owner.drain();
    EXPECT_TRUE(work_ran);
    EXPECT_TRUE(done_ran);
}

TEST(JobRunner, NoPostFunctionMeansNoJob) {
    JobRunner runner(nullptr);
    bool ran = false;
    EXPECT_EQ(runner.start([&] { ran = true; }, [&] { ran = true; }).code, JobStart::failed);
    EXPECT_FALSE(runner.busy());
    EXPECT_FALSE(ran);
}

TEST(JobRunner, LaunchJobMovesTheResultToTheCallback) {
    OwnerQueue owner;
    JobRunner runner(owner.poster());
    std::vector<std::string> got;
    ASSERT_TRUE(hub::launch_job<std::vector<std::string>>(
        runner,
        [] {
            return std::vector<std::string>{"a", "b", "c"};
        },
        [&](std::vector<std::string> result) { got = std::move(result); }));
    owner.wait_for_posted(1);
    owner.drain();
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(JobRunner, LaunchSharedJobHandsAConstRecord) {
    OwnerQueue owner;
    JobRunner runner(owner.poster());
    std::shared_ptr<const std::string> got;
    ASSERT_TRUE(hub::launch_shared_job<std::string>(
        runner, [] { return std::string("snapshot"); },
        [&](std::shared_ptr<const std::string> result) { got = std::move(result); }));
    owner.wait_for_posted(1);
    owner.drain();
    // Stops the test here on null, since the next line reads through the pointer.
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(*got, "snapshot");
}

TEST(JobRunner, RefusedLauncherRunsNeitherOperationNorCallback) {
    OwnerQueue owner;
    JobRunner runner(owner.poster());
    Gate gate;
    ASSERT_TRUE(runner.start(gate.work(), [] {}));
    bool operation_ran = false;
    bool callback_ran = false;
    EXPECT_EQ(hub::launch_job<int>(
                  runner,
                  [&] {
                      operation_ran = true;
                      return 1;
                  },
                  [&](int) { callback_ran = true; })
                  .code,
              JobStart::busy);
    gate.open();
    owner.wait_for_posted(1);
    owner.drain();
    EXPECT_FALSE(operation_ran);
    EXPECT_FALSE(callback_ran);
}

TEST(JobRunner, AuctionTaskTable) {
    const std::string cases[] = {"", "The auction house could not be read."};
    for (const std::string& text : cases) {
        OwnerQueue owner;
        JobRunner runner(owner.poster());
        // A value that neither case uses, so that the empty result can be told from a callback
        // that never ran.
        std::string got = "unset";
        ASSERT_TRUE(hub::start_auction_task(
            runner, [text] { return text; }, [&](std::string result) { got = result; }));
        owner.wait_for_posted(1);
        owner.drain();
        EXPECT_EQ(got, text);
    }
}

}  // namespace
