/*
 * Runs looks for saved game files over a temporary folder and checks what ends up in the two
 * archive stores, one for deaths and one for sessions. A look goes from archive_again through the
 * importer, which passes over files it remembers as unchanged, to the merge, which reads the rest
 * and saves the stores; two tests call merge_archives directly. The results are then read back
 * with list_archive, whose code tells a store that was read (0) from one with no file yet (1). The
 * fixture's importer remembers files between looks, so the order of looks within a test matters.
 * Injected file faults, a store of a later version and two competing processes cover the failing
 * and concurrent paths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/store/hub_store.h"
#include "hub/archive/archive_import.h"
#include "hub/archive/archive_store.h"
#include "tests/hub/archive/archive_test_support.h"
#include "tests/support/child_processes.h"
#include "tests/support/fakes.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"

namespace hub {
namespace {

using test::lua;

// Relative to the temporary folder and ending in a slash, so that a test only appends the file
// name. The path itself carries the account, realm and character that the entries are expected to
// show.
constexpr const char* character_file =
    "World of Warcraft/_classic_era_/WTF/Account/ACCT1/Mistvale/Aldra/SavedVariables/";
constexpr const char* account_file = "World of Warcraft/_classic_era_/WTF/Account/ACCT1/SavedVariables/";

// Two identical deaths without an id, a list that the death-table order must pass over, a session
// with an id, and the running session named by its start.
const std::string character_text = R"(
CorvaneSuiteCharDB = {
    ["deathLog"] = {
        ["list"] = {
            { ["t"] = 1714586853, ["level"] = 12, ["zone"] = "Elwynn" },
            { ["t"] = 1714586853, ["level"] = 12, ["zone"] = "Elwynn" },
        },
        ["count"] = 2,
    },
    ["deaths"] = { { ["t"] = 5, ["zone"] = "Never read" } },
    ["sessionLog"] = {
        { ["id"] = "s1", ["start"] = 1000, ["at"] = 4725, ["xp"] = 1200 },
    },
    ["session"] = { ["start"] = 1714500000, ["at"] = 1714503600 },
}
)";

// Deaths kept per character name in the account-wide table.
const std::string account_text = R"(
CorvaneSuiteDB = {
    ["deathLog"] = { ["Bryn"] = { { ["t"] = 1714000000, ["zone"] = "Dun Morogh" } } },
}
)";

// The earlier name's file is never read by the archive.
const std::string legacy_text = R"(
LanternwayCharDB = { ["deathLog"] = { ["list"] = { { ["t"] = 1, ["zone"] = "Old" } } } }
)";

// The members are built in declaration order and hold each other's addresses: store_ points to
// fs_, archive_ to store_ and clock_, importer_ to fs_ and archive_. What is pointed to therefore
// has to stay declared above what points to it.
class ArchiveImport : public ::testing::Test {
protected:
    // Three files are written but only two count for a look. The third carries one death of its
    // own, so reading it by mistake would show up as a fourth death in the totals.
    ArchiveImport() {
        dir_.write(std::string(character_file) + "CorvaneSuite.lua", character_text);
        dir_.write(std::string(character_file) + "Lanternway.lua", legacy_text);
        dir_.write(std::string(account_file) + "CorvaneSuite.lua", account_text);
    }

    std::vector<lw::WowFlavor> flavours() const {
        return {lw::WowFlavor{lw::Flavor::classic_era, dir_.at("World of Warcraft/_classic_era_")}};
    }
    std::vector<ArchiveEntry> listed(int kind, int* code = nullptr) const { return list_archive(archive_, kind, code); }
    // Rewrites a file; the added comment changes its size, so its stamp changes even within one tick of the clock.
    void rewrite(const std::string& relative, const std::string& text) {
        // The counter goes up on each call, so two rewrites with the same text still differ: the
        // first ends in "-- 1", the second in "-- 2". Both endings are Lua comments and leave the
        // parsed values alone.
        dir_.write(relative, text + "\n-- " + std::to_string(++edits_) + "\n");
    }

    lw::test::TempFolder dir_;
    lw::test::FaultyFileSystem fs_;
    // The stamps are handed out in this order: entries from the first look carry the first stamp
    // as firstSeen, and a record changed by the second look gets the second stamp as lastSeen.
    // Tests compare against these texts.
    lw::test::FixedClock clock_{{"2026-01-02_03-04-05", "2026-01-03_03-04-05", "2026-01-04_03-04-05"}};
    lw::HubStore store_{&fs_, dir_.at("data")};
    DeathSessionArchive archive_{&store_, &clock_};
    ArchiveImporter importer_{&fs_, &archive_, {}};
    int edits_ = 0;
};

// The expected totals come from the texts above: one death for Bryn and two for Aldra make 3, and
// the session "s1" plus the running one make 2. The "Never read" death stays out because
// deathLog.list is found before deaths.
TEST_F(ArchiveImport, CollectsDeathsAndSessionsFromTheSavedFiles) {
    const ArchiveImportResult result = archive_again(importer_, flavours());
    EXPECT_EQ(result.code, 0) << result.message;
    EXPECT_EQ(result.message, "done");
    EXPECT_EQ(result.changed, 2);  // the earlier name's file does not count
    EXPECT_EQ(result.files_read, 2);
    // The account-wide file comes before the character's file. New entries are appended in reading
    // order, which is why Bryn's death is deaths[0] further down.
    EXPECT_EQ(result.read_paths, (std::vector<std::string>{dir_.at(std::string(account_file) + "CorvaneSuite.lua"),
                                                           dir_.at(std::string(character_file) + "CorvaneSuite.lua")}));
    EXPECT_TRUE(result.passed_over.empty());
    EXPECT_EQ(result.deaths_added, 3);
    EXPECT_EQ(result.sessions_added, 2);
    EXPECT_EQ(result.updated, 0);

    int code = -1;
    const std::vector<ArchiveEntry> deaths = listed(archive_kind_deaths, &code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(deaths.size(), 3u);
    // An account-wide file belongs to no single character, so the name stays empty and the key the
    // death was found under is kept as the group instead.
    EXPECT_EQ(deaths[0].character.name, "");
    EXPECT_EQ(deaths[0].group, "Bryn");
    EXPECT_EQ(deaths[0].character.flavor, "_classic_era_");
    EXPECT_EQ(deaths[0].character.account, "ACCT1");
    EXPECT_EQ(deaths[1].character.name, "Aldra");
    EXPECT_EQ(deaths[1].character.realm, "Mistvale");
    EXPECT_EQ(deaths[1].group, "");
    EXPECT_EQ(deaths[1].firstSeen, "2026-01-02_03-04-05");
    // The two identical deaths have no id and are both kept, as two entries with equal records.
    EXPECT_TRUE(lw::values_equal(deaths[1].record, deaths[2].record));

    const std::vector<ArchiveEntry> sessions = listed(archive_kind_sessions, &code);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].id, "s1");
    // This session has no id of its own, so its start time, written as plain digits, serves as the
    // id. That lets a later look recognise the same session after its other values have moved on.
    EXPECT_EQ(sessions[1].id, "1714500000");

    // Nothing changed: the stores are not even loaded.
    const int loads = fs_.calls(lw::test::FsOp::read_prefix);
    const ArchiveImportResult again = archive_again(importer_, flavours());
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.changed, 0);
    EXPECT_EQ(again.message, "nothing changed");
    // The count was taken just before the second look, so an equal count now means that look made
    // no read_prefix call at all.
    EXPECT_EQ(fs_.calls(lw::test::FsOp::read_prefix), loads);

    // The first look of a new run reads everything again and adds nothing.
    ArchiveImporter next_run{&fs_, &archive_, {}};
    // The new importer shares the archive but not the memory of files already seen, so both files
    // count as changed. That nothing is added shows that duplicates are held off by the stored
    // entries and not by the importer's memory.
    const ArchiveImportResult first = archive_again(next_run, flavours());
    EXPECT_EQ(first.changed, 2);
    EXPECT_EQ(first.files_read, 2);
    EXPECT_EQ(first.deaths_added + first.sessions_added + first.updated, 0);
    EXPECT_EQ(listed(archive_kind_deaths).size(), 3u);
}

TEST_F(ArchiveImport, ALaterLookAddsAndUpdates) {
    ASSERT_EQ(archive_again(importer_, flavours()).code, 0);
    std::string changed = character_text;
    // A third identical death, and the session with id "s1" went on.
    const std::string death = "            { [\"t\"] = 1714586853, [\"level\"] = 12, [\"zone\"] = \"Elwynn\" },\n";
    // Replacing zero characters inserts the line in front of the first match. The text must equal
    // the line in character_text down to its twelve leading spaces, otherwise find returns npos
    // and replace throws.
    changed.replace(changed.find(death), 0, death);
    // 13 is the length of the text searched for: 6 for the bracketed key, 3 for the equals sign
    // with its spaces and 4 for the digits.
    changed.replace(changed.find("[\"xp\"] = 1200"), 13, "[\"xp\"] = 2500");
    rewrite(std::string(character_file) + "CorvaneSuite.lua", changed);

    const ArchiveImportResult result = archive_again(importer_, flavours());
    EXPECT_EQ(result.code, 0) << result.message;
    EXPECT_EQ(result.changed, 1);
    // The file now holds three identical deaths and the archive two of them, so only the
    // difference of one is added.
    EXPECT_EQ(result.deaths_added, 1);
    EXPECT_EQ(result.sessions_added, 0);
    // Only "s1" counts as updated. The running session is in the same file, but its record is
    // unchanged and so it is neither added nor updated.
    EXPECT_EQ(result.updated, 1);
    const std::vector<ArchiveEntry> sessions = listed(archive_kind_sessions);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].firstSeen, "2026-01-02_03-04-05");
    EXPECT_EQ(sessions[0].lastSeen, "2026-01-03_03-04-05");
    // The replaced record moves into previous, still with its old value of 1200, while the entry
    // itself takes the new one.
    ASSERT_EQ(sessions[0].previous.size(), 1u);
    EXPECT_TRUE(lw::values_equal(*lw::table_get(*sessions[0].previous[0].as_table(), "xp"), lw::Value(1200)));
    EXPECT_EQ(listed(archive_kind_deaths).size(), 4u);
}

TEST_F(ArchiveImport, AFileTheReaderRefusesIsTriedAgainAtTheNextLook) {
    // The table is left unclosed, so the text does not parse.
    rewrite(std::string(account_file) + "CorvaneSuite.lua", "CorvaneSuiteDB = { 1,");
    const ArchiveImportResult result = archive_again(importer_, flavours());
    EXPECT_EQ(result.code, 0);
    // One refused file does not fail the look: the code stays 0, the character's file is read and
    // its two deaths are added. Only Bryn's death is missing from the usual three.
    EXPECT_EQ(result.files_read, 1);
    ASSERT_EQ(result.passed_over.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // message begins with the file's full path followed by a colon and a space.
    EXPECT_EQ(result.passed_over[0].rfind(dir_.at(std::string(account_file) + "CorvaneSuite.lua") + ": ", 0), 0u);
    EXPECT_EQ(result.deaths_added, 2);

    const ArchiveImportResult again = archive_again(importer_, flavours());
    // The character's file was taken in and is remembered; the refused one is not, so it alone
    // counts as changed again although nobody touched it.
    EXPECT_EQ(again.changed, 1);
    EXPECT_EQ(again.passed_over.size(), 1u);
}

TEST_F(ArchiveImport, AFailedSaveRemembersNothing) {
    // Makes the first rename that concerns archive-deaths fail. It is a single failure, so the
    // retry below goes through without resetting anything.
    fs_.fail_nth(lw::test::FsOp::rename, 1, "archive-deaths");
    const ArchiveImportResult failed = archive_again(importer_, flavours());
    EXPECT_EQ(failed.code, 3);
    EXPECT_EQ(failed.message.rfind("the Hub's archive-deaths file could not be saved: ", 0), 0u) << failed.message;
    // The sessions were not saved either.
    int code = -1;
    EXPECT_TRUE(listed(archive_kind_sessions, &code).empty());
    // Code 1 means there is no sessions file at all. The failure on the deaths store ended the
    // save before the sessions store was written.
    EXPECT_EQ(code, 1);

    const ArchiveImportResult retried = archive_again(importer_, flavours());
    EXPECT_EQ(retried.code, 0) << retried.message;
    // Both files count as changed again and the full totals come back. Had the importer noted the
    // files before the save succeeded, the retry would find nothing changed and these deaths would
    // stay out of the archive.
    EXPECT_EQ(retried.changed, 2);
    EXPECT_EQ(retried.deaths_added, 3);
    EXPECT_EQ(retried.sessions_added, 2);
}

TEST_F(ArchiveImport, AnUnreadableStoreStopsTheBatchBeforeAnyRead) {
    // A sessions store with version 2 is refused on load. The same text is compared at the end to
    // show that the file was not rewritten.
    const std::string path = dir_.write("data/archive-sessions.lua", "CorvaneHubData = { version = 2 }\n");
    const int reads = fs_.calls(lw::test::FsOp::read_prefix);
    const ArchiveImportResult result = archive_again(importer_, flavours());
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.message,
              "the Hub's archive-sessions file was left alone: the archive was written by a newer Corvane Hub");
    EXPECT_EQ(result.files_read, 0);
    EXPECT_EQ(fs_.calls(lw::test::FsOp::read_prefix), reads + 1);  // the sessions store, no saved file
    EXPECT_EQ(lw::test::TempFolder::read(path), "CorvaneHubData = { version = 2 }\n");
    // The refused batch did not mark the saved files as seen, so the next look still finds both of
    // them waiting.
    EXPECT_EQ(archive_again(importer_, flavours()).changed, 2);
}

TEST_F(ArchiveImport, OnlyValidSuiteFilesAreMerged) {
    // The folder is the _retail_ one while the flavour says classic_era, and neither realm nor
    // character is given. The merge turns this description down with code 1.
    lw::SavedVarsFile odd{dir_.at("World of Warcraft/_retail_"), lw::Flavor::classic_era, false, 0, "ACCT1", {}, {}};
    const ArchiveMergeResult result = merge_archives(archive_, {odd});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.message, "not a Corvane Zovor or Lanternway SavedVariables file");

    // The earlier name's file is skipped even when handed over directly.
    lw::SavedVarsFile legacy{
        dir_.at("World of Warcraft/_classic_era_"), lw::Flavor::classic_era, true, 1, "ACCT1", "Mistvale", "Aldra"};
    const ArchiveMergeResult skipped = merge_archives(archive_, {legacy});
    EXPECT_EQ(skipped.code, 0);
    // The constructor did write this file and it holds one death, so zero files read means it was
    // skipped and not that it was absent. Skipping is no error, hence code 0.
    EXPECT_EQ(skipped.files_read, 0);
    int code = -1;
    listed(archive_kind_deaths, &code);
    EXPECT_EQ(code, 1);  // nothing changed, nothing saved
}

// The window and the background instance each take in saved files at the same time. Each file
// holds only its character's newest death, as a trimmed log would, so a death one instance's save
// dropped would never come back.
TEST_F(ArchiveImport, TwoProcessesTakingInAtOnceLoseNoDeath) {
    // The data folder is made before the children start, so both work with a folder that is
    // already there.
    dir_.make_dir("data");
    constexpr int rounds = 40;
    const int done = lw::test::run_in_child_processes(2, [&](int index) {
        // Each child writes its own character's file, so the two never overwrite each other's
        // input. What they share, and compete for, is the archive's stores.
        const std::string character = index == 0 ? "Aldra" : "Brom";
        const std::string folder = "World of Warcraft/_classic_era_/WTF/Account/ACCT1/Mistvale/" + character;
        const lw::SavedVarsFile file{dir_.at("World of Warcraft/_classic_era_"),
                                     lw::Flavor::classic_era,
                                     false,
                                     1,
                                     "ACCT1",
                                     "Mistvale",
                                     character};
        for (int i = 0; i < rounds; ++i) {
            // Each round overwrites the file with a single new death, for example t = 1000 with
            // zone "Aldra0" and then t = 1001 with "Aldra1". The records all differ, so none can
            // be taken for a repeat of another.
            dir_.write(folder + "/SavedVariables/CorvaneSuite.lua",
                       "CorvaneSuiteCharDB = { deathLog = { list = { { t = " + std::to_string(1000 + i) +
                           ", zone = \"" + character + std::to_string(i) + "\" } } } }\n");
            // A merge that fails ends the child with false, and that child is then missing from
            // the count checked below.
            if (merge_archives(archive_, {file}).code != 0) return false;
        }
        return true;
    });
    EXPECT_EQ(done, 2);
    // Two children with 40 rounds each must leave 80 deaths. A child that saved over the other's
    // newer store from an older copy would make the number smaller.
    EXPECT_EQ(listed(archive_kind_deaths).size(), static_cast<std::size_t>(2 * rounds));
}

}  // namespace
}  // namespace hub
