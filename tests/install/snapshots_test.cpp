/*
 * Checks snapshot making against real temporary folders, with the clock and file-system failures
 * under the tests' control. The fixture writes two readable game files before each test; a test
 * then prepares the backups folder or arms a fault, calls make_snapshot, and compares the outcome
 * with what is left on disk. The expected order is to read the saved files, pick a free folder
 * name from the stamp, copy and read back each file, sync once, and only then remove older
 * snapshots. Outcomes also go through backup_outcome_text, which turns the code and the
 * passed-over list into the text for the user. The last two tests need no files and check name
 * parsing and that text alone.
 */
#include "install/snapshots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/saved/saved_file_reader.h"
#include "core/saved/sv_backups.h"
#include "tests/install/saved_files_fixture.h"

namespace lw {
namespace {

using lw::test::FsOp;
using test::account_text;
using test::char_text;
using test::SavedFilesWorld;
using test::stamp_now;

// The closing line of a backup text whatever the outcome: the tests expect it after success,
// refusal and failure alike.
const std::string only_read = "Your game's files were only read.";

// The base fixtures have already written the account and character files, so a plain run copies
// two files. A test that wants another count adds a file or overwrites one of these.
class SnapshotTest : public test::CharacterFileTest {
protected:
    // Each call gives a fresh object over the same folders, so numbering and pruning in a later
    // call can rest only on what is on disk. It holds pointers to the fixture's file system and
    // clock, so a later w.clock.set also reaches a Snapshotter made earlier.
    Snapshotter snapshotter(int keep = snapshots_kept) { return Snapshotter{&w.fs, &w.clock, w.backups, keep}; }
    std::string at(const std::string& name) const { return w.backups + "/" + name; }
    // A snapshot folder made by hand, holding one file so that removal must empty it first.
    void old_snapshot(const std::string& name) const { SavedFilesWorld::put(at(name) + "/_classic_era_/x.lua", "x"); }

