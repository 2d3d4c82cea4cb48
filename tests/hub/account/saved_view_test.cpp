/*
 * Checks how a saved-variables file becomes the tree of labels and texts shown on screen, and what
 * is reported when it cannot be opened. The tree tests hand values to saved_value_tree, which
 * fills a node, spends a budget and raises a cut flag. The text tests cover the functions that
 * word labels, numbers, counts and status. The file tests run view_saved_file on real files in a
 * temporary folder, where the trees, the cut flag and the status come together in one view.
 */
#include "hub/account/saved_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "core/saved/saved_file_reader.h"
#include "tests/support/temp_folder.h"

namespace hub {
namespace {

const std::string more_suffix = " more not shown here (the file itself is whole)";
const std::string long_lists_line =
    "Very long lists and texts are cut short on screen. The file itself is whole and was not changed.";
const std::string no_tables_line = "The file is there, but it holds no saved tables yet.";
const std::string read_headline = "This is what the game last saved. Corvane Hub only reads it here.";

// Builds what a Lua list would be: the numbers 1 to count as keys, with the same item under each.
// Passing another list_of as item nests them.
lw::Value list_of(std::size_t count, const lw::Value& item) {
    lw::Entries entries;
    for (std::size_t i = 1; i <= count; ++i)
        entries.emplace_back(lw::Value(static_cast<double>(i)), item);
    return lw::value_from_table(std::move(entries));
}

// budget is a copy, so a call starts from the amount given, and left receives what remains. The
// label "t" is set here beforehand; saved_value_tree fills in the text and the children and
// reports through cut.
SavedValueNode tree_of(const lw::Value& value, std::uint64_t budget, bool& cut, std::uint64_t* left = nullptr) {
    SavedValueNode node{"t", "", {}};
    saved_value_tree(node, value, &budget, &cut);
    if (left != nullptr) *left = budget;
    return node;
}

TEST(SavedViewTree, TableOf600ShowsFiveHundredAndACountOfTheRest) {
    bool cut = false;
    std::uint64_t left = 0;
    // 500 of the 600 entries are shown at one unit each and the other 100 are told in one last
    // child, which makes 501 children. The root table itself costs nothing.
    const SavedValueNode node = tree_of(list_of(600, lw::Value(7.0)), saved_view_file_limit, cut, &left);
    EXPECT_EQ(node.value_text, "600 entries");
    ASSERT_EQ(node.children.size(), 501u);
    EXPECT_EQ(node.children[0], (SavedValueNode{"[1]", "7", {}}));
    EXPECT_EQ(node.children[499].label, "[500]");
    EXPECT_EQ(node.children[500], (SavedValueNode{"...", "100" + more_suffix, {}}));
    EXPECT_TRUE(cut);
    EXPECT_EQ(left, saved_view_file_limit - 500);  // the "..." child costs nothing
}

TEST(SavedViewTree, SmallAndEmptyTablesAreWholeAndNotCut) {
    // The flag is checked once, after the three calls. A table of exactly 500 is still whole and
    // gets no "..." child.
    bool cut = false;
    EXPECT_EQ(tree_of(lw::Value(lw::make_table()), 10, cut), (SavedValueNode{"t", "0 entries", {}}));
    EXPECT_EQ(tree_of(list_of(500, lw::Value(true)), saved_view_file_limit, cut).children.size(), 500u);
    EXPECT_EQ(tree_of(list_of(1, lw::Value("x")), 10, cut), (SavedValueNode{"t", "1 entry", {{"[1]", "\"x\"", {}}}}));
    EXPECT_FALSE(cut);
}

// The whole file shares one budget, spent depth first: once it is gone, every table met shows only
// its entry count and what it leaves out.
TEST(SavedViewTree, SharedBudgetSpentDepthFirst) {
    bool cut = false;
    const lw::Value outer = list_of(50, list_of(500, lw::Value(1.0)));
    // The figures below come from a limit of 20000: 39 * 501 = 19539, and 1 + 460 = 461 uses up
    // the rest. Of the 50 inner tables 40 are shown and 10 left out.
    std::uint64_t budget = saved_view_file_limit;
    SavedValueNode first{"first", "", {}};
    saved_value_tree(first, outer, &budget, &cut);
    // 39 whole inner tables cost 39 * 501; the 40th gets its own entry and the 460 left.
    ASSERT_EQ(first.children.size(), 41u);
    EXPECT_EQ(first.children[38].children.size(), 500u);
    const SavedValueNode& fortieth = first.children[39];
    EXPECT_EQ(fortieth.value_text, "500 entries");
    ASSERT_EQ(fortieth.children.size(), 461u);
    EXPECT_EQ(fortieth.children[460], (SavedValueNode{"...", "40" + more_suffix, {}}));
    EXPECT_EQ(first.children[40], (SavedValueNode{"...", "10" + more_suffix, {}}));
    EXPECT_EQ(budget, 0u);

    // The budget is at 0 after the tree before. This table still gives its count of 3, and the
    // child that says "3 more" is added all the same.
    SavedValueNode second{"second", "", {}};
    saved_value_tree(second, list_of(3, lw::Value(1.0)), &budget, &cut);
    EXPECT_EQ(second, (SavedValueNode{"second", "3 entries", {{"...", "3" + more_suffix, {}}}}));

    // The last unit of the budget goes to an entry whose value is a table: that table shows its count only.
    std::uint64_t one = 1;
    SavedValueNode nested{"n", "", {}};
    saved_value_tree(nested, list_of(1, list_of(2, lw::Value(1.0))), &one, &cut);
    // The entry [1] took the one unit, so both entries of its own table are left out and counted.
    EXPECT_EQ(nested, (SavedValueNode{"n", "1 entry", {{"[1]", "2 entries", {{"...", "2" + more_suffix, {}}}}}}));
    EXPECT_TRUE(cut);
}

// A text gets quotes around it, numbers and booleans stand bare, and nil leaves the text empty.
// None of them has entries, so nothing is cut.
TEST(SavedViewTree, ValueTextsByKind) {
    bool cut = false;
    EXPECT_EQ(tree_of(lw::Value("a \"b\"\n"), 1, cut).value_text, "\"a \"b\"\n\"");  // never escaped
    EXPECT_EQ(tree_of(lw::Value(2.5), 1, cut).value_text, "2.5");
    EXPECT_EQ(tree_of(lw::Value(false), 1, cut).value_text, "false");
    EXPECT_EQ(tree_of(lw::Value(), 1, cut).value_text, "");
    EXPECT_FALSE(cut);
}

TEST(SavedViewTexts, EntryLabels) {
    struct Case {
        lw::Value key;
        std::string label;
    };
    // A text key stands bare, even an empty one, while numbers and booleans go into brackets. A
    // key of another kind, here nil or a table, becomes "[?]".
    for (const Case& c : std::vector<Case>{{lw::Value(1.0), "[1]"},
                                           {lw::Value(2.5), "[2.5]"},
                                           {lw::Value(true), "[true]"},
                                           {lw::Value(false), "[false]"},
                                           {lw::Value("name"), "name"},
                                           {lw::Value(""), ""},
                                           {lw::Value(), "[?]"},
                                           {lw::Value(lw::make_table()), "[?]"}})
        EXPECT_EQ(saved_value_text(c.key), c.label);
}

TEST(SavedViewTexts, Numbers) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        std::string text;
    };
    // A whole number below 1e15 in size is written with all its digits, so 999999999999999 keeps
    // its 15. The other finite numbers get at most 14 significant digits, as %.14g in C prints
    // them: 1/3 has fourteen 3s, and 1e15 turns into "1e+15". The sign of -0.0 is kept.
    for (const Case& c : std::vector<Case>{{3, "3"},
                                           {0, "0"},
                                           {-0.0, "-0"},
                                           {-42, "-42"},
                                           {999999999999999, "999999999999999"},
                                           {1e15, "1e+15"},
                                           {-1e15, "-1e+15"},
                                           {0.1, "0.1"},
                                           {2.5, "2.5"},
                                           {1.0 / 3, "0.33333333333333"},
                                           {123456.789, "123456.789"},
                                           {1e-7, "1e-07"},
                                           {inf, "inf"},
                                           {-inf, "-inf"}})
        EXPECT_EQ(number_text(c.x), c.text) << c.x;
    EXPECT_EQ(number_text(std::nan("")), "nan");
}

