/*
 * Pins down what callers may rely on from the object that make_real_file_system returns, by
 * running it on real files in a temporary folder. The tests lay out files, folders and links with
 * TempFolder, call an operation and look at the disk afterwards, in many places through the helper
 * or std::filesystem so that the object does not vouch for itself. Failures are expected as false
 * or as an empty optional, and several tests check that a failed call left its output and the disk
 * as they were. Links, named pipes and names that are not UTF-8 return throughout, because each
 * operation has its own answer to them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own temporary
// folder and names such as "file" can be used again.
class PlatformFileSystem : public ::testing::Test {
protected:
    std::unique_ptr<IFileSystem> fs = make_real_file_system();
    test::TempFolder tmp;
};

TEST_F(PlatformFileSystem, ListsSortedByBytesAndTellsEmptyFromMissing) {
    tmp.write("box/b", "");
    tmp.write("box/B", "");
    tmp.make_dir("box/a");
    tmp.link("nowhere", "box/link");
    tmp.make_dir("empty");
    // Byte order puts "B" (0x42) before "a" (0x61), which the sorting rules of many languages
    // would not. The link leads nowhere and is still listed, since a listing is about names and
    // not about what they lead to.
    EXPECT_EQ(fs->list(tmp.at("box")), (std::vector<std::string>{"B", "a", "b", "link"}));
    // An empty list means a folder without entries; no list at all means there was no folder to
    // read, be it missing or a file.
    const auto empty = fs->list(tmp.at("empty"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(fs->list(tmp.at("missing")).has_value());
    EXPECT_FALSE(fs->list(tmp.at("box/b")).has_value());
}

// Linux allows names that are not UTF-8. A listing passes over them, so one such name never hides
// the rest of a folder from a lookup; a path built with one is refused; a removal of the whole
// folder takes them too.
TEST_F(PlatformFileSystem, ListingPassesOverNamesThatAreNotUtf8) {
    tmp.write("box/good", "");
    // The byte 0xff never occurs in UTF-8.
    tmp.write("box/bad\xff", "");
    tmp.write("box/sub\xfe/inner", "x");
    EXPECT_EQ(fs->list(tmp.at("box")), (std::vector<std::string>{"good"}));
    EXPECT_FALSE(fs->list(tmp.at("box/sub\xfe")).has_value());
    // The file is there, but a refused path gets the same answer as an absent one.
    EXPECT_FALSE(fs->exists(tmp.at("box/bad\xff")));
    EXPECT_TRUE(fs->remove_all(tmp.at("box")));
    EXPECT_FALSE(std::filesystem::exists(tmp.at("box")));
}

TEST_F(PlatformFileSystem, KindsOfPaths) {
    tmp.write("file", "x");
    tmp.make_dir("dir");
    tmp.link("dir", "dir-link");
    tmp.link("gone", "dangling");
    struct Row {
        const char* name;
        bool exists, is_dir, is_file;
    };
    // exists looks at the entry itself, while is_dir and is_file follow links. That is why the
    // dangling link exists yet is neither, and why the link to a folder counts as a folder.
    for (const Row& r :
         {Row{"file", true, false, true}, Row{"dir", true, true, false}, Row{"dir-link", true, true, false},
          Row{"dangling", true, false, false}, Row{"missing", false, false, false}}) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(fs->exists(tmp.at(r.name)), r.exists);
        EXPECT_EQ(fs->is_dir(tmp.at(r.name)), r.is_dir);
        EXPECT_EQ(fs->is_file(tmp.at(r.name)), r.is_file);
    }
}

TEST_F(PlatformFileSystem, StatOnlyForRegularFiles) {
    const std::string file = tmp.write("file", "12345");
    const auto stamp = fs->stat(file);
    ASSERT_TRUE(stamp.has_value());
    EXPECT_EQ(stamp->size, 5u);
    // Nanoseconds since 1970: a file written now lies well after 2020 and before 2262.
    EXPECT_GT(stamp->modified, 1'577'836'800'000'000'000LL);
    // Two looks at an unchanged file must compare equal, or a caller that compares stamps would
    // see a change where there is none.
    EXPECT_EQ(fs->stat(file), stamp);
    tmp.make_dir("dir");
    EXPECT_FALSE(fs->stat(tmp.at("dir")).has_value());
    EXPECT_FALSE(fs->stat(tmp.at("missing")).has_value());
}

TEST_F(PlatformFileSystem, ReadPrefixReadsAtMostOneByteMoreThanTheLimit) {
    struct Row {
        std::size_t file_size, limit, expected;
    };
    // The extra byte tells a caller that the file goes on past the limit: with a limit of 100, a
    // file of 150 bytes gives 101 and a file of exactly 100 gives 100.
    for (const Row& r : {Row{100, 100, 100}, Row{150, 100, 101}, Row{0, 100, 0}, Row{200000, 70000, 70001}}) {
        SCOPED_TRACE(r.file_size);
        const std::string file = tmp.write("f" + std::to_string(r.file_size), std::string(r.file_size, 'x'));
        // The old text has to be replaced and not added to: the empty file must give size 0, not
        // 3.
        std::string out = "old";
        ASSERT_TRUE(fs->read_prefix(file, out, r.limit));
        EXPECT_EQ(out.size(), r.expected);
    }
}

TEST_F(PlatformFileSystem, ReadsLeaveTheOutputAloneOnFailure) {
    std::string out = "untouched";
    EXPECT_FALSE(fs->read_text(tmp.at("missing"), out));
    EXPECT_FALSE(fs->read_prefix(tmp.at("missing"), out, 10));
    tmp.make_dir("dir");
    EXPECT_FALSE(fs->read_text(tmp.at("dir"), out));
    EXPECT_EQ(out, "untouched");
    // The length is passed because the zero byte would otherwise end the literal after three
    // characters. The line ending must come back as the same two bytes, with no translation.
    const std::string file = tmp.write("bin", std::string("a\r\n\0b", 5));
    ASSERT_TRUE(fs->read_text(file, out));
    EXPECT_EQ(out, std::string("a\r\n\0b", 5));
}

TEST_F(PlatformFileSystem, ReadsRefuseNamedPipesWithoutWaiting) {
    // Nobody has the pipe open for writing, so a plain blocking open for reading would never
    // return and the test would hang.
    ASSERT_EQ(::mkfifo(tmp.at("pipe").c_str(), 0600), 0);
    std::string out = "kept";
    EXPECT_FALSE(fs->read_text(tmp.at("pipe"), out));
    EXPECT_FALSE(fs->read_prefix(tmp.at("pipe"), out, 16));
    EXPECT_EQ(out, "kept");
}

TEST_F(PlatformFileSystem, WriteFileCreatesAndTruncates) {
    const std::string file = tmp.at("out");
    ASSERT_TRUE(fs->write_file(file, "long first text"));
    // Without truncation the file would now read "shortfirst text".
    ASSERT_TRUE(fs->write_file(file, "short"));
    EXPECT_EQ(test::TempFolder::read(file), "short");
    ASSERT_TRUE(fs->write_file(file, ""));
    EXPECT_EQ(test::TempFolder::read(file), "");
    // Missing parent folders are not created on the way; make_dirs has to run before.
    EXPECT_FALSE(fs->write_file(tmp.at("no/such/folder/out"), "x"));
}

TEST_F(PlatformFileSystem, WriteNewFileNeverTouchesWhatIsThere) {
    const std::string file = tmp.at("fresh");
    ASSERT_TRUE(fs->write_new_file(file, "first"));
    EXPECT_FALSE(fs->write_new_file(file, "second"));
    EXPECT_EQ(test::TempFolder::read(file), "first");
    tmp.link("fresh", "link-to-fresh");
    // A creation that followed this link would make "nowhere" and report success, so that name is
    // checked afterwards too.
    tmp.link("nowhere", "dangling");
    EXPECT_FALSE(fs->write_new_file(tmp.at("link-to-fresh"), "third"));
    EXPECT_FALSE(fs->write_new_file(tmp.at("dangling"), "fourth"));
    EXPECT_FALSE(fs->exists(tmp.at("nowhere")));
    EXPECT_EQ(test::TempFolder::read(file), "first");
}

TEST_F(PlatformFileSystem, MakeNewPrivateDirOnlyWhereNothingIs) {
    const std::string folder = tmp.at("fresh");
    ASSERT_TRUE(fs->make_new_private_dir(folder));
    // lstat does not follow links, so this proves that the entry itself is a folder.
    struct stat st {};
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask drops the file type and leaves the permission bits: full access for the owner and
    // none for others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Never twice, never through a link, never over a file, never with its parents.
    EXPECT_FALSE(fs->make_new_private_dir(folder));
    tmp.make_dir("target");
    tmp.link(tmp.at("target"), "link-to-folder");
    tmp.link(tmp.at("nowhere"), "dangling");
    tmp.write("file", "x");
    EXPECT_FALSE(fs->make_new_private_dir(tmp.at("link-to-folder")));
    EXPECT_FALSE(fs->make_new_private_dir(tmp.at("dangling")));
    EXPECT_FALSE(fs->make_new_private_dir(tmp.at("file")));
    EXPECT_FALSE(fs->make_new_private_dir(tmp.at("no/such/parent")));
    EXPECT_FALSE(fs->exists(tmp.at("nowhere")));
    EXPECT_FALSE(fs->exists(tmp.at("no")));
    // Nothing was made inside the folder behind the link either.
    EXPECT_EQ(test::TempFolder::names_in(tmp.at("target")), std::vector<std::string>{});
}

TEST_F(PlatformFileSystem, RenameReplacesAFileButNeverAFolder) {
    const std::string from = tmp.write("from", "new");
    const std::string to = tmp.write("to", "old");
    ASSERT_TRUE(fs->rename(from, to));
    EXPECT_EQ(test::TempFolder::read(to), "new");
    EXPECT_FALSE(fs->exists(from));

    // POSIX would let a folder replace an empty folder; the callers are promised a failure.
    const std::string dir_from = tmp.make_dir("dir-from");
    const std::string dir_to = tmp.make_dir("dir-to");
    EXPECT_FALSE(fs->rename(dir_from, dir_to));
    // A file may not take the place of a folder either, and after both refusals the sources are
    // still where they were.
    EXPECT_FALSE(fs->rename(to, dir_to));
    EXPECT_TRUE(fs->is_dir(dir_from));
    EXPECT_TRUE(fs->is_file(to));
    // Moving a folder to a free name works; only replacing something with it is ruled out.
    EXPECT_TRUE(fs->rename(dir_from, tmp.at("dir-moved")));
    EXPECT_FALSE(fs->rename(tmp.at("missing"), tmp.at("x")));
}

TEST_F(PlatformFileSystem, RemoveTakesOneEntryAndNeverItsLinkTarget) {
    const std::string target = tmp.write("target", "keep");
    const std::string link = tmp.link(target, "link");
    EXPECT_TRUE(fs->remove(link));
    EXPECT_FALSE(fs->exists(link));
    EXPECT_TRUE(fs->is_file(target));
    // A missing entry counts as success, because what the caller wants, that nothing is there,
    // already holds.
    EXPECT_TRUE(fs->remove(tmp.at("missing")));
    tmp.write("full/x", "");
    // A folder goes only when it is empty; remove_all is the call that takes its contents along.
    EXPECT_FALSE(fs->remove(tmp.at("full")));
    EXPECT_TRUE(fs->is_file(tmp.at("full/x")));
    EXPECT_TRUE(fs->remove(tmp.make_dir("empty")));
}

TEST_F(PlatformFileSystem, RemoveAllLeavesWhatALinkPointsAt) {
    // A second temporary folder, so what the links lead to lies outside the tree being removed.
    test::TempFolder outside;
    const std::string kept = outside.write("inside/kept.txt", "keep me");
    tmp.write("tree/a/b/file", "x");
    // A removal that walked into this link would delete kept.txt in the other folder. Only the
    // link itself may go.
    tmp.link(outside.at("inside"), "tree/a/folder-link");
    tmp.link(kept, "tree/file-link");
    EXPECT_TRUE(fs->remove_all(tmp.at("tree")));
    EXPECT_FALSE(fs->exists(tmp.at("tree")));
    EXPECT_EQ(test::TempFolder::read(kept), "keep me");
    // As with remove, a missing path is a success, and a single file is taken as well as a tree.
    EXPECT_TRUE(fs->remove_all(tmp.at("missing")));
    EXPECT_TRUE(fs->remove_all(tmp.write("single", "x")));
}

TEST_F(PlatformFileSystem, MakeDirs) {
    EXPECT_TRUE(fs->make_dirs(tmp.at("a/b/c")));
    EXPECT_TRUE(fs->is_dir(tmp.at("a/b/c")));
    // Repeating the call on folders that already exist succeeds, with or without a slash at the
    // end, so callers need not check first.
    EXPECT_TRUE(fs->make_dirs(tmp.at("a/b/c")));
    EXPECT_TRUE(fs->make_dirs(tmp.at("a/b/c/")));
    tmp.write("file", "");
    // A file in the way is a failure, both as the last part of the path and as a parent.
    EXPECT_FALSE(fs->make_dirs(tmp.at("file")));
    EXPECT_FALSE(fs->make_dirs(tmp.at("file/below")));
}

// Writers that replace a file put their new file where the player's links lead, so the links stay.
TEST_F(PlatformFileSystem, ResolveLinksFollowsTheChainToItsLastPath) {
    tmp.write("real/file.lua", "x");
    tmp.make_dir("real/folder");
    tmp.link("real", "folder-alias");
    tmp.link(tmp.at("real/file.lua"), "data/absolute");
    // The text of a relative link counts from the folder that holds the link, here "data", and not
    // from the working directory.
    tmp.link("../real/file.lua", "data/relative");
    tmp.link("relative", "data/chain");  // -> relative -> ../real/file.lua
    tmp.link("../folder-alias/file.lua", "data/via-folder-link");
    tmp.link("../real/new.lua", "data/to-missing");
    tmp.link("../real/gone/new.lua", "data/to-missing-folder");
    // These two point at each other and "self" at itself, so following them must end in a refusal
    // instead of running on.
    tmp.link("loop-b", "data/loop-a");
    tmp.link("loop-a", "data/loop-b");
    tmp.link("self", "data/self");
    tmp.link("real/folder", "folder-link");
    tmp.link("gone", "dead-folder");
    struct Row {
        const char* path;
        std::optional<std::string> target;
    };
    // A missing path without links comes back as given, since a new file can go there, but a link
    // whose target is missing gives nothing. A chain is followed to its end: "data/chain" leads to
    // "data/relative" and from there to "real/file.lua". Missing folders below a folder link are
    // kept in the answer, as in "folder/a/b/new.lua".
    const Row rows[] = {
        {"real/file.lua", tmp.at("real/file.lua")},
        {"data/missing.lua", tmp.at("data/missing.lua")},  // no link: a new file goes there
        {"nowhere/missing.lua", tmp.at("nowhere/missing.lua")},
        {"real/folder", tmp.at("real/folder")},
        {"data/absolute", tmp.at("real/file.lua")},
        {"data/relative", tmp.at("real/file.lua")},
        {"data/chain", tmp.at("real/file.lua")},
        {"data/via-folder-link", tmp.at("real/file.lua")},
        {"folder-link", tmp.at("real/folder")},
        // Only a folder on the way is a link: the file, there or not, is where that folder leads.
        {"folder-alias/file.lua", tmp.at("real/file.lua")},
        {"folder-alias/new.lua", tmp.at("real/new.lua")},
        {"folder-alias/folder/a/b/new.lua", tmp.at("real/folder/a/b/new.lua")},
        {"data/../folder-alias/./file.lua", tmp.at("real/file.lua")},
        {"dead-folder/new.lua", std::nullopt},
        {"nowhere/./new.lua", std::nullopt},
        {"data/to-missing", std::nullopt},
        {"data/to-missing-folder", std::nullopt},
        {"data/loop-a", std::nullopt},
        {"data/self", std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(fs->resolve_links(tmp.at(r.path)), r.target);
    }
    // Only looked at, never changed.
    EXPECT_EQ(test::TempFolder::names_in(tmp.at("real")), (std::vector<std::string>{"file.lua", "folder"}));
}

// Only a folder stands for its file system; a file system object that cannot flush says so.
TEST_F(PlatformFileSystem, SyncFileSystemNeedsAFolder) {
    tmp.write("box/file", "x");
    tmp.link(tmp.at("box"), "link-to-box");
    EXPECT_TRUE(fs->sync_file_system(tmp.at("box")));
    // A link to a folder is followed and serves as well as the folder.
    EXPECT_TRUE(fs->sync_file_system(tmp.at("link-to-box")));
    EXPECT_FALSE(fs->sync_file_system(tmp.at("box/file")));
    EXPECT_FALSE(fs->sync_file_system(tmp.at("missing")));
    EXPECT_FALSE(fs->sync_file_system(tmp.at("bad\xff")));
    // Overrides neither sync_file_system nor make_new_private_dir, so the call below reaches the
    // default that IFileSystem supplies.
    struct Silent final : IFileSystem {
        bool is_dir(const std::string&) override { return true; }
        bool is_file(const std::string&) override { return false; }
        bool exists(const std::string&) override { return true; }
        std::optional<std::vector<std::string>> list(const std::string&) override { return std::nullopt; }
        std::optional<FileStamp> stat(const std::string&) override { return std::nullopt; }
        bool read_text(const std::string&, std::string&) override { return false; }
        bool read_prefix(const std::string&, std::string&, std::size_t) override { return false; }
        bool write_file(const std::string&, std::string_view) override { return true; }
        bool rename(const std::string&, const std::string&) override { return true; }
        bool remove(const std::string&) override { return true; }
        bool remove_all(const std::string&) override { return true; }
        bool make_dirs(const std::string&) override { return true; }
        bool write_new_file(const std::string&, std::string_view) override { return true; }
        std::optional<std::string> resolve_links(const std::string& path) override { return path; }
    } silent;
    // The default must say false even here, where is_dir and the writing calls all claim success;
    // otherwise a caller would take unflushed data as stored.
    EXPECT_FALSE(silent.sync_file_system(tmp.at("box")));
}

TEST_F(PlatformFileSystem, PathsThatAreNotUtf8FailWithoutEffect) {
    const std::string good = tmp.write("good", "content");
    // In turn: a byte that UTF-8 never uses, an overlong form of "/", an encoded surrogate half,
    // and a zero byte, at which a C string would end and the path be cut to "nul".
    for (const std::string& bad :
         {tmp.at("bad\xff"), tmp.at("bad\xc0\xaf"), tmp.at("bad\xed\xa0\x80"), tmp.at(std::string("nul\0x", 5))}) {
        SCOPED_TRACE(bad);
        std::string out = "untouched";
        EXPECT_FALSE(fs->write_file(bad, "x"));
        EXPECT_FALSE(fs->make_dirs(bad));
        EXPECT_FALSE(fs->exists(bad));
        EXPECT_FALSE(fs->is_dir(bad));
        EXPECT_FALSE(fs->is_file(bad));
        EXPECT_FALSE(fs->list(bad).has_value());
        EXPECT_FALSE(fs->stat(bad).has_value());
        EXPECT_FALSE(fs->read_text(bad, out));
        EXPECT_FALSE(fs->read_prefix(bad, out, 1));
        // The source is a good path, so only the target can cause the refusal, and the source has
        // to survive it.
        EXPECT_FALSE(fs->rename(good, bad));
        // For a missing entry remove returns true, so false here sets a refused path apart from
        // one that is already gone.
        EXPECT_FALSE(fs->remove(bad));
        EXPECT_FALSE(fs->remove_all(bad));
        EXPECT_FALSE(fs->resolve_links(bad).has_value());
        EXPECT_EQ(out, "untouched");
    }
    // A path cut short at its zero byte would have left an entry "nul" in this listing.
    EXPECT_EQ(fs->list(tmp.path()), (std::vector<std::string>{"good"}));
    EXPECT_EQ(test::TempFolder::read(good), "content");
}

}  // namespace
}  // namespace lw