    // The folder must be the one the fixture's files were written under, which account_file builds
    // from the game folder and flavor_folder_name; otherwise make_snapshot would find nothing to
    // copy.
    lw::WowFlavor flavour{lw::Flavor::forever, w.game + "/_forever_"};
};

TEST_F(SnapshotTest, CopiesEveryReadableFileByteForByte) {
    // The earlier name's file is copied too.
    const lw::SavedVarsFile legacy = SavedFilesWorld::account_file(w.game, lw::Flavor::forever, "ACCT1", true);
    SavedFilesWorld::put(legacy, "LanternwayDB = {}\n");
    // Three files are now in place: the account file, its legacy twin and the character file. The
    // two account files differ only in the legacy flag, so they must get separate paths in the
    // snapshot for both texts to survive.
    const lw::SnapshotOutcome out = snapshotter().make_snapshot(flavour);
    const std::string folder = at("snap-" + stamp_now);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.message, "snapshot made");
    EXPECT_EQ(out.snapshot_folder, folder);
    EXPECT_EQ(out.files_copied, 3);
    EXPECT_EQ(out.passed_over, std::vector<std::string>{});
    // The path is spelled out here, while the two checks below ask backup_copy_path. This pins the
    // layout itself: the flavour folder comes first inside the snapshot, followed by the path the
    // file has under it in the game.
    EXPECT_EQ(SavedFilesWorld::read(folder + "/_forever_/WTF/Account/ACCT1/SavedVariables/CorvaneSuite.lua"),
              account_text);
    EXPECT_EQ(SavedFilesWorld::read(lw::backup_copy_path(folder, character)), char_text);
    EXPECT_EQ(SavedFilesWorld::read(lw::backup_copy_path(folder, legacy)), "LanternwayDB = {}\n");
    // The game's own files are only read.
    EXPECT_EQ(SavedFilesWorld::read(account.full_path()), account_text);
}

TEST_F(SnapshotTest, SnapshotsWithinOneSecondGetCounters) {
    Snapshotter maker = snapshotter();
    // The first snapshot of a second has no counter and stands for number 1, which is why the next
    // one is _2 and there is no _1.
    EXPECT_EQ(maker.make_snapshot(flavour).snapshot_folder, at("snap-" + stamp_now));
    EXPECT_EQ(maker.make_snapshot(flavour).snapshot_folder, at("snap-" + stamp_now + "_2"));
    EXPECT_EQ(maker.make_snapshot(flavour).snapshot_folder, at("snap-" + stamp_now + "_3"));
    // The counter follows the largest one of that second, not the count.
    SavedFilesWorld::put(at("snap-" + stamp_now + "_9") + "/_forever_/x", "x");
    // With the plain name, _2, _3 and _9 present, the next is 9 + 1 = 10. Going by the count of
    // four would give _5, and the gap from _4 to _8 is not filled.
    EXPECT_EQ(maker.make_snapshot(flavour).snapshot_folder, at("snap-" + stamp_now + "_10"));
    // Another second starts without a counter.
    w.clock.set("2026-01-02_03-04-06");
    EXPECT_EQ(maker.make_snapshot(flavour).snapshot_folder, at("snap-2026-01-02_03-04-06"));
}

TEST_F(SnapshotTest, AFileWithTheNameBlocksTheSnapshot) {
    // A plain file is not listed as a snapshot, so it does not push the counter on to _2. The
    // plain name is still chosen, found to be occupied, and refused with code 3 before anything is
    // copied.
    SavedFilesWorld::put(at("snap-" + stamp_now), "not a folder");
    const lw::SnapshotOutcome out = snapshotter().make_snapshot(flavour);
    EXPECT_EQ(out.code, 3);
    EXPECT_EQ(out.message, "the snapshot folder name is already taken");
    EXPECT_EQ(out.snapshot_folder, "");
    EXPECT_EQ(out.files_copied, 0);
    EXPECT_EQ(SavedFilesWorld::read(at("snap-" + stamp_now)), "not a folder");
    EXPECT_EQ(SavedFilesWorld::names_in(w.backups), std::vector<std::string>{"snap-" + stamp_now});
}

// The oldest go by stamp and then by counter as a number (so _2 before _10), whichever flavour
// or game folder they came from; the editor's "sv-" folders, install backups and files named like
// snapshots are never touched.
TEST_F(SnapshotTest, KeepsTheTenNewest) {
    // Ten snapshots, deliberately not in age order; the new one makes eleven, so exactly one has
    // to go. By stamp that is snap-2024-12-31_23-59-59, although it is neither first nor last in
    // the list.
    const std::vector<std::string> old = {
        "snap-2025-01-01_00-00-00_10", "snap-2025-01-01_00-00-00_2", "snap-2025-01-01_00-00-00",
        "snap-2024-12-31_23-59-59",    "snap-2025-02-01_00-00-00",   "snap-2025-03-01_00-00-00",
        "snap-2025-04-01_00-00-00",    "snap-2025-05-01_00-00-00",   "snap-2025-06-01_00-00-00",
        "snap-2025-07-01_00-00-00",
    };
    for (const std::string& name : old)
        old_snapshot(name);
    SavedFilesWorld::put(at("sv-2000-01-01_00-00-00/_forever_/x.lua"), "x");
    SavedFilesWorld::put(at("2000-01-01_00-00-00/About this backup.txt"), "x");
    SavedFilesWorld::put(at("snap-2000-01-01_00-00-00"), "a file");

    const lw::SnapshotOutcome out = snapshotter().make_snapshot(flavour);
    ASSERT_EQ(out.code, 0);
    // names_in sorts as text, so _10 stands before _2 here. That is only the order of the
    // comparison, not the order of age used for pruning.
    EXPECT_EQ(
        SavedFilesWorld::names_in(w.backups),
        (std::vector<std::string>{"2000-01-01_00-00-00", "snap-2000-01-01_00-00-00", "snap-2025-01-01_00-00-00",
                                  "snap-2025-01-01_00-00-00_10", "snap-2025-01-01_00-00-00_2",
                                  "snap-2025-02-01_00-00-00", "snap-2025-03-01_00-00-00", "snap-2025-04-01_00-00-00",
                                  "snap-2025-05-01_00-00-00", "snap-2025-06-01_00-00-00", "snap-2025-07-01_00-00-00",
                                  "snap-" + stamp_now, "sv-2000-01-01_00-00-00"}));

    // The next one removes the oldest left: the one without a counter, then _2, then _10.
    w.clock.set("2026-01-02_03-04-06");
    snapshotter().make_snapshot(flavour);
    EXPECT_FALSE(SavedFilesWorld::exists(at("snap-2025-01-01_00-00-00")));
    EXPECT_TRUE(SavedFilesWorld::exists(at("snap-2025-01-01_00-00-00_2")));
    w.clock.set("2026-01-02_03-04-07");
    snapshotter().make_snapshot(flavour);
    EXPECT_FALSE(SavedFilesWorld::exists(at("snap-2025-01-01_00-00-00_2")));
    EXPECT_TRUE(SavedFilesWorld::exists(at("snap-2025-01-01_00-00-00_10")));
    // Each run adds one folder and removes one, so the total stays at ten. The file named like a
    // snapshot is not counted, nor are the other two folders.
    EXPECT_EQ(snapshotter().list_snapshots().size(), 10u);
}

// A new snapshot counts as kept even when a folder from a clock that ran ahead sorts after it.
TEST_F(SnapshotTest, TheNewSnapshotIsAlwaysKept) {
    old_snapshot("snap-2030-01-01_00-00-00");
    old_snapshot("snap-2029-01-01_00-00-00");
    // With room for two, the new snapshot takes one place and the newest of the others takes the
    // second. So 2029 is removed and 2030 stays, though both sort after the new 2026 stamp.
    ASSERT_EQ(snapshotter(2).make_snapshot(flavour).code, 0);
    EXPECT_EQ(SavedFilesWorld::names_in(w.backups),
              (std::vector<std::string>{"snap-" + stamp_now, "snap-2030-01-01_00-00-00"}));
    // One is the least that can be kept: 0 and -3 act like 1, leaving just the snapshot made in
    // that round. The stamp moves on each time so that every round gets a name without a counter.
    const struct {
        int keep;
        const char* stamp;
    } fewer[] = {{1, "2026-01-02_03-04-06"}, {0, "2026-01-02_03-04-07"}, {-3, "2026-01-02_03-04-08"}};
    for (const auto& [keep, stamp] : fewer) {
        w.clock.set(stamp);
        ASSERT_EQ(snapshotter(keep).make_snapshot(flavour).code, 0);
        EXPECT_EQ(SavedFilesWorld::names_in(w.backups), std::vector<std::string>{"snap-" + std::string(stamp)}) << keep;
    }
}

TEST_F(SnapshotTest, PruningFailuresAreSilent) {
    old_snapshot("snap-2025-01-01_00-00-00");
    // Every removal fails from the first one on. The new snapshot is already complete by then, so
    // the outcome stays a success and the old folder simply remains beyond the limit of one.
    w.fs.fail_from(FsOp::remove_all, 1);
    const lw::SnapshotOutcome out = snapshotter(1).make_snapshot(flavour);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.message, "snapshot made");
    EXPECT_TRUE(SavedFilesWorld::exists(at("snap-2025-01-01_00-00-00")));
}

