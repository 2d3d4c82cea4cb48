/*
 * Exercises replacing a file by way of a temporary sibling: the new text goes into a file beside
 * the target, which is then renamed over it. Sibling names carry the writer's process id and a
 * running number, so writers do not collide and a later sweep can tell leftovers of ended
 * processes from files still being written. File system wrappers inject failures at chosen steps,
 * and forked children supply ids that are surely live or just ended. After each step the folder's
 * real content is compared.
 */
#include "core/files/temporary_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "core/platform/process_alive.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/forwarding_file_system.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::FaultyFileSystem;
using test::FsOp;
using test::TempFolder;

constexpr std::string_view suffix = ".hub-new";

std::vector<std::string> names_in(const std::string& folder) { return test::TempFolder::names_in(folder); }

// The id of a child that has ended and been reaped, so no process has it (until the system
// hands it out again, which takes a full turn of the id space).
int dead_process_id() {
    const pid_t pid = ::fork();
    // _exit leaves at once, without running exit handlers or flushing buffers that the child
    // copied from the test process.
    if (pid == 0) ::_exit(0);
    // The wait matters for more than order: an ended child keeps its id as a zombie until its
    // parent has reaped it.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

// A child that sleeps until the test ends; killed and reaped by the destructor.
class LiveChild {
public:
    LiveChild() : pid_(::fork()) {
        // In the child fork returned 0, and it must not leave this branch, or it would carry on
        // running the tests. The death signal ends it should the parent die before the destructor
        // runs. The loop is there because pause returns after a handled signal.
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (;;)
                ::pause();
        }
    }
    // Kill comes first, since the child does not end by itself and the wait would block forever.
    ~LiveChild() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    // A copy would kill and wait for the same id a second time, when it may already belong to
    // another process.
    LiveChild(const LiveChild&) = delete;
    LiveChild& operator=(const LiveChild&) = delete;
    int pid() const { return pid_; }

private:
    pid_t pid_;
};

// Writes half of the new file, then reports failure, like a disk that fills up midway.
class HalfWriteFileSystem final : public test::ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;
    // The result of the real write is dropped: half of the bytes are on disk, and the caller still
    // hears of a failure. So replace_file has a real leftover to remove.
    bool write_new_file(const std::string& p, std::string_view bytes) override {
        ForwardingFileSystem::write_new_file(p, bytes.substr(0, bytes.size() / 2));
        return false;
    }
};

TEST(TemporaryFiles, NamesAreUniqueAcrossThreadsAndNameTheWriter) {
    constexpr int threads = 8;
    constexpr int per_thread = 2000;
    const std::string path = "/data/price-config.lua";
    // Sized before the threads start, and each thread appends to its own element, so no lock is
    // needed here. Only temporary_sibling is shared between them.
    std::vector<std::vector<std::string>> made(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < per_thread; ++i)
                made[t].push_back(temporary_sibling(path, suffix));
        });
    }
    for (std::thread& worker : workers)
        worker.join();

    // The part before the running number is the same for the whole process, so the number alone
    // must keep the 16000 names apart.
    const std::string start = path + std::string(suffix) + "-" + std::to_string(current_process_id()) + "-";
    std::set<std::string> all;
    for (const auto& names : made) {
        for (const std::string& name : names) {
            EXPECT_EQ(name.compare(0, start.size(), start), 0) << name;
            all.insert(name);
        }
    }
    EXPECT_EQ(all.size(), static_cast<std::size_t>(threads * per_thread));
}

TEST(TemporaryFiles, WritesANewFileAndNeverIntoOneThatIsThere) {
    TempFolder dir;
    const std::string path = dir.at("store.lua");
    // The next name is predictable from this one; something already lying there must be passed
    // over, never overwritten or removed.
    const std::string probe = temporary_sibling(path, suffix);
    // Takes the number after the last dash and adds one, so a probe ending in "-5" gives a name
    // ending in "-6". This relies on nothing else in the process asking for a name in between.
    const std::string next =
        probe.substr(0, probe.rfind('-') + 1) + std::to_string(std::stoull(probe.substr(probe.rfind('-') + 1)) + 1);
    dir.write(std::filesystem::path(next).filename().string(), "left by an ended process that had our id");

    FaultyFileSystem fs;
    const std::string written = write_temporary_sibling(fs, path, suffix, "new text");
    ASSERT_FALSE(written.empty());
    EXPECT_NE(written, next);
    EXPECT_EQ(TempFolder::read(written), "new text");
    EXPECT_EQ(TempFolder::read(next), "left by an ended process that had our id");
    // Writing the sibling does not create the target, which appears only with the rename.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(fs.calls(FsOp::write_file), 0);
    EXPECT_EQ(fs.calls(FsOp::write_new_file), 1);
}

TEST(TemporaryFiles, ReplacesAFileAndLeavesNoTemporaryBehind) {
    TempFolder dir;
    const std::string path = dir.write("store.lua", "old");
    FaultyFileSystem fs;
    EXPECT_EQ(replace_file(fs, path, "new", suffix), ReplaceResult::replaced);
    EXPECT_EQ(TempFolder::read(path), "new");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"store.lua"});
}

