/*
 * Exercises the basic file functions on real temporary folders: path tests, listing, walking,
 * copying, removing, reading, writing and moving. Most functions return 0 for success and 1 for
 * failure, while the path tests return 1 for yes. Lists and blocks handed out belong to the caller
 * and are freed in the tests. For moves, RefusedMoveCalls makes the system calls fail as some file
 * systems do, and a parameterised test runs each way of moving against each kind of existing
 * target.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/base/base_files.h"
#include "tests/support/refused_move_calls.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

// Copies the strings, so the result stays valid after the list is freed.
std::vector<std::string> items(const StrList& list) {
    return std::vector<std::string>(list.items, list.items + list.count);
}

class PlatformBaseFiles : public ::testing::Test {
protected:
    // The test framework builds a new fixture object for each test, so no test sees files left by
    // another.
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
    // A link to a folder counts as a folder. A link whose target is missing still takes up its
    // name, so it exists and counts as a file.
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
    // An entry put in beforehand shows that list_folder adds to the list and then sorts all of it,
    // not just the new names. In byte order "B" (0x42) comes before "a" (0x61).
    strlist_append(&list, "c-before");
    ASSERT_EQ(list_folder(tmp.at("box").c_str(), &list), 0);
    EXPECT_EQ(items(list), (std::vector<std::string>{"B", "a", "b", "c-before"}));
    EXPECT_EQ(list_folder(tmp.at("missing").c_str(), &list), 1);
    // A failed listing leaves the earlier entries in place.
    EXPECT_EQ(list.count, 4);
    strlist_free(&list);
}

// Linux allows names that are not UTF-8. A lookup passes over them; a walk that copies, counts or
// removes a whole folder carries them byte for byte; a path built with one stays refused, so only
// the functions that take the name apart from its folder accept it.
TEST_F(PlatformBaseFiles, NamesThatAreNotUtf8) {
    const std::string odd = "odd\xff";
    tmp.write("tree/" + odd + "/inner\xfe", "bytes");
    tmp.write("tree/plain", "p");
    tmp.make_dir("one");
    const std::string tree = tmp.at("tree");

    StrList lookup;
    ASSERT_EQ(list_folder(tree.c_str(), &lookup), 0);
    EXPECT_EQ(items(lookup), (std::vector<std::string>{"plain"}));
    strlist_free(&lookup);
    StrList every;
    ASSERT_EQ(list_every_name(tree.c_str(), &every), 0);
    EXPECT_EQ(items(every), (std::vector<std::string>{odd, "plain"}));
    strlist_free(&every);
    // The list is used again after strlist_free, so freeing must leave it fit for another call.
    EXPECT_EQ(list_every_name(tmp.at("missing").c_str(), &every), 1);

    // The two files are the one inside the odd folder and "plain"; the folder itself isn't
    // counted.
    EXPECT_EQ(count_files(tree.c_str()), 2);
    ASSERT_EQ(copy_tree(tree.c_str(), tmp.at("copy").c_str()), 0);
    EXPECT_EQ(test::TempFolder::read(tmp.at("copy/" + odd + "/inner\xfe")), "bytes");

    // The folder is there, but the joined path isn't UTF-8 and is refused. The call below finds it
    // because the name is passed separately.
    EXPECT_EQ(is_folder((tree + "/" + odd).c_str()), 0);
    // The name must be a single real entry of the folder: "..", ".", an empty name and one with a
    // slash all give 0, so a caller can't step out of the folder through it.
    for (const auto& [name, folder] : std::vector<std::pair<std::string, int>>{
             {odd, 1}, {"plain", 0}, {"missing", 0}, {"..", 0}, {".", 0}, {"", 0}, {odd + "/x", 0}}) {
        EXPECT_EQ(is_folder_named(tree.c_str(), name.c_str()), folder) << name;
    }
    // The last argument is the existing folder that receives the copy, so the tree arrives as one/
    // plus the odd name.
    ASSERT_EQ(copy_tree_named(tree.c_str(), odd.c_str(), tmp.at("one").c_str()), 0);
    EXPECT_EQ(test::TempFolder::read(tmp.at("one/" + odd + "/inner\xfe")), "bytes");
    EXPECT_EQ(copy_tree_named(tree.c_str(), "..", tmp.at("one").c_str()), 1);
    // Only the name may be other than UTF-8; a target path with such a byte is refused.
    EXPECT_EQ(copy_tree_named(tree.c_str(), odd.c_str(), (tmp.at("one") + "\xff").c_str()), 1);

    EXPECT_EQ(remove_tree(tree.c_str()), 0);
    EXPECT_EQ(path_exists(tree.c_str()), 0);
}

// A folder where one name is not UTF-8 still lists the rest for a lookup.
TEST_F(PlatformBaseFiles, ListFolderPassesOverNamesThatAreNotUtf8) {
    tmp.write("bad/n\xff", "");
    tmp.write("bad/m", "");
    StrList list;
    strlist_append(&list, "c-before");
    ASSERT_EQ(list_folder(tmp.at("bad").c_str(), &list), 0);
    EXPECT_EQ(items(list), (std::vector<std::string>{"c-before", "m"}));
    strlist_free(&list);
}

TEST_F(PlatformBaseFiles, HasExeFile) {
    // Upper case, to show that the ending is matched without regard to letter case.
    tmp.write("game/WOW.EXE", "");
    tmp.write("plain/readme.txt", "");
    tmp.write("plain/.exe", "");  // too short: the name must be longer than ".exe"
    // A folder with the right ending must not count as a program.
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
    // Only "a" and "sub/b" are counted. Following the link would give 4.
    EXPECT_EQ(count_files(tmp.at("tree").c_str()), 2);
    // A missing folder gives -1, which can't be taken for a count.
    EXPECT_EQ(count_files(tmp.at("missing").c_str()), -1);

    ASSERT_EQ(copy_tree(tmp.at("tree").c_str(), tmp.at("copy").c_str()), 0);
    EXPECT_EQ(test::TempFolder::read(tmp.at("copy/sub/b")), "b");
    // The link is left out of the copy and yet the copy succeeds.
    EXPECT_EQ(path_exists(tmp.at("copy/sub/junction").c_str()), 0);
    EXPECT_EQ(copy_tree(tmp.at("missing").c_str(), tmp.at("copy2").c_str()), 1);

    EXPECT_EQ(remove_tree(tmp.at("tree").c_str()), 0);
    EXPECT_EQ(path_exists(tmp.at("tree").c_str()), 0);
    // The files behind the link must survive the removal of the tree that held it.
    EXPECT_EQ(count_files(outside.at("kept").c_str()), 2);
    // Removing what isn't there counts as success, so a removal can be repeated.
    EXPECT_EQ(remove_tree(tmp.at("missing").c_str()), 0);

    // A link to a folder handed in directly is removed itself, its target left.
    const std::string link = tmp.link(outside.at("kept"), "direct-link");
    EXPECT_EQ(remove_tree(link.c_str()), 0);
    EXPECT_EQ(count_files(outside.at("kept").c_str()), 2);
}

TEST_F(PlatformBaseFiles, RemovePath) {
    const std::string file = tmp.write("read-only", "x");
    ::chmod(file.c_str(), 0444);
    // The file has no write permission, yet the removal must succeed: on Linux that depends on the
    // permissions of the folder, not on those of the file.
    EXPECT_EQ(remove_path(file.c_str()), 0);
    EXPECT_EQ(remove_path(tmp.at("missing").c_str()), 0);
    tmp.write("full/x", "");
    // A folder that isn't empty is refused and kept; remove_tree is the call that takes the
    // contents too.
    EXPECT_EQ(remove_path(tmp.at("full").c_str()), 1);  // after three tries
    EXPECT_EQ(is_folder(tmp.at("full").c_str()), 1);
}

TEST_F(PlatformBaseFiles, MakeFolders) {
    EXPECT_EQ(make_folders(tmp.at("a/b/c").c_str()), 0);
    EXPECT_EQ(is_folder(tmp.at("a/b/c").c_str()), 1);
    // Folders that already exist are a success, so callers needn't check first.
    EXPECT_EQ(make_folders(tmp.at("a/b/c").c_str()), 0);
    tmp.write("file", "");
    // A file standing where a parent folder is needed makes the call fail.
    EXPECT_EQ(make_folders(tmp.at("file/x").c_str()), 1);
    EXPECT_EQ(make_folders(""), 1);
}

TEST_F(PlatformBaseFiles, ReadAndWriteWholeFiles) {
    const std::string path = tmp.at("data");
    ASSERT_EQ(write_whole_file(path.c_str(), "a\0b", 3), 0);
    char* block = nullptr;
    ASSERT_EQ(read_whole_file(path.c_str(), &block), 0);
    // Three bytes were written, and the fourth is the zero that read_whole_file adds. The length
    // is given because the data holds a zero byte itself, where a plain string comparison would
    // stop.
    EXPECT_EQ(std::string(block, 4), std::string("a\0b\0", 4));
    std::free(block);

    // A null pointer is accepted together with length 0 and makes an empty file, which reads back
    // as a block with just the closing zero.
    ASSERT_EQ(write_whole_file(path.c_str(), nullptr, 0), 0);
    block = nullptr;
    ASSERT_EQ(read_whole_file(path.c_str(), &block), 0);
    EXPECT_EQ(block[0], '\0');
    std::free(block);

    // Any known non-null address will do here: it shows that a failed read doesn't write to the
    // caller's pointer.
    char* untouched = reinterpret_cast<char*>(&block);
    EXPECT_EQ(read_whole_file(tmp.at("missing").c_str(), &untouched), 1);
    EXPECT_EQ(untouched, reinterpret_cast<char*>(&block));
    // Missing parent folders aren't created by a write.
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
    // One pipe in the tree makes the whole copy fail, unlike a link, which is passed over.
    EXPECT_EQ(copy_tree(tmp.at("from").c_str(), tmp.at("to").c_str()), 1);
}

TEST_F(PlatformBaseFiles, MoveWithRetriesNeverReplaces) {
    const std::string from = tmp.write("from", "new");
    ASSERT_EQ(move_with_retries(from.c_str(), tmp.at("moved").c_str()), 0);
    EXPECT_EQ(test::TempFolder::read(tmp.at("moved")), "new");
    EXPECT_EQ(path_exists(from.c_str()), 0);

    // Folders move with their contents by the same call.
    const std::string dir = tmp.make_dir("dir");
    tmp.write("dir/inside", "x");
    ASSERT_EQ(move_with_retries(dir.c_str(), tmp.at("dir-moved").c_str()), 0);
    EXPECT_EQ(is_file(tmp.at("dir-moved/inside").c_str()), 1);

    // Six tries, 1.5 s in all, and both stay as they were.
    const std::string target = tmp.write("target", "old");
    // The target exists for the whole time, so the retries can't help and the call ends in
    // failure.
    EXPECT_EQ(move_with_retries(tmp.at("moved").c_str(), target.c_str()), 1);
    EXPECT_EQ(test::TempFolder::read(target), "old");
    EXPECT_EQ(test::TempFolder::read(tmp.at("moved")), "new");
}

// File systems that refuse RENAME_NOREPLACE (NFS, CIFS, FUSE) get a move that still never
// replaces: the refused call is asked once, and the move is made at once without it.
TEST_F(PlatformBaseFiles, MovesWhereTheNoReplaceFlagIsRefused) {
    for (const auto links : {test::RefusedMoveCalls::Links::work, test::RefusedMoveCalls::Links::refused}) {
        SCOPED_TRACE(links == test::RefusedMoveCalls::Links::work ? "hard links work" : "hard links refused");
        test::TempFolder place;
        // Must live until the checks are done, since it is what makes the calls fail.
        const test::RefusedMoveCalls refused(links);
        const std::string file = place.write("file", "bytes");
        ASSERT_EQ(move_with_retries(file.c_str(), place.at("file-moved").c_str()), 0);
        EXPECT_EQ(test::TempFolder::read(place.at("file-moved")), "bytes");
        EXPECT_EQ(path_exists(file.c_str()), 0);

        place.write("dir/sub/inside", "x");
        ASSERT_EQ(move_with_retries(place.at("dir").c_str(), place.at("dir-moved").c_str()), 0);
        EXPECT_EQ(test::TempFolder::read(place.at("dir-moved/sub/inside")), "x");
        EXPECT_EQ(path_exists(place.at("dir").c_str()), 0);

        // One for each of the two moves, so the refused call wasn't repeated. The count is read
        // through the class but starts again with each object, as both rounds expect 2.
        EXPECT_EQ(test::RefusedMoveCalls::rename_calls(), 2);
        // No helper file or folder may be left beside the moved ones.
        EXPECT_EQ(test::TempFolder::names_in(place.path()), (std::vector<std::string>{"dir-moved", "file-moved"}));
    }
}

// The values serve as indexes into the names in blocked_move_name, so the two must be kept in the
// same order.
enum class MoveWay { ordinary, flag_refused, flag_and_links_refused };

struct BlockedMove {
    MoveWay way;
    bool folder_source;
    const char* target;  // "file", "empty-folder" or "dangling-link"
};

// Test names may hold only letters, digits and underscores, so hyphens are replaced. A folder
// moved onto "empty-folder" with the flag refused becomes FlagRefused_Folder_onto_empty_folder.
std::string blocked_move_name(const ::testing::TestParamInfo<BlockedMove>& info) {
    const char* ways[] = {"Ordinary", "FlagRefused", "FlagAndLinksRefused"};
    std::string name = ways[static_cast<int>(info.param.way)];
    name += info.param.folder_source ? "_Folder_onto_" : "_File_onto_";
    for (const char* c = info.param.target; *c != '\0'; ++c)
        name += *c == '-' ? '_' : *c;
    return name;
}

// The test framework finds this by its name and uses it to show the parameter in readable form.
void PrintTo(const BlockedMove& move, std::ostream* out) {
    *out << blocked_move_name(::testing::TestParamInfo<BlockedMove>(move, 0));
}

class MoveOntoExistingTarget : public ::testing::TestWithParam<BlockedMove> {};

// Six tries, 1.5 s, whichever way the move is made; the target and the source stay as they were.
TEST_P(MoveOntoExistingTarget, NeverReplacesIt) {
    const BlockedMove& c = GetParam();
    test::TempFolder place;
    // Stays empty for an ordinary move. Declared out here so that, once filled, it lasts through
    // the move and the checks.
    std::optional<test::RefusedMoveCalls> refused;
    if (c.way == MoveWay::flag_refused) refused.emplace(test::RefusedMoveCalls::Links::work);
    if (c.way == MoveWay::flag_and_links_refused) refused.emplace(test::RefusedMoveCalls::Links::refused);

    const std::string source = c.folder_source ? place.make_dir("source") : place.write("source", "new");
    if (c.folder_source) place.write("source/inside", "new");
    const std::string target = place.at("target");
    if (std::string(c.target) == "file") place.write("target", "old");
    if (std::string(c.target) == "empty-folder") place.make_dir("target");
    if (std::string(c.target) == "dangling-link") place.link(place.at("nowhere"), "target");

    EXPECT_EQ(move_with_retries(source.c_str(), target.c_str()), 1);
    if (refused) {
        // Of all the tries, only the first may ask for the refused call; the later ones must go
        // straight to the other way.
        EXPECT_EQ(test::RefusedMoveCalls::rename_calls(), 1);
    }

    if (std::string(c.target) == "file") {
        EXPECT_EQ(test::TempFolder::read(target), "old");
    } else if (std::string(c.target) == "empty-folder") {
        // A plain rename of a folder onto an empty folder succeeds on POSIX systems, so this
        // target shows that the move doesn't fall back on one.
        EXPECT_EQ(test::TempFolder::names_in(target), std::vector<std::string>{});
    } else {
        struct stat st {};
        // stat would follow the link and fail on its missing target; lstat looks at the link
        // itself.
        ASSERT_EQ(::lstat(target.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
    EXPECT_EQ(test::TempFolder::read(c.folder_source ? place.at("source/inside") : source), "new");
    // Source and target are all there is, so the failed tries left nothing behind.
    EXPECT_EQ(test::TempFolder::names_in(place.path()), (std::vector<std::string>{"source", "target"}));
}

// Three ways, two kinds of source and three targets make 18 cases. At 1.5 s of retries each, they
// take about 27 s when run one after another.
std::vector<BlockedMove> blocked_moves() {
    std::vector<BlockedMove> moves;
    for (const MoveWay way : {MoveWay::ordinary, MoveWay::flag_refused, MoveWay::flag_and_links_refused}) {
        for (const bool folder : {false, true}) {
            // The cases keep just the pointer, which stays valid because the targets are string
            // literals.
            for (const char* target : {"file", "empty-folder", "dangling-link"})
                moves.push_back(BlockedMove{way, folder, target});
        }
    }
    return moves;
}

INSTANTIATE_TEST_SUITE_P(EveryWay, MoveOntoExistingTarget, ::testing::ValuesIn(blocked_moves()), blocked_move_name);

TEST_F(PlatformBaseFiles, FullFolderPathResolvesLinks) {
    tmp.make_dir("real/inner");
    tmp.link("real", "alias");
    // The path goes through a link and ends in a slash; both must be gone from the result.
    char* full = full_folder_path((tmp.at("alias/inner") + "/").c_str());
    ASSERT_NE(full, nullptr);
    // The expected path is resolved as well, because the temporary folder may itself lie behind a
    // link. Both strings are allocated and are freed below.
    char* expected = ::realpath(tmp.at("real/inner").c_str(), nullptr);
    EXPECT_STREQ(full, expected);
    std::free(full);
    std::free(expected);
    // A file gives null just as a missing path does: only a folder has a full folder path.
    EXPECT_EQ(full_folder_path(tmp.write("file", "").c_str()), nullptr);
    EXPECT_EQ(full_folder_path(tmp.at("missing").c_str()), nullptr);
}

}  // namespace
}  // namespace lw
