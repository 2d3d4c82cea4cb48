/*
 * Checks a store that keeps one Lua table per file, from its name and folder rules to rival and
 * killed writers. A load checks the name and the folder's text, then reads and parses the file. A
 * save makes the same checks, refuses to replace a file it cannot read, writes a temporary file
 * beside the target, renames it into place and reads it back. Both report by code: 0 done, 1
 * absent, 2 refused input, 3 a file that is unusable or must be left alone, 4 a save that failed
 * on the way. Tests that need a chosen step to fail, or calls counted, use FaultyFileSystem; the
 * concurrency and crash tests use the real file system.
 */
#include "core/store/hub_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <thread>

#include "core/files/temporary_files.h"
#include "core/luatext/lua_printer.h"
#include "core/luatext/lua_reader.h"
#include "core/platform/process_alive.h"
#include "tests/support/crash_loop.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/link_tree.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::FaultyFileSystem;
using test::FsOp;
using test::TempFolder;

std::vector<std::string> names_in(const std::string& folder) { return test::TempFolder::names_in(folder); }

Value table_of(Entries entries) { return value_from_table(std::move(entries)); }

// A table large enough that writing it takes a while, so kills and rivals land inside a write.
Value big_table(char mark, int entries) {
    // With mark 'a', entry 12 is forty a's followed by 12, and the extra key holds the mark
    // itself. Tables with different marks differ in each entry, so a file that mixed two writes
    // would equal neither.
    Entries out;
    for (int i = 1; i <= entries; ++i) {
        out.emplace_back(Value(i), Value(std::string(40, mark) + std::to_string(i)));
    }
    out.emplace_back(Value("mark"), Value(std::string(1, mark)));
    return table_of(std::move(out));
}

// Takes the wording from the parser itself, so the expected messages below need not copy it. Text
// that parses gives an empty string.
std::string reader_message(std::string_view text) {
    const LuaParseResult parsed = parse_lua_text(text, lua_file_limits);
    return parsed.ok() ? std::string() : parsed.error->message;
}

// Returns the id of a process that has just ended: the child leaves at once and the parent
// collects it. Without the wait it would stay a zombie, whose id still counts as existing, and a
// sweep that spares living writers could spare its files too.
int dead_process_id() {
    const pid_t pid = ::fork();
    // _exit skips the exit handlers and the flushing of buffers copied from the test process, so
    // pending test output is not printed twice.
    if (pid == 0) ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

TEST(StoreNames, FollowTheNameRule) {
    struct Case {
        std::string name;
        bool accepted;
    };
    // Letters, digits, hyphen and underscore pass, up to 64 bytes. Dots, slashes and spaces are
    // refused, so a name cannot add an extension or reach another folder. The last case is a
    // letter outside ASCII, written as UTF-8.
    const Case cases[] = {
        {"", false},
        {std::string(65, 'a'), false},
        {std::string(30, 'a') + "Z09-_" + std::string(29, 'b'), true},  // 64 bytes
        {"price-config", true},
        {"auction-ledger-c3-p12", true},
        {"a.b", false},
        {"a b", false},
        {"a/b", false},
        {"a\\b", false},
        {"\xc3\xa4", false},
    };
    TempFolder dir;
    FaultyFileSystem fs;
    const HubStore store{&fs, dir.path()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_store_name(c.name), c.accepted);
        // The folder is empty, so an accepted name is looked for and reported absent, code 1 with
        // no message, while a refused one stops at code 2.
        const StoreRead read = store.load(c.name);
        EXPECT_EQ(read.code, c.accepted ? 1 : 2);
        EXPECT_EQ(read.message, c.accepted ? "" : "not a Corvane Hub data file");
    }
    EXPECT_EQ(store.path_of("price-config"), dir.path() + "/price-config.lua");
    EXPECT_EQ((HubStore{&fs, "/data/"}.path_of("x")), "/data/x.lua");
    for (const StoreNameUse& use : store_names_in_use)
        EXPECT_TRUE(is_store_name(use.name)) << use.name;
}

