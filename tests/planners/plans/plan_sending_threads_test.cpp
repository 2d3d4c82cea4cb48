#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "core/addon/plans_addon.h"
#include "core/addon/prices_file.h"
#include "planners/plans/plan_sending.h"
#include "prices/keeper/price_document.h"
#include "tests/planners/plans/plan_game.h"
#include "tests/support/addon_writer.h"
#include "tests/support/fakes.h"
#include "tests/support/forwarding_file_system.h"

namespace hub {
namespace {

using lw::test::FixedClock;
using lw::test::TempFolder;
using test::leveling_plan;
using test::PlanGame;

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Calls a hook before the reads and renames of the real file system, and one after each read,
// once its bytes are in.
class WatchedFileSystem final : public lw::test::ForwardingFileSystem {
public:
    std::function<void(const std::string&)> before_read;
    std::function<void(const std::string&)> after_read;
    std::function<void(const std::string&)> before_rename;

    bool read_prefix(const std::string& path, std::string& out, std::size_t limit) override {
        if (before_read) before_read(path);
        const bool read = ForwardingFileSystem::read_prefix(path, out, limit);
        if (after_read) after_read(path);
        return read;
    }
    bool rename(const std::string& from, const std::string& to) override {
        if (before_rename) before_rename(to);
        return ForwardingFileSystem::rename(from, to);
    }
};

// The price keeper writes the add-on on a worker while plans are sent from the window.
TEST(PlanSendingThreads, SendsWhileThePriceFileIsWritten) {
    PlanGame game;
    const lw::WowFlavor& forever = game.flavour(1);
    std::atomic<bool> sending{true};
    std::atomic<int> price_writes{0};
    std::string last_prices;
    std::thread prices([&] {
        const auto fs = lw::make_real_file_system();
        lw::PriceFileData data;
        data.region = "us";
        for (int n = 0; sending || n < 8; ++n) {
            const std::string text = lw::render_prices_file(data, "2026-01-02_03-04-" + std::to_string(n));
            const lw::PriceFileOutcome outcome = lw::write_price_file(*fs, forever, text);
            EXPECT_EQ(outcome.code, 0) << outcome.message;
            last_prices = text;
            ++price_writes;
        }
    });
    const auto fs = lw::make_real_file_system();
    FixedClock clock;
    std::vector<std::string> sent;
    for (int i = 0; i < 8; ++i) {
        const std::string id = "p" + std::to_string(i);
        const PlanSendResult result =
            send_plan(*fs, game.install, leveling_plan(id, "Ann" + std::to_string(i), "", "forever"), clock, game.data);
        EXPECT_TRUE(result.ok) << result.text;
        sent.push_back(id);
    }
    sending = false;
    prices.join();
    EXPECT_GE(price_writes.load(), 8);
    EXPECT_EQ(game.ids(1), sent);
    EXPECT_EQ(TempFolder::read(game.addon(1) + "/Prices.lua"), last_prices);
    for (const std::string& name : TempFolder::names_in(game.addon(1)))
        EXPECT_EQ(name.find("hub-new"), std::string::npos) << name;
    EXPECT_FALSE(std::filesystem::exists(game.data));
}

// A game folder whose Classic Era plan file holds one plan, and what two sends on two threads
// use to wait for each other.
struct TwoSends {
    PlanGame game;
    std::unique_ptr<lw::IFileSystem> real = lw::make_real_file_system();
    FixedClock clock;
    std::mutex mutex;
    std::condition_variable changed;

