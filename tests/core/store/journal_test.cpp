/*
 * Checks adding to and reading a tab-separated journal, one line per entry, over a real temporary
 * folder and a file system that counts calls and fails on demand. Tests seed the journal by
 * writing straight to the disk, which the counters do not see, then go through journal_add or
 * journal_read. They compare the exact text, the names left in the folder or the call counts. An
 * add that is refused or fails must return false and leave the old text as it was.
 */
#include "core/store/journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "tests/support/fakes.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/link_tree.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::FaultyFileSystem;
using test::FixedClock;
using test::FsOp;
using test::TempFolder;

// The time FixedClock gives to a new line; expected texts are built from it, so the two must
// agree.
constexpr const char* stamp = "2026-01-02_03-04-05";

std::vector<std::string> names_in(const std::string& folder) { return test::TempFolder::names_in(folder); }

// Every add holds the journal's lock between programs, whose file stays beside the journal once
// made; it is no part of what the journal wrote or left alone.
std::vector<std::string> names_but_the_lock_in(const std::string& folder) {
    std::vector<std::string> names = names_in(folder);
    std::erase(names, "journal.lock");
    return names;
}

// One data folder with its store, clock and journal, over a file system that can fail on demand.
struct DataFolder {
    // limit is how many lines an add keeps, with 0 for all of them.
    explicit DataFolder(std::string folder_name = "data", int limit = 2000)
        : store{&fs, dir.at(folder_name)}, journal{&store, &clock, limit} {}
    // Names the journal of the default folder only, so a test that passes another folder_name
    // cannot use path() or text().
    std::string path() const { return dir.at("data/journal.log"); }
    std::string text() const { return TempFolder::read(path()); }

    // The order of these members matters: store takes a path from dir and the address of fs, and
    // journal takes the addresses of store and clock. A copy would still point into the original,
    // so pass a DataFolder by reference.
    TempFolder dir;
    FaultyFileSystem fs;
    FixedClock clock;
    HubStore store;
    Journal journal;
};

TEST(JournalAdd, FirstLineMakesTheJournal) {
    DataFolder s;
    EXPECT_TRUE(journal_add(s.journal, "snapshot", "ok", "Back up now, 3 file(s)"));
    EXPECT_EQ(s.text(), std::string(stamp) + "\tsnapshot\tok\tBack up now, 3 file(s)\n");
    EXPECT_EQ(journal_read(s.journal),
              (std::vector<JournalEntry>{{stamp, "snapshot", "ok", "Back up now, 3 file(s)"}}));
    // The data folder was not on the disk when the add began, so no lock file was made and the
    // plain listing can be compared.
    EXPECT_EQ(names_in(s.dir.at("data")), std::vector<std::string>{"journal.log"});
}

TEST(JournalAdd, KeepsTheNewestLinesUpToTheLimit) {
    DataFolder s;
    std::string lines;
    for (int i = 1; i <= 2000; ++i)
        lines += "2025-01-01_00-00-00\tk\tok\tline " + std::to_string(i) + "\n";
    s.dir.write("data/journal.log", lines);
    EXPECT_TRUE(journal_add(s.journal, "k", "ok", "line 2001"));
    const std::vector<JournalEntry> entries = journal_read(s.journal);
    ASSERT_EQ(entries.size(), 2000u);
    EXPECT_EQ(entries.front().text, "line 2");
    EXPECT_EQ(entries.back(), (JournalEntry{stamp, "k", "ok", "line 2001"}));

    // No limit keeps every line.
    DataFolder all("data", 0);
    all.dir.write("data/journal.log", lines);
    EXPECT_TRUE(journal_add(all.journal, "k", "ok", "line 2001"));
    EXPECT_EQ(journal_read(all.journal).size(), 2001u);
}

