/*
 * Checks how backups of saved-variables files are named, placed, listed, numbered and pruned. The
 * naming helpers are tried on plain strings; the rest goes through the writer of a SavedEditWorld,
 * which holds a temporary backups folder and supplies the time stamps. A successful edit leaves a
 * new sv- folder and then thins out older ones. The writer remembers the first backup of a file in
 * first_backups, so the order of edits within one world decides which folders survive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/saved/saved_file_writer.h"
#include "core/saved/sv_backups.h"
#include "tests/core/saved/saved_edit_world.h"

namespace lw {
namespace {

using test::saved_old_text;
using test::saved_restore_text;
using test::SavedEditWorld;
using test::TempFolder;

EditOutcome restore(SavedEditWorld& w, const SavedVarsFile& file, const std::string& table) {
    return w.writer.edit(file, table, table + " = {}", std::nullopt, "", "", {});
}

TEST(SavedBackups, ParseNames) {
    struct Case {
        std::string name;
        bool ok;
        std::string stamp;
        int counter;
    };
    // A name without a suffix counts as 1, and leading zeros are dropped, so _0017 gives 17. The
    // prefix is case sensitive, and a suffix needs at least one digit and nothing after its
    // digits.
    const Case cases[] = {
        {"sv-2026-01-02_03-04-05", true, "2026-01-02_03-04-05", 1},
        {"sv-2026-01-02_03-04-05_2", true, "2026-01-02_03-04-05", 2},
        {"sv-2026-01-02_03-04-05_0017", true, "2026-01-02_03-04-05", 17},
        {"sv-2026-01-02_03-04-05_1000009", true, "2026-01-02_03-04-05", 1000009},
        {"sv-2026-01-02_03-04-05_1000010", false, "", 0},  // a digit after 100001: past the bound
        {"sv-2026-01-02_03-04-05_10000000", false, "", 0},
        {"sv-2026-01-02_03-04-05_", false, "", 0},
        {"sv-2026-01-02_03-04-05_2x", false, "", 0},
        {"sv-2026-01-02_03-04-05-2", false, "", 0},
        {"sv-2026-01-02_03-04-0", false, "", 0},
        {"sv-2026-01-02-03-04-05", false, "", 0},
        {"sv-2026_01-02_03-04-05", false, "", 0},
        {"sv-2O26-01-02_03-04-05", false, "", 0},
        {"SV-2026-01-02_03-04-05", false, "", 0},
        {"snap-2026-01-02_03-04-05", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No accepted case expects these values, so a parser that returned true without filling in
        // both results would fail here.
        std::string stamp = "unchanged";
        int counter = -1;
        EXPECT_EQ(parse_sv_backup_name(c.name, stamp, counter), c.ok);
        if (c.ok) {
            EXPECT_EQ(stamp, c.stamp);
            EXPECT_EQ(counter, c.counter);
        }
    }
    EXPECT_EQ(last_path_part("a/b/sv-x"), "sv-x");
    EXPECT_EQ(last_path_part("sv-x"), "sv-x");
    EXPECT_EQ(last_path_part("a/"), "");
    EXPECT_EQ(last_path_part(""), "");
}

TEST(SavedBackups, CopyPathAndListingOrder) {
    SavedEditWorld w;
    EXPECT_EQ(backup_copy_path("B/sv-1", w.file), "B/sv-1/_forever_/WTF/Account/ACCT1/SavedVariables/CorvaneSuite.lua");
    SavedVarsFile character = w.file;
    character.flavor = Flavor::classic_era;
    character.scope = 1;
    character.realm = "Mistvale";
    character.character = "Aldra";
    character.legacy = true;
    // Scope 1 adds the realm and character folders, and legacy changes the file name to
    // Lanternway.lua. The trailing slash of the backup folder must not be doubled.
    EXPECT_EQ(backup_copy_path("B/sv-1/", character),
              "B/sv-1/_classic_era_/WTF/Account/ACCT1/Mistvale/Aldra/SavedVariables/Lanternway.lua");

    // Created out of order. Counters sort as numbers, so _9 comes before _10, which plain text
    // order would reverse. _09 and _9 both count as 9, and their text breaks the tie.
    for (const char* name :
         {"sv-2026-01-02_03-04-05_10", "sv-2026-01-02_03-04-05_9", "sv-2026-01-02_03-04-05", "sv-2025-12-31_23-59-59_3",
          "sv-2026-01-02_03-04-05_09", "snap-2026-01-01_00-00-00", "sv-2026-01-02_03-04-05x"}) {
        w.tmp.make_dir(std::string("Lanternway Backups/") + name);
    }
    // Both names are valid, but one is a plain file and the other a link to nothing; neither may
    // be listed.
    w.tmp.write("Lanternway Backups/sv-2020-01-01_00-00-00", "a file, not a backup");
    w.tmp.link(w.tmp.at("gone"), "Lanternway Backups/sv-2020-01-01_00-00-01");
    const std::vector<std::string> expected = {"sv-2025-12-31_23-59-59_3", "sv-2026-01-02_03-04-05",
                                               "sv-2026-01-02_03-04-05_09", "sv-2026-01-02_03-04-05_9",
                                               "sv-2026-01-02_03-04-05_10"};
    EXPECT_EQ(w.writer.list_backups(), expected);
    // One above the highest counter of that second: 10 gives 11, although only four folders share
    // the stamp. A second without a backup gets the bare name.
    EXPECT_EQ(next_sv_backup_name(expected, "2026-01-02_03-04-05"), "sv-2026-01-02_03-04-05_11");
    EXPECT_EQ(next_sv_backup_name(expected, "2026-01-02_03-04-06"), "sv-2026-01-02_03-04-06");
}

TEST(SavedBackups, ChangesWithinOneSecondGetCounters) {
    SavedEditWorld w;
    // The stamp stays the same for all three edits. The bare name already stands for counter 1, so
    // the second backup gets _2.
    for (const char* expected : {"sv-2026-01-02_03-04-05", "sv-2026-01-02_03-04-05_2", "sv-2026-01-02_03-04-05_3"}) {
        const EditOutcome out = restore(w, w.file, "CorvaneSuiteDB");
        ASSERT_EQ(out.code, 0) << out.message;
        EXPECT_EQ(out.backup_folder, w.backups + "/" + expected);
    }
    EXPECT_EQ(w.writer.first_backups.size(), 1u);
    EXPECT_EQ(w.writer.first_backups.at(w.path), "sv-2026-01-02_03-04-05");
}

// Keep 5, never counting the first backup of each file this run (it holds the file as it was
// before the program touched it) nor the folder a restore reads from; leave everything that is
// not an "sv-" folder alone.
TEST(SavedBackups, PruningKeepsFiveAndSparesTheFirstOfEachFile) {
    std::vector<std::string> stamps;
    for (int i = 10; i < 30; ++i)
        stamps.push_back("2026-01-02_03-04-" + std::to_string(i));
    SavedEditWorld w(stamps);
    w.tmp.make_dir("Lanternway Backups/sv-2020-01-01_00-00-00");  // from an earlier run
    w.tmp.make_dir("Lanternway Backups/snap-2020-01-01_00-00-00");
    w.tmp.make_dir("Lanternway Backups/sv-old");
    w.tmp.write("Lanternway Backups/sv-2019-01-01_00-00-00", "not a folder");

    // Nine edits use stamps 10 to 18. Folder 10 is exempt, and 14 to 18 make up the five, so 11 to
    // 13 and the 2020 folder go. sv-old does not parse as a backup name and the 2019 entry is a
    // file, so both stay.
    for (int i = 0; i < 9; ++i) {
        const EditOutcome out = restore(w, w.file, "CorvaneSuiteDB");
        ASSERT_EQ(out.code, 0) << out.message;
    }
    // The first, the four newest older ones and the new one.
    std::vector<std::string> expected = {"snap-2020-01-01_00-00-00", "sv-2019-01-01_00-00-00", "sv-2026-01-02_03-04-10",
                                         "sv-2026-01-02_03-04-14",   "sv-2026-01-02_03-04-15", "sv-2026-01-02_03-04-16",
                                         "sv-2026-01-02_03-04-17",   "sv-2026-01-02_03-04-18", "sv-old"};
    EXPECT_EQ(SavedEditWorld::names_in(w.backups), expected);
    EXPECT_EQ(TempFolder::read(backup_copy_path(w.backups + "/sv-2026-01-02_03-04-10", w.file)), saved_old_text);

    // A second file's first backup is spared too; the first file's stays spared.
    SavedVarsFile character = w.file;
    character.scope = 1;
    character.realm = "Mistvale";
    character.character = "Aldra";
    w.tmp.write("World of Warcraft/_forever_/" + character.relative_path(), "CorvaneSuiteCharDB = {}\n");
    // Stamp 19 becomes the character file's exempt first backup, and stamp 20 goes to the first
    // file. With 10 and 19 outside the count, the five are 15 to 18 and 20, so 14 goes.
    ASSERT_EQ(restore(w, character, "CorvaneSuiteCharDB").code, 0);
    ASSERT_EQ(restore(w, w.file, "CorvaneSuiteDB").code, 0);
    expected = {"snap-2020-01-01_00-00-00", "sv-2019-01-01_00-00-00",
                "sv-2026-01-02_03-04-10",   "sv-2026-01-02_03-04-15",
                "sv-2026-01-02_03-04-16",   "sv-2026-01-02_03-04-17",
                "sv-2026-01-02_03-04-18",   "sv-2026-01-02_03-04-19",
                "sv-2026-01-02_03-04-20",   "sv-old"};
    EXPECT_EQ(SavedEditWorld::names_in(w.backups), expected);
    EXPECT_EQ(w.writer.first_backups.at(character.full_path()), "sv-2026-01-02_03-04-19");

    // A failed change prunes nothing.
    w.wow.run_from(w.wow.calls() + 2);
    EXPECT_EQ(restore(w, w.file, "CorvaneSuiteDB").code, 8);
    expected.insert(expected.end() - 1, "sv-2026-01-02_03-04-21");
    EXPECT_EQ(SavedEditWorld::names_in(w.backups), expected);
}

TEST(SavedBackups, ARestoreNeverPrunesTheFolderItReadsFrom) {
    SavedEditWorld w({"2026-01-02_03-04-05"});
    // With nothing kept by count, only the exemptions can save a folder: the one being read from,
    // and the new backup, which is this file's first.
    w.writer.keep = 0;
    const std::string old_copy = w.tmp.write(
        "Lanternway Backups/sv-2020-01-01_00-00-00/_forever_/" + w.file.relative_path(), saved_restore_text);
    // Newer than the folder being restored from but not exempt, so its disappearance shows that
    // pruning did run.
    w.tmp.make_dir("Lanternway Backups/sv-2021-01-01_00-00-00");
    const EditOutcome out = w.writer.check_backup(w.file, "CorvaneSuiteDB", old_copy);
    ASSERT_EQ(out.code, 0) << out.message;
    EXPECT_EQ(w.live(), SavedEditWorld::restored_text());
    EXPECT_EQ(SavedEditWorld::names_in(w.backups),
              (std::vector<std::string>{"sv-2020-01-01_00-00-00", "sv-2026-01-02_03-04-05"}));
}

}  // namespace
}  // namespace lw
