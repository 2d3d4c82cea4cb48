/*
 * Checks how the hub leaves the first-run answers as a note in the suite's saved file for one
 * account. The answers are first saved in the hub's own store; note_question shows the resulting
 * text, and leave_note writes it into the live file after a backup and adds a journal line. An
 * outcome starts with two numbers: the first is for refusals before the note step, the second for
 * the note step itself, so a failure there has 0 in front. The last test feeds made-up codes to
 * the text functions and needs no world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/saved/saved_file_reader.h"
#include "core/saved/sv_backups.h"
#include "hub/help/getting_started.h"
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

const std::string nothing_changed = "Nothing was changed.";
const std::string no_journal = "(Corvane Hub could not add this to its own journal.)";
// The journal names the table and field, then the file from the flavour folder on, without the
// game folder in front.
const std::string file_details =
    "CorvaneSuiteDB.hubFirstRun in _forever_/WTF/Account/ACCT1/SavedVariables/CorvaneSuite.lua: ";

class NoteTest : public lw::test::AccountFileTest {
protected:
    // The result only points at the hub's store and the world's clock, so it must not outlive
    // either. Sharing the hub's own store is what lets the job see answers saved here.
    FirstRunFile first_run(Hub& hub) { return FirstRunFile{&hub.store, &w.clock}; }
    // The answers as the Getting started page keeps them: PvP and Classic.
    void answer(Hub& hub) {
        // A failing ASSERT leaves only this helper, not the calling test, so later checks in that
        // test can fail as a result.
        ASSERT_EQ(save_first_run_ruleset(first_run(hub), 2).code, 0);
        ASSERT_EQ(save_first_run_preset(first_run(hub), 1).code, 0);
    }
};

TEST_F(NoteTest, QuestionShowsTheExactNote) {
    Hub hub(setup_of(w));
    answer(hub);
    hub.scan_games();
    // The text comes from the same function a caller would use, so the check below proves that the
    // question shows the note word for word.
    const std::string note = first_run_note_text(first_run(hub));
    // Makes sure the note really holds the chosen ruleset; otherwise an empty note would pass the
    // comparison too.
    ASSERT_NE(note.find("\"pvp\""), std::string::npos);
    EXPECT_EQ(hub.note_question(w.game, "ACCT1"),
              "Leave this note for Corvane Zovor?\n\n"
              "Corvane Hub would add exactly this to Corvane Zovor's saved data in WoW Forever. Everything that is "
              "already there stays as it is:\n\n" +
                  note + "\n\nSaved file: " + live +
                  "\n\n"
                  "Before anything changes, that file is copied to:\n" +
                  w.backups +
                  "\n\n"
                  "World of Warcraft must be closed. If any step fails, the old file is put back. The game's own "
                  "settings are not touched.");
}

TEST_F(NoteTest, NoQuestionWhenNoNoteCanBeLeft) {
    SavedFilesWorld::put(SavedFilesWorld::account_file(w.game, lw::Flavor::forever, "OLD", true), "LanternwayDB = {}");
    Hub hub(setup_of(w));
    hub.scan_games();
    EXPECT_EQ(hub.note_question(w.game, "ACCT1"), "") << "nothing chosen yet";
    answer(hub);
    // The same call gave nothing before answer, so the saved answers are the only thing that was
    // lacking. It also shows that the empty results below have other causes.
    EXPECT_NE(hub.note_question(w.game, "ACCT1"), "");
    EXPECT_EQ(hub.note_question(w.game, "OLD"), "") << "only the earlier name's file";
    EXPECT_EQ(hub.note_question(w.game, "NOBODY"), "");
    EXPECT_EQ(hub.note_question(w.temp.at("games"), "ACCT1"), "");

    HubSetup setup = setup_of(w);
    // The answers are kept in first-run.lua in the data folder. A hub without that folder has none
    // to offer, even though the first hub saved them above.
    setup.data_folder.clear();
    Hub without(setup);
    without.scan_games();
    EXPECT_EQ(without.note_question(w.game, "ACCT1"), "");
}

TEST_F(NoteTest, LeavesTheNoteAndNothingElse) {
    Hub hub(setup_of(w));
    answer(hub);
    // No scan_games call comes before this; the job finds the account's file by itself.
    const NoteOutcome out = hub.leave_note(w.game, "ACCT1", true);
    const std::string sv = w.backups + "/sv-" + stamp_now;
    EXPECT_EQ(out, (NoteOutcome{
                       0,
                       0,
                       true,
                       {"The note was saved for Corvane Zovor.",
                        {"The file as it was just before is in " + sv + ".", "Nothing else in the file was changed."}},
                       sv}));
    // Reads the file back as data, so the checks do not depend on how the rewritten table is laid
    // out.
    const lw::SavedRead read = lw::SavedFileReader{&w.fs}.read(live);
    ASSERT_EQ(read.code, 0);
    // The neighbouring table must keep its text exactly, tabs and final comma included, not just
    // its values.
    EXPECT_EQ(read.assignment_text("CorvaneSuiteAuctionDB"), "CorvaneSuiteAuctionDB = {\n\t[\"scans\"] = 3,\n}");
    const lw::Value* db = read.table("CorvaneSuiteDB");
    // The fatal checks here and below guard the pointers that the following lines dereference.
    ASSERT_NE(db, nullptr);
    ASSERT_TRUE(db->is_table());
    // The note is added inside the existing table, so a value that was there before must still be
    // found beside it.
    EXPECT_NE(lw::table_get(*db->as_table(), "gold"), nullptr);
    const lw::Value* note = lw::table_get(*db->as_table(), "hubFirstRun");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(lw::string_field(*note, "ruleset"), "pvp");
    EXPECT_EQ(lw::string_field(*note, "preset"), "classic");
    // The copy holds the text from before the note, which proves that the backup was taken ahead
    // of the write.
    EXPECT_EQ(SavedFilesWorld::read(lw::backup_copy_path(sv, account)), account_text);
    EXPECT_EQ(w.journal_lines(), std::vector<std::string>{stamp_now + "\tfirst-run\tok\t" + file_details +
                                                          "written (backup: " + sv + ")"});
}

TEST_F(NoteTest, JobRefusalsWriteNothing) {
    SavedFilesWorld::put(SavedFilesWorld::account_file(w.game, lw::Flavor::forever, "OLD", true), "LanternwayDB = {}");
    Hub hub(setup_of(w));
    answer(hub);
    // In these refusals the second number stays 3, the code for "needs-yes", whatever the reason
    // was. The first number tells the cases apart: 1 no yes, 2 no file, 3 no backups folder.
    EXPECT_EQ(hub.leave_note(w.game, "ACCT1", false),
              (NoteOutcome{1, 3, false, {"The note needs your yes first.", {nothing_changed}}, ""}));
    const NoteOutcome not_found{2,
                                3,
                                false,
                                {"Corvane Zovor's saved data for that account was not found in WoW Forever. The note "
                                 "is only written where Corvane Zovor has already saved its own data.",
                                 {nothing_changed}},
                                ""};
    // This account does have a saved file, but only under the earlier name. That counts the same
    // as an account that does not exist.
    EXPECT_EQ(hub.leave_note(w.game, "OLD", true), not_found);
    EXPECT_EQ(hub.leave_note(w.game, "NOBODY", true), not_found);

    HubSetup setup = setup_of(w);
    setup.backups_folder.clear();
    Hub without(setup);
    // A missing backups folder stops this job before the note step, because the live file may not
    // be changed without a copy of it.
    EXPECT_EQ(without.leave_note(w.game, "ACCT1", true),
              (NoteOutcome{3,
                           3,
                           false,
                           {"The Documents folder could not be found, so there is nowhere to put the backup. Nothing "
                            "is written without a backup.",
                            {nothing_changed}},
                           ""}));
    EXPECT_EQ(SavedFilesWorld::read(live), account_text);
    EXPECT_EQ(w.journal_lines(), std::vector<std::string>{});
}

TEST_F(NoteTest, NoteStepRefusalsAreJournaledWithTheirWord) {
    // The same hub goes through three states in turn. Each attempt gets past the first refusals,
    // so each one has 0 in front and leaves a journal line.
    Hub hub(setup_of(w));
    // Nothing chosen.
    EXPECT_EQ(hub.leave_note(w.game, "ACCT1", true),
              (NoteOutcome{0,
                           4,
                           false,
                           {"There is no answer to write yet. Pick a ruleset or a preset first.", {nothing_changed}},
                           ""}));
    // The suite never filled the file.
    answer(hub);
    // The file is there, so the account is found, but it lacks the suite's main table. The note is
    // not allowed to create that table, which gives code 6.
    SavedFilesWorld::put(live, "OtherAddonDB = {}\n");
    EXPECT_EQ(hub.leave_note(w.game, "ACCT1", true),
              (NoteOutcome{0,
                           6,
                           false,
                           {"Corvane Zovor has not saved its data here yet.",
                            {"Log in to WoW Forever once with Corvane Zovor turned on, log out, then try again.",
                             nothing_changed}},
                           ""}));
    // The first-run store cannot be read.
    SavedFilesWorld::put(w.data + "/first-run.lua", "not a store");
    // The live file still lacks the suite's table at this point, so two problems exist at once.
    // The unreadable store is the one reported.
    EXPECT_EQ(
        hub.leave_note(w.game, "ACCT1", true),
        (NoteOutcome{0, 2, false, {"Corvane Hub's own first-run file could not be read.", {nothing_changed}}, ""}));
    // Still the text put there by this test, so none of the three attempts touched the file.
    EXPECT_EQ(SavedFilesWorld::read(live), "OtherAddonDB = {}\n");
    EXPECT_EQ(
        w.journal_lines(),
        (std::vector<std::string>{
            stamp_now + "\tfirst-run\tnothing-chosen\tthere is no answer to save yet",
            stamp_now + "\tfirst-run\taddon-not-set-up\tCorvane Zovor has not saved its data here yet; log in once "
                        "with it, then try again",
            stamp_now + "\tfirst-run\thub-file-problem\tCorvane Hub's first-run file could not be read; it was "
                        "left alone",
        }));
}

TEST_F(NoteTest, AFailedWriteIsToldWithTheEditorsTexts) {
    Hub hub(setup_of(w));
    answer(hub);
    // The game is seen at the first look, before a backup is made, which is why the outcome names
    // no folder.
    w.wow.run_from(1);
    const NoteOutcome out = hub.leave_note(w.game, "ACCT1", true);
    EXPECT_EQ(out, (NoteOutcome{0,
                                7,
                                false,
                                {"World of Warcraft is running. Close it, then try again.",
                                 {"The note was not saved.", "The saved file is exactly as it was."}},
                                ""}));
    EXPECT_EQ(SavedFilesWorld::read(live), account_text);
    EXPECT_EQ(w.journal_lines(), std::vector<std::string>{stamp_now + "\tfirst-run\twow-running\t" + file_details +
                                                          "World of Warcraft is running; nothing was changed"});

    // The game starting late: the old file is put back, and the backup is named.
    SavedFilesWorld w2;
    // A second world keeps the clock, the journal and the game's simulated start apart from the
    // first half.
    Hub late(setup_of(w2));
    SavedFilesWorld::put(SavedFilesWorld::account_file(w2.game, lw::Flavor::forever, "ACCT1"), account_text);
    // Only a ruleset is saved here; one answer is enough for a note to be written.
    ASSERT_EQ(save_first_run_ruleset(FirstRunFile{&late.store, &w2.clock}, 1).code, 0);
    // The third look comes after the new file was moved into place. The old file therefore has to
    // be put back, and the backup exists by then.
    w2.wow.run_from(3);
    const NoteOutcome put_back = late.leave_note(w2.game, "ACCT1", true);
    const std::string sv = w2.backups + "/sv-" + stamp_now;
    EXPECT_EQ(put_back, (NoteOutcome{0,
                                     7,
                                     false,
                                     {"World of Warcraft started, so the old file was put back.",
                                      {"The note was not saved.", "The saved file is exactly as it was."}},
                                     sv}));
    EXPECT_EQ(SavedFilesWorld::read(SavedFilesWorld::account_file(w2.game, lw::Flavor::forever, "ACCT1").full_path()),
              account_text);
}

TEST_F(NoteTest, AJournalLineThatCannotBeWrittenIsSaid) {
    Hub hub(setup_of(w));
    answer(hub);
    // The filter matches the journal only, so the note itself goes through and done stays true.
    w.fs.fail_from(FsOp::rename, 1, "journal.log");
    const NoteOutcome out = hub.leave_note(w.game, "ACCT1", true);
    EXPECT_TRUE(out.done);
    EXPECT_EQ(out.text.lines.back(), no_journal);
    // The two usual lines of a saved note plus the one about the journal.
    EXPECT_EQ(out.text.lines.size(), 3u);
}

// Builds outcomes by hand to reach codes and combinations that are awkward to cause through the
// hub. The message "m" is in none of the expected texts: for the note's own codes the words are
// chosen by code alone.
TEST(NoteTexts, ByCode) {
    const auto result = [](int code, int edit_code = 1, std::string backup = "", bool as_before = false) {
        FirstRunOutcome out;
        out.code = code;
        out.message = "m";
        out.edit_code = edit_code;
        out.edit_message = "the backup has no X";
        out.backup_folder = std::move(backup);
        out.file_as_before = as_before;
        return out;
    };
    EXPECT_EQ(
        note_outcome_text(result(0, 0, "/b/sv-1")),
        (lw::TextBlock{"The note was saved for Corvane Zovor.",
                       {"The file as it was just before is in /b/sv-1.", "Nothing else in the file was changed."}}));
    // Without a backup folder the line that names it is left out instead of ending in an empty
    // path.
    EXPECT_EQ(note_outcome_text(result(0, 0)),
              (lw::TextBlock{"The note was saved for Corvane Zovor.", {"Nothing else in the file was changed."}}));
    EXPECT_EQ(note_outcome_text(result(1)),
              (lw::TextBlock{"Hardcore is not available in WoW Forever yet.", {nothing_changed}}));
    EXPECT_EQ(note_outcome_text(result(3)), (lw::TextBlock{"The note needs your yes first.", {nothing_changed}}));
    EXPECT_EQ(note_outcome_text(result(5)),
              (lw::TextBlock{"The note is only for Corvane Zovor's saved data in WoW Forever.", {nothing_changed}}));
    // Code 7 passes on to the editor's texts, picked by edit_code. For editor code 3 the message
    // is shown as well, with a full stop added.
    EXPECT_EQ(note_outcome_text(result(7, 3, "", false)),
              (lw::TextBlock{"The backup copy cannot be used.",
                             {"The note was not saved.", "the backup has no X.", nothing_changed}}));
    // With file_as_before set, the last line says the file is exactly as it was; without it, the
    // plain "Nothing was changed." is used.
    EXPECT_EQ(note_outcome_text(result(7, 10, "/b/sv-1", true)),
              (lw::TextBlock{"The new file could not be moved into place.",
                             {"The note was not saved.", "The saved file is exactly as it was."}}));
    // An unknown code gives an empty headline but keeps the closing line.
    EXPECT_EQ(note_outcome_text(result(8)), (lw::TextBlock{"", {nothing_changed}}));
    EXPECT_EQ(note_outcome_text(result(-1)), (lw::TextBlock{"", {nothing_changed}}));

    // The position in this list is the code, so the order matters. These words are what the
    // journal shows in its third column.
    const std::vector<std::string> words = {
        "ok",          "not-available",    "hub-file-problem", "needs-yes", "nothing-chosen",
        "not-forever", "addon-not-set-up", "write-failed"};
    for (int code = 0; code < 8; ++code)
        EXPECT_EQ(note_code_name(code), words[static_cast<std::size_t>(code)]);
    // The nearest values outside 0 to 7 on both sides, where indexing a table unchecked would go
    // wrong.
    EXPECT_EQ(note_code_name(8), "unknown");
    EXPECT_EQ(note_code_name(-1), "unknown");

    EXPECT_EQ(note_failure_outcome(9, "H"), (NoteOutcome{9, 3, false, {"H", {nothing_changed}}, ""}));
}

}  // namespace
}  // namespace hub