TEST(StoreFolder, IsNeverInsideAGameInstall) {
    struct Case {
        const char* folder;
        bool safe;
    };
    // The folder must be absolute, and C: without a slash is not enough. Pieces that are . or ..
    // are refused, since with them the text no longer shows plainly where the path leads. Case
    // does not matter, and both kinds of slash separate. _ptr_ and _General_ are refused, while _
    // and __ have nothing between underscores and pass. Interface and AddOns are refused as a pair
    // but pass alone.
    const Case cases[] = {
        {"", false},
        {"relative/data", false},
        {"C:", false},
        {"C:/", true},
        {"/", true},
        {"\\\\", true},
        {"C:/Games/World of Warcraft/Data", false},
        {"c:/games/WORLD OF WARCRAFT/data", false},
        {"D:/x/_classic_era_/y", false},
        {"D:/x/_General_/y", false},
        {"D:/x/_ptr_", false},
        {"D:/x/_Anniversary_", false},
        {"D:/x/__", true},
        {"D:/x/_", true},
        {"D:/x/WTF", false},
        {"D:/x/Interface/AddOns", false},
        {"D:\\x\\interface\\addons\\", false},
        {"D:/x/AddOns", true},
        {"D:/x/Interface", true},
        {"D:/x/./y", false},
        {"D:/x/../y", false},
        {"C:/Users/a/AppData/Local/CorvaneHub", true},
        {"/home/u/.local/share/CorvaneHub", true},
        {"/home/u/Games/World of Warcraft/_forever_/WTF", false},
        {"/home/u/.wine/drive_c/Program Files (x86)/world of warcraft", false},
    };
    for (const Case& c : cases) {
        // The file system is null, so the answer has to come from the folder's text alone.
        EXPECT_EQ((HubStore{nullptr, c.folder}.folder_is_safe()), c.safe) << c.folder;
    }
}