TEST(SavedViewTexts, EntryCounts) {
    EXPECT_EQ(entry_count_text(0), "0 entries");
    EXPECT_EQ(entry_count_text(1), "1 entry");
    EXPECT_EQ(entry_count_text(2), "2 entries");
    EXPECT_EQ(entry_count_text(1000000), "1000000 entries");
}

// Bytes counted from 0: the cut falls before byte 2000 unless that byte continues a character.
TEST(SavedViewTexts, LongTextsCutWithoutSplittingACharacter) {
    const std::string a1999(1999, 'a');
    const std::string a2000(2000, 'a');
    const std::string two_byte = "\xC3\xA9";           // é
    const std::string four_byte = "\xF0\x9F\x90\xBA";  // 🐺
    struct Case {
        std::string text;
        std::size_t kept;
        bool cut;
    };
    // A byte of the form 10xxxxxx continues a UTF-8 character, and the cut moves back from byte
    // 2000 over such bytes. After 1998 letters the four-byte character fills bytes 1998 to 2001,
    // so 1998 bytes are kept; after 1996 letters it ends at byte 1999, so 2000 are kept. A text of
    // 2000 bytes or fewer stays as it is.
    const std::vector<Case> cases{
        {"", 0, false},
        {a2000, 2000, false},
        {a1999 + two_byte.substr(0, 1), 2000, false},  // 2000 bytes whole, even with half a character
        {a2000 + "b", 2000, true},                     // byte 2000 begins a character
        {a2000 + two_byte, 2000, true},
        {a1999 + two_byte, 1999, true},  // bytes 1999 and 2000 are one character
        {std::string(1998, 'a') + four_byte, 1998, true},
        {std::string(1997, 'a') + four_byte + "z", 1997, true},
        {std::string(1996, 'a') + four_byte + "z", 2000, true},
        {std::string(3000, '\x80'), 0, true},  // nothing but continuation bytes: nothing is kept
    };
    for (const Case& c : cases) {
        bool cut = false;
        // The tail stands outside the quotes and gives the size of the whole text, not of the part
        // left out.
        std::string expected = "\"" + c.text.substr(0, c.kept) + "\"";
        if (c.cut)
            expected += " ... (" + std::to_string(c.text.size()) + " bytes in all; only the start is shown here)";
        EXPECT_EQ(long_value_text(c.text, &cut), expected) << c.text.size();
        EXPECT_EQ(cut, c.cut) << c.text.size();
    }
}