    TwoSends() { EXPECT_TRUE(send_plan(*real, game.install, leveling_plan("seed", "Cy", ""), clock, game.data).ok); }
};

// Two sends into one file: the second waits until the first has put its plan in place, so
// neither send replaces the file with a set of plans that lacks the other's.
TEST(PlanSendingThreads, ASecondSendWaitsForTheFirst) {
    TwoSends t;
    bool second_read = false;
    WatchedFileSystem second_fs;
    second_fs.before_read = [&](const std::string& path) {
        if (!ends_with(path, "/Plans.lua")) return;
        const std::lock_guard<std::mutex> hold(t.mutex);
        second_read = true;
        t.changed.notify_all();
    };
    PlanSendResult second;
    std::thread other;
    WatchedFileSystem first_fs;
    first_fs.before_rename = [&](const std::string& to) {
        if (!ends_with(to, "/Plans.lua") || other.joinable()) return;
        other = std::thread([&] {
            FixedClock its_clock;
            second = send_plan(second_fs, t.game.install, leveling_plan("b", "Bo", ""), its_clock, t.game.data);
        });
        // The first send has read the file and is about to replace it. A second send that could
        // read the file now would soon do so; the wait only gives it that chance, and a send that
        // waits for the first passes whatever the timing.
        std::unique_lock<std::mutex> hold(t.mutex);
        t.changed.wait_for(hold, std::chrono::milliseconds(500), [&] { return second_read; });
    };
    const PlanSendResult first =
        send_plan(first_fs, t.game.install, leveling_plan("a", "Ann", ""), t.clock, t.game.data);
    ASSERT_TRUE(other.joinable());
    other.join();
    EXPECT_TRUE(first.ok) << first.text;
    EXPECT_TRUE(second.ok) << second.text;
    EXPECT_EQ(t.game.ids(0), (std::vector<std::string>{"seed", "a", "b"}));
}

// Whether any thread holds the add-on's guard just now, asked from a thread of its own (the guard
// lets the thread that holds it take it again).
bool guard_is_free(const lw::WowFlavor& flavour) {
    bool free = false;
    std::thread([&] { free = lw::PlansAddonGuard(flavour, std::try_to_lock).owns(); }).join();
    return free;
}

// A second send that starts once the first has read the plans out of the file, before it writes:
// it must wait for the first to put its plan in place, or one of the two plans is lost. The first
// send is held inside its read of Plans.lua while the second starts. Nothing here waits on time:
// where the add-on's guard is still held (as it must be) the first goes on once the second has
// started, and the second can only come after it; where the guard was let go, the second is
// given the file and runs to its end first, as it would with nothing to stop it.
TEST(PlanSendingThreads, ASecondSendThatStartsAfterTheFirstReadThePlansWaits) {
    TwoSends t;
    bool second_started = false;
    bool second_done = false;
    PlanSendResult second;
    std::thread other;
    int plan_file_reads = 0;
    bool held_unguarded = false;
    WatchedFileSystem first_fs;
    first_fs.after_read = [&](const std::string& path) {
        if (!ends_with(path, "/Plans.lua") || other.joinable()) return;
        ++plan_file_reads;
        // The second send has not started: only this send can hold the guard now.
        const bool unguarded = guard_is_free(t.game.flavour(0));
        // The first read is the look whether the file can be read whole; the second reads the
        // plans. A read outside the guard is the moment whichever it is.
        if (!unguarded && plan_file_reads < 2) return;
        held_unguarded = unguarded;
        other = std::thread([&] {
            {
                const std::lock_guard<std::mutex> hold(t.mutex);
                second_started = true;
            }
            t.changed.notify_all();
            FixedClock its_clock;
            second = send_plan(*t.real, t.game.install, leveling_plan("b", "Bo", ""), its_clock, t.game.data);
            {
                const std::lock_guard<std::mutex> hold(t.mutex);
                second_done = true;
            }
            t.changed.notify_all();
        });
        std::unique_lock<std::mutex> hold(t.mutex);
        t.changed.wait(hold, [&] { return unguarded ? second_done : second_started; });
    };
    const PlanSendResult first =
        send_plan(first_fs, t.game.install, leveling_plan("a", "Ann", ""), t.clock, t.game.data);
    ASSERT_TRUE(other.joinable()) << "the first send never read the plans";
    other.join();
    EXPECT_FALSE(held_unguarded) << "the first send read the plan file without the add-on's guard";
    EXPECT_TRUE(first.ok) << first.text;
    EXPECT_TRUE(second.ok) << second.text;
    EXPECT_EQ(t.game.ids(0), (std::vector<std::string>{"seed", "a", "b"}));
}

// The window refuses a send or a removal at once while a job on a worker writes the same add-on,
// and leaves the plan file as it was; once the job is done the same change goes through.
TEST(PlanSendingThreads, TheWindowIsRefusedWhileAJobWritesTheAddon) {
    PlanGame game;
    const auto fs = lw::make_real_file_system();
    FixedClock clock;
    ASSERT_TRUE(send_plan(*fs, game.install, leveling_plan("seed", "Cy", "", "forever"), clock, game.data).ok);
    const std::string before = TempFolder::read(game.addon(1) + "/Plans.lua");

    lw::test::AddonWriterThread job(game.flavour(1));
    const auto send = [&] {
        return send_plan(*fs, game.install, leveling_plan("a", "Ann", "", "forever"), clock, game.data);
    };
    const auto remove = [&] { return remove_plans(*fs, game.install, 1, "seed", clock); };
    for (const auto& change : {std::function<PlanSendResult()>(send), std::function<PlanSendResult()>(remove)}) {
        const PlanSendResult result = unless_addon_in_use(game.install, 1, change);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.text,
                  "Corvane Hub is writing prices or ticket numbers into WoW Forever's plans add-on just now, so "
                  "nothing was changed. Try again in a moment.");
        EXPECT_EQ(TempFolder::read(game.addon(1) + "/Plans.lua"), before);
    }
    // Another game's add-on is another folder.
    EXPECT_TRUE(unless_addon_in_use(game.install, 0, [&] {
                    return send_plan(*fs, game.install, leveling_plan("e", "Eve", "", "era"), clock, game.data);
                }).ok);
    job.release();
    EXPECT_TRUE(unless_addon_in_use(game.install, 1, send).ok);
    EXPECT_EQ(game.ids(1), (std::vector<std::string>{"seed", "a"}));
}

}  // namespace
}  // namespace hub