TEST(StoreFolder, SplitPathDropsEmptyPieces) {
    EXPECT_EQ(split_path("a//b\\c/"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(split_path("\\\\srv\\ data "), (std::vector<std::string>{"srv", " data "}));
    EXPECT_TRUE(split_path("").empty());
    EXPECT_TRUE(split_path("/\\/").empty());
}

TEST(StoreLoad, AcceptsExactlyOneCorvaneHubDataTable) {
    const std::string not_one = "the file does not hold exactly one CorvaneHubData table";
    struct Case {
        std::string text;
        int code;
        std::string message;
        Value table;
    };
    // A comment before the table and a semicolon after it are allowed. The name is case sensitive,
    // a second assignment spoils the file, and an empty file is unusable rather than absent: code
    // 3, not 1.
    const Case cases[] = {
        {"CorvaneHubData = {}", 0, "", table_of({})},
        {"-- a note\nCorvaneHubData = { on = true, [2] = \"x\" };\n", 0, "",
         table_of({{Value("on"), Value(true)}, {Value(2), Value("x")}})},
        {"CorvaneHubData = 5\n", 3, not_one, table_of({})},
        {"CorvaneHubData = {}\nOther = {}\n", 3, not_one, table_of({})},
        {"Other = {}\n", 3, not_one, table_of({})},
        {"corvanehubdata = {}\n", 3, not_one, table_of({})},
        {"", 3, not_one, table_of({})},
        {"CorvaneHubData = {1,", 3, "the file is not plain data: " + reader_message("CorvaneHubData = {1,"),
         table_of({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempFolder dir;
        dir.write("s.lua", c.text);
        FaultyFileSystem fs;
        const StoreRead read = HubStore{&fs, dir.path()}.load("s");
        EXPECT_EQ(read.code, c.code);
        EXPECT_EQ(read.message, c.message);
        // A failed load still returns an empty table, so a caller can look into it without a null
        // check. Only the code tells it from a store that is really empty.
        ASSERT_TRUE(read.table.is_table());
        EXPECT_TRUE(values_equal(read.table, c.table));
        EXPECT_TRUE(is_read_ok_or_absent(read) == (c.code == 0));
    }
}

TEST(StoreLoad, TellsMissingFromThereButUnusable) {
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> setup;
        std::function<void(FaultyFileSystem&)> faults;
        int code;
        const char* message;
    };
    // Code 1 may be given only when the file is known to be missing. An empty folder whose listing
    // fails therefore gives 3, although there is no file, and a folder named s.lua gives 3 because
    // something is there.
    const Case cases[] = {
        {"missing folder", [](const TempFolder&) {}, [](FaultyFileSystem&) {}, 1, ""},
        {"missing store", [](const TempFolder& d) { d.make_dir("data"); }, [](FaultyFileSystem&) {}, 1, ""},
        {"a folder in its place", [](const TempFolder& d) { d.make_dir("data/s.lua"); }, [](FaultyFileSystem&) {}, 3,
         "the file could not be read"},
        {"read fails", [](const TempFolder& d) { d.write("data/s.lua", "CorvaneHubData = {}"); },
         [](FaultyFileSystem& fs) { fs.fail_nth(FsOp::read_prefix, 1); }, 3, "the file could not be read"},
        {"listing fails", [](const TempFolder& d) { d.make_dir("data"); },
         [](FaultyFileSystem& fs) { fs.fail_nth(FsOp::list, 1); }, 3, "the file is there but could not be opened"},
        // The existence test missed a file that the listing shows: never taken for missing.
        {"existence test misses it", [](const TempFolder& d) { d.write("data/s.lua", "CorvaneHubData = {}"); },
         [](FaultyFileSystem& fs) { fs.fail_nth(FsOp::exists, 1, "s.lua"); }, 3,
         "the file is there but could not be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        c.setup(dir);
        FaultyFileSystem fs;
        c.faults(fs);
        const StoreRead read = HubStore{&fs, dir.at("data")}.load("s");
        EXPECT_EQ(read.code, c.code);
        EXPECT_EQ(read.message, c.message);
        ASSERT_TRUE(read.table.is_table());
        EXPECT_TRUE(read.table.as_table()->entries.empty());
    }
}

TEST(StoreLoad, RefusesAnUnsafeFolderWithoutLookingAtTheDisk) {
    FaultyFileSystem fs;
    const HubStore store{&fs, "/games/World of Warcraft/_forever_/WTF"};
    EXPECT_EQ(store.load("s").code, 2);
    const StoreOutcome saved = store.save("s", table_of({}), false);
    EXPECT_EQ(saved.code, 2);
    EXPECT_EQ(saved.message, "not a Corvane Hub data file");
    // Covers each kind of file operation, after both a load and a save; a refusal that first
    // looked at the disk would show up here.
    for (std::size_t op = 0; op < test::fs_op_count; ++op)
        EXPECT_EQ(fs.calls(static_cast<FsOp>(op)), 0);
}

TEST(StoreLoad, ReadsUpTo32MiBAndNotAByteMore) {
    TempFolder dir;
    std::string text = "CorvaneHubData = {}";
    // Spaces after the table keep the text valid Lua at this length. With the final newline the
    // size is 32 x 1024 x 1024 = 33,554,432 bytes.
    text.resize(store_max_bytes - 1, ' ');
    text += '\n';
    ASSERT_EQ(text.size(), 33'554'432u);
    dir.write("exact.lua", text);
    // The assignment takes 19 characters, so the extra space lands just behind the closing brace.
    // The table stays the same, and only the length, now one byte past the limit, can cause the
    // refusal.
    text.insert(text.begin() + 19, ' ');
    dir.write("over.lua", text);
    text.clear();

    FaultyFileSystem fs;
    const HubStore store{&fs, dir.path()};
    EXPECT_EQ(store.load("exact").code, 0);
    const StoreRead over = store.load("over");
    EXPECT_EQ(over.code, 3);
    EXPECT_EQ(over.message, "the file could not be read");
}

TEST(StoreSave, WritesReadsBackAndLeavesOnlyTheStoreFile) {
    TempFolder dir;
    FaultyFileSystem fs;
    const HubStore store{&fs, dir.at("new/data")};
    const Value table = table_of({{Value("server"), Value("https://prices.example")},
                                  {Value("on"), Value(true)},
                                  {Value("houses"), table_of({{Value(1), Value(4.5)}, {Value(2), Value("Ashbury")}})}});
    // The last argument says that no file is expected there, which holds for the first save. The
    // second save below replaces a file and so passes false. The folders new and data do not exist
    // yet, and the save has to make both.
    const StoreOutcome outcome = store.save("price-config", table, true);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.message, "saved");
    EXPECT_EQ(TempFolder::read(store.path_of("price-config")), print_assignment("CorvaneHubData", table) + "\n");
    EXPECT_EQ(names_in(dir.at("new/data")), std::vector<std::string>{"price-config.lua"});
    const StoreRead read = store.load("price-config");
    EXPECT_EQ(read.code, 0);
    EXPECT_TRUE(values_equal(read.table, table));

    // An empty table, over the old file.
    EXPECT_EQ(store.save("price-config", table_of({}), false).code, 0);
    EXPECT_EQ(TempFolder::read(store.path_of("price-config")), "CorvaneHubData = {}\n");
}

// A player may keep a store file elsewhere and link it into the data folder: a save keeps the
// link and replaces the file it leads to, with its temporary file beside that file.
TEST(StoreSave, KeepsALinkAndReplacesTheFileItLeadsTo) {
    const std::string old_text = "CorvaneHubData = {\n\t[\"old\"] = true,\n}\n";
    const Value table = table_of({{Value("new"), Value(true)}});
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // link path, text it holds
    };
    const Case cases[] = {
        {"absolute", {{"data/s.lua", "<abs>/elsewhere/real.lua"}}},
        {"relative", {{"data/s.lua", "../elsewhere/real.lua"}}},
        {"a chain", {{"data/s.lua", "hop.lua"}, {"data/hop.lua", "../elsewhere/real.lua"}}},
        {"through a linked folder", {{"data/s.lua", "../alias/real.lua"}, {"alias", "elsewhere"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        dir.write("elsewhere/real.lua", old_text);
        dir.write("elsewhere/beside.txt", "beside");
        dir.make_dir("data");
        for (const auto& [link, text] : c.links) {
            // <abs> marks a link that holds a full path. The test folder's path is known only once
            // the folder is made, so these five characters are swapped for it here.
            const bool absolute = text.starts_with("<abs>");
            dir.link(absolute ? dir.path() + text.substr(5) : text, link);
        }
        // Taken before the save, with one text changed. Comparing whole trees then shows at once
        // that the links are as they were, that beside.txt is intact and that no temporary file
        // stayed behind.
        std::map<std::string, std::string> expected = test::link_tree(dir.path());
        expected["elsewhere/real.lua"] = print_assignment("CorvaneHubData", table) + "\n";

        FaultyFileSystem fs;
        const HubStore store{&fs, dir.at("data")};
        const StoreOutcome outcome = store.save("s", table, false);
        EXPECT_EQ(outcome.code, 0) << outcome.message;
        EXPECT_EQ(test::link_tree(dir.path()), expected);
        EXPECT_TRUE(values_equal(store.load("s").table, table));
    }
}

TEST(StoreSave, RefusesALinkThatLeadsNowhereOrIntoAGame) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;
        std::string message;
    };
    const std::string nowhere = "the file on disk was left alone: it is a link that leads to no file";
    // A link whose target is missing is not taken for a free place to create a file, even though
    // expect_absent is false. A loop reaches no file either and gets the same message.
    const Case cases[] = {
        {"dangling", {{"data/s.lua", "../gone/s.lua"}}, nowhere},
        {"dangling at the end of a chain", {{"data/s.lua", "hop.lua"}, {"data/hop.lua", "gone.lua"}}, nowhere},
        {"a loop", {{"data/s.lua", "hop.lua"}, {"data/hop.lua", "s.lua"}}, nowhere},
        {"into a game folder",
         {{"data/s.lua", "../World of Warcraft/_forever_/WTF/s.lua"}},
         "the file on disk was left alone: it is a link into a game folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        dir.write("World of Warcraft/_forever_/WTF/s.lua", "CorvaneHubData = {}\n");
        dir.make_dir("data");
        for (const auto& [link, text] : c.links)
            dir.link(text, link);
        const std::map<std::string, std::string> before = test::link_tree(dir.path());
        FaultyFileSystem fs;
        const StoreOutcome outcome = HubStore{&fs, dir.at("data")}.save("s", table_of({}), false);
        EXPECT_EQ(outcome.code, 3);
        EXPECT_EQ(outcome.message, c.message);
        // Equal trees alone could hide a file that was written and removed again; the counters
        // rule that out.
        EXPECT_EQ(fs.calls(FsOp::write_new_file) + fs.calls(FsOp::write_file) + fs.calls(FsOp::rename), 0);
        EXPECT_EQ(test::link_tree(dir.path()), before);
    }
}

// The folder's text promises no game folder, but the folder or one above it may be a link into one.
TEST(StoreSave, RefusesAFolderThatLinksLeadIntoAGame) {
    struct Case {
        const char* what;
        std::pair<std::string, std::string> link;  // link, the path it holds below the test folder
        const char* folder;
        const char* real_folder;
    };
    const Case cases[] = {
        {"the folder itself", {"data", "World of Warcraft/_forever_/WTF"}, "data", "World of Warcraft/_forever_/WTF"},
        {"a folder above it", {"home", "games/_forever_/WTF"}, "home/hub", "games/_forever_/WTF/hub"},
    };
    for (const Case& c : cases) {
        // With a file there, the file's own resolved path leads into the game folder. Without one
        // only the folder can be resolved, so a check that looked at the file alone would miss
        // this case.
        for (const bool file_there : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (file_there ? ", file there" : ", no file yet"));
            TempFolder dir;
            dir.make_dir(c.real_folder);
            if (file_there) dir.write(std::string(c.real_folder) + "/s.lua", "CorvaneHubData = {}\n");
            dir.link(dir.at(c.link.second), c.link.first);
            const std::map<std::string, std::string> before = test::link_tree(dir.path());
            FaultyFileSystem fs;
            const HubStore store{&fs, dir.at(c.folder)};
            // The folder's text must pass, or the refusal would come from the text rule with code
            // 2 and the links would go untested.
            ASSERT_TRUE(store.folder_is_safe());
            const StoreOutcome outcome = store.save("s", table_of({{Value("new"), Value(true)}}), false);
            EXPECT_EQ(outcome.code, 3);
            EXPECT_EQ(outcome.message, "the file on disk was left alone: it is a link into a game folder");
            EXPECT_EQ(fs.calls(FsOp::write_new_file) + fs.calls(FsOp::write_file) + fs.calls(FsOp::rename), 0);
            EXPECT_EQ(test::link_tree(dir.path()), before);
        }
    }
}

TEST(StoreSave, RefusesWhatItMustNotWrite) {
    TempFolder dir;
    const std::string broken = "CorvaneHubData = {1,";
    dir.write("broken.lua", broken);
    dir.write("there.lua", "CorvaneHubData = {}\n");
    // An empty table wrapped lua_max_nesting times is lua_max_nesting + 1 tables deep, which must
    // be refused.
    Value deep = table_of({});
    for (int i = 0; i < lua_max_nesting; ++i)
        deep = table_of({{Value(1), deep}});
    struct Case {
        const char* what;
        std::string name;
        Value table;
        bool expect_absent;
        int code;
        std::string message;
    };
    const std::string plain = "the data could not be written as plain text";
    // there.lua is readable and is refused only because expect_absent is true; replacing
    // broken.lua would lose content the store could not read. The long string has 1,048,577 bytes,
    // one more than 1024 x 1024. NaN and infinity have no number literal in Lua, so they cannot be
    // written as plain data.
    const Case cases[] = {
        {"bad name", "a.b", table_of({}), false, 2, "not a Corvane Hub data file"},
        {"not a table", "s", Value("x"), false, 2, "a store holds one table"},
        {"broken file", "broken", table_of({}), false, 3,
         "the file on disk was left alone: the file is not plain data: " + reader_message(broken)},
        {"a file appeared", "there", table_of({}), true, 3,
         "a file appeared that was not there a moment ago; it was left alone"},
        {"NaN", "s", table_of({{Value(1), Value(std::nan(""))}}), false, 4, plain},
        {"infinity", "s", table_of({{Value("x"), Value(std::numeric_limits<double>::infinity())}}), false, 4, plain},
        {"over-long string", "s", table_of({{Value(1), Value(std::string(1'048'577, 'x'))}}), false, 4, plain},
        {"nested too deep", "s", deep, false, 4, plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaultyFileSystem fs;
        const StoreOutcome outcome = HubStore{&fs, dir.path()}.save(c.name, c.table, c.expect_absent);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.message, c.message);
        // make_dirs counts too: the refusals must come before the first step that changes the
        // disk.
        EXPECT_EQ(fs.calls(FsOp::write_new_file) + fs.calls(FsOp::write_file) + fs.calls(FsOp::make_dirs), 0);
    }
    EXPECT_EQ(TempFolder::read(dir.at("broken.lua")), broken);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"broken.lua", "there.lua"}));
}

TEST(StoreSave, AFailedStepSaysWhichAndKeepsTheOldFile) {
    const std::string old_text = "CorvaneHubData = {\n\t[\"old\"] = true,\n}\n";
    const Value new_table = table_of({{Value("new"), Value(true)}});
    const std::string new_text = print_assignment("CorvaneHubData", new_table) + "\n";
    struct Case {
        const char* what;
        std::function<void(FaultyFileSystem&, const std::string&)> faults;
        const char* message;
        std::string left_on_disk;
    };
    // Until the rename succeeds the old text must survive. After it the new text is in place, and
    // code 4 only says that it could not be confirmed. Loading uses read_prefix, so the first
    // read_text of a save is the read-back.
    const Case cases[] = {
        {"folder", [](FaultyFileSystem& fs, const std::string&) { fs.fail_nth(FsOp::make_dirs, 1); },
         "the Corvane Hub data folder could not be made", old_text},
        {"write", [](FaultyFileSystem& fs, const std::string&) { fs.fail_nth(FsOp::write_new_file, 1); },
         "the new file could not be written; the old one is untouched", old_text},
        {"rename", [](FaultyFileSystem& fs, const std::string&) { fs.fail_nth(FsOp::rename, 1); },
         "the new file could not be moved into place; the old one is untouched", old_text},
        {"read-back", [](FaultyFileSystem& fs, const std::string&) { fs.fail_nth(FsOp::read_text, 1); },
         "the new file is in place but did not read back the same", new_text},
        {"changed before read-back",
         [](FaultyFileSystem& fs, const std::string& path) {
             // Appends one space between the rename and the read-back. The table in the file is
             // still the same, so the reported mismatch shows that the read-back compares text,
             // not values.
             fs.before_nth(FsOp::read_text, 1, [path] {
                 std::FILE* f = std::fopen(path.c_str(), "ab");
                 std::fputs(" ", f);
                 std::fclose(f);
             });
         },
         "the new file is in place but did not read back the same", new_text + " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string path = dir.write("s.lua", old_text);
        FaultyFileSystem fs;
        c.faults(fs, path);
        const StoreOutcome outcome = HubStore{&fs, dir.path()}.save("s", new_table, false);
        EXPECT_EQ(outcome.code, 4);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(TempFolder::read(path), c.left_on_disk);
        // A failed write or rename must not leave its temporary file behind either.
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"s.lua"});
    }
}