TEST(SavedViewTexts, StatusByCode) {
    const std::string left = "The file was left exactly as it is.";
    struct Case {
        std::int32_t code;
        lw::TextBlock text;
    };
    // Codes 0 and 1 come without the line about the file being left alone. A code outside 0 to 5
    // gives an empty headline but keeps that line.
    const std::vector<Case> cases{
        {0, {read_headline, {}}},
        {1, {"This saved file is not there any more.", {}}},
        {2, {"This saved file could not be opened.", {left}}},
        {3, {"The game is writing this file right now. Try again in a moment.", {left}}},
        {4, {"This saved file is too large to show.", {left}}},
        {5,
         {"This saved file cannot be read as plain saved data, so Corvane Hub will not open it.",
          {"Corvane Hub never runs a saved file, and never writes over one it cannot read.", left}}},
        {6, {"", {left}}},
        {-1, {"", {left}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saved_file_status_text(c.code), c.text) << c.code;
}

class SavedViewFile : public ::testing::Test {
protected:
    lw::SavedVarsFile account_file() const {
        lw::SavedVarsFile file;
        file.folder = temp.at("World of Warcraft/_forever_");
        file.flavor = lw::Flavor::forever;
        file.account = "ACCOUNT1";
        return file;
    }
    // Takes the path from the record itself, so the file lies where view_saved_file looks for it.
    // The folder here must stay the same as the one in account_file().
    std::string write(const lw::SavedVarsFile& file, const std::string& text) {
        const std::string relative = "World of Warcraft/_forever_/" + file.relative_path();
        return temp.write(relative, text);
    }

    lw::test::TempFolder temp;
    std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
};

TEST_F(SavedViewFile, ReadsTheTablesInFileOrder) {
    const lw::SavedVarsFile file = account_file();
    // The trees follow the file: variables in the order written, and inside the first table
    // "profile" before [1]. A variable set to nil still gets a tree, with an empty text and no
    // children, where an empty table says "0 entries".
    const std::string text =
        "CorvaneSuiteDB = {\n\t[\"profile\"] = {\n\t\t[\"scale\"] = 1.25,\n\t\t[\"shown\"] = true,\n\t},\n"
        "\t[1] = \"Stormwind\",\n}\nCorvaneSuiteAuctionDB = {}\nCorvaneSuiteReportsDB = nil\n";
    write(file, text);
    const SavedFileView view = view_saved_file(fs.get(), file);
    EXPECT_TRUE(view.opened);
    EXPECT_EQ(view.code, 0);
    EXPECT_EQ(view.status, (lw::TextBlock{read_headline, {}}));
    EXPECT_EQ(view.path, file.full_path());
    EXPECT_EQ(view.size, text.size());
    EXPECT_FALSE(view.cut);
    const std::vector<SavedTableTree> expected{
        {"CorvaneSuiteDB",
         {"CorvaneSuiteDB",
          "2 entries",
          {{"profile", "2 entries", {{"scale", "1.25", {}}, {"shown", "true", {}}}}, {"[1]", "\"Stormwind\"", {}}}}},
        {"CorvaneSuiteAuctionDB", {"CorvaneSuiteAuctionDB", "0 entries", {}}},
        {"CorvaneSuiteReportsDB", {"CorvaneSuiteReportsDB", "", {}}},
    };
    EXPECT_EQ(view.tables, expected);
}

TEST_F(SavedViewFile, LongListsAndTextsAddTheCutLine) {
    const lw::SavedVarsFile file = account_file();
    std::string text = "CorvaneSuiteDB = {\n";
    // 600 entries pass the limit for one table, and the 2500 bytes below pass the limit for one
    // text. Both kinds of cut share the one line in the status.
    for (int i = 1; i <= 600; ++i)
        text += "\t" + std::to_string(i) + ",\n";
    text += "}\nCorvaneSuiteAuctionDB = { note = \"" + std::string(2500, 'n') + "\" }\n";
    write(file, text);
    const SavedFileView view = view_saved_file(fs.get(), file);
    ASSERT_TRUE(view.opened);
    EXPECT_TRUE(view.cut);
    EXPECT_EQ(view.status, (lw::TextBlock{read_headline, {long_lists_line}}));
    ASSERT_EQ(view.tables.size(), 2u);
    EXPECT_EQ(view.tables[0].root.children.back(), (SavedValueNode{"...", "100" + more_suffix, {}}));
    EXPECT_EQ(view.tables[1].root.children[0].value_text,
              "\"" + std::string(2000, 'n') + "\" ... (2500 bytes in all; only the start is shown here)");
}

TEST_F(SavedViewFile, AFileWithoutTablesSaysSo) {
    const lw::SavedVarsFile file = account_file();
    // A file with nothing but a comment is readable saved data, so it opens with code 0, and the
    // lack of tables is told in the status instead of as a failure.
    write(file, "-- nothing saved yet\n");
    const SavedFileView view = view_saved_file(fs.get(), file);
    EXPECT_TRUE(view.opened);
    EXPECT_EQ(view.code, 0);
    EXPECT_TRUE(view.tables.empty());
    EXPECT_EQ(view.status, (lw::TextBlock{read_headline, {no_tables_line}}));
}

TEST_F(SavedViewFile, FailuresLeaveNothingOpened) {
    const lw::SavedVarsFile file = account_file();
    const std::string left = "The file was left exactly as it is.";
    struct Case {
        const char* what;
        std::string text;  // empty: no file
        std::int32_t code;
        lw::TextBlock status;
    };
    // A file that breaks off inside a table is refused whole, and the part before the break is not
    // shown. A call such as loadstring("x") is not plain data and ends in the same code 5.
    const std::vector<Case> cases{
        {"missing", "", 1, {"This saved file is not there any more.", {}}},
        {"cut short",
         "CorvaneSuiteDB = {\n\t[\"characters\"] = {\n\t\t[\"Aldra\"] = {\n\t\t\t[\"level\"] = 6",
         5,
         {"This saved file cannot be read as plain saved data, so Corvane Hub will not open it.",
          {"Corvane Hub never runs a saved file, and never writes over one it cannot read.", left}}},
        {"code", "CorvaneSuiteDB = loadstring(\"x\")\n", 5, saved_file_status_text(5)},
    };
    for (const Case& c : cases) {
        // Every case starts with no file on disk. remove() returns false when there is nothing to
        // remove, as on the first pass, and does not throw for it.
        std::filesystem::remove(file.full_path());
        if (!c.text.empty()) write(file, c.text);
        const SavedFileView view = view_saved_file(fs.get(), file);
        EXPECT_FALSE(view.opened) << c.what;
        EXPECT_EQ(view.code, c.code) << c.what;
        EXPECT_EQ(view.status, c.status) << c.what;
        // The path is kept when opening fails, while size stays 0 even in the cases where the file
        // has content.
        EXPECT_EQ(view.path, file.full_path()) << c.what;
        EXPECT_EQ(view.size, 0u) << c.what;
        EXPECT_FALSE(view.cut) << c.what;
        EXPECT_TRUE(view.tables.empty()) << c.what;
    }
}

TEST_F(SavedViewFile, TooLargeIsRefusedUnread) {
    const lw::SavedVarsFile file = account_file();
    const std::string path = write(file, "CorvaneSuiteDB = {}\n");
    // resize_file needs an existing file, so the write comes first. One byte over the limit is
    // enough for code 4.
    std::filesystem::resize_file(path, lw::saved_file_max_bytes + 1);  // sparse: costs no disk
    const SavedFileView view = view_saved_file(fs.get(), file);
    EXPECT_FALSE(view.opened);
    EXPECT_EQ(view.code, 4);
    EXPECT_EQ(view.status, saved_file_status_text(4));
}

TEST_F(SavedViewFile, RecordsThatAreNotTheSuitesFilesAreRefusedUnread) {
    // Three records that do not fit: a realm of ".." that would step up a folder, a flavor that
    // does not belong to the folder _forever_, and an account name whose slashes and dots would
    // lead out of the account's place.
    lw::SavedVarsFile bad_realm = account_file();
    bad_realm.scope = 1;
    bad_realm.realm = "..";
    bad_realm.character = "Aldra";
    lw::SavedVarsFile wrong_folder = account_file();
    wrong_folder.flavor = lw::Flavor::classic_era;
    lw::SavedVarsFile slash_account = account_file();
    slash_account.account = "../../etc";
    for (const lw::SavedVarsFile& file : {bad_realm, wrong_folder, slash_account}) {
        const SavedFileView view = view_saved_file(fs.get(), file);
        EXPECT_FALSE(view.opened);
        EXPECT_EQ(view.code, 2);
        EXPECT_EQ(
            view.status,
            (lw::TextBlock{"This is not one of Corvane Zovor's saved files, so Corvane Hub will not open it.", {}}));
        EXPECT_EQ(view.path, "");
        EXPECT_TRUE(view.tables.empty());
    }
}

}  // namespace
}  // namespace hub
