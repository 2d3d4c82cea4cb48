/*
 * Checks putting one table from a backup copy back into a live saved file, together with the
 * choices and the question shown before it. Hub::restore first goes through its own refusals,
 * codes 1 to 5, which write nothing; only then does the editor run, and its result is told by
 * editor_code while code is 0. The editor backs up the live file, writes a new one beside it,
 * swaps it in and reads it back, looking for a running game along the way. The last tests pin the
 * wording for each code without touching a disk.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/saved/sv_backups.h"
#include "hub/hub.h"
#include "tests/hub/jobs/saved_files_hub.h"
#include "tests/install/saved_files_fixture.h"

namespace hub {
namespace {

using lw::test::account_text;
using lw::test::FsOp;
using lw::test::SavedFilesWorld;
using lw::test::stamp_now;
using test::setup_of;

const std::string backup_name = "snap-2025-01-01_00-00-00";
// Differs from the live file on purpose: another gold value, a reports table the live file lacks,
// another add-on's table, and no auction table. A restore that took too much or too little would
// show.
const std::string copy_text =
    "CorvaneSuiteDB = {\n"
    "\t[\"gold\"] = 250,\n"
    "}\n"
    "CorvaneSuiteReportsDB = {}\n"
    "OtherAddonDB = {}\n";
// The live file with only CorvaneSuiteDB taken from the copy.
const std::string restored_text =
    "CorvaneSuiteDB = {\n"
    "\t[\"gold\"] = 250,\n"
    "}\n"
    "CorvaneSuiteAuctionDB = {\n"
    "\t[\"scans\"] = 3,\n"
    "}\n";
const std::string nothing_changed = "Nothing was changed.";
// Used when the editor reports the file as unchanged; a refusal before the editor uses the plainer
// sentence above.
const std::string as_it_was = "The saved file is exactly as it was.";

// Each test starts with a live account file and one snapshot holding an older copy of it. The
// helpers look for traces a restore may leave: editor backups, temporary files and journal lines.
class RestoreTest : public lw::test::AccountFileTest {
protected:
    // The default is a request that succeeds, so a test needs to change only the part it is about.
    RestoreRequest request(std::string table = "CorvaneSuiteDB") const { return {backup_name, account, table}; }
    // Lists the editor's own backups only. The fixture's "snap-" folder is left out, so an empty
    // result means that the editor made none.
    std::vector<std::string> sv_folders() const {
        std::vector<std::string> out;
        for (const std::string& name : SavedFilesWorld::names_in(w.backups)) {
            if (name.starts_with("sv-")) out.push_back(name);
        }
        return out;
    }
    // Names whatever lies beside the live file, such as a new file that was written but not moved
    // or removed.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> out;
        for (const std::string& name : SavedFilesWorld::names_in(live.substr(0, live.rfind('/')))) {
            if (name != "CorvaneSuite.lua") out.push_back(name);
        }
        return out;
    }
    // The table name is fixed here, so this fits only requests for CorvaneSuiteDB.
    std::string journal_details(const std::string& message) const {
        return "CorvaneSuiteDB from " + backup_name +
               " in _forever_/WTF/Account/ACCT1/SavedVariables/CorvaneSuite.lua: " + message;
    }

    // Runs when the fixture is built, after the base class has set up the members it uses. It
    // keeps the path of the copy, so tests can rewrite or compare it.
    std::string copy = SavedFilesWorld::put(lw::backup_copy_path(w.backups + "/" + backup_name, account), copy_text);
};

TEST_F(RestoreTest, PutsTheOneTableBack) {
    Hub hub(setup_of(w));
    // No scan comes first; the job finds the game folder for itself.
    const RestoreOutcome out = hub.restore(request(), true);
    const std::string sv = w.backups + "/sv-" + stamp_now;
    EXPECT_EQ(out, (RestoreOutcome{0,
                                   0,
                                   true,
                                   {"CorvaneSuiteDB was put back from the backup.",
                                    {"The file as it was just before is in " + sv + "."}},
                                   sv}));
    // Neither the copy's reports table nor the other add-on's table may come along, and the live
    // auction table must survive.
    EXPECT_EQ(SavedFilesWorld::read(live), restored_text);
    // The editor's own backup holds the file as it was; the backup used is unchanged.
    EXPECT_EQ(SavedFilesWorld::read(lw::backup_copy_path(sv, account)), account_text);
    // The backup that was used is a source only, so it can be used again for another table.
    EXPECT_EQ(SavedFilesWorld::read(copy), copy_text);
    EXPECT_EQ(w.journal_lines(), std::vector<std::string>{stamp_now + "\trestore\tok\t" +
                                                          journal_details("written (backup: " + sv + ")")});
    EXPECT_EQ(leftovers(), std::vector<std::string>{});

    // The editor's backup joins the list, newest first.
    hub.scan_games();
    const std::vector<BackupEntry> list = hub.backup_list();
    // The fixture's snapshot and the backup the editor has just made.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "sv-" + stamp_now);
}

TEST_F(RestoreTest, PutsATableBackFromAnEditorBackupAndRemakesAMissingFile) {
    // A backup made by the editor can serve as the source just like a snapshot.
    const std::string sv_name = "sv-2025-02-02_00-00-00";
    SavedFilesWorld::put(lw::backup_copy_path(w.backups + "/" + sv_name, account), copy_text);
    // With no live file there is nothing to back up. The outcome then has no folder and no text
    // lines, and the new file holds just the one table.
    std::filesystem::remove(live);
    Hub hub(setup_of(w));
    const RestoreOutcome out = hub.restore({sv_name, account, "CorvaneSuiteReportsDB"}, true);
    EXPECT_EQ(out, (RestoreOutcome{0, 0, true, {"CorvaneSuiteReportsDB was put back from the backup.", {}}, ""}));
    EXPECT_EQ(SavedFilesWorld::read(live), "CorvaneSuiteReportsDB = {}\n");
    // Only the folder this test made itself is there, so the editor added none.
    EXPECT_EQ(sv_folders(), std::vector<std::string>{sv_name});
}

// Every refusal comes before anything is written: the live file, the backups and the journal
// stay exactly as they were.
TEST_F(RestoreTest, RefusalsChangeNothing) {
    // The same account under a flavour the game folder does not have.
    lw::SavedVarsFile classic = account;
    classic.folder = w.game + "/_classic_era_";
    classic.flavor = lw::Flavor::classic_era;
    // A well-formed path under a game folder that the hub did not find.
    lw::SavedVarsFile elsewhere = account;
    elsewhere.folder = w.temp.at("other/World of Warcraft/_forever_");
    lw::SavedVarsFile bad_account = account;
    // The account name becomes a folder in the path, and ".." would lead to the parent folder.
    bad_account.account = "..";
    lw::SavedVarsFile character =
        SavedFilesWorld::character_file(w.game, lw::Flavor::forever, "ACCT1", "Mistvale", "Aldra");
    // The character's file exists in the game, so what is lacking is its copy in the backup.
    SavedFilesWorld::put(character, "CorvaneSuiteCharDB = {}\n");
    // A backup with a good name but no files, so it gives the same code as a backup that is not
    // there.
    w.temp.make_dir("backups/snap-2025-03-03_00-00-00");

    // The two flags are for the cases that a request alone cannot express: a yes that was not
    // given and a hub without a backups folder.
    struct Case {
        const char* label;
        RestoreRequest request;
        bool yes;
        bool backups_folder;
        int code;
    };
    // The backup holds no Classic Era copy either, yet that case expects 4 and not 3: a file
    // outside the found folders is refused as such. OtherAddonDB is in the copy but is refused by
    // its name.
    const Case cases[] = {
        {"no yes", request(), false, true, 1},
        {"no backups folder", request(), true, false, 2},
        {"no such backup", {"snap-2025-02-02_00-00-00", account, "CorvaneSuiteDB"}, true, true, 3},
        {"not a plain name", {"../backups/" + backup_name, account, "CorvaneSuiteDB"}, true, true, 3},
        {"not a backup name", {"snapshot", account, "CorvaneSuiteDB"}, true, true, 3},
        {"backup without this file", {"snap-2025-03-03_00-00-00", account, "CorvaneSuiteDB"}, true, true, 3},
        {"backup without the character's file", {backup_name, character, "CorvaneSuiteCharDB"}, true, true, 3},
        {"flavour not found", {backup_name, classic, "CorvaneSuiteDB"}, true, true, 4},
        {"game folder not found", {backup_name, elsewhere, "CorvaneSuiteDB"}, true, true, 4},
        {"not a valid file", {backup_name, bad_account, "CorvaneSuiteDB"}, true, true, 4},
        {"another add-on's table", request("OtherAddonDB"), true, true, 5},
        {"a character table", request("CorvaneSuiteCharDB"), true, true, 5},
    };
    // The cases share one world, so the checks at the end of each round also show that the earlier
    // rounds left nothing behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HubSetup setup = setup_of(w);
        if (!c.backups_folder) setup.backups_folder.clear();
        Hub hub(setup);
        const RestoreOutcome out = hub.restore(c.request, c.yes);
        // Compares with the shared refusal table; the exact wording is pinned once, in the
        // Refusals test further down.
        EXPECT_EQ(out, restore_refusal_outcome(c.code));
        EXPECT_EQ(out.code, c.code);
        // The editor did not run, but the field still reads 1, which is also the editor's code for
        // its own refusal. Only code tells the two apart.
        EXPECT_EQ(out.editor_code, 1);
        EXPECT_FALSE(out.done);
        EXPECT_EQ(out.text.lines, std::vector<std::string>{nothing_changed});
        EXPECT_EQ(SavedFilesWorld::read(live), account_text);
        EXPECT_EQ(sv_folders(), std::vector<std::string>{});
        EXPECT_EQ(w.journal_lines(), std::vector<std::string>{});
    }
}

TEST_F(RestoreTest, ABackupGoneSinceItWasChosen) {
    Hub hub(setup_of(w));
    hub.scan_games();
    // The copy can be used when the choices are shown. It is removed afterwards, so restore has to
    // look again and cannot rely on the earlier answer.
    EXPECT_TRUE(hub.restore_choices(backup_name, account).can_put_back);
    std::filesystem::remove_all(w.backups + "/" + backup_name);
    EXPECT_EQ(
        hub.restore(request(), true).text,
        (lw::TextBlock{"That backup, or its copy of this saved file, is not there any more.", {nothing_changed}}));
    EXPECT_EQ(SavedFilesWorld::read(live), account_text);
}

// Moves only the modification time and leaves the content alone. A whole hour is far more than the
// step of a coarse file clock, so the change cannot go unnoticed.
void touch_later(const std::string& path) {
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::hours(1));
}

// The editor's own refusals and failures, each reached the way it arises: the game starting at
// one of the editor's looks, or a fault of the file system at one step. After each one the live
// file is exactly as before (only a failed put-back cannot promise that) and the journal has the
// editor's code name.
TEST(RestoreEditor, EveryFailureLeavesTheLiveFileAsItWas) {
    struct Case {
        const char* label;
        int editor_code;
        lw::TextBlock text;  // "<sv>" stands for the editor's backup folder
        // Whether the failure comes late enough for the editor's backup to exist. If so, the
        // outcome must name it and it must hold the old content.
        bool backup;
        // Runs after the live file and the copy are in place and before the hub is made. The
        // request is passed by reference, so a case can change what is asked for.
        std::function<void(SavedFilesWorld&, const std::string& live, RestoreRequest&)> setup;
    };
    // The three game cases show where the editor looks. The first look is before the backup (4),
    // the second after it but before the swap (8), and the third after the swap, when the old file
    // has to be put back (12).
    const Case cases[] = {
        {"game runs",
         4,
         {"World of Warcraft is running. Close it, then try again.", {as_it_was}},
         false,
         [](SavedFilesWorld& w, const std::string&, RestoreRequest&) { w.wow.run_from(1); }},
        {"game starts",
         8,
         {"World of Warcraft started, so the change was dropped.", {as_it_was}},
         true,
         [](SavedFilesWorld& w, const std::string&, RestoreRequest&) { w.wow.run_from(2); }},
        {"game starts late",
         12,
         {"World of Warcraft started, so the old file was put back.", {as_it_was}},
         true,
         [](SavedFilesWorld& w, const std::string&, RestoreRequest&) { w.wow.run_from(3); }},
        {"backup fails",
         6,
         {"The backup could not be made, so nothing was written.", {as_it_was}},
         false,
         [](SavedFilesWorld& w, const std::string&, RestoreRequest&) { w.fs.fail_nth(FsOp::write_file, 1, "/sv-"); }},
        {"write fails",
         7,
         {"The new file could not be written.", {as_it_was}},
         true,
         [](SavedFilesWorld& w, const std::string&, RestoreRequest&) {
             // The new content goes into a file of its own first, so a failure here does not touch
             // the live file.
             w.fs.fail_nth(FsOp::write_new_file, 1, ".lw-new");
         }},
        {"file changes",
         9,
         {"The saved file changed while Corvane Hub was working, so it was left as it is.", {as_it_was}},
         true,
         [](SavedFilesWorld& w, const std::string& live, RestoreRequest&) {
             // The change lands after the backup and just before the new file is written. Since
             // the content stays the same, the file time alone must give it away. The path is
             // captured by value, so the stored callback does not rely on the parameter.
             w.fs.before_nth(FsOp::write_new_file, 1, [live] { touch_later(live); });
         }},
        {"swap fails",
         10,
         {"The new file could not be moved into place.", {as_it_was}},
         true,
         [](SavedFilesWorld& w, const std::string&, RestoreRequest&) { w.fs.fail_nth(FsOp::rename, 1, ".lw-new"); }},
        {"read-back fails",
         11,
         {"The new file did not read back right, so the old file was put back.", {as_it_was}},
         true,
         [](SavedFilesWorld& w, const std::string& live, RestoreRequest&) {
             // The first read of the live file is let through, as the editor needs it to begin.
             // The second is the check after the swap, so its failure forces a put-back.
             w.fs.fail_nth(FsOp::read_prefix, 2, live);
         }},
        {"copy without the table",
         3,
         {"The backup copy cannot be used.", {"the backup has no CorvaneSuiteAuctionDB.", nothing_changed}},
         false,
         [](SavedFilesWorld&, const std::string&, RestoreRequest& r) { r.table = "CorvaneSuiteAuctionDB"; }},
        {"live file not plain data",
         5,
         {"The saved file in the game cannot be read as plain saved data, so it was left alone.", {as_it_was}},
         false,
         [](SavedFilesWorld&, const std::string& live, RestoreRequest&) {
             // An assignment without a value cannot be read as data. The editor gives up before
             // its backup, since it could not tell which tables to keep.
             SavedFilesWorld::put(live, "CorvaneSuiteDB = ");
         }},
        {"live folder gone",
         1,
         {"Corvane Hub refused this file: it is not one of Corvane Zovor's saved files, or its folder is not there.",
          {as_it_was}},
         false,
         [](SavedFilesWorld& w, const std::string&, RestoreRequest& r) {
             // A copy for this account is added to the backup, so the hub's own check passes and
             // the request reaches the editor. There is no live folder for the account, and the
             // editor itself refuses with code 1.
             r.file.account = "GONE";
             SavedFilesWorld::put(lw::backup_copy_path(w.backups + "/" + backup_name, r.file), copy_text);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new world for each case, so that an armed fault, the count of looks or a journal line
        // cannot carry over.
        SavedFilesWorld w;
        RestoreRequest r{backup_name, SavedFilesWorld::account_file(w.game, lw::Flavor::forever, "ACCT1"),
                         "CorvaneSuiteDB"};
        const std::string live = SavedFilesWorld::put(r.file, account_text);
        SavedFilesWorld::put(lw::backup_copy_path(w.backups + "/" + backup_name, r.file), copy_text);
        c.setup(w, live, r);
        // Read after setup, because one case rewrites the live file; "as before" means as the
        // editor found it.
        const std::string before = SavedFilesWorld::read(live);
        // Taken from the request and not from the path above, since the missing-folder case points
        // the request at another account.
        const std::string live_now = r.file.full_path();
        const bool existed = SavedFilesWorld::exists(live_now);

        Hub hub(setup_of(w));
        const RestoreOutcome out = hub.restore(r, true);
        const std::string sv = c.backup ? w.backups + "/sv-" + stamp_now : "";
        lw::TextBlock expected = c.text;
        EXPECT_EQ(out.code, 0);
        EXPECT_EQ(out.editor_code, c.editor_code);
        EXPECT_FALSE(out.done);
        EXPECT_EQ(out.text, expected);
        EXPECT_EQ(out.backup_path, sv);
        // Catches both directions: a live file that was lost and one that was made where there was
        // none.
        EXPECT_EQ(SavedFilesWorld::exists(live_now), existed);
        if (existed) {
            EXPECT_EQ(SavedFilesWorld::read(live_now), before);
        }
        if (c.backup) {
            // Even after a failure the backup must be complete, as the text shown to the user may
            // point to it.
            EXPECT_EQ(SavedFilesWorld::read(lw::backup_copy_path(sv, r.file)), before);
        }
        const std::vector<std::string> journal = w.journal_lines();
        ASSERT_EQ(journal.size(), 1u);
        // Only the start is compared, up to the accounts folder, because the account and the
        // closing message differ between cases.
        EXPECT_TRUE(journal[0].starts_with(stamp_now + "\trestore\t" + lw::edit_code_name(c.editor_code) + "\t" +
                                           r.table + " from " + backup_name + " in _forever_/WTF/Account/"))
            << journal[0];
    }
}

// A failed put-back is the one failure after which the old file is only in the editor's backup.
TEST(RestoreEditor, AFailedPutBackNamesTheBackup) {
    SavedFilesWorld w;
    const RestoreRequest r{backup_name, SavedFilesWorld::account_file(w.game, lw::Flavor::forever, "ACCT1"),
                           "CorvaneSuiteDB"};
    const std::string live = SavedFilesWorld::put(r.file, account_text);
    SavedFilesWorld::put(lw::backup_copy_path(w.backups + "/" + backup_name, r.file), copy_text);
    // Two faults are needed. The failed read-back makes the editor put the old file back, and the
    // second fault then stops the writing of that old file.
    w.fs.fail_nth(FsOp::read_prefix, 2, live);
    w.fs.fail_nth(FsOp::write_new_file, 1, ".lw-restore");
    Hub hub(setup_of(w));
    const RestoreOutcome out = hub.restore(r, true);
    const std::string sv = w.backups + "/sv-" + stamp_now;
    EXPECT_EQ(out.editor_code, 13);
    // The editor's message is shown here in full, unlike in most failures, and no line claims that
    // the live file is unchanged.
    EXPECT_EQ(out.text, (lw::TextBlock{
                            "Something went wrong, and the old file could not be put back.",
                            {"the new file did not read back right and the old one could not be put back (the old file "
                             "could not be written back); the old file is in " +
                                 sv + ".",
                             "A copy of the old file is in " + sv + "."}}));
    // The live file cannot be relied on at this point, so the copy named in the text must hold the
    // complete old content.
    EXPECT_EQ(SavedFilesWorld::read(lw::backup_copy_path(sv, r.file)), account_text);
    EXPECT_EQ(w.journal_lines().size(), 1u);
}

TEST_F(RestoreTest, AJournalLineThatCannotBeWrittenIsSaid) {
    HubSetup setup = setup_of(w);
    setup.data_folder.clear();
    Hub hub(setup);
    const RestoreOutcome out = hub.restore(request(), true);
    EXPECT_TRUE(out.done);
    // The table was put back all the same; the journal only affects this last line.
    EXPECT_EQ(out.text.lines.back(), "(Corvane Hub could not add this to its own journal.)");
    EXPECT_EQ(out.text.lines.size(), 2u);
}

TEST_F(RestoreTest, ChoicesListTheFilesTablesInOrder) {
    Hub hub(setup_of(w));
    hub.scan_games();
    // Shared by the outcomes that offer something. The ones that offer nothing end with "Nothing
    // was changed." instead.
    const std::vector<std::string> lines = {
        "Putting a table back replaces only that table in the saved file. The file's other tables stay as they are "
        "now.",
        "Nothing is written until you press the button and say yes."};
    // The copy holds three tables, but the other add-on's is not offered, which leaves two, in the
    // order of the file.
    EXPECT_EQ(hub.restore_choices(backup_name, account),
              (RestoreChoices{true,
                              {"This copy holds 2 tables that can be put back.", lines},
                              {"CorvaneSuiteDB", "CorvaneSuiteReportsDB"}}));

    // Any value counts; other add-ons' tables are left out.
    SavedFilesWorld::put(copy, "OtherAddonDB = {}\nCorvaneSuiteAuctionDB = 5\n");
    EXPECT_EQ(
        hub.restore_choices(backup_name, account),
        (RestoreChoices{true, {"This copy holds one table that can be put back.", lines}, {"CorvaneSuiteAuctionDB"}}));

    // A character table belongs to the suite but not in an account file, so it is not offered.
    // Asking restore for it would be refused with code 5.
    SavedFilesWorld::put(copy, "OtherAddonDB = {}\nCorvaneSuiteCharDB = {}\n");
    EXPECT_EQ(hub.restore_choices(backup_name, account),
              (RestoreChoices{false, {"This backup copy holds no Corvane Zovor table.", {nothing_changed}}, {}}));

    // An unclosed table makes the whole copy unreadable, which is told apart from a readable copy
    // without suite tables.
    SavedFilesWorld::put(copy, "CorvaneSuiteDB = {");
    EXPECT_EQ(hub.restore_choices(backup_name, account),
              (RestoreChoices{false,
                              {"This backup copy cannot be read as plain saved data, so nothing can be put back from "
                               "it.",
                               {nothing_changed}},
                              {}}));
}

TEST_F(RestoreTest, ChoicesOfACopyOfTheEarlierNameOfferOnlyItsTables) {
    // The last argument selects the file under the suite's earlier name, which lies in the same
    // account folder as the current one.
    const lw::SavedVarsFile legacy = SavedFilesWorld::account_file(w.game, lw::Flavor::forever, "ACCT1", true);
    SavedFilesWorld::put(legacy, "LanternwayDB = {}\n");
    SavedFilesWorld::put(lw::backup_copy_path(w.backups + "/" + backup_name, legacy),
                         "CorvaneSuiteDB = {}\nLanternwayDB = {}\nLanternwayReportsDB = {}\n");
    Hub hub(setup_of(w));
    hub.scan_games();
    // The copy also holds CorvaneSuiteDB, but the file decides which names are allowed. A current
    // table must not end up in the old file.
    EXPECT_EQ(hub.restore_choices(backup_name, legacy).tables,
              (std::vector<std::string>{"LanternwayDB", "LanternwayReportsDB"}));
    // The same backup keeps a separate copy for the current file, and its choices are not
    // affected.
    EXPECT_EQ(hub.restore_choices(backup_name, account).tables,
              (std::vector<std::string>{"CorvaneSuiteDB", "CorvaneSuiteReportsDB"}));
}

TEST_F(RestoreTest, ChoicesRefuseLikeTheJob) {
    Hub hub(setup_of(w));
    hub.scan_games();
    lw::SavedVarsFile classic = account;
    classic.folder = w.game + "/_classic_era_";
    classic.flavor = lw::Flavor::classic_era;
    // The choices give the same text as the job would for the same reason, so a user reads one
    // explanation in both places.
    EXPECT_EQ(hub.restore_choices("snap-2025-02-02_00-00-00", account),
              (RestoreChoices{false, restore_refusal_text(3), {}}));
    EXPECT_EQ(hub.restore_choices(backup_name, classic), (RestoreChoices{false, restore_refusal_text(4), {}}));
    HubSetup setup = setup_of(w);
    setup.backups_folder.clear();
    Hub without(setup);
    without.scan_games();
    EXPECT_EQ(without.restore_choices(backup_name, account), (RestoreChoices{false, restore_refusal_text(2), {}}));
}

TEST_F(RestoreTest, QuestionSaysWhatChangesAndWhereTheBackupGoes) {
    Hub hub(setup_of(w));
    hub.scan_games();
    // This opening and the closing sentence are the same in all three forms; only the part between
    // them depends on the live file and the number of games.
    const std::string head =
        "Put CorvaneSuiteDB back from this backup?\n\n"
        "Backup: Back up now, 2025-01-01 00:00:00\n"
        "Saved file in the game: " +
        live +
        "\n\n"
        "Only this one table is replaced. What it has saved since that backup is replaced by the "
        "older copy. The other tables in the file stay exactly as they are now.\n\n";
    const std::string tail = "World of Warcraft must be closed. If any step fails, the old file is put back.";
    EXPECT_EQ(hub.restore_question(request()),
              head + "Before anything changes, the file as it is now is copied to:\n" + w.backups + "\n\n" + tail);

    // There is no new scan after the removal, yet the question changes. It looks for the live file
    // at the moment it is asked.
    std::filesystem::remove(live);
    EXPECT_EQ(hub.restore_question(request()),
              head +
                  "That saved file is not in the game right now, so there is nothing to back up first. Corvane Hub "
                  "makes the file again with this one table in it.\n\n" +
                  tail);

    // Two game folders with WoW Forever: the copy may be from either.
    SavedFilesWorld::put(SavedFilesWorld::account_file(w.second_game(), lw::Flavor::forever, "OTHER"), account_text);
    // The second game folder counts only once it has been scanned, and it adds the warning because
    // a backup does not record its game folder.
    hub.scan_games();
    ASSERT_EQ(hub.scan()->games.size(), 2u);
    EXPECT_EQ(hub.restore_question(request()),
              head +
                  "That saved file is not in the game right now, so there is nothing to back up first. Corvane Hub "
                  "makes the file again with this one table in it.\n\n"
                  "More than one World of Warcraft folder on this computer has WoW Forever, and a backup does not "
                  "say which one it came from. Check that the saved file above is the one you mean.\n\n" +
                  tail);
}

TEST_F(RestoreTest, NoQuestionForARequestThatCannotBeAsked) {
    Hub hub(setup_of(w));
    hub.scan_games();
    lw::SavedVarsFile bad = account;
    // A slash would turn the account name into two folders, so the file is not valid and there is
    // no question.
    bad.account = "a/b";
    EXPECT_EQ(hub.restore_question({"backup", account, "CorvaneSuiteDB"}), "");
    // A trailing underscore promises a counter but has no digits, so it is not a backup name.
    EXPECT_EQ(hub.restore_question({"sv-2024-01-31_12-00-00_", account, "CorvaneSuiteDB"}), "");
    EXPECT_EQ(hub.restore_question({backup_name, bad, "CorvaneSuiteDB"}), "");
    EXPECT_EQ(hub.restore_question(request("CorvaneSuiteCharDB")), "");
    // No such backup exists, and still the question is asked: only the form of the name, the file
    // and the table are checked here. Whether the copy is there is left to restore.
    EXPECT_NE(hub.restore_question({"sv-2024-01-31_12-00-00_7", account, "CorvaneSuiteAuctionDB"}), "");
}

TEST(RestoreTexts, Refusals) {
    // The position is the refusal code. The empty entries at 0 and 6 are the values on either side
    // of the real codes 1 to 5, which get no headline.
    const char* headlines[] = {
        "",
        "Putting a table back needs your yes first.",
        "The Documents folder could not be found, so there are no backups to use.",
        "That backup, or its copy of this saved file, is not there any more.",
        "Corvane Hub only puts tables back into Corvane Zovor's saved files in the Classic Era and WoW Forever "
        "folders it found itself.",
        "That is not one of Corvane Zovor's tables for this saved file.",
        "",
    };
    for (int code = 0; code <= 6; ++code) {
        EXPECT_EQ(restore_refusal_text(code), (lw::TextBlock{headlines[code], {nothing_changed}})) << code;
        // A refusal has editor code 1, is not done and names no backup, whatever its code.
        EXPECT_EQ(restore_refusal_outcome(code),
                  (RestoreOutcome{code, 1, false, lw::TextBlock{headlines[code], {nothing_changed}}, ""}));
    }
}

TEST(RestoreTexts, EditorOutcomes) {
    // The position is the editor's code, from 0 for done to 13 for a failed put-back, so an entry
    // must not be moved.
    const std::vector<std::string> headlines = {
        "Done. The saved file was updated.",
        "Corvane Hub refused this file: it is not one of Corvane Zovor's saved files, or its folder is not there.",
        "That table does not belong in this saved file.",
        "The backup copy cannot be used.",
        "World of Warcraft is running. Close it, then try again.",
        "The saved file in the game cannot be read as plain saved data, so it was left alone.",
        "The backup could not be made, so nothing was written.",
        "The new file could not be written.",
        "World of Warcraft started, so the change was dropped.",
        "The saved file changed while Corvane Hub was working, so it was left as it is.",
        "The new file could not be moved into place.",
        "The new file did not read back right, so the old file was put back.",
        "World of Warcraft started, so the old file was put back.",
        "Something went wrong, and the old file could not be put back.",
    };
    // Codes 1 to 12 but 3: the headline and the final line by the flag, whatever the message.
    for (int code = 1; code <= 12; ++code) {
        // Code 3 also shows the editor's message, so it has its own checks below.
        if (code == 3) continue;
        // The backup path is given but must not appear: with the live file intact, there is no
        // need to send the user to a copy.
        EXPECT_EQ(edit_outcome_text({code, "why", "/b/sv-1", true}), (lw::TextBlock{headlines[code], {as_it_was}}))
            << code;
        EXPECT_EQ(edit_outcome_text({code, "why", "", false}), (lw::TextBlock{headlines[code], {nothing_changed}}))
            << code;
    }
    EXPECT_EQ(edit_outcome_text({0, "written", "/b/sv-1", false}),
              (lw::TextBlock{headlines[0], {"The file as it was just before is in /b/sv-1."}}));
    // Without a backup path a success has no lines at all, as when a missing file is made again.
    EXPECT_EQ(edit_outcome_text({0, "nothing to change", "", true}), (lw::TextBlock{headlines[0], {}}));
    // The editor's message has no full stop of its own; the text adds it.
    EXPECT_EQ(edit_outcome_text({3, "the backup has no X", "", false}),
              (lw::TextBlock{headlines[3], {"the backup has no X.", nothing_changed}}));
    // An empty message is left out completely and does not become a line with a lone full stop.
    EXPECT_EQ(edit_outcome_text({3, "", "", true}), (lw::TextBlock{headlines[3], {as_it_was}}));
    EXPECT_EQ(edit_outcome_text({13, "it broke", "/b/sv-1", false}),
              (lw::TextBlock{headlines[13], {"it broke.", "A copy of the old file is in /b/sv-1."}}));
    // With neither a message nor a path only the headline is left. Code 13 has no closing line,
    // since it cannot say that the file is unchanged.
    EXPECT_EQ(edit_outcome_text({13, "", "", false}), (lw::TextBlock{headlines[13], {}}));
    // Codes just outside the table give an empty headline, and the flag still picks the closing
    // line.
    EXPECT_EQ(edit_outcome_text({14, "x", "", true}), (lw::TextBlock{"", {as_it_was}}));
    EXPECT_EQ(edit_outcome_text({-1, "x", "", false}), (lw::TextBlock{"", {nothing_changed}}));
}

}  // namespace
}  // namespace hub