TEST_F(SnapshotTest, FilesThatCannotBeReadWholeArePassedOver) {
    const lw::SavedVarsFile broken =
        SavedFilesWorld::character_file(w.game, lw::Flavor::forever, "ACCT1", "Mistvale", "Brann");
    // The table is never closed, as when a file is caught half-written. The reader's own message
    // is fetched first because the passed-over entry is the full path, a colon and that message.
    SavedFilesWorld::put(broken, "CorvaneSuiteCharDB = {\n");
    const lw::SavedRead read = lw::SavedFileReader{&w.fs}.read(broken.full_path());
    ASSERT_EQ(read.code, 5);
    const std::string entry = broken.full_path() + ": " + read.message;

    const lw::SnapshotOutcome out = snapshotter().make_snapshot(flavour);
    EXPECT_EQ(out.code, 0);
    // One bad file does not stop the others: the account file and Aldra's file are still copied,
    // and the outcome is a success that lists what was left out.
    EXPECT_EQ(out.files_copied, 2);
    EXPECT_EQ(out.passed_over, std::vector<std::string>{entry});
    EXPECT_FALSE(SavedFilesWorld::exists(lw::backup_copy_path(out.snapshot_folder, broken)));
    EXPECT_EQ(
        backup_outcome_text(out),
        (lw::TextBlock{"Backup made: 2 saved files copied.",
                       {"It is in " + out.snapshot_folder + ".",
                        "1 file was passed over because the game was writing there or the file is not plain saved "
                        "data:",
                        entry, only_read}}));
}