TEST(JournalAdd, TabsAndLineBreaksInANewLineBecomeSpaces) {
    DataFolder s;
    EXPECT_TRUE(journal_add(s.journal, "re\tstore", "ok\n", "two\r\nlines\rand\ta tab"));
    // Each byte is replaced by itself: "\r\n" gives two spaces, and the line feed at the end of
    // "ok\n" stays as a trailing space.
    EXPECT_EQ(s.text(), std::string(stamp) + "\tre store\tok \ttwo  lines and a tab\n");
}

// Names from folders and zips reach the journal as they are; their other control bytes (and bytes
// that are not UTF-8) are written escaped, so the file stays one plain UTF-8 line per entry.
TEST(JournalAdd, OtherControlBytesInANewLineAreEscaped) {
    DataFolder s;
    EXPECT_TRUE(
        journal_add(s.journal, "in\x01stall", "ok\x7f", "into /g/Acc\x1b[2Jount\xff: a\tb (backup: /b/\x01\\x01)"));
    // The real byte 1 and the typed text \x01 after /b/ come out the same, so the escaping cannot
    // be undone from the file.
    EXPECT_EQ(s.text(), std::string(stamp) +
                            "\tin\\x01stall\tok\\x7f\tinto /g/Acc\\x1b[2Jount\\xff: a b (backup: /b/\\x01\\x01)\n");
    EXPECT_EQ(journal_read(s.journal).size(), 1u);
}

TEST(JournalAdd, LinesReadBackAsTheyWereExceptBlankOnes) {
    DataFolder s;
    s.dir.write("data/journal.log", "\nhand-made line\n\n2025-01-01_00-00-00\tk\tok\ta\tb\r\nonly\tone tab\n\n");
    const std::vector<JournalEntry> read = journal_read(s.journal);
    // Only the first three tabs split a line, so the text keeps its own tab as "a\tb". Only a line
    // feed ends a line, so the carriage return stays, and fields that are not there read as empty.
    EXPECT_EQ(read, (std::vector<JournalEntry>{{"hand-made line", "", "", ""},
                                               {"2025-01-01_00-00-00", "k", "ok", "a\tb\r"},
                                               {"only", "one tab", "", ""}}));
    EXPECT_TRUE(journal_add(s.journal, "k", "ok", "new"));
    // The add writes the old entries anew: blank lines go and short lines are filled up to three
    // tabs. Tabs and carriage returns in old texts stay, as only the new line is cleaned.
    EXPECT_EQ(s.text(), "hand-made line\t\t\t\n2025-01-01_00-00-00\tk\tok\ta\tb\r\nonly\tone tab\t\t\n" +
                            std::string(stamp) + "\tk\tok\tnew\n");

    // A last line without a line feed counts too.
    s.dir.write("data/journal.log", "a\tb\tc\td");
    EXPECT_EQ(journal_read(s.journal), (std::vector<JournalEntry>{{"a", "b", "c", "d"}}));
}

// The journal shares the store's way of replacing a file: a journal that is a link stays one.
TEST(JournalAdd, AJournalThatIsALinkStaysOne) {
    DataFolder s;
    s.dir.write("elsewhere/journal.log", "old\tk\tok\tline\n");
    s.dir.link("../elsewhere/journal.log", "data/journal.log");
    std::map<std::string, std::string> expected = test::link_tree(s.dir.path());
    expected["elsewhere/journal.log"] += std::string(stamp) + "\tk\tok\tnew\n";
    // The link already made the data folder, so this add does leave a lock file.
    expected["data/journal.lock"] = "";
    EXPECT_TRUE(journal_add(s.journal, "k", "ok", "new"));
    EXPECT_EQ(test::link_tree(s.dir.path()), expected);

    // One link leads to nothing and the other to an existing journal inside a game folder; both
    // are refused.
    for (const char* target : {"../gone/journal.log", "../World of Warcraft/_forever_/WTF/journal.log"}) {
        SCOPED_TRACE(target);
        DataFolder refused;
        refused.dir.write("World of Warcraft/_forever_/WTF/journal.log", "old\tk\tok\tline\n");
        refused.dir.link(target, "data/journal.log");
        std::map<std::string, std::string> before = test::link_tree(refused.dir.path());
        EXPECT_FALSE(journal_add(refused.journal, "k", "ok", "new"));
        // The lock file appears even though the add is refused; nothing else in the tree may
        // change.
        before["data/journal.lock"] = "";
        EXPECT_EQ(test::link_tree(refused.dir.path()), before);
    }
}

