// The lock between processes: held by a child, it makes the parent wait, and the child's death
// lets the parent in; where no lock file can be had, nothing is held and nothing waits.

#include "core/platform/file_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/child_processes.h"
#include "tests/support/ci.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace lw {
namespace {

// The kernel's list of locks shows a request that waits as "-> FLOCK ... <pid> <dev>:<inode> ...".
bool this_process_waits_for(const std::string& path) {
    // A lock file that is not there yet gives false, which a polling caller takes as "ask again".
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    const std::string pid = " " + std::to_string(::getpid()) + " ";
    // The colon in front and the blank behind keep inode 12 from matching 412 or 123; the blanks
    // around the process id do the same for it.
    const std::string inode = ":" + std::to_string(st.st_ino) + " ";
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        // All three parts must be on one line, otherwise a wait by another process or for another
        // file would count.
        if (line.find("-> FLOCK") != std::string::npos && line.find(pid) != std::string::npos &&
            line.find(inode) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(FileLock, AChildsLockMakesTheParentWaitUntilTheChildDies) {
    test::TempFolder temp;
    const std::string path = temp.at("price-config.lock");
    test::HoldingChild holder([&] {
        // Kept for the child's whole life.
        static FileLock kept;
        // A plain local would let go as soon as the lambda returned, and the parent would find the
        // lock free.
        kept = FileLock::take(path);
        return kept.held();
    });
    ASSERT_TRUE(holder.wait_until_ready());
    EXPECT_EQ(test::locked_now(path), 1);

    // Read here while the waiter may be writing it, hence atomic. The lock object itself is
    // written by the waiter and read only after the join, so it needs no such care.
    std::atomic<bool> taken{false};
    FileLock mine;
    std::thread waiter([&] {
        mine = FileLock::take(path);
        taken = true;
    });
    // Not an assertion: the waiter must be joined on every road.
    EXPECT_TRUE(test::wait_until([&] { return this_process_waits_for(path); }));
    // The kernel has listed the request as waiting by now, so false means the thread is blocked
    // inside take, not that it has yet to start.
    EXPECT_FALSE(taken.load());

    // Has to come before the join: the waiter returns only once the child's lock is gone. The
    // child never calls release; the kernel drops a flock when the last descriptor for it is
    // closed, which the end of a process brings about.
    holder.stop();
    waiter.join();
    EXPECT_TRUE(taken.load());
    EXPECT_TRUE(mine.held());
    EXPECT_EQ(test::locked_now(path), 1);
    mine.release();
    EXPECT_EQ(test::locked_now(path), 0);
}

TEST(FileLock, LetsGoWhenReleasedDestroyedOrReplaced) {
    test::TempFolder temp;
    const std::string path = temp.at("a.lock");
    {
        const FileLock lock = FileLock::take(path);
        ASSERT_TRUE(lock.held());
        EXPECT_EQ(test::locked_now(path), 1);
    }
    EXPECT_EQ(test::locked_now(path), 0);

    FileLock moved = FileLock::take(path);
    // The move hands the lock over without letting go in between, and the source is left holding
    // nothing, so its destructor cannot free what target now holds.
    FileLock target = std::move(moved);
    EXPECT_FALSE(moved.held());
    EXPECT_TRUE(target.held());
    EXPECT_EQ(test::locked_now(path), 1);
    // Assigning an empty lock over a held one must release the old one first, or it would stay
    // locked with no owner.
    target = FileLock();
    EXPECT_EQ(test::locked_now(path), 0);
}

TEST(FileLock, HoldsNothingWhereNoLockFileCanBeHad) {
    test::TempFolder temp;
    temp.write("target", "kept");
    temp.link(temp.at("target"), "link.lock");
    temp.link(temp.at("nowhere"), "dangling.lock");
    temp.make_dir("folder.lock");
    // Opening a pipe can wait for its other end, so a take that did not refuse it might hang here.
    ASSERT_EQ(::mkfifo(temp.at("pipe.lock").c_str(), 0600), 0);
    // The link to a plain file is refused as well, although its target could be locked.
    for (const std::string& name :
         {std::string("missing/x.lock"), std::string("link.lock"), std::string("dangling.lock"),
          std::string("folder.lock"), std::string("pipe.lock"), std::string("bad\xff.lock")}) {
        EXPECT_FALSE(FileLock::take(temp.at(name)).held()) << name;
    }
    EXPECT_FALSE(FileLock::take("").held());
    // Nothing was made through the links or in place of the missing folder.
    EXPECT_EQ(test::TempFolder::read(temp.at("target")), "kept");
    EXPECT_FALSE(std::filesystem::exists(temp.at("nowhere")));
    EXPECT_FALSE(std::filesystem::exists(temp.at("missing")));
}

TEST(FileLock, IsMadeForThisUserAlone) {
    test::TempFolder temp;
    const std::string path = temp.at("new.lock");
    // The temporary lock is gone at the end of this statement, but its file stays behind, so the
    // mode can be read below.
    ASSERT_TRUE(FileLock::take(path).held());
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(FileLock, AnExistingLockFileInAFolderWeMayNotWriteStillLocks) {
    test::TempFolder temp;
    const std::string folder = temp.make_dir("data");
    const std::string there = temp.write("data/there.lock", "");
    {
        // The file is made read-only before its folder, and the guards are undone in the opposite
        // order at the end of the block.
        const test::ReadOnlyFolder file_kept(there);
        const test::ReadOnlyFolder folder_kept(folder);
        if (!file_kept.held() || !folder_kept.held()) {
            if (test::running_under_ci()) FAIL() << "this file system cannot make a file read-only (CI)";
            GTEST_SKIP() << "this file system cannot make a file read-only";
        }
        const FileLock lock = FileLock::take(there);
        // flock needs an open descriptor but no write access, so a read-only file will do. The
        // absent file below would have to be created first, which the folder forbids.
        EXPECT_TRUE(lock.held());
        EXPECT_EQ(test::locked_now(there), 1);
        EXPECT_FALSE(FileLock::take(folder + "/absent.lock").held());
    }
}

}  // namespace
}  // namespace lw