TEST_F(SnapshotTest, NothingToCopy) {
    // Every file passed over: no folder is made.
    SavedFilesWorld::put(account, "CorvaneSuiteDB = ");
    // Both fixture files are overwritten: one stops before its value, the other holds a function,
    // which is not plain data. They fail for different reasons but are reported together.
    SavedFilesWorld::put(character, "x = function() end");
    lw::SnapshotOutcome out = snapshotter().make_snapshot(flavour);
    EXPECT_EQ(out.code, 1);
    EXPECT_EQ(out.message, "no saved file could be read whole");
    EXPECT_EQ(out.passed_over.size(), 2u);
    EXPECT_EQ(backup_outcome_text(out).headline, "No saved file could be read whole, so no backup was made.");
    EXPECT_EQ(backup_outcome_text(out).lines.front(),
              "2 files were passed over because the game was writing there or the file is not plain saved data:");
    EXPECT_EQ(SavedFilesWorld::names_in(w.backups), std::vector<std::string>{});

    // A flavour without any suite file.
    out = snapshotter().make_snapshot(lw::WowFlavor{lw::Flavor::classic_era, w.game + "/_classic_era_"});
    // Code 1 covers both cases, so the headline cannot come from the code alone. Here nothing was
    // passed over, and the text says there is nothing to back up yet rather than that reading
    // failed.
    EXPECT_EQ(out.code, 1);
    EXPECT_EQ(out.message, "no saved files were found");
    EXPECT_EQ(backup_outcome_text(out),
              (lw::TextBlock{"There are no Corvane Zovor saved files to back up here yet.", {only_read}}));
    EXPECT_EQ(SavedFilesWorld::names_in(w.backups), std::vector<std::string>{});
}

TEST_F(SnapshotTest, NoBackupsFolder) {
    Snapshotter maker = snapshotter();
    maker.backups_folder.clear();
    const lw::SnapshotOutcome out = maker.make_snapshot(flavour);
    EXPECT_EQ(out.code, 2);
    EXPECT_EQ(out.message, "no backup folder is set");
    EXPECT_EQ(out.files_copied, 0);
}

// Any failing step of any copy removes the whole unfinished snapshot.
TEST_F(SnapshotTest, AFailedCopyLeavesNoSnapshot) {
    // A copy counts only once its read-back has succeeded. When the second read-back fails, two
    // files have been written but copied is still 1; when the first fails, it is 0.
    struct Case {
        const char* label;
        FsOp op;
        int nth;
        int copied;  // before the failure
    };
    const Case cases[] = {
        {"folder of the first copy", FsOp::make_dirs, 1, 0},
        {"second copy's write", FsOp::write_file, 2, 1},
        {"first copy's read-back", FsOp::read_text, 1, 0},
        {"second copy's read-back", FsOp::read_text, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Faults of the previous round must be cleared, or they would add to the new one. Since
        // each round also leaves the backups folder empty, every round starts from the same state
        // and the same snapshot name.
        w.fs.clear_faults();
        w.fs.fail_nth(c.op, c.nth, "/snap-");
        const lw::SnapshotOutcome out = snapshotter().make_snapshot(flavour);
        EXPECT_EQ(out.code, 3);
        EXPECT_EQ(out.message, "a copy could not be made; the unfinished snapshot was removed");
        EXPECT_EQ(out.snapshot_folder, "");
        EXPECT_EQ(out.files_copied, c.copied);
        EXPECT_EQ(SavedFilesWorld::names_in(w.backups), std::vector<std::string>{});
        EXPECT_EQ(backup_outcome_text(out),
                  (lw::TextBlock{"The backup could not be made. Nothing was left half-done.", {only_read}}));
    }
}

// "Made" is said only once the copies and the folders that name them are on the disk, and an older
// snapshot goes only after that.
TEST_F(SnapshotTest, TheSnapshotIsOnTheDiskBeforeItCountsAsMade) {
    old_snapshot("snap-2025-01-01_00-00-00");
    w.fs.record_calls(true);
    const lw::SnapshotOutcome out = snapshotter(1).make_snapshot(flavour);
    w.fs.record_calls(false);
    ASSERT_EQ(out.code, 0);
    const std::string folder = at("snap-" + stamp_now);
    std::vector<std::size_t> syncs;
    std::size_t last_copy_step = 0;
    // Stays at SIZE_MAX while no removal is seen, which would satisfy the order check below by
    // itself. The final check that the old folder is gone shows that a removal did happen.
    std::size_t first_prune = SIZE_MAX;
    const auto& calls = w.fs.recorded();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const lw::test::FaultyFileSystem::Call& call = calls[i];
        if (call.op == FsOp::sync_file_system) syncs.push_back(i);
        // The trailing slash limits this to paths inside the new snapshot, leaving out calls on
        // the folder itself. Read-backs count as copy steps, so the sync must come after the last
        // of them as well.
        const bool in_new = call.path.starts_with(folder + "/");
        if (in_new && (call.op == FsOp::make_dirs || call.op == FsOp::write_file || call.op == FsOp::read_text))
            last_copy_step = i;
        if (call.op == FsOp::remove_all && first_prune == SIZE_MAX) first_prune = i;
    }
    ASSERT_EQ(syncs.size(), 1u);
    EXPECT_EQ(calls[syncs[0]].path, folder);
    EXPECT_GT(syncs[0], last_copy_step);
    EXPECT_LT(syncs[0], first_prune);
    EXPECT_FALSE(SavedFilesWorld::exists(at("snap-2025-01-01_00-00-00")));
}

