#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/base_files.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

std::vector<std::string> items(const StrList& list) {
    return std::vector<std::string>(list.items, list.items + list.count);
}

class PlatformBaseFiles : public ::testing::Test {
protected:
    test::TempFolder tmp;
};

TEST_F(PlatformBaseFiles, TestsOfPaths) {
    tmp.write("file", "");
    tmp.make_dir("dir");
    tmp.link("dir", "dir-link");
    tmp.link("gone", "dangling");
    struct Row {
        const char* name;
        int exists, folder, file;
    };
    for (const Row& r : {Row{"file", 1, 0, 1}, Row{"dir", 1, 1, 0}, Row{"dir-link", 1, 1, 0}, Row{"dangling", 1, 0, 1},
                         Row{"missing", 0, 0, 0}}) {
        const std::string path = tmp.at(r.name);
        EXPECT_EQ(path_exists(path.c_str()), r.exists) << r.name;
        EXPECT_EQ(is_folder(path.c_str()), r.folder) << r.name;
        EXPECT_EQ(is_file(path.c_str()), r.file) << r.name;
    }
    EXPECT_EQ(path_exists("bad\xff"), 0);
}

TEST_F(PlatformBaseFiles, ListFolderSortsTheWholeListByBytes) {
    tmp.write("box/b", "");
    tmp.write("box/B", "");
    tmp.make_dir("box/a");
    StrList list;
    strlist_append(&list, "c-before");
    ASSERT_EQ(list_folder(tmp.at("box").c_str(), &list), 0);
    EXPECT_EQ(items(list), (std::vector<std::string>{"B", "a", "b", "c-before"}));
    EXPECT_EQ(list_folder(tmp.at("missing").c_str(), &list), 1);
    tmp.write("bad/n\xff", "");
    EXPECT_EQ(list_folder(tmp.at("bad").c_str(), &list), 1);
    EXPECT_EQ(list.count, 4);
    strlist_free(&list);
}

TEST_F(PlatformBaseFiles, HasExeFile) {
    tmp.write("game/WOW.EXE", "");
    tmp.write("plain/readme.txt", "");
    tmp.write("plain/.exe", "");  // too short: the name must be longer than ".exe"
    tmp.make_dir("plain/folder.exe");
    EXPECT_EQ(has_exe_file(tmp.at("game").c_str()), 1);
    EXPECT_EQ(has_exe_file(tmp.at("plain").c_str()), 0);
    EXPECT_EQ(has_exe_file(tmp.at("missing").c_str()), 0);
}

TEST_F(PlatformBaseFiles, WalksNeverEnterLinks) {
    test::TempFolder outside;
    outside.write("kept/one", "1");
    outside.write("kept/two", "2");
    tmp.write("tree/a", "a");
    tmp.write("tree/sub/b", "b");
    tmp.link(outside.at("kept"), "tree/sub/junction");
    EXPECT_EQ(count_files(tmp.at("tree").c_str()), 2);
    EXPECT_EQ(count_files(tmp.at("missing").c_str()), -1);

    ASSERT_EQ(copy_tree(tmp.at("tree").c_str(), tmp.at("copy").c_str()), 0);
    EXPECT_EQ(test::TempFolder::read(tmp.at("copy/sub/b")), "b");
    EXPECT_EQ(path_exists(tmp.at("copy/sub/junction").c_str()), 0);
    EXPECT_EQ(copy_tree(tmp.at("missing").c_str(), tmp.at("copy2").c_str()), 1);

    EXPECT_EQ(remove_tree(tmp.at("tree").c_str()), 0);
    EXPECT_EQ(path_exists(tmp.at("tree").c_str()), 0);
    EXPECT_EQ(count_files(outside.at("kept").c_str()), 2);
    EXPECT_EQ(remove_tree(tmp.at("missing").c_str()), 0);

    // A link to a folder handed in directly is removed itself, its target left.
    const std::string link = tmp.link(outside.at("kept"), "direct-link");
    EXPECT_EQ(remove_tree(link.c_str()), 0);
    EXPECT_EQ(count_files(outside.at("kept").c_str()), 2);
}

