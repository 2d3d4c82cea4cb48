// The pages' reader of the saved account files: the read runs on its worker and its result comes
// to the page's thread, the result on show stays until the next one is in, a read of files that
// did not change reads no file, a changed file is read again, reads asked for while one runs
// become one, and the window's "not now" holds every read.

#include "ui/pages/common/saved_files_reader.h"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hub/account/account_data.h"
#include "tests/hub/account/account_fixture.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"

namespace hubui {
namespace {

using lw::test::FsOp;
using Names = std::vector<std::string>;

const std::string extra_account = "World of Warcraft/_classic_era_/WTF/Account/ACCT9/SavedVariables/CorvaneSuite.lua";

class SavedFilesReaderTest : public ::testing::Test {
protected:
    SavedFilesReaderTest() : account(hub::test::write_fixture_account(temp)) {}

    // A read as the pages make one: every character of the fixture's two game versions. While
    // `hold` is set it waits on the worker, so that the test can look at the page meanwhile.
    SavedFilesReader<Names>::Read names_read(std::string tag = {}) {
        return [this, tag] {
            {
                const std::lock_guard<std::mutex> lock(mutex);
                reads_on.push_back(std::this_thread::get_id());
            }
            while (hold.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Names names;
            if (!tag.empty()) names.push_back(tag);
            for (const lw::WowFlavor& flavour : flavours()) {
                for (const hub::CharacterRecord& character : hub::read_all_characters(&fs, flavour, nullptr))
                    names.push_back(character.id.name);
            }
            return names;
        };
    }
    std::vector<lw::WowFlavor> flavours() const { return {account.forever, account.classic}; }
    bool ask(bool forced = false, std::string tag = {}) {
        return reader.read(&fs, flavours(), names_read(std::move(tag)), forced);
    }
    bool settle() {
        return QTest::qWaitFor([this] { return !reader.busy(); }, 60000);
    }
    // The account files are read whole through read_prefix, with the reader's size cap.
    int file_reads() const { return fs.calls(FsOp::read_prefix); }
    std::size_t reads_made() {
        const std::lock_guard<std::mutex> lock(mutex);
        return reads_on.size();
    }
    bool shows(const std::string& name) const {
        const std::shared_ptr<const Names> names = reader.result();
        return names && std::find(names->begin(), names->end(), name) != names->end();
    }

    lw::test::TempFolder temp;
    hub::test::FixtureAccount account;
    lw::test::FaultyFileSystem fs;
    std::atomic<bool> hold{false};
    std::mutex mutex;
    // The thread of every read made, in order.
    std::vector<std::thread::id> reads_on;
    std::vector<bool> done_calls;
    SavedFilesReader<Names> reader{[this](bool changed) { done_calls.push_back(changed); }};
};

TEST_F(SavedFilesReaderTest, ReadsOnItsWorkerAndHandsTheResultToThePagesThread) {
    ASSERT_TRUE(ask());
    EXPECT_TRUE(reader.busy());
    // The completion waits for the page's event loop.
    EXPECT_EQ(reader.result(), nullptr);
    EXPECT_TRUE(done_calls.empty());
    ASSERT_TRUE(settle());

    ASSERT_EQ(reads_on.size(), 1u);
    EXPECT_NE(reads_on.front(), std::this_thread::get_id());
    EXPECT_EQ(done_calls, std::vector<bool>{true});
    ASSERT_NE(reader.result(), nullptr);
    EXPECT_TRUE(shows("Alice"));
    EXPECT_GT(file_reads(), 0);
}

TEST_F(SavedFilesReaderTest, UnchangedFilesAreNotReadAgainUnlessForced) {
    ask();
    ASSERT_TRUE(settle());
    const std::shared_ptr<const Names> first = reader.result();
    const int reads = file_reads();
    const int stats = fs.calls(FsOp::stat);

    ask();
    ASSERT_TRUE(settle());
    EXPECT_EQ(file_reads(), reads);
    EXPECT_GT(fs.calls(FsOp::stat), stats) << "the files' sizes and times were looked at";
    EXPECT_EQ(reads_on.size(), 1u);
    EXPECT_EQ(reader.result(), first);
    EXPECT_EQ(done_calls, (std::vector<bool>{true, false}));

    ask(true);
    ASSERT_TRUE(settle());
    EXPECT_GT(file_reads(), reads);
    EXPECT_EQ(reads_on.size(), 2u);
    EXPECT_NE(reader.result(), first);
    EXPECT_EQ(*reader.result(), *first);
    EXPECT_EQ(done_calls, (std::vector<bool>{true, false, true}));
}

TEST_F(SavedFilesReaderTest, AChangedFileIsReadAgainAndTheOldResultStaysUntilThen) {
    ask();
    ASSERT_TRUE(settle());
    const std::shared_ptr<const Names> first = reader.result();
    ASSERT_FALSE(shows("Quill"));
    temp.write(extra_account,
               "CorvaneSuiteDB = { [\"alts\"] = { [\"realms\"] = { [\"Mistvale\"] = { [\"Quill\"] = { [\"level\"] = "
               "12 } } } } }\n");

    hold = true;
    ask();
    ASSERT_TRUE(QTest::qWaitFor([this] { return reads_made() == 2; }, 60000));
    QTest::qWait(20);
    EXPECT_TRUE(reader.busy());
    EXPECT_EQ(reader.result(), first) << "the page keeps what it shows while the files are read";
    hold = false;
    ASSERT_TRUE(settle());
    EXPECT_TRUE(shows("Quill"));
    EXPECT_TRUE(shows("Alice"));
}

TEST_F(SavedFilesReaderTest, ReadsAskedForWhileOneRunsBecomeOneReadOfTheNewest) {
    const struct {
        int asks;
        int reads;
    } cases[] = {{1, 1}, {2, 2}, {3, 2}, {6, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asks);
        reads_on.clear();
        hold = true;
        // Forced, so that the files being unchanged cannot be what saves the reads.
        for (int i = 0; i < c.asks; ++i)
            ask(true, "ask " + std::to_string(i));
        hold = false;
        ASSERT_TRUE(settle());
        EXPECT_EQ(static_cast<int>(reads_on.size()), c.reads);
        ASSERT_NE(reader.result(), nullptr);
        EXPECT_EQ(reader.result()->front(), "ask " + std::to_string(c.asks - 1));
    }
}

TEST_F(SavedFilesReaderTest, AForcedAskStaysForcedWhenAnotherWaitsAfterIt) {
    ask();
    ASSERT_TRUE(settle());
    reads_on.clear();
    hold = true;
    ask(true, "running");
    ask(true, "forced");
    ask(false, "newest");
    hold = false;
    ASSERT_TRUE(settle());
    EXPECT_EQ(reads_on.size(), 2u) << "nothing changed on disk, yet the waiting read was forced";
    EXPECT_EQ(reader.result()->front(), "newest");
}

TEST_F(SavedFilesReaderTest, NothingIsReadWhileTheWindowSaysNotNow) {
    bool may = false;
    reader.set_can_read([&may] { return may; });
    EXPECT_FALSE(ask());
    EXPECT_FALSE(reader.busy());
    EXPECT_EQ(file_reads(), 0);
    EXPECT_EQ(fs.calls(FsOp::list), 0);

    // A read waiting behind a running one is dropped when the window says not now by then.
    may = true;
    hold = true;
    ASSERT_TRUE(ask(true, "running"));
    ASSERT_TRUE(ask(true, "waiting"));
    may = false;
    hold = false;
    ASSERT_TRUE(settle());
    QTest::qWait(20);
    EXPECT_FALSE(reader.busy());
    EXPECT_EQ(reads_on.size(), 1u);
    EXPECT_EQ(reader.result()->front(), "running");
}

TEST(SavedFilesReaderGone, AReaderThatGoesWhileItReadsWaitsForTheReadAndCallsNothing) {
    lw::test::TempFolder temp;
    const hub::test::FixtureAccount account = hub::test::write_fixture_account(temp);
    lw::test::FaultyFileSystem fs;
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    bool called = false;
    {
        SavedFilesReader<int> reader([&called](bool) { called = true; });
        reader.read(&fs, {account.forever}, [&] {
            started = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            finished = true;
            return 1;
        });
        while (!started.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(finished.load());
    QTest::qWait(20);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace hubui
