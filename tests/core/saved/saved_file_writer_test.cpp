#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/luatext/lua_printer.h"
#include "core/luatext/lua_reader.h"
#include "core/saved/saved_file_reader.h"
#include "core/saved/saved_file_writer.h"
#include "tests/core/saved/saved_edit_world.h"
#include "tests/support/link_tree.h"

namespace lw {
namespace {

using test::FsOp;
using test::saved_old_text;
using test::saved_restore_text;
using test::SavedEditWorld;
using test::TempFolder;

void touch_later(const std::string& path) {
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::hours(1));
}

// Every result code, each reached the way it arises for a player: a fault of the file system at
// one step, or the game starting at one of the editor's looks. After each one the live file is
// the old text or the new text whole, file_as_before never vouches for a changed file, and a
// backup that was made holds the old file byte for byte.
TEST(SavedEditor, EveryResultCodeLeavesAWholeFile) {
    enum class Live { old_text, new_text };
    struct Case {
        std::string label;
        int code;
        std::string name;
        std::string message;  // before the backup folder for code 13
        bool as_before;
        bool backup;
        Live live;
        std::function<void(SavedEditWorld&)> setup;
        std::function<EditOutcome(SavedEditWorld&)> run;
    };
    const auto restore = [](SavedEditWorld& w) {
        return w.writer.edit(w.file, "CorvaneSuiteDB", saved_restore_text, std::nullopt, "", "", {});
    };
    const auto none = [](SavedEditWorld&) {};
    const Case cases[] = {
        {"written", 0, "ok", "written", false, true, Live::new_text, none, restore},
        {"nothing to change", 0, "ok", "nothing to change", true, false, Live::old_text, none,
         [](SavedEditWorld& w) {
             return w.writer.edit_saved_table(w.file, "CorvaneSuiteDB", [](const Value&) { return std::nullopt; });
         }},
        {"bad account", 1, "not-our-file", "not a Corvane Zovor or Lanternway SavedVariables file", true, false,
         Live::old_text, [](SavedEditWorld& w) { w.file.account = "a:b"; }, restore},
        {"no folder", 1, "not-our-file", "the SavedVariables folder does not exist", true, false, Live::old_text,
         [](SavedEditWorld& w) { w.file.account = "Nobody"; }, restore},
        {"table of another file", 2, "table-not-allowed",
         "CorvaneSuiteCharDB is not a table of CorvaneSuite.lua at this level", true, false, Live::old_text, none,
         [](SavedEditWorld& w) {
             return w.writer.edit(w.file, "CorvaneSuiteCharDB", "CorvaneSuiteCharDB = {}", std::nullopt, "", "", {});
         }},
        {"two assignments", 3, "bad-value", "the new text must be exactly one assignment of CorvaneSuiteDB", true,
         false, Live::old_text, none,
         [](SavedEditWorld& w) {
             return w.writer.edit(w.file, "CorvaneSuiteDB", "CorvaneSuiteDB = {} X = 1", std::nullopt, "", "", {});
         }},
        {"game runs", 4, "wow-running", "World of Warcraft is running; nothing was changed", true, false,
         Live::old_text, [](SavedEditWorld& w) { w.wow.run_from(1); }, restore},
        {"unreadable", 5, "file-not-readable", "the current file was left alone: the file could not be read", true,
         false, Live::old_text, [](SavedEditWorld& w) { w.fs.fail_nth(FsOp::read_prefix, 1); }, restore},
        {"backup copy fails", 6, "backup-failed", "the backup could not be made; nothing was changed", true, false,
         Live::old_text, [](SavedEditWorld& w) { w.fs.fail_nth(FsOp::write_file, 1, "/sv-"); }, restore},
        {"new file fails", 7, "write-failed", "the new file could not be written; the old file is untouched", true,
         true, Live::old_text, [](SavedEditWorld& w) { w.fs.fail_nth(FsOp::write_new_file, 1, ".lw-new"); }, restore},
        {"game starts", 8, "wow-started",
         "World of Warcraft started; the new file was dropped and the old file is untouched", true, true,
         Live::old_text, [](SavedEditWorld& w) { w.wow.run_from(2); }, restore},
        // Only the file's time changes here, so "as before" holds to the byte; the game's own
        // rewrite is the edge case below.
        {"file touched", 9, "file-changed", "the file changed while the new one was being made; it was left as it is",
         true, true, Live::old_text,
         [](SavedEditWorld& w) { w.fs.before_nth(FsOp::write_new_file, 1, [&w] { touch_later(w.path); }); }, restore},
        {"rename fails", 10, "swap-failed", "the new file could not be moved into place; the old file is untouched",
         true, true, Live::old_text, [](SavedEditWorld& w) { w.fs.fail_nth(FsOp::rename, 1); }, restore},
        {"read-back fails", 11, "verify-failed", "the new file did not read back right; the old file was put back",
         true, true, Live::old_text, [](SavedEditWorld& w) { w.fs.fail_nth(FsOp::read_prefix, 2); }, restore},
        {"game starts late", 12, "wow-started-put-back", "World of Warcraft started; the old file was put back", true,
         true, Live::old_text, [](SavedEditWorld& w) { w.wow.run_from(3); }, restore},
        {"put-back write fails", 13, "put-back-failed",
         "the new file did not read back right and the old one could not be put back (the old file could not be "
         "written back); the old file is in ",
         false, true, Live::new_text,
         [](SavedEditWorld& w) {
             w.fs.fail_nth(FsOp::read_prefix, 2);
             w.fs.fail_nth(FsOp::write_new_file, 1, ".lw-restore");
         },
         restore},
        {"put-back move fails", 13, "put-back-failed",
         "World of Warcraft started and the old file could not be put back (the old file could not be moved back); "
         "the old file is in ",
         false, true, Live::new_text,
         [](SavedEditWorld& w) {
             w.wow.run_from(3);
             w.fs.fail_nth(FsOp::rename, 2);
         },
         restore},
    };
    std::vector<bool> seen(14, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SavedEditWorld w;
        c.setup(w);
        const EditOutcome out = c.run(w);
        seen[static_cast<std::size_t>(out.code)] = true;
        EXPECT_EQ(out.code, c.code);
        EXPECT_EQ(edit_code_name(out.code), c.name);
        EXPECT_EQ(out.message, c.code == 13 ? c.message + out.backup_folder : c.message);
        EXPECT_EQ(out.file_as_before, c.as_before);

        const std::string live = w.live();
        EXPECT_TRUE(live == saved_old_text || live == SavedEditWorld::restored_text());
        EXPECT_EQ(live, c.live == Live::old_text ? saved_old_text : SavedEditWorld::restored_text());
        if (out.file_as_before) {
            EXPECT_EQ(live, saved_old_text);
        }
        EXPECT_EQ(w.temporary_leftovers(), std::vector<std::string>{});

        const std::vector<std::string> folders = SavedEditWorld::names_in(w.backups);
        if (c.backup) {
            EXPECT_EQ(out.backup_folder, w.backups + "/sv-2026-01-02_03-04-05");
            EXPECT_EQ(folders, std::vector<std::string>{"sv-2026-01-02_03-04-05"});
            EXPECT_EQ(TempFolder::read(backup_copy_path(out.backup_folder, w.file)), saved_old_text);
            EXPECT_EQ(w.writer.first_backups.at(w.path), "sv-2026-01-02_03-04-05");
        } else {
            EXPECT_EQ(out.backup_folder, "");
            EXPECT_EQ(folders, std::vector<std::string>{});
        }
    }
    for (int code = 0; code < 14; ++code)
        EXPECT_TRUE(seen[static_cast<std::size_t>(code)]) << "code " << code << " never reached";
    EXPECT_EQ(edit_code_name(14), "unknown");
    EXPECT_EQ(edit_code_name(-1), "unknown");
}

TEST(SavedEditor, BackupFailuresLeaveNoFolderBehind) {
    struct Case {
        std::string label;
        std::string message;
        std::function<void(SavedEditWorld&)> setup;
    };
    const Case cases[] = {
        {"no backups folder", "no backup folder is set; nothing was changed",
         [](SavedEditWorld& w) { w.writer.backups_folder.clear(); }},
        {"name taken by a file", "the backup folder name is already taken; nothing was changed",
         [](SavedEditWorld& w) { w.tmp.write("Lanternway Backups/sv-2026-01-02_03-04-05", "x"); }},
        {"folders cannot be made", "the backup could not be made; nothing was changed",
         [](SavedEditWorld& w) { w.fs.fail_nth(FsOp::make_dirs, 1); }},
        {"copy does not read back", "the backup could not be made; nothing was changed",
         [](SavedEditWorld& w) { w.fs.fail_nth(FsOp::read_text, 1, "/sv-"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SavedEditWorld w;
        const std::vector<std::string> before = SavedEditWorld::names_in(w.backups);
        c.setup(w);
        const std::vector<std::string> expected = SavedEditWorld::names_in(w.backups);
        const EditOutcome out = w.writer.edit(w.file, "CorvaneSuiteDB", saved_restore_text, std::nullopt, "", "", {});
        EXPECT_EQ(out.code, 6);
        EXPECT_EQ(out.message, c.message);
        EXPECT_TRUE(out.file_as_before);
        EXPECT_EQ(out.backup_folder, "");
        EXPECT_EQ(w.live(), saved_old_text);
        EXPECT_EQ(SavedEditWorld::names_in(w.backups), expected);
        EXPECT_TRUE(w.writer.first_backups.empty());
    }
}

TEST(SavedEditor, TheGamesOwnSaveWinsOverTheEdit) {
    SavedEditWorld w;
    const std::string games = saved_old_text + "CorvaneSuiteReportsDB = {\n}\n";
    w.fs.before_nth(FsOp::write_new_file, 1,
                    [&] { w.tmp.write("World of Warcraft/_forever_/" + w.file.relative_path(), games); });
    const EditOutcome out = w.writer.edit(w.file, "CorvaneSuiteDB", saved_restore_text, std::nullopt, "", "", {});
    EXPECT_EQ(out.code, 9);
    EXPECT_EQ(w.live(), games);
    EXPECT_EQ(TempFolder::read(backup_copy_path(out.backup_folder, w.file)), saved_old_text);
    EXPECT_EQ(w.temporary_leftovers(), std::vector<std::string>{});
}

TEST(SavedEditor, ARestoreReplacesOneTableAndKeepsEveryOtherByte) {
    SavedEditWorld w;
    const EditOutcome out = w.writer.edit(
        w.file, "CorvaneSuiteDB", "CorvaneSuiteDB = {\n\t[\"gold\"] = 250,\n};\r\n\t ", std::nullopt, "", "", {});
    EXPECT_EQ(out.code, 0);
    std::string expected = SavedEditWorld::restored_text();
    expected.insert(expected.find("250,\n}") + 6, ";");
    EXPECT_EQ(w.live(), expected);

    // The table is missing from the file: it is added at the end on a line of its own.
    SavedEditWorld missing;
    missing.tmp.write("World of Warcraft/_forever_/" + missing.file.relative_path(), "CorvaneSuiteAuctionDB = {}");
    EXPECT_EQ(missing.writer.edit(missing.file, "CorvaneSuiteDB", "CorvaneSuiteDB = {}", std::nullopt, "", "", {}).code,
              0);
    EXPECT_EQ(missing.live(), "CorvaneSuiteAuctionDB = {}\nCorvaneSuiteDB = {}\n");
}

TEST(SavedEditor, CheckOneAssignment) {
    struct Case {
        std::string text;
        std::string message;  // empty: accepted
    };
    const std::string one = "the new text must be exactly one assignment of CorvaneSuiteDB";
    const Case cases[] = {
        {"CorvaneSuiteDB = {}", ""},
        {"CorvaneSuiteDB = { a = 1 };", ""},
        {"CorvaneSuiteDB = {} OtherDB = {}", one},
        {"-- note\nCorvaneSuiteDB = {}", one},
        {" CorvaneSuiteDB = {}", one},
        {"CorvaneSuiteDB = {} ", one},
        {"OtherDB = {}", one},
        {"", one},
        {"CorvaneSuiteDB = {", "the new text is not plain SavedVariables: unfinished table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<EditOutcome> out = check_one_assignment(c.text, "CorvaneSuiteDB");
        if (c.message.empty()) {
            EXPECT_FALSE(out.has_value());
            continue;
        }
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(out->code, 3);
        EXPECT_EQ(out->message, c.message);
        EXPECT_TRUE(out->file_as_before);
    }
    EXPECT_EQ(trim_right("a \t\r\n"), "a");
    EXPECT_EQ(trim_right("a\v\f"), "a\v\f");
}

TEST(SavedEditor, ANewFileIsMadeWithoutABackupAndRemovedWhenTheGameStarts) {
    SavedEditWorld w;
    w.file.account = "ACCT2";
    w.tmp.make_dir("World of Warcraft/_forever_/WTF/Account/ACCT2/SavedVariables");
    const std::string path = w.file.full_path();
    EditOutcome out = w.writer.edit(w.file, "CorvaneSuiteDB", "CorvaneSuiteDB = {}", std::nullopt, "", "", {});
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.backup_folder, "");
    EXPECT_EQ(TempFolder::read(path), "CorvaneSuiteDB = {}\n");
    EXPECT_TRUE(SavedEditWorld::names_in(w.backups).empty());

    ASSERT_TRUE(std::filesystem::remove(path));
    w.wow.run_from(w.wow.calls() + 3);
    out = w.writer.edit(w.file, "CorvaneSuiteDB", "CorvaneSuiteDB = {}", std::nullopt, "", "", {});
    EXPECT_EQ(out.code, 12);
    EXPECT_TRUE(out.file_as_before);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(SavedEditor, EditFunctionsAndSetKey) {
    SavedEditWorld w;
    const SavedVarsFile file = w.file;
    // An edit function that gives a number is refused; one that gives a table is written.
    EditOutcome out = w.writer.edit_saved_table(file, "CorvaneSuiteDB", [](const Value&) { return Value(1); });
    EXPECT_EQ(out.code, 3);
    EXPECT_EQ(out.message, "the edit did not give a table");
    out = w.writer.edit_saved_table(file, "CorvaneSuiteReportsDB", [](const Value&) { return Value(make_table()); });
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.message, "nothing to change: the file has no CorvaneSuiteReportsDB");
    EXPECT_EQ(w.writer.edit_saved_table(file, "Not a name", [](const Value& v) { return v; }).message,
              "not a table name");
    EXPECT_FALSE(w.writer.edit_saved_table(file, "CorvaneSuiteDB", {}).file_as_before);
    EXPECT_EQ(w.live(), saved_old_text);

    out = w.writer.edit_saved_table(file, "CorvaneSuiteDB", [](const Value& current) {
        Value copy = value_from_table(copy_table_entries(*current.as_table()));
        table_set(*copy.as_table(), Value("sent"), Value(true));
        return std::optional<Value>(copy);
    });
    EXPECT_EQ(out.code, 0);
    SavedRead read = SavedFileReader{&w.fs}.read(w.path);
    ASSERT_EQ(read.code, 0);
    EXPECT_TRUE(table_get(*read.table("CorvaneSuiteDB")->as_table(), "sent")->as_bool());
    EXPECT_NE(read.assignment_text("CorvaneSuiteAuctionDB").find("scans"), std::string::npos);

    // set_saved_key: the key's entry is replaced whole; the rest of the table is merged.
    const auto parsed =
        parse_lua_text("V = { profileKeys = { Other = \"Mine\" }, note = { seen = true } }", lua_file_limits);
    const Value value = parsed.assignments.at(0).value;
    EXPECT_EQ(w.writer.set_saved_key(file, "CorvaneSuiteDB", "missing", value).message,
              "the value does not hold the key to set");
    EXPECT_EQ(w.writer.set_saved_key(file, "CorvaneSuiteDB", "", value).code, 3);
    EXPECT_EQ(w.writer.set_saved_key(file, "1x", "note", value).code, 2);
    out = w.writer.set_saved_key(file, "CorvaneSuiteDB", "note", value);
    ASSERT_EQ(out.code, 0) << out.message;
    const auto second = parse_lua_text("V = { note = { other = 1 } }", lua_file_limits);
    ASSERT_EQ(w.writer.set_saved_key(file, "CorvaneSuiteDB", "note", second.assignments.at(0).value).code, 0);
    read = SavedFileReader{&w.fs}.read(w.path);
    ASSERT_EQ(read.code, 0);
    const auto expected = parse_lua_text(
        "V = { profileKeys = { [\"Aldra - Mistvale\"] = \"Default\", Other = \"Mine\" }, gold = 100, sent = true, "
        "note = { other = 1 } }",
        lua_file_limits);
    EXPECT_TRUE(values_equal(*read.table("CorvaneSuiteDB"), expected.assignments.at(0).value));
}

TEST(SavedEditor, MergeTableValues) {
    const auto parse = [](const std::string& text) {
        return parse_lua_text("V = " + text, lua_file_limits).assignments.at(0).value;
    };
    const Value old_value = parse("{ a = 1, b = { x = 1, y = 2 } }");
    const Value merged = merge_table_values(old_value, parse("{ b = { y = 3 }, c = 4 }"));
    std::string printed;
    print_value(printed, merged, 0);
    std::string expected;
    print_value(expected, parse("{ a = 1, b = { x = 1, y = 3 }, c = 4 }"), 0);
    EXPECT_EQ(printed, expected);  // the printer keeps entry order, so this checks the order too
    EXPECT_EQ(table_get(*table_get(*old_value.as_table(), "b")->as_table(), "y")->as_number(), 2);
    EXPECT_TRUE(values_equal(merge_table_values(old_value, Value(5)), Value(5)));
    EXPECT_TRUE(values_equal(merge_table_values(Value("s"), old_value), old_value));
    // A value of another kind replaces a table under the same key.
    EXPECT_TRUE(values_equal(merge_table_values(old_value, parse("{ b = 7 }")), parse("{ a = 1, b = 7 }")));
}

TEST(SavedEditor, CheckBackupRestoresFromACopy) {
    SavedEditWorld w({"2026-01-02_03-04-05", "2026-01-02_03-04-06"});
    const std::string copy = w.tmp.write("elsewhere/CorvaneSuite.lua", "CorvaneSuiteDB = {\n\t[\"gold\"] = 250,\n}\n");
    EditOutcome out = w.writer.check_backup(w.file, "CorvaneSuiteDB", copy);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(w.live(), SavedEditWorld::restored_text());

    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {w.tmp.at("missing.lua"), "the backup file cannot be used: no such file"},
        {w.tmp.write("broken.lua", "A = {1,"), "the backup file cannot be used: unfinished table (at byte 7)"},
        {copy, "the backup has no CorvaneSuiteAuctionDB"},
    };
    for (const Case& c : cases) {
        out = w.writer.check_backup(w.file, c.path == copy ? "CorvaneSuiteAuctionDB" : "CorvaneSuiteDB", c.path);
        EXPECT_EQ(out.code, 3);
        EXPECT_EQ(out.message, c.message);
        EXPECT_FALSE(out.file_as_before);
    }
    EXPECT_EQ(w.live(), SavedEditWorld::restored_text());
}

// Players link saved files to keep or share them elsewhere. An edit keeps the link: the new file
// is made beside the file the link leads to and renamed over that file, a put-back goes there too,
// and the backup holds the old content as always.
TEST(SavedEditor, ASavedFileThatIsALinkStaysOne) {
    const std::string up = "../../../../../../";  // from the SavedVariables folder to the test's folder
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // link beside the saved file, text it holds
        std::function<void(SavedEditWorld&)> fault;
        int code;
    };
    const auto none = [](SavedEditWorld&) {};
    const Case cases[] = {
        {"absolute", {{"CorvaneSuite.lua", "<abs>/synced/CorvaneSuite.lua"}}, none, 0},
        {"relative", {{"CorvaneSuite.lua", up + "synced/CorvaneSuite.lua"}}, none, 0},
        {"a chain", {{"CorvaneSuite.lua", "hop.lua"}, {"hop.lua", up + "synced/CorvaneSuite.lua"}}, none, 0},
        {"read-back fails, put back through the link",
         {{"CorvaneSuite.lua", up + "synced/CorvaneSuite.lua"}},
         [](SavedEditWorld& w) { w.fs.fail_nth(FsOp::read_prefix, 2); },
         11},
        {"the game starts, put back through the link",
         {{"CorvaneSuite.lua", up + "synced/CorvaneSuite.lua"}},
         [](SavedEditWorld& w) { w.wow.run_from(3); },
         12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavedEditWorld w;
        std::filesystem::create_directories(w.tmp.at("synced"));
        std::filesystem::rename(w.path, w.tmp.at("synced/CorvaneSuite.lua"));
        w.tmp.write("synced/other.lua", "other");
        for (const auto& [name, text] : c.links) {
            const bool absolute = text.starts_with("<abs>");
            ASSERT_EQ(::symlink((absolute ? w.tmp.path() + text.substr(5) : text).c_str(),
                                (w.saved_folder() + "/" + name).c_str()),
                      0);
        }
        std::map<std::string, std::string> expected = test::link_tree(w.tmp.path());
        if (c.code == 0) expected["synced/CorvaneSuite.lua"] = SavedEditWorld::restored_text();
        c.fault(w);

        const EditOutcome out = w.writer.edit(w.file, "CorvaneSuiteDB", saved_restore_text, std::nullopt, "", "", {});
        EXPECT_EQ(out.code, c.code) << out.message;
        ASSERT_EQ(out.backup_folder, w.backups + "/sv-2026-01-02_03-04-05");
        EXPECT_EQ(TempFolder::read(backup_copy_path(out.backup_folder, w.file)), saved_old_text);
        std::map<std::string, std::string> now = test::link_tree(w.tmp.path());
        std::erase_if(now, [](const auto& entry) { return entry.first.starts_with("Lanternway Backups/"); });
        EXPECT_EQ(now, expected);
    }
}

// A SavedVariables folder kept elsewhere and linked into the game: the edit goes where the link
// leads, with its temporary file in that folder, and the link stays.
TEST(SavedEditor, ALinkedSavedVariablesFolderStaysALink) {
    SavedEditWorld w;
    std::filesystem::create_directories(w.tmp.at("synced"));
    std::filesystem::rename(w.saved_folder(), w.tmp.at("synced/SavedVariables"));
    ASSERT_EQ(::symlink(w.tmp.at("synced/SavedVariables").c_str(), w.saved_folder().c_str()), 0);
    std::map<std::string, std::string> expected = test::link_tree(w.tmp.path());
    expected["synced/SavedVariables/CorvaneSuite.lua"] = SavedEditWorld::restored_text();

    const EditOutcome out = w.writer.edit(w.file, "CorvaneSuiteDB", saved_restore_text, std::nullopt, "", "", {});
    EXPECT_EQ(out.code, 0) << out.message;
    std::map<std::string, std::string> now = test::link_tree(w.tmp.path());
    std::erase_if(now, [](const auto& entry) { return entry.first.starts_with("Lanternway Backups/"); });
    EXPECT_EQ(now, expected);
    EXPECT_EQ(TempFolder::read(backup_copy_path(out.backup_folder, w.file)), saved_old_text);
}

TEST(SavedEditor, ASavedFileLinkThatLeadsNowhereIsRefused) {
    for (const std::vector<std::pair<std::string, std::string>>& links :
         {std::vector<std::pair<std::string, std::string>>{{"CorvaneSuite.lua", "gone/CorvaneSuite.lua"}},
          {{"CorvaneSuite.lua", "hop.lua"}, {"hop.lua", "CorvaneSuite.lua"}}}) {
        SavedEditWorld w;
        std::filesystem::remove(w.path);
        for (const auto& [name, text] : links)
            ASSERT_EQ(::symlink(text.c_str(), (w.saved_folder() + "/" + name).c_str()), 0);
        const std::map<std::string, std::string> before = test::link_tree(w.tmp.path());

        const EditOutcome out = w.writer.edit(w.file, "CorvaneSuiteDB", saved_restore_text, std::nullopt, "", "", {});
        EXPECT_EQ(out.code, 5);
        EXPECT_EQ(out.message, "the current file was left alone: it is a link that leads to no file");
        EXPECT_TRUE(out.file_as_before);
        EXPECT_EQ(out.backup_folder, "");
        EXPECT_EQ(test::link_tree(w.tmp.path()), before);
        EXPECT_EQ(w.fs.calls(FsOp::write_file) + w.fs.calls(FsOp::write_new_file) + w.fs.calls(FsOp::rename), 0);
    }
}

TEST(SavedEditor, LeftoversOfAKilledWriterAreSweptBeforeWriting) {
    // A process id that has surely ended: our own child, already reaped.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);

    SavedEditWorld w;
    const std::string dead = std::to_string(child);
    for (const std::string suffix : {".lw-new-", ".lw-restore-"})
        w.tmp.write("World of Warcraft/_forever_/" + w.file.relative_path() + suffix + dead + "-1",
                    "CorvaneSuiteDB = {");
    ASSERT_EQ(w.temporary_leftovers().size(), 2u);
    EXPECT_EQ(w.writer.edit(w.file, "CorvaneSuiteDB", saved_restore_text, std::nullopt, "", "", {}).code, 0);
    EXPECT_EQ(w.temporary_leftovers(), std::vector<std::string>{});
    EXPECT_EQ(w.live(), SavedEditWorld::restored_text());
}

}  // namespace
}  // namespace lw
