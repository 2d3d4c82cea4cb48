/*
 * Checks the "Back up now" path of Hub from the question, through the copying job, to the list of
 * backups on disk. Each test builds a Hub over a temporary world with its own game folder, backups
 * folder, clock and journal, then compares the returned outcome with what is on disk. The question
 * and the list work from the last scan, so those tests call scan_games first, while back_up needs
 * no scan beforehand. Faults are armed in the world's file system just before the call they should
 * hit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/saved/sv_backups.h"
#include "hub/hub.h"
#include "tests/hub/jobs/saved_files_hub.h"
#include "tests/install/saved_files_fixture.h"

namespace hub {
namespace {

using lw::test::account_text;
using lw::test::char_text;
using lw::test::FsOp;
using lw::test::SavedFilesWorld;
using lw::test::stamp_now;
using test::setup_of;

// Expected in the outcomes below where the snapshot step was reached; the refusals, which stop
// earlier, do not carry it.
const std::string only_read = "Your game's files were only read.";
const std::string no_journal = "(Corvane Hub could not add this to its own journal.)";

using HubBackupTest = lw::test::CharacterFileTest;

// The fixture's world already holds two suite files, one for the account and one for a character.
// The old-name file added first makes the third, which gives the "found 3 of them" in the text.
TEST_F(HubBackupTest, QuestionNamesTheFilesAndTheFolder) {
    SavedFilesWorld::put(SavedFilesWorld::account_file(w.game, lw::Flavor::forever, "ACCT1", true),
                         "LanternwayDB = {}");
    Hub hub(setup_of(w));
    hub.scan_games();
    EXPECT_EQ(hub.backup_question(w.game, lw::Flavor::forever),
              "Back up Corvane Zovor's saved data from WoW Forever now?\n\n"
              "Game folder: " +
                  w.game +
                  "\n\n"
                  "What is copied: the Corvane Zovor saved files (and any old Lanternway ones) of WoW Forever, for "
                  "the account and for each character. Corvane Hub found 3 of them when it last looked. Other "
                  "add-ons' files and your game settings are not copied.\n\n"
                  "The copies go to Documents > Lanternway Backups:\n" +
                  w.backups +
                  "\n\n"
                  "Nothing in the game is changed, so World of Warcraft can stay open. Corvane Hub keeps the 10 "
                  "newest \"Back up now\" copies in all (Classic Era and WoW Forever together) and removes older "
                  "ones.");
    // The same words for one file; a flavour that is not there asks nothing.
    w.temp.make_dir("games/World of Warcraft/_classic_era_/WTF/Account");
    // This file appears after the scan, so the question for Classic Era is still empty. It is the
    // second scan_games call that makes the flavour known, which shows that the question does not
    // look at the disk for itself.
    SavedFilesWorld::put(SavedFilesWorld::account_file(w.game, lw::Flavor::classic_era, "ERA"), "CorvaneSuiteDB = {}");
    EXPECT_EQ(hub.backup_question(w.game, lw::Flavor::classic_era), "") << "not in the last scan yet";
    hub.scan_games();
    EXPECT_NE(hub.backup_question(w.game, lw::Flavor::classic_era).find("Corvane Hub found 1 of them when it last"),
              std::string::npos);
    // The parent of the game folder is a real folder but not one the scan reports as a game, so
    // there is nothing to ask.
    EXPECT_EQ(hub.backup_question(w.temp.at("games"), lw::Flavor::forever), "");
}

TEST_F(HubBackupTest, QuestionIsEmptyWithoutABackupsFolder) {
    HubSetup setup = setup_of(w);
    // An empty path is how the setup says that no backups folder could be found. The game is still
    // scanned, so the empty question comes from the missing folder alone.
    setup.backups_folder.clear();
    Hub hub(setup);
    hub.scan_games();
    EXPECT_EQ(hub.backup_question(w.game, lw::Flavor::forever), "");
}

TEST_F(HubBackupTest, MakesTheSnapshotAndItsJournalLine) {
    Hub hub(setup_of(w));
    // No scan yet: the job scans for itself.
    const BackupOutcome out = hub.back_up(w.game, lw::Flavor::forever, true);
    // The folder name is built from the world's clock, which is why the test can expect an exact
    // path. The "snap-" prefix marks a copy made by this job; the saved-file editor uses "sv-".
    const std::string folder = w.backups + "/snap-" + stamp_now;
    EXPECT_EQ(out, (BackupOutcome{0,
                                  true,
                                  0,
                                  {"Backup made: 2 saved files copied.", {"It is in " + folder + ".", only_read}},
                                  folder,
                                  true}));
    EXPECT_EQ(SavedFilesWorld::read(lw::backup_copy_path(folder, character)), char_text);
    EXPECT_EQ(w.journal_lines(),
              std::vector<std::string>{stamp_now + "\tsnapshot\tok\tsnapshot made, 2 file(s) (" + folder + ")"});
}

TEST_F(HubBackupTest, JournalCountsFilesPassedOver) {
    // This file has a suite file's place and name but its content is not saved data. It is passed
    // over without failing the job: 2 files are copied, 1 is skipped, and snapshot_code stays 0.
    SavedFilesWorld::put(SavedFilesWorld::character_file(w.game, lw::Flavor::forever, "ACCT1", "Mistvale", "Brann"),
                         "not saved data");
    Hub hub(setup_of(w));
    const BackupOutcome out = hub.back_up(w.game, lw::Flavor::forever, true);
    EXPECT_EQ(out.snapshot_code, 0);
    // A plain backup has two text lines, so a skipped file adds two more.
    EXPECT_EQ(out.text.lines.size(), 4u);
    EXPECT_EQ(w.journal_lines(), std::vector<std::string>{stamp_now + "\tsnapshot\tok\tsnapshot made, 2 file(s) (" +
                                                          out.folder + "), 1 skipped"});
}

TEST_F(HubBackupTest, RefusalsCopyNothingAndWriteNoJournalLine) {
    Hub hub(setup_of(w));
    // The yes is required even when the game, the files and the backups folder are all there. A
    // refusal sets code and leaves snapshot_code at 1, so code has to be looked at first.
    EXPECT_EQ(hub.back_up(w.game, lw::Flavor::forever, false),
              (BackupOutcome{1, false, 1, {"The backup needs your yes first.", {"Nothing was copied."}}, "", false}));
    EXPECT_EQ(
        hub.back_up(w.game, lw::Flavor::classic_era, true),
        (BackupOutcome{
            2, false, 1, {"Classic Era was not found in " + w.game + ", so no backup was made.", {}}, "", false}));
    EXPECT_EQ(SavedFilesWorld::names_in(w.backups), std::vector<std::string>{});
    EXPECT_EQ(w.journal_lines(), std::vector<std::string>{});
}

TEST_F(HubBackupTest, SnapshotFailuresAreToldAndJournaled) {
    // A flavour without suite files.
    w.temp.make_dir("games/World of Warcraft/_classic_era_/WTF/Account");
    Hub hub(setup_of(w));
    // The empty account folder makes Classic Era a found flavour, so the job gets past refusal 2
    // and reaches the snapshot. From there code is 0 and snapshot_code tells the result, and the
    // attempt is journaled.
    BackupOutcome out = hub.back_up(w.game, lw::Flavor::classic_era, true);
    EXPECT_EQ(
        out, (BackupOutcome{
                 0, false, 1, {"There are no Corvane Zovor saved files to back up here yet.", {only_read}}, "", true}));

    // The path filter limits the fault to the first file written inside the snapshot, so the
    // journal can still record the failure.
    w.fs.fail_nth(FsOp::write_file, 1, "/snap-");
    out = hub.back_up(w.game, lw::Flavor::forever, true);
    EXPECT_EQ(out.code, 0);
    EXPECT_FALSE(out.made);
    EXPECT_EQ(out.snapshot_code, 3);
    EXPECT_EQ(out.folder, "");
    EXPECT_EQ(out.text.headline, "The backup could not be made. Nothing was left half-done.");
    // The snapshot folder had been started when the write failed, so an empty listing proves that
    // the unfinished folder was removed again.
    EXPECT_EQ(SavedFilesWorld::names_in(w.backups), std::vector<std::string>{});
    // Both runs used the same world, so the journal holds both lines, oldest first.
    EXPECT_EQ(
        w.journal_lines(),
        (std::vector<std::string>{
            stamp_now + "\tsnapshot\tnothing-to-copy\tno saved files were found, 0 file(s)",
            stamp_now + "\tsnapshot\tcopy-failed\ta copy could not be made; the unfinished snapshot was removed, 0 "
                        "file(s)"}));
}

// A snapshot that could not be forced onto the disk is not made, and the journal says why.
TEST_F(HubBackupTest, ASnapshotNotOnTheDiskIsNotMade) {
    Hub hub(setup_of(w));
    // The copies themselves succeed here; only forcing them to the disk fails. The result is the
    // same code 3 as a failed write, and the finished-looking folder must go too.
    w.fs.fail_nth(FsOp::sync_file_system, 1);
    const BackupOutcome out = hub.back_up(w.game, lw::Flavor::forever, true);
    EXPECT_FALSE(out.made);
    EXPECT_EQ(out.snapshot_code, 3);
    EXPECT_EQ(out.folder, "");
    EXPECT_EQ(out.text.headline, "The backup could not be made. Nothing was left half-done.");
    EXPECT_EQ(SavedFilesWorld::names_in(w.backups), std::vector<std::string>{});
    // Stops the test here if the journal is empty, because the next check indexes its first line.
    ASSERT_EQ(w.journal_lines().size(), 1u);
    EXPECT_TRUE(w.journal_lines()[0].starts_with(stamp_now + "\tsnapshot\tcopy-failed\tthe copies could not be forced"))
        << w.journal_lines()[0];
}

// Here a missing backups folder is a result of the snapshot step (code 0, snapshot_code 2) and is
// journaled. The note and restore jobs treat the same state as a refusal and journal nothing.
TEST_F(HubBackupTest, NoBackupsFolder) {
    HubSetup setup = setup_of(w);
    setup.backups_folder.clear();
    Hub hub(setup);
    const BackupOutcome out = hub.back_up(w.game, lw::Flavor::forever, true);
    EXPECT_EQ(
        out,
        (BackupOutcome{
            0, false, 2, {"The Documents folder could not be found, so no backup was made.", {only_read}}, "", true}));
    EXPECT_EQ(w.journal_lines(),
              std::vector<std::string>{stamp_now + "\tsnapshot\tno-backup-folder\tno backup folder is set, 0 file(s)"});
}

TEST_F(HubBackupTest, AJournalLineThatCannotBeWrittenIsSaid) {
    HubSetup setup = setup_of(w);
    // Without a data folder the hub has nowhere to keep its journal. The backup does not depend on
    // it, so made stays true and only the last text line tells of the loss.
    setup.data_folder.clear();
    Hub without_data(setup);
    BackupOutcome out = without_data.back_up(w.game, lw::Flavor::forever, true);
    EXPECT_TRUE(out.made);
    EXPECT_FALSE(out.journal_written);
    EXPECT_EQ(out.text.lines.back(), no_journal);

    Hub hub(setup_of(w));
    // Fails the first matching rename and those after it, so trying again would not help. The
    // filter leaves the snapshot's own files alone.
    w.fs.fail_from(FsOp::rename, 1, "journal.log");
    // The first half of the test left a snapshot under stamp_now in the same backups folder. A new
    // time gives this one a name of its own.
    w.clock.set("2026-01-02_03-04-06");
    out = hub.back_up(w.game, lw::Flavor::forever, true);
    EXPECT_TRUE(out.made);
    EXPECT_EQ(out.snapshot_code, 0);
    EXPECT_FALSE(out.journal_written);
    EXPECT_EQ(out.text.lines, (std::vector<std::string>{"It is in " + out.folder + ".", only_read, no_journal}));
}

// Lays out backup folders by hand, so a test can choose names, dates and contents that the real
// jobs would not produce in one run.
class BackupListTest : public HubBackupTest {
protected:
    // A backup folder holding copies of these files.
    void backup(const std::string& name, const std::vector<lw::SavedVarsFile>& files) const {
        w.temp.make_dir("backups/" + name);
        for (const lw::SavedVarsFile& file : files)
            SavedFilesWorld::put(lw::backup_copy_path(w.backups + "/" + name, file), "x = 1");
    }
    // Reduces the entries to their names, so that one comparison covers both which backups are
    // listed and their order.
    static std::vector<std::string> names(const std::vector<BackupEntry>& entries) {
        std::vector<std::string> out;
        for (const BackupEntry& entry : entries)
            out.push_back(entry.name);
        return out;
    }
};

TEST_F(BackupListTest, NewestFirstWithLabels) {
    const lw::SavedVarsFile era_legacy = SavedFilesWorld::account_file(w.game, lw::Flavor::classic_era, "ERA", true);
    // Puts a live Classic Era file in place so that the scan finds the flavour. Copies of a
    // flavour the scan lacks are not listed.
    SavedFilesWorld::put(era_legacy, "LanternwayDB = {}");
    // The files are handed over with the Classic Era one last, yet it is expected first in the
    // entry: the list sets its own order.
    backup("snap-2025-01-01_00-00-00", {account, character, era_legacy});
    backup("sv-2025-01-01_00-00-00", {account});
    // Same second as the first snapshot but with counter 2, so it counts as newer and is listed
    // above it.
    backup("snap-2025-01-01_00-00-00_2", {character});
    // Counters are compared as numbers: 12 comes before 9 in a newest-first list. Compared as
    // text, "9" would come first.
    backup("sv-2024-12-31_23-59-59_12", {account});
    backup("sv-2024-12-31_23-59-59_9", {account});
    // Not listed: seven counter digits, no files, a file, an install backup, a flavour the scan lacks.
    backup("sv-2025-06-01_00-00-00_1234567", {account});
    w.temp.make_dir("backups/sv-2025-03-01_00-00-00/_forever_/WTF/Account");
    SavedFilesWorld::put(w.backups + "/snap-2025-09-09_00-00-00", "x");
    backup("2025-09-09_00-00-00", {account});
    SavedFilesWorld::put(w.backups + "/snap-2025-04-01_00-00-00/_other_/WTF/Account/A/SavedVariables/CorvaneSuite.lua",
                         "x");

    Hub hub(setup_of(w));
    hub.scan_games();
    const std::vector<BackupEntry> list = hub.backup_list();
    ASSERT_EQ(names(list), (std::vector<std::string>{"snap-2025-01-01_00-00-00_2", "snap-2025-01-01_00-00-00",
                                                     "sv-2025-01-01_00-00-00", "sv-2024-12-31_23-59-59_12",
                                                     "sv-2024-12-31_23-59-59_9"}));
    // The label is made from the folder name alone: the prefix gives the words, the stamp gives
    // date and time, and a counter such as _2 becomes "(2)".
    EXPECT_EQ(list[0].label, "Back up now, 2025-01-01 00:00:00 (2)");
    EXPECT_EQ(list[1].label, "Back up now, 2025-01-01 00:00:00");
    EXPECT_EQ(list[2].label, "Before a change, 2025-01-01 00:00:00");
    EXPECT_EQ(list[3].label, "Before a change, 2024-12-31 23:59:59 (12)");

    // One game folder: no folder in the labels. Files keep the live flavour folders of the scan.
    EXPECT_EQ(list[1].files,
              (std::vector<BackupFile>{
                  {era_legacy, "Classic Era, account ERA (shared by all characters): Old Lanternway data"},
                  {account, "WoW Forever, account ACCT1 (shared by all characters): Corvane Zovor data"},
                  {character, "WoW Forever, Aldra (Mistvale): Corvane Zovor data"},
              }));
    EXPECT_EQ(list[0].files,
              (std::vector<BackupFile>{{character, "WoW Forever, Aldra (Mistvale): Corvane Zovor data"}}));
}

// A backup does not say which game folder it came from: its copies are offered under each one
// that has the flavour, with the game folder in the label.
TEST_F(BackupListTest, EveryGameFolderWithTheFlavourGetsTheCopies) {
    const std::string second = w.second_game();
    SavedFilesWorld::put(SavedFilesWorld::account_file(second, lw::Flavor::forever, "OTHER"), account_text);
    // The second game has Classic Era as well, but the backup holds no copy for that flavour, so
    // this adds nothing to the expected list.
    SavedFilesWorld::put(SavedFilesWorld::account_file(second, lw::Flavor::classic_era, "ERA"), account_text);
    // A realm folder named only with digits is left out of the label: "Bree" stands alone, where
    // the other character reads "Aldra (Mistvale)".
    const lw::SavedVarsFile digits =
        SavedFilesWorld::character_file(w.game, lw::Flavor::forever, "ACCT1", "1234", "Bree");
    backup("snap-2025-01-01_00-00-00", {account, digits});

    Hub hub(setup_of(w));
    hub.scan_games();
    ASSERT_EQ(hub.scan()->games.size(), 2u);
    // The expected files below are grouped by game in scan order, so the order is pinned first.
    ASSERT_EQ(hub.scan()->games[0].path, w.game);
    const std::vector<BackupEntry> list = hub.backup_list();
    ASSERT_EQ(list.size(), 1u);
    // The second game has no live file for ACCT1, only for OTHER. The copy is offered there all
    // the same, with nothing but the folder changed.
    lw::SavedVarsFile account2 = account;
    account2.folder = second + "/_forever_";
    lw::SavedVarsFile digits2 = digits;
    digits2.folder = second + "/_forever_";
    const std::string one = "  (" + w.game + ")";
    const std::string two = "  (" + second + ")";
    EXPECT_EQ(list[0].files,
              (std::vector<BackupFile>{
                  {account, "WoW Forever, account ACCT1 (shared by all characters): Corvane Zovor data" + one},
                  {digits, "WoW Forever, Bree: Corvane Zovor data" + one},
                  {account2, "WoW Forever, account ACCT1 (shared by all characters): Corvane Zovor data" + two},
                  {digits2, "WoW Forever, Bree: Corvane Zovor data" + two},
              }));
}

TEST_F(BackupListTest, EmptyWithoutABackupsFolderOrListing) {
    backup("snap-2025-01-01_00-00-00", {account});
    HubSetup setup = setup_of(w);
    setup.backups_folder.clear();
    Hub without(setup);
    without.scan_games();
    EXPECT_EQ(without.backup_list(), std::vector<BackupEntry>{});

    Hub hub(setup_of(w));
    hub.scan_games();
    // Shows that the backup is listed while the folder can be read, so the empty list after the
    // fault can only come from the failed listing.
    EXPECT_EQ(hub.backup_list().size(), 1u);
    w.fs.fail_nth(FsOp::list, 1, "backups");
    EXPECT_EQ(hub.backup_list(), std::vector<BackupEntry>{});
}

}  // namespace
}  // namespace hub