TEST(StoreSave, SweepsWhatAKilledWriterLeft) {
    TempFolder dir;
    // A temporary name carries the writer's process id and a number. One file here names a process
    // that has ended, the other this running one, whose writer could still be at work.
    const std::string dead = std::to_string(dead_process_id());
    const std::string mine = "s.lua.hub-new-" + std::to_string(current_process_id()) + "-999999999";
    dir.write("s.lua.hub-new-" + dead + "-4", "CorvaneHubData = {");
    dir.write(mine, "CorvaneHubData = {");
    dir.write("s.lua.hub-new", "left by an older version");
    FaultyFileSystem fs;
    const HubStore store{&fs, dir.path()};
    // A killed writer's half file is never read as the store.
    EXPECT_EQ(store.load("s").code, 1);
    // expect_absent is true and the save still succeeds, so leftovers do not count as the store.
    // Only the dead process's file goes: the live process's file stays, and so does the name
    // without an id, which tells nothing about its writer.
    EXPECT_EQ(store.save("s", table_of({}), true).code, 0);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"s.lua", "s.lua.hub-new", mine}));
}

TEST(StoreConcurrency, TwoWritersOfOneStoreNeverTearIt) {
    TempFolder dir;
    auto fs = make_real_file_system();
    const HubStore store{fs.get(), dir.path()};
    const Value first = big_table('o', 300);
    const Value tables[2] = {big_table('a', 300), big_table('b', 300)};
    // The store must exist before the threads start, because the reader counts a load with a code
    // other than 0, absent included, as torn.
    ASSERT_EQ(store.save("price-config", first, true).code, 0);

    constexpr int saves = 150;
    std::atomic<int> writers_left{2};
    std::atomic<int> torn{0};
    std::atomic<int> failed{0};
    std::atomic<int> loads{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < 2; ++w) {
        threads.emplace_back([&, w] {
            for (int i = 0; i < saves; ++i) {
                const StoreOutcome outcome = store.save("price-config", tables[w], false);
                // The other writer's rename may land between ours and our read-back; then our
                // text was replaced by a whole other one, which the read-back rightly reports.
                if (outcome.code != 0 && outcome.message != "the new file is in place but did not read back the same") {
                    failed.fetch_add(1);
                }
            }
            writers_left.fetch_sub(1);
        });
    }
    threads.emplace_back([&] {
        while (writers_left.load() > 0) {
            const StoreRead read = store.load("price-config");
            loads.fetch_add(1);
            // Three whole tables are possible: the first one and one from each writer. Anything
            // else is a mix or a partly written file.
            if (read.code != 0 || !(values_equal(read.table, first) || values_equal(read.table, tables[0]) ||
                                    values_equal(read.table, tables[1]))) {
                torn.fetch_add(1);
            }
        }
    });
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(failed.load(), 0);
    // Without a finished load, the zero torn reads above would prove nothing.
    EXPECT_GT(loads.load(), 0);
    const StoreRead last = store.load("price-config");
    EXPECT_EQ(last.code, 0);
    // The first table is no longer a valid answer, since both writers have saved over it by now.
    EXPECT_TRUE(values_equal(last.table, tables[0]) || values_equal(last.table, tables[1]));
    // Both writers belong to this one process, so their temporary files cannot be told apart by
    // process id alone; at the end none may be left.
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"price-config.lua"});
}