// A snapshot that cannot be forced onto the disk is not reported made, is removed whole, and
// costs no older snapshot.
TEST_F(SnapshotTest, ASnapshotThatCannotBeForcedOntoTheDiskIsRemoved) {
    old_snapshot("snap-2025-01-01_00-00-00");
    // With a limit of one, a success would have removed the 2025 snapshot. Its survival shows that
    // pruning waits for the sync, so a failed backup never costs the user the last good one.
    w.fs.fail_nth(FsOp::sync_file_system, 1);
    const lw::SnapshotOutcome out = snapshotter(1).make_snapshot(flavour);
    EXPECT_EQ(out.code, 3);
    EXPECT_EQ(out.message, "the copies could not be forced onto the disk; the unfinished snapshot was removed");
    EXPECT_EQ(out.snapshot_folder, "");
    EXPECT_EQ(SavedFilesWorld::names_in(w.backups), std::vector<std::string>{"snap-2025-01-01_00-00-00"});
    EXPECT_EQ(backup_outcome_text(out),
              (TextBlock{"The backup could not be made. Nothing was left half-done.", {only_read}}));
}

TEST_F(SnapshotTest, ACopyThatReadsBackDifferentLeavesNoSnapshot) {
    const std::string copy = lw::backup_copy_path(at("snap-" + stamp_now), account);
    // The hook swaps the text just before the first read-back, so the write succeeds but the
    // comparison does not. It relies on the account file being copied first; a later write to that
    // path would undo the swap.
    w.fs.before_nth(FsOp::read_text, 1, [&] { SavedFilesWorld::put(copy, "CorvaneSuiteDB = {}\n"); });
    const lw::SnapshotOutcome out = snapshotter().make_snapshot(flavour);
    EXPECT_EQ(out.code, 3);
    EXPECT_EQ(SavedFilesWorld::names_in(w.backups), std::vector<std::string>{});
}

