/*
 * Checks how the icon cache names, formats, writes and reads its files. The name and header tests
 * work on strings in memory; the write and read tests use real files, each in a TempFolder of its
 * own. Writes are judged by what is then on disk: the contents and, in several tests, the full
 * list of names in the folder, which would also show a leftover temporary file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/auction/icons/icon_test_support.h"
#include "ui/auction/icons/cache_files.h"
#include "ui/auction/icons/icon_file_names.h"
#include "ui/auction/icons/icon_list_file.h"

namespace hubui::auc {
namespace {

using lw::test::TempFolder;

QString q(const std::string& text) { return QString::fromStdString(text); }

TEST(IconFileNames, MatchOnlyTheCachesOwnNames) {
    const std::string long_stem(96, 'a');
    // A row sets at most one flag, as the three kinds of name must not overlap. A stem may have 96
    // characters but not 97. A temporary name is an icon or list name followed by .hub-new- and
    // two numbers joined by a dash, so notes.txt.hub-new-1-1 is not one. list-xx.json counts as a
    // list name because the form alone is judged here.
    const struct {
        std::string name;
        bool icon;
        bool list;
        bool temporary;
    } cases[] = {
        {"inv_sword_04.jpg", true, false, false},
        {"a.png", true, false, false},
        {long_stem + ".jpg", true, false, false},
        {long_stem + "a.jpg", false, false, false},
        {".jpg", false, false, false},
        {"Inv_Sword.jpg", false, false, false},
        {"inv sword.jpg", false, false, false},
        {"inv_sword.jpeg", false, false, false},
        {"inv_sword.gif", false, false, false},
        {"list-eu.json", false, true, false},
        {"list-xx.json", false, true, false},
        {"list-EU.json", false, false, false},
        {"list-eur.json", false, false, false},
        {"list-eu.json.bak", false, false, false},
        {"inv_sword.jpg.hub-new-4711-3", false, false, true},
        {"list-us.json.hub-new-1-1", false, false, true},
        {"inv_sword.jpg.hub-new-4711", false, false, false},
        {"inv_sword.jpg.hub-new-4711-", false, false, false},
        {"inv_sword.jpg.hub-new-12345678901-3", false, false, false},
        {"inv_sword.jpg.hub-new-x-3", false, false, false},
        {"notes.txt.hub-new-1-1", false, false, false},
        {"notes.txt", false, false, false},
        {"", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_icon_file_name(c.name), c.icon) << c.name;
        EXPECT_EQ(is_list_file_name(c.name), c.list) << c.name;
        EXPECT_EQ(is_cache_temporary_name(c.name), c.temporary) << c.name;
    }
}

TEST(IconListFile, HeaderCarriesTheAskTimeAndOnlyATagThatMayBeSentBack) {
    const QByteArray body = "{\"format\":2}";
    const QByteArray long_tag(257, 'x');
    // A tag that holds a space, a line break or a byte outside ASCII, or is longer than 256 bytes,
    // is left out and the rest of the text stays the same. A line break kept in the tag would end
    // the header early and push the rest of the tag into the body.
    const struct {
        QByteArray tag;
        QByteArray header;
    } cases[] = {
        {"\"abc\"", "corvane-icons 1 1700000000 \"abc\"\n"},
        {"W/\"abc\"", "corvane-icons 1 1700000000 W/\"abc\"\n"},
        {"", "corvane-icons 1 1700000000\n"},
        {"a b", "corvane-icons 1 1700000000\n"},
        {"a\nb", "corvane-icons 1 1700000000\n"},
        {"caf\xc3\xa9", "corvane-icons 1 1700000000\n"},
        {QByteArray(256, 'x'), "corvane-icons 1 1700000000 " + QByteArray(256, 'x') + "\n"},
        {long_tag, "corvane-icons 1 1700000000\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(icon_list_file_text(body, 1700000000, c.tag), c.header + body) << c.tag.toStdString();
        const std::optional<IconListFileParts> parts = split_icon_list_file(c.header + body);
        ASSERT_TRUE(parts.has_value());
        EXPECT_EQ(parts->asked, 1700000000);
        // A dropped tag reads back as empty, just like a tag that was empty from the start.
        EXPECT_EQ(parts->tag, is_storable_tag(c.tag) ? c.tag : QByteArray());
        EXPECT_EQ(parts->body, body);
    }
}

TEST(IconListFile, SplitRefusesABadHeader) {
    // The start must match exactly: the name, one space, version 1, one space. After that the
    // reading is lenient: a time that is no number gives 0, a negative one is kept, and extra
    // words do no harm. The line break is required even when nothing else is wrong.
    const struct {
        QByteArray file;
        bool ok;
        qint64 asked;
    } cases[] = {
        {"corvane-icons 1 5\n{}", true, 5},  {"corvane-icons 1 5 tag extra\n{}", true, 5},
        {"corvane-icons 1 x\n{}", true, 0},  {"corvane-icons 1 -7\n{}", true, -7},
        {"corvane-icons 1 \n{}", true, 0},   {"corvane-icons 1\n{}", false, 0},
        {"corvane-icons 2 5\n{}", false, 0}, {"corvane-icons  1 5\n{}", false, 0},
        {"other 1 5\n{}", false, 0},         {"\ncorvane-icons 1 5\n{}", false, 0},
        {"corvane-icons 1 5", false, 0},     {"", false, 0},
    };
    for (const auto& c : cases) {
        const std::optional<IconListFileParts> parts = split_icon_list_file(c.file);
        EXPECT_EQ(parts.has_value(), c.ok) << c.file.toStdString();
        if (parts) {
            EXPECT_EQ(parts->asked, c.asked) << c.file.toStdString();
        }
    }
}

TEST(WriteCacheFile, MakesTheFolderAndReplacesTheFileWhole) {
    TempFolder temp;
    const QString path = q(temp.at("data/icons/a.png"));
    ASSERT_TRUE(write_cache_file(path, "first"));
    ASSERT_TRUE(write_cache_file(path, "second"));
    EXPECT_EQ(TempFolder::read(path.toStdString()), "second");
    EXPECT_EQ(TempFolder::names_in(temp.at("data/icons")), std::vector<std::string>{"a.png"});
}

TEST(WriteCacheFile, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    TempFolder temp;
    const QString path = q(temp.write("a.png", "old"));
    lw::test::FaultyFileSystem fs;
    // The two faults hit the two steps of a write in turn: making the new file, then renaming it
    // over the old one. The first is cleared so that the second attempt gets as far as the rename.
    fs.fail_nth(lw::test::FsOp::write_new_file, 1);
    EXPECT_FALSE(write_cache_file(fs, path, "new"));
    fs.clear_faults();
    fs.fail_nth(lw::test::FsOp::rename, 1);
    EXPECT_FALSE(write_cache_file(fs, path, "new"));
    EXPECT_EQ(TempFolder::read(path.toStdString()), "old");
    EXPECT_EQ(TempFolder::names_in(temp.path()), std::vector<std::string>{"a.png"});
}

TEST(WriteCacheFile, NeverWritesThroughALink) {
    TempFolder temp;
    const std::string elsewhere = temp.write("elsewhere/target.png", "keep");
    temp.make_dir("icons");
    temp.link(elsewhere, "icons/a.png");
    // A link at the file's place is removed and a file takes its place.
    ASSERT_TRUE(write_cache_file(q(temp.at("icons/a.png")), "new"));
    // is_symlink looks at the path itself. Reading the file would not be enough, as that follows a
    // link and shows the new text either way.
    EXPECT_FALSE(std::filesystem::is_symlink(temp.at("icons/a.png")));
    EXPECT_EQ(TempFolder::read(temp.at("icons/a.png")), "new");
    EXPECT_EQ(TempFolder::read(elsewhere), "keep");
    // A folder that is a link is not written into at all.
    temp.link(temp.at("elsewhere"), "linked");
    EXPECT_FALSE(write_cache_file(q(temp.at("linked/b.png")), "new"));
    EXPECT_FALSE(std::filesystem::exists(temp.at("elsewhere/b.png")));
    EXPECT_FALSE(write_icon_list_file(q(temp.at("linked")), QStringLiteral("eu"), "{}", 1, ""));
    EXPECT_FALSE(std::filesystem::exists(temp.at("elsewhere/list-eu.json")));
}

TEST(WriteIconListFile, WritesTheKnownRegionsOnly) {
    TempFolder temp;
    const QString folder = q(temp.path());
    // The region becomes part of the file name, so an unknown one is refused; the slash in ../eu
    // would turn the name into a path. The listing below shows that neither call left anything in
    // the folder.
    EXPECT_FALSE(write_icon_list_file(folder, QStringLiteral("xx"), "{}", 5, "t"));
    EXPECT_FALSE(write_icon_list_file(folder, QStringLiteral("../eu"), "{}", 5, "t"));
    ASSERT_TRUE(write_icon_list_file(folder, QStringLiteral("kr"), "{\"a\":1}", 5, "t"));
    EXPECT_EQ(TempFolder::names_in(temp.path()), std::vector<std::string>{"list-kr.json"});
    EXPECT_EQ(TempFolder::read(temp.at("list-kr.json")), "corvane-icons 1 5 t\n{\"a\":1}");
}

TEST(ReadCacheFile, TellsLinksAndOtherThingsApart) {
    TempFolder temp;
    temp.write("a.png", "12345");
    temp.link(temp.at("a.png"), "link.png");
    temp.make_dir("folder.png");
    // a.png holds 5 bytes and both bounds are inclusive, so 1 to 5 reads it while 1 to 4 and 6 to
    // 9 do not. The link points at that same file with bounds that fit, so its outcome comes from
    // being a link.
    const struct {
        const char* name;
        qint64 min;
        qint64 max;
        CacheFileRead::Outcome outcome;
    } cases[] = {
        {"a.png", 1, 5, CacheFileRead::read},
        {"a.png", 1, 4, CacheFileRead::unfit},
        {"a.png", 6, 9, CacheFileRead::unfit},
        {"link.png", 1, 5, CacheFileRead::link},
        {"folder.png", 0, 1 << 20, CacheFileRead::not_regular},
        {"missing.png", 1, 5, CacheFileRead::missing},
    };
    for (const auto& c : cases) {
        const CacheFileRead read = read_cache_file(q(temp.at(c.name)), c.min, c.max);
        EXPECT_EQ(read.outcome, c.outcome) << c.name;
        if (read.outcome == CacheFileRead::read) {
            EXPECT_EQ(read.bytes, "12345");
        }
    }
    // The size fits here, so it is the check passed in that turns the file down, with the same
    // outcome as a wrong size.
    EXPECT_EQ(read_cache_file(q(temp.at("a.png")), 1, 5, [](qint64, qint64) { return false; }).outcome,
              CacheFileRead::unfit);
}

}  // namespace
}  // namespace hubui::auc
