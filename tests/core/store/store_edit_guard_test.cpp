// The guard of a store's load-change-save, inside the program and between two programs over one
// data folder: its lock file beside the store, held by the outermost guard of a thread; no lock
// file where there is no real, safe data folder; a lock file that cannot be made never stops a
// save; and two processes adding journal lines at once lose none.

#include "core/store/store_edit_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "core/store/journal.h"
#include "tests/support/child_processes.h"
#include "tests/support/fakes.h"
#include "tests/support/forwarding_file_system.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::TempFolder;

class StoreEditGuardTest : public ::testing::Test {
protected:
    TempFolder temp;
    test::ForwardingFileSystem fs;
    HubStore store{&fs, temp.make_dir("data")};
    std::string lock_file(const std::string& name) const { return temp.at("data/" + name + ".lock"); }
};

TEST_F(StoreEditGuardTest, TheOutermostGuardOfAThreadHoldsTheLockFileBesideTheStore) {
    {
        const StoreEditGuard outer(store, "price-config");
        EXPECT_EQ(test::locked_now(lock_file("price-config")), 1);
        {
            // Re-entered on the same thread: neither waits for the other.
            const StoreEditGuard inner(HubStore{&fs, store.folder + "//"}, "price-config");
            EXPECT_EQ(test::locked_now(lock_file("price-config")), 1);
        }
        EXPECT_EQ(test::locked_now(lock_file("price-config")), 1) << "the outer guard still holds it";
    }
    EXPECT_EQ(test::locked_now(lock_file("price-config")), 0);
}

TEST_F(StoreEditGuardTest, MakesNoLockFileWithoutARealSafeDataFolder) {
    const std::string game_data = temp.make_dir("games/World of Warcraft/_forever_/WTF");
    struct Row {
        std::string folder;
        std::string name;
        std::string lock_file;  // must not appear
    };
    // A folder that is not on the disk (a fake file system's, or one the first save makes), a
    // game folder, and names the store refuses.
    for (const Row& row : {Row{temp.at("not-made"), "price-config", temp.at("not-made/price-config.lock")},
                           Row{game_data, "price-config", game_data + "/price-config.lock"},
                           Row{store.folder, "../escape", temp.at("escape.lock")},
                           Row{store.folder, "a.b", store.folder + "/a.b.lock"}}) {
        { const StoreEditGuard guard(HubStore{&fs, row.folder}, row.name); }
        EXPECT_FALSE(std::filesystem::exists(row.lock_file)) << row.lock_file;
    }
    EXPECT_FALSE(std::filesystem::exists(temp.at("not-made")));
}

TEST_F(StoreEditGuardTest, ALockFileThatCannotBeMadeNeverStopsASave) {
    // Something that is no lock file stands where the lock file goes.
    temp.make_dir("data/first-run.lock");
    temp.link(temp.at("elsewhere"), "data/journal.lock");
    {
        const StoreEditGuard guard(store, "first-run");
        EXPECT_EQ(store.save("first-run", Value(make_table()), true).code, 0);
    }
    test::FixedClock clock;
    EXPECT_TRUE(journal_add(Journal{&store, &clock, 0}, "kind", "ok", "a line"));
    EXPECT_EQ(journal_read(Journal{&store, &clock, 0}).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(temp.at("elsewhere")));
}

TEST_F(StoreEditGuardTest, AGuardInAnotherProcessHoldsTheLockUntilThatProcessDies) {
    test::HoldingChild holder([&] {
        static std::unique_ptr<StoreEditGuard> kept;
        kept = std::make_unique<StoreEditGuard>(store, "auction-watchlist");
        return true;
    });
    ASSERT_TRUE(holder.wait_until_ready());
    EXPECT_EQ(test::locked_now(lock_file("auction-watchlist")), 1);
    holder.stop();
    const StoreEditGuard guard(store, "auction-watchlist");
    EXPECT_EQ(test::locked_now(lock_file("auction-watchlist")), 1);
}

TEST_F(StoreEditGuardTest, TwoProcessesAddingJournalLinesAtOnceLoseNone) {
    constexpr int rounds = 60;
    const int done = test::run_in_child_processes(2, [&](int index) {
        test::FixedClock clock;
        const Journal journal{&store, &clock, 0};
        for (int i = 0; i < rounds; ++i) {
            if (!journal_add(journal, "kind", "ok", std::to_string(index) + "-" + std::to_string(i))) return false;
        }
        return true;
    });
    EXPECT_EQ(done, 2);
    test::FixedClock clock;
    std::set<std::string> texts;
    for (const JournalEntry& entry : journal_read(Journal{&store, &clock, 0}))
        texts.insert(entry.text);
    EXPECT_EQ(texts.size(), 2u * rounds);
}

}  // namespace
}  // namespace lw