TEST_F(SnapshotTest, ListsSnapshotFoldersOldestFirst) {
    // The name ending in x does not parse and the sv- folder has another prefix, so both are left
    // out, as is the file below. The counters _01 and _1 both read as 1, leaving the name to
    // decide.
    for (const char* name : {"snap-2025-01-01_00-00-00_10", "snap-2025-01-01_00-00-00_2", "snap-2025-01-01_00-00-00",
                             "snap-2024-01-01_00-00-00_01", "snap-2024-01-01_00-00-00_1", "sv-2020-01-01_00-00-00",
                             "snap-2020-01-01_00-00-00x"})
        w.temp.make_dir("backups/" + std::string(name));
    SavedFilesWorld::put(at("snap-2019-01-01_00-00-00"), "a file");
    // Equal stamp and counter: by name.
    EXPECT_EQ(snapshotter().list_snapshots(),
              (std::vector<std::string>{"snap-2024-01-01_00-00-00_01", "snap-2024-01-01_00-00-00_1",
                                        "snap-2025-01-01_00-00-00", "snap-2025-01-01_00-00-00_2",
                                        "snap-2025-01-01_00-00-00_10"}));
    Snapshotter unlisted = snapshotter();
    // A backups folder that does not exist gives an empty list, not an error.
    unlisted.backups_folder = w.temp.at("missing");
    EXPECT_EQ(unlisted.list_snapshots(), std::vector<std::string>{});
}

TEST(SnapshotName, ParseTable) {
    struct Case {
        std::string_view name;
        std::optional<SnapshotName> expected;
    };
    // A name without a counter reads as 1, while a bare trailing underscore is refused. For
    // 1000009 the first six digits give 100000, which does not exceed the limit, so the 9 is
    // accepted; for 1000010 they give 100001, so the last digit is refused and the whole name with
    // it.
    const Case cases[] = {
        {"snap-2024-01-31_12-00-00", SnapshotName{"2024-01-31_12-00-00", 1}},
        {"snap-2024-01-31_12-00-00_2", SnapshotName{"2024-01-31_12-00-00", 2}},
        {"snap-2024-01-31_12-00-00_0", SnapshotName{"2024-01-31_12-00-00", 0}},
        {"snap-2024-01-31_12-00-00_007", SnapshotName{"2024-01-31_12-00-00", 7}},
        // A digit is refused once the value read exceeds 100,000.
        {"snap-2024-01-31_12-00-00_100000", SnapshotName{"2024-01-31_12-00-00", 100000}},
        {"snap-2024-01-31_12-00-00_1000009", SnapshotName{"2024-01-31_12-00-00", 1000009}},
        {"snap-2024-01-31_12-00-00_1000010", std::nullopt},
        {"snap-2024-01-31_12-00-00_", std::nullopt},
        {"snap-2024-01-31_12-00-00_x", std::nullopt},
        {"snap-2024-01-31_12-00-00_2x", std::nullopt},
        {"snap-2024-01-31_12-00-00x", std::nullopt},
        {"snap-2024-01-31_12-00-0", std::nullopt},
        {"snap-2024-01-31-12-00-00", std::nullopt},
        {"snap-2024-01-31_12-0a-00", std::nullopt},
        {"sv-2024-01-31_12-00-00", std::nullopt},
        {"Snap-2024-01-31_12-00-00", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_snapshot_name(c.name), c.expected) << c.name;
}

TEST(SnapshotText, ByCode) {
    // Builds outcomes by hand, which reaches combinations such as code 0 with no files copied. The
    // message "m" shows up in none of the expected texts.
    const auto snapshot = [](int code, int copied, std::vector<std::string> passed = {}) {
        return lw::SnapshotOutcome{code, "m", code == 0 ? "/b/snap-x" : "", copied, std::move(passed)};
    };
    EXPECT_EQ(backup_outcome_text(snapshot(0, 1)),
              (lw::TextBlock{"Backup made: 1 saved file copied.", {"It is in /b/snap-x.", only_read}}));
    EXPECT_EQ(backup_outcome_text(snapshot(0, 0)),
              (lw::TextBlock{"Backup made: 0 saved files copied.", {"It is in /b/snap-x.", only_read}}));
    EXPECT_EQ(backup_outcome_text(snapshot(2, 0)),
              (lw::TextBlock{"The Documents folder could not be found, so no backup was made.", {only_read}}));
    // A code without a headline of its own gives an empty one, yet the passed-over files and the
    // closing line still appear.
    EXPECT_EQ(backup_outcome_text(snapshot(7, 0, {"a: b", "c: d"})),
              (lw::TextBlock{"",
                             {"2 files were passed over because the game was writing there or the file is not plain "
                              "saved data:",
                              "a: b", "c: d", only_read}}));
}

}  // namespace
}  // namespace lw