TEST_F(PlatformBaseFiles, RemovePath) {
    const std::string file = tmp.write("read-only", "x");
    ::chmod(file.c_str(), 0444);
    EXPECT_EQ(remove_path(file.c_str()), 0);
    EXPECT_EQ(remove_path(tmp.at("missing").c_str()), 0);
    tmp.write("full/x", "");
    EXPECT_EQ(remove_path(tmp.at("full").c_str()), 1);  // after three tries
    EXPECT_EQ(is_folder(tmp.at("full").c_str()), 1);
}

TEST_F(PlatformBaseFiles, MakeFolders) {
    EXPECT_EQ(make_folders(tmp.at("a/b/c").c_str()), 0);
    EXPECT_EQ(is_folder(tmp.at("a/b/c").c_str()), 1);
    EXPECT_EQ(make_folders(tmp.at("a/b/c").c_str()), 0);
    tmp.write("file", "");
    EXPECT_EQ(make_folders(tmp.at("file/x").c_str()), 1);
    EXPECT_EQ(make_folders(""), 1);
}

TEST_F(PlatformBaseFiles, ReadAndWriteWholeFiles) {
    const std::string path = tmp.at("data");
    ASSERT_EQ(write_whole_file(path.c_str(), "a\0b", 3), 0);
    char* block = nullptr;
    ASSERT_EQ(read_whole_file(path.c_str(), &block), 0);
    EXPECT_EQ(std::string(block, 4), std::string("a\0b\0", 4));
    std::free(block);

    ASSERT_EQ(write_whole_file(path.c_str(), nullptr, 0), 0);
    block = nullptr;
    ASSERT_EQ(read_whole_file(path.c_str(), &block), 0);
    EXPECT_EQ(block[0], '\0');
    std::free(block);

    char* untouched = reinterpret_cast<char*>(&block);
    EXPECT_EQ(read_whole_file(tmp.at("missing").c_str(), &untouched), 1);
    EXPECT_EQ(untouched, reinterpret_cast<char*>(&block));
    EXPECT_EQ(write_whole_file(tmp.at("no/folder").c_str(), "x", 1), 1);
}

// A named pipe has no writer here: opening it to read would wait for ever.
TEST_F(PlatformBaseFiles, ReadsAndCopiesRefuseNamedPipesWithoutWaiting) {
    tmp.write("from/a", "a");
    ASSERT_EQ(::mkfifo(tmp.at("from/pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(tmp.at("pipe").c_str(), 0600), 0);

    char* block = nullptr;
    EXPECT_EQ(read_whole_file(tmp.at("pipe").c_str(), &block), 1);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(copy_tree(tmp.at("from").c_str(), tmp.at("to").c_str()), 1);
}

TEST_F(PlatformBaseFiles, MoveWithRetriesNeverReplaces) {
    const std::string from = tmp.write("from", "new");
    ASSERT_EQ(move_with_retries(from.c_str(), tmp.at("moved").c_str()), 0);
    EXPECT_EQ(test::TempFolder::read(tmp.at("moved")), "new");
    EXPECT_EQ(path_exists(from.c_str()), 0);

    const std::string dir = tmp.make_dir("dir");
    tmp.write("dir/inside", "x");
    ASSERT_EQ(move_with_retries(dir.c_str(), tmp.at("dir-moved").c_str()), 0);
    EXPECT_EQ(is_file(tmp.at("dir-moved/inside").c_str()), 1);

    // Six tries, 1.5 s in all, and both stay as they were.
    const std::string target = tmp.write("target", "old");
    EXPECT_EQ(move_with_retries(tmp.at("moved").c_str(), target.c_str()), 1);
    EXPECT_EQ(test::TempFolder::read(target), "old");
    EXPECT_EQ(test::TempFolder::read(tmp.at("moved")), "new");
}

TEST_F(PlatformBaseFiles, FullFolderPathResolvesLinks) {
    tmp.make_dir("real/inner");
    tmp.link("real", "alias");
    char* full = full_folder_path((tmp.at("alias/inner") + "/").c_str());
    ASSERT_NE(full, nullptr);
    char* expected = ::realpath(tmp.at("real/inner").c_str(), nullptr);
    EXPECT_STREQ(full, expected);
    std::free(full);
    std::free(expected);
    EXPECT_EQ(full_folder_path(tmp.write("file", "").c_str()), nullptr);
    EXPECT_EQ(full_folder_path(tmp.at("missing").c_str()), nullptr);
}

}  // namespace
}  // namespace lw