TEST(JournalAdd, AJournalThatCannotBeReadIsNeverReplaced) {
    struct Case {
        const char* what;
        std::function<void(DataFolder&)> setup;
    };
    const Case cases[] = {
        {"a folder in its place", [](DataFolder& s) { s.dir.write("data/journal.log/inside", "x"); }},
        {"unreadable",
         [](DataFolder& s) {
             s.dir.write("data/journal.log", "old\tk\tok\tline\n");
             s.fs.fail_from(FsOp::read_text, 1, "journal.log");
         }},
        // The existence test missed a journal that the listing shows: not taken for missing.
        {"existence test misses it",
         [](DataFolder& s) {
             s.dir.write("data/journal.log", "old\tk\tok\tline\n");
             s.fs.fail_nth(FsOp::exists, 1, "journal.log");
         }},
        {"listing fails",
         [](DataFolder& s) {
             // There is no journal here, but without a listing its absence cannot be confirmed, so
             // the add refuses rather than start a new one.
             s.dir.make_dir("data");
             s.fs.fail_nth(FsOp::list, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataFolder s;
        c.setup(s);
        const std::vector<std::string> before = names_in(s.dir.at("data"));
        EXPECT_FALSE(journal_add(s.journal, "k", "ok", "new"));
        EXPECT_EQ(names_but_the_lock_in(s.dir.at("data")), before);
        // Not even a new file beside the journal may be tried.
        EXPECT_EQ(s.fs.calls(FsOp::write_new_file) + s.fs.calls(FsOp::rename), 0);
        // The first case has a folder at this path and the last has nothing, so there is text to
        // compare only in the others.
        if (std::filesystem::is_regular_file(s.path())) {
            EXPECT_EQ(s.text(), "old\tk\tok\tline\n");
        }
    }
}

TEST(JournalAdd, AFailedWriteKeepsTheOldJournal) {
    struct Case {
        const char* what;
        FsOp op;
    };
    const Case cases[] = {{"folder", FsOp::make_dirs}, {"write", FsOp::write_new_file}, {"rename", FsOp::rename}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataFolder s;
        s.dir.write("data/journal.log", "old\tk\tok\tline\n");
        s.fs.fail_nth(c.op, 1);
        EXPECT_FALSE(journal_add(s.journal, "k", "ok", "new"));
        EXPECT_EQ(s.text(), "old\tk\tok\tline\n");
        // When the rename fails, the new file has already been written, so this also shows that it
        // was removed again.
        EXPECT_EQ(names_but_the_lock_in(s.dir.at("data")), std::vector<std::string>{"journal.log"});
    }
}

TEST(JournalAdd, AnUnsafeFolderIsNeitherReadNorWritten) {
    DataFolder s("World of Warcraft/_forever_/WTF");
    s.dir.write("World of Warcraft/_forever_/WTF/journal.log", "old\tk\tok\tline\n");
    EXPECT_FALSE(journal_add(s.journal, "k", "ok", "new"));
    EXPECT_TRUE(journal_read(s.journal).empty());
    // Walks every operation by its number, so not even an existence test may reach the file system
    // for such a folder.
    for (std::size_t op = 0; op < test::fs_op_count; ++op)
        EXPECT_EQ(s.fs.calls(static_cast<FsOp>(op)), 0);
}

}  // namespace
}  // namespace lw
