/*
 * Starts the backup, restore and note jobs through a JobRunner and checks what comes back. A job's
 * completion waits in an OwnerQueue, and the callback runs when the test's own thread takes it out
 * with run_next. Until then the runner stays busy and the Hub still shows its earlier scan. A
 * start made in that time is answered with busy, and its callback is dropped.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "core/saved/sv_backups.h"
#include "hub/hub.h"
#include "hub/jobs/jobs.h"
#include "tests/hub/jobs/saved_files_hub.h"
#include "tests/install/saved_files_fixture.h"
#include "tests/support/owner_queue.h"

namespace hub {
namespace {

using lw::test::OwnerQueue;
using lw::test::SavedFilesWorld;
using lw::test::stamp_now;
using test::setup_of;

class SavedFileJobsTest : public lw::test::AccountFileTest {
protected:
    // Lives in the fixture, so it outlasts the runner that each test makes on its stack and that
    // posts to it.
    OwnerQueue owner;
};

TEST_F(SavedFileJobsTest, BackupOutcomeReachesTheCallbackOnTheOwnersThread) {
    Hub hub(setup_of(w));
    JobRunner runner(owner.poster());
    std::optional<BackupOutcome> got;
    std::thread::id callback_thread;
    ASSERT_TRUE(start_backup(runner, hub, w.game, lw::Flavor::forever, true, [&](BackupOutcome out) {
        callback_thread = std::this_thread::get_id();
        // The scan the job made is the one this thread sees by now.
        EXPECT_EQ(hub.scan()->games.size(), 1u);
        got = std::move(out);
    }));
    // Waits for the completion to be posted without running it, which lets the next check see the
    // moment between the two.
    owner.wait_for_posted(1);
    EXPECT_TRUE(hub.scan()->games.empty()) << "the job's scan is not shown before its completion";
    owner.run_next();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(callback_thread, std::this_thread::get_id());
    EXPECT_TRUE(got->made);
    EXPECT_EQ(got->folder, w.backups + "/snap-" + stamp_now);
    EXPECT_FALSE(runner.busy());
}

TEST_F(SavedFileJobsTest, RestoreAndNoteRunTheirJobBodies) {
    // Puts the copy at the path backup_copy_path gives for this account, since the restore looks
    // for it there.
    SavedFilesWorld::put(lw::backup_copy_path(w.backups + "/snap-2025-01-01_00-00-00", account),
                         "CorvaneSuiteDB = {}\n");
    Hub hub(setup_of(w));
    JobRunner runner(owner.poster());
    std::optional<RestoreOutcome> restored;
    ASSERT_TRUE(start_restore(runner, hub, RestoreRequest{"snap-2025-01-01_00-00-00", account, "CorvaneSuiteDB"}, true,
                              [&](RestoreOutcome out) { restored = std::move(out); }));
    owner.run_next();
    ASSERT_TRUE(restored.has_value());
    EXPECT_TRUE(restored->done);
    EXPECT_EQ(restored->text.headline, "CorvaneSuiteDB was put back from the backup.");

    std::optional<NoteOutcome> noted;
    std::thread::id callback_thread;
    // The same runner can start again because the restore's completion has run. Without the yes
    // (false) the job still starts, and the refusal arrives as an ordinary outcome.
    ASSERT_TRUE(start_note(runner, hub, w.game, "ACCT1", false, [&](NoteOutcome out) {
        callback_thread = std::this_thread::get_id();
        noted = std::move(out);
    }));
    owner.run_next();
    ASSERT_TRUE(noted.has_value());
    EXPECT_EQ(callback_thread, std::this_thread::get_id());
    EXPECT_EQ(*noted, (NoteOutcome{1, 3, false, {"The note needs your yes first.", {"Nothing was changed."}}, ""}));
}

TEST_F(SavedFileJobsTest, ABusyRunnerRefusesAndNeverCallsBack) {
    Hub hub(setup_of(w));
    JobRunner runner(owner.poster());
    int backups = 0;
    // Without the yes this job copies nothing, but it occupies the runner all the same.
    ASSERT_TRUE(start_backup(runner, hub, w.game, lw::Flavor::forever, false, [&](BackupOutcome) { ++backups; }));
    // The completion is left in the queue, so the runner is busy for the three starts below
    // however quickly the worker finished.
    owner.wait_for_posted(1);
    bool called = false;
    EXPECT_EQ(start_note(runner, hub, w.game, "ACCT1", true, [&](NoteOutcome) { called = true; }).code, JobStart::busy);
    EXPECT_EQ(start_restore(runner, hub, {}, true, [&](RestoreOutcome) { called = true; }).code, JobStart::busy);
    EXPECT_EQ(start_backup(runner, hub, w.game, lw::Flavor::forever, true, [&](BackupOutcome) { called = true; }).code,
              JobStart::busy);
    owner.run_next();
    EXPECT_EQ(backups, 1);
    EXPECT_FALSE(called);
    // No folder from the first backup, which had no yes, and none from the refused one, which had
    // it.
    EXPECT_EQ(SavedFilesWorld::names_in(w.backups), std::vector<std::string>{});
}

}  // namespace
}  // namespace hub