TEST(StoreCrash, AKilledWriterLeavesTheOldOrTheNewTable) {
    TempFolder dir;
    auto fs = make_real_file_system();
    const HubStore store{fs.get(), dir.path()};
    const Value tables[2] = {big_table('a', 400), big_table('b', 400)};
    // The kills should spread over a few whole saves, however fast this machine and build save.
    auto slowest = std::chrono::steady_clock::duration::zero();
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // Writes b, then a, then b, so the store ends up holding tables[1]; that is why
        // first_table can start at 0 below. Only the first save expects no file.
        ASSERT_EQ(store.save("crash", tables[(i + 1) % 2], i == 0).code, 0);
        slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
    }

    std::size_t most_left = 0;
    std::size_t rounds_with_leftovers = 0;
    std::size_t new_table_in_place = 0;
    // Each child starts with the table that is not in the store, so every save changes it.
    std::size_t first_table = 0;
    test::CrashLoopOptions options;
    options.rounds = 500;
    // Three times the slowest save, held between 2,000 and 60,000 microseconds: 5 ms gives 15,000,
    // 0.2 ms would give 600 and is raised to 2,000, and 30 ms would give 90,000 and is cut to
    // 60,000.
    options.max_delay_us = static_cast<int>(std::clamp<std::int64_t>(
        3 * std::chrono::duration_cast<std::chrono::microseconds>(slowest).count(), 2'000, 60'000));
    const test::CrashLoopCounts counts = test::run_crash_loop(
        options, [&](std::uint64_t i) { return store.save("crash", tables[(first_table + i) % 2], false).code == 0; },
        [&](const test::CrashRound& round) {
            const StoreRead read = store.load("crash");
            const bool whole =
                read.code == 0 && (values_equal(read.table, tables[0]) || values_equal(read.table, tables[1]));
            EXPECT_TRUE(whole) << "round " << round.round << ": code " << read.code << " " << read.message;
            // Finding the table that the interrupted save was writing means the kill came after its
            // rename.
            const Value& being_written = tables[(first_table + round.iterations) % 2];
            // With first_table 0 and three finished saves, a, b and a were written and the
            // interrupted fourth was writing b, index (0 + 3) % 2 = 1. A kill outside a save
            // interrupted nothing, so it is not counted.
            if (round.killed_mid_body && values_equal(read.table, being_written)) ++new_table_in_place;
            // The next child starts with the table that was not found. This has to come after the
            // lines above, which still need the value this child started with.
            first_table = values_equal(read.table, tables[0]) ? 1 : 0;
            const std::size_t left = names_in(dir.path()).size() - 1;
            most_left = std::max(most_left, left);
            if (left > 0) ++rounds_with_leftovers;
            return whole;
        });

    // These figures depend on timing, so they are printed rather than checked.
    std::printf(
        "store crash test: %s, killed after the rename %zu, rounds with a temporary left behind %zu, most left at "
        "once %zu\n",
        test::crash_loop_summary(counts).c_str(), new_table_in_place, rounds_with_leftovers, most_left);
    EXPECT_EQ(counts.rounds, 500);
    EXPECT_EQ(counts.failed_checks, 0);
    EXPECT_EQ(counts.ended_on_their_own, 0);
    // If no kill had landed inside a save, the rounds would say nothing about an interrupted one.
    EXPECT_GT(counts.kills_mid_body, 0);
    // The next save of the store removes what the killed writers left.
    EXPECT_EQ(store.save("crash", tables[0], false).code, 0);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"crash.lua"});
}

}  // namespace
}  // namespace lw