TEST(TemporaryFiles, AFailedReplacementLeavesTheTargetAsItWas) {
    struct Case {
        const char* what;
        // Sets up the failures on a file system made afresh for the case, so counts from one case
        // do not reach the next.
        std::function<void(FaultyFileSystem&)> faults;
        bool half_write;
        ReplaceResult result;
        std::size_t temporaries_left;
    };
    const Case cases[] = {
        {"write fails", [](FaultyFileSystem& fs) { fs.fail_nth(FsOp::write_new_file, 1); }, false,
         ReplaceResult::write_failed, 0},
        {"write stops halfway", [](FaultyFileSystem&) {}, true, ReplaceResult::write_failed, 0},
        {"rename fails", [](FaultyFileSystem& fs) { fs.fail_nth(FsOp::rename, 1); }, false,
         ReplaceResult::rename_failed, 0},
        // Nothing more can be done then; the name is ours alone, so no reader takes it for data.
        {"rename and removal fail",
         [](FaultyFileSystem& fs) {
             fs.fail_nth(FsOp::rename, 1);
             fs.fail_from(FsOp::remove, 1);
         },
         false, ReplaceResult::rename_failed, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string path = dir.write("store.lua", "old text");
        FaultyFileSystem faulty;
        c.faults(faulty);
        HalfWriteFileSystem half(faulty);
        // The two wrappers are separate types, so one side is cast to the interface to give the
        // conditional a common type. The half-writing one passes its calls on to the faulty one.
        IFileSystem& fs = c.half_write ? static_cast<IFileSystem&>(half) : faulty;
        EXPECT_EQ(replace_file(fs, path, "new text that is longer", suffix), c.result);
        EXPECT_EQ(TempFolder::read(path), "old text");
        // The target counts as one, plus the temporary that could not be removed.
        EXPECT_EQ(names_in(dir.path()).size(), 1 + c.temporaries_left);
    }
}

TEST(TemporaryFiles, SweepRemovesOnlyWhatEndedWritersOfThisFileLeft) {
    TempFolder dir;
    const std::string path = dir.write("store.lua", "old");
    LiveChild live;
    const std::string dead = std::to_string(dead_process_id());
    const std::string self = std::to_string(current_process_id());
    // The second number is the largest that fits in 64 bits, and it still counts as a running
    // number.
    const std::vector<std::string> swept = {
        "store.lua.hub-new-" + dead + "-1",
        "store.lua.hub-new-" + dead + "-18446744073709551615",
    };
    // The sweep takes a name only if it is the target's name, the suffix, a process id and a
    // number, with nothing before, between or after. An id with a leading zero, an id of 0 and one
    // too large for a process id are not accepted, even where the rest fits. A well-formed name
    // stays as long as its process lives, our own included.
    const std::vector<std::string> kept = {
        "store.lua",
        "store.lua.hub-new-" + self + "-7",                        // another thread of ours may be writing it
        "store.lua.hub-new-" + std::to_string(live.pid()) + "-2",  // a live writer
        "store.lua.hub-new",                                       // names that are not ours are left alone
        "store.lua.hub-new-",
        "store.lua.hub-new-" + dead,
        "store.lua.hub-new-" + dead + "-",
        "store.lua.hub-new-" + dead + "-1x",
        "store.lua.hub-new-" + dead + "-1-2",
        "store.lua.hub-new-0" + dead + "-1",
        "store.lua.hub-new--" + dead + "-1",
        "store.lua.hub-new-99999999999-1",
        "store.lua.hub-new-0-1",
        "store.lua.hub-newer-" + dead + "-1",
        "store.lua.lw-new-" + dead + "-1",   // another suffix
        "other.lua.hub-new-" + dead + "-1",  // another file
        "xstore.lua.hub-new-" + dead + "-1",
    };
    for (const std::string& name : swept)
        dir.write(name, "half");
    for (const std::string& name : kept) {
        // The target was written above and must keep its own text.
        if (name != "store.lua") dir.write(name, "half");
    }

    FaultyFileSystem fs;
    sweep_temporary_siblings(fs, path, suffix);
    std::vector<std::string> expected = kept;
    // The folder's names are compared as a sorted list.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(dir.path()), expected);
}

TEST(TemporaryFilesProcess, TellsLiveProcessesFromEndedOnes) {
    LiveChild live;
    EXPECT_TRUE(process_alive(current_process_id()));
    EXPECT_TRUE(process_alive(live.pid()));
    EXPECT_FALSE(process_alive(dead_process_id()));
    // To the kill system call 0 and -1 stand for groups of processes, not for one process, so they
    // must not be reported as alive.
    EXPECT_FALSE(process_alive(0));
    EXPECT_FALSE(process_alive(-1));
}

}  // namespace
}  // namespace lw
