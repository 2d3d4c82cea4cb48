/*
 * Unpacks crafted archives into a temporary folder and checks the code, the message, the counts
 * and what is left on disk. The helpers build the zips, refusal_rows and limit_rows list the
 * cases, and the ZipUnpack tests run them through unpack_zip or unpack_zip_file. A good zip must
 * give exactly its entries, while a failed run must leave the folder tree as it was before. The
 * destination must not exist when a run starts, so a test that unpacks several times relies on it
 * being gone again after each round.
 */
#include "install/zip/zip_unpack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "tests/install/zip/zip_writer.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"

namespace {

using lw::UnzipOutcome;
using lw::ZipLimits;
using lw::test::make_zip;
using lw::test::ZipItem;
using lw::test::ZipLayout;

// Every path under a folder, links not followed, so a test can see that nothing else was made.
std::vector<std::string> tree_of(const std::string& folder) {
    std::vector<std::string> paths;
    for (auto it = std::filesystem::recursive_directory_iterator(folder); it != decltype(it)(); ++it)
        paths.push_back(std::filesystem::relative(it->path(), folder).string());
    // The directory iterator promises no order, so the paths are sorted; otherwise two listings of
    // the same tree could compare as different.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Method 8 is deflate and 0 is stored. Sizes and checksum are left for make_zip to work out from
// the data, and a test sets one of them afterwards when the zip has to lie about it.
ZipItem file(std::string name, std::string data = "contents\n", std::uint16_t method = 8) {
    ZipItem item;
    item.name = std::move(name);
    item.data = std::move(data);
    item.method = method;
    return item;
}

ZipItem folder(std::string name) {
    ZipItem item;
    item.name = std::move(name);
    item.method = 0;
    // The upper 16 bits of the external attributes hold the Unix mode, and octal 040755 is a
    // folder. The caller gives the name with its trailing slash, which is what marks a folder
    // entry in a zip.
    item.external = 040755u << 16;
    return item;
}

std::string zip_of(std::vector<ZipItem> items) {
    ZipLayout layout;
    layout.items = std::move(items);
    return make_zip(layout);
}

// These limits are low but still above what the refusal rows need, so a row fails for its own
// reason and not for its size. The list of top names stays empty, which lets any top folder
// through.
ZipLimits small_limits() {
    ZipLimits limits;
    limits.max_zip_bytes = 1'000'000;
    limits.max_file_bytes = 100'000;
    limits.max_total_bytes = 200'000;
    limits.max_entries = 100;
    return limits;
}

struct Row {
    std::string what;
    std::string zip;
    int code;
    std::string message;
    // The default lets a row be written with its first four values only; rows about the top
    // folders replace the list of names in it.
    ZipLimits limits = small_limits();
};

// The name is put in as given, so a test for a control byte has to pass the escaped form that the
// message shows.
std::string name_refused(const std::string& name) {
    return "the zip file holds a name that is not allowed ('" + name + "'); nothing was unpacked";
}
std::string damaged(const std::string& name) { return "'" + name + "' in the zip is damaged"; }
const std::string list_damaged = "the zip file's list of files is damaged";

std::vector<Row> refusal_rows() {
    std::vector<Row> rows;
    // Rows added this way use the small limits. Those that need other limits are built by hand and
    // pushed directly.
    const auto add = [&](std::string what, std::string zip, int code, std::string message) {
        rows.push_back({std::move(what), std::move(zip), code, std::move(message)});
    };
    // Names.
    const std::vector<std::string> bad_names = {"../x", "a/../../x", "/x",  "C:x",  "a\\b", "",
                                                "a//b", "./a",       "a/.", "a/..", "a:b/c"};
    // A good entry goes first, so the row also shows that a bad name further on stops the whole
    // zip before that entry is written.
    for (const std::string& name : bad_names)
        add("name " + name, zip_of({file("ok/first"), file(name)}), 4, name_refused(name));
    // A control byte is quoted escaped, never raw: it could cut the line or hide in the name.
    const std::pair<std::string, std::string> control_names[] = {{"a/b\x01", "a/b\\x01"}, {"a\x1f", "a\\x1f"}};
    for (const auto& [name, shown] : control_names)
        add("name " + shown, zip_of({file("ok/first"), file(name)}), 4, name_refused(shown));
    // Dropping the trailing slash leaves nothing, so the refused name is quoted as empty.
    add("a folder entry whose name is only '/'", zip_of({folder("/")}), 4, name_refused(""));
    {
        // Octal 0120777 in the mode marks a symbolic link, and the data of such an entry is the
        // path it points to. The mode decides here, not the name or the contents.
        ZipItem link = file("a/link", "../../etc/passwd", 0);
        link.external = 0120777u << 16;
        add("symbolic link", zip_of({file("a/first"), link}), 4,
            "the zip file holds a link ('a/link'); nothing was unpacked");
        // The link mode counts even when the name ends in a slash. The message quotes the name
        // with that slash, because the entry is refused as a link and not taken as a folder.
        ZipItem link_folder = folder("a/linked/");
        link_folder.external = 0120777u << 16;
        add("symbolic link named as a folder", zip_of({link_folder}), 4,
            "the zip file holds a link ('a/linked/'); nothing was unpacked");
    }
    // Names are compared without regard to case, since a/B and A/b would be one file on a file
    // system that ignores case. The message quotes the later entry in its own spelling.
    add("duplicates differing in case", zip_of({file("a/B"), file("A/b")}), 4,
        "the zip file holds 'A/b' twice; nothing was unpacked");
    add("exact duplicates", zip_of({file("a/b"), file("a/b")}), 4,
        "the zip file holds 'a/b' twice; nothing was unpacked");
    // Without its slash the folder entry has the same name as the file, so this is reported as a
    // name used twice and not as a file and folder clash.
    add("a file and a folder entry of one name", zip_of({file("a"), folder("a/")}), 4,
        "the zip file holds 'a' twice; nothing was unpacked");
    add("a/b beside a/b/c", zip_of({file("a/b"), file("a/b/c")}), 4,
        "the zip file holds 'a/b' as both a file and a folder; nothing was unpacked");
    // The folder use comes first here and the file second, so the check must work in either order.
    // The message takes its spelling from the entry that passes through the file, hence a/b and
    // not a/B.
    add("a/b/c before a/B", zip_of({file("a/b/c"), file("a/B")}), 4,
        "the zip file holds 'a/b' as both a file and a folder; nothing was unpacked");
    add("a folder entry below a file", zip_of({file("a/b"), folder("a/b/c/")}), 4,
        "the zip file holds 'a/b' as both a file and a folder; nothing was unpacked");
    // The first entry in directory order that passes through a file names it, from the left, as
    // that entry writes it.
    add("the shortest clash of the first entry", zip_of({file("q/R/s/t"), file("q/r/s"), file("q/r")}), 4,
        "the zip file holds 'q/R' as both a file and a folder; nothing was unpacked");
    // x/y passes through no file, so A/B/C/d is the first entry that clashes. It runs through both
    // a/b and a/b/c, and the shorter one is named in its own spelling, A/B.
    add("the first entry that clashes", zip_of({file("x/y"), file("A/B/C/d"), file("a/b/c"), file("a/b")}), 4,
        "the zip file holds 'A/B' as both a file and a folder; nothing was unpacked");
    // One entry's contents, found while writing: the first file is written and must go again.
    {
        // The text is 12 bytes long, so 13 and 11 are each off by one. The mismatch shows only
        // when the entry is inflated, which is why a/first has already been written by then.
        ZipItem longer = file("a/b", "twelve bytes");
        longer.size = 13;
        add("declared size above the inflated size", zip_of({file("a/first"), longer}), 7, damaged("a/b"));
        ZipItem shorter = file("a/b", "twelve bytes");
        shorter.size = 11;
        add("declared size below the inflated size", zip_of({file("a/first"), shorter}), 7, damaged("a/b"));
        ZipItem left_over = file("a/b", "twelve bytes");
        // raw takes the place of the compressed bytes, while size and checksum still follow the
        // data. The stream itself inflates correctly, so only the five bytes after its end give
        // the entry away.
        left_over.raw = lw::test::deflate_raw("twelve bytes") + "extra";
        add("input left over after the stream", zip_of({file("a/first"), left_over}), 7, damaged("a/b"));
        ZipItem cut_stream = file("a/b", std::string(5000, 'q'));
        // Four bytes are the start of a valid stream but hold no end of it, so the input runs out
        // before 5,000 bytes have come out.
        cut_stream.raw = lw::test::deflate_raw(std::string(5000, 'q')).substr(0, 4);
        add("a deflate stream that stops early", zip_of({file("a/first"), cut_stream}), 7, damaged("a/b"));
        ZipItem not_deflate = file("a/b", "abc");
        // The low three bits of the first byte ask for the last block with type 3, which deflate
        // reserves, so inflating fails at once.
        not_deflate.raw = std::string("\xff\xff\xff\xff", 4);
        add("bytes that are not deflate", zip_of({not_deflate}), 7, damaged("a/b"));
        ZipItem bad_crc = file("a/b");
        // Flipping one bit makes the checksum wrong while sizes and stream stay right, so only the
        // CRC comparison can catch it.
        bad_crc.crc = lw::test::crc_of("contents\n") ^ 1;
        add("bad CRC", zip_of({file("a/first"), bad_crc}), 7, damaged("a/b"));
        ZipItem bad_stored_crc = file("a/b", "abc", 0);
        bad_stored_crc.crc = 0;
        add("bad CRC of a stored entry", zip_of({bad_stored_crc}), 7, damaged("a/b"));
        ZipItem stored = file("a/b", "stored bytes", 0);
        // A stored entry is copied as it is, so both of its sizes must agree. Here 12 bytes are
        // held and 11 declared.
        stored.size = 11;
        add("stored entry whose sizes differ", zip_of({file("a/first"), stored}), 7, damaged("a/b"));
    }
    {
        std::string zip = zip_of({file("a/first"), file("a/b")});
        // The local header offset sits 42 bytes into a central entry. Writing the directory's own
        // offset there makes the second entry point at the start of the directory, past the last
        // place where a local header may lie.
        const std::uint32_t directory = lw::test::directory_offset_of(zip);
        // The second central entry starts after the first one's 46 + 7 bytes.
        lw::test::patch_u32(zip, directory + 46 + 7 + 42, directory);
        add("a local header inside the central directory", zip, 2, "the zip file is damaged");
        // The fixed part of a local header is 30 bytes. Starting 29 bytes before the directory
        // leaves its last byte inside the directory, so a check of the start alone would not be
        // enough.
        std::string near_end = zip_of({file("a/b")});
        lw::test::patch_u32(near_end, lw::test::directory_offset_of(near_end) + 42,
                            lw::test::directory_offset_of(near_end) - 29);
        add("a local header running into the central directory", near_end, 2, "the zip file is damaged");
        // The real local header is at 0, so an offset of 1 stays in range but does not find the
        // signature.
        std::string no_header = zip_of({file("a/b")});
        lw::test::patch_u32(no_header, lw::test::directory_offset_of(no_header) + 42, 1);
        add("a local offset that points at no local header", no_header, 2, "the zip file is damaged");
        ZipItem overlong = file("a/b");
        // The header is fine, but 5,000 bytes of data from there would reach past the start of the
        // directory. The bound is the directory and not the end of the file.
        overlong.compressed_size = 5000;
        add("data running into the central directory", zip_of({overlong}), 2, "the zip file is damaged");
    }
    // Structure.
    {
        ZipLayout more;
        more.items = {file("a/b")};
        // The end record counts two entries and the directory holds one, so reading the second
        // runs out of directory.
        more.entries_total = 2;
        add("entry count above the entries", make_zip(more), 2, list_damaged);
        ZipLayout disks;
        disks.items = {file("a/b")};
        // The zip holds one entry in total, but the end record says that none are on this disk.
        // Such a difference means the archive is spread over several disks.
        disks.entries_here = 0;
        add("entries on this disk and in total differ", make_zip(disks), 3, "split zip files are not supported");
        ZipLayout other_disk;
        other_disk.items = {file("a/b")};
        other_disk.this_disk = 1;
        add("a second disk", make_zip(other_disk), 3, "split zip files are not supported");
        ZipLayout directory_disk;
        directory_disk.items = {file("a/b")};
        directory_disk.directory_disk = 1;
        add("the directory on another disk", make_zip(directory_disk), 3, "split zip files are not supported");
        ZipLayout past_end;
        past_end.items = {file("a/b")};
        // The directory must end no later than the end record begins, and 1,000 bytes from its
        // offset go beyond that.
        past_end.directory_size = 1000;
        add("a directory past the end record", make_zip(past_end), 2, list_damaged);
        ZipLayout short_directory;
        short_directory.items = {file("a/b")};
        // A central entry has 46 fixed bytes, so 20 cannot hold even one.
        short_directory.directory_size = 20;
        add("a directory too short for its entry", make_zip(short_directory), 2, list_damaged);
        ZipLayout long_name;
        long_name.items = {file("a/b")};
        // 46 bytes cover the fixed part exactly and leave no room for the three bytes of the name.
        // This is a second check, apart from the one for the fixed part.
        long_name.directory_size = 46;
        add("an entry whose name runs past the directory", make_zip(long_name), 2, list_damaged);
        std::string bad_signature = zip_of({file("a/b")});
        bad_signature[lw::test::directory_offset_of(bad_signature)] = 'X';
        add("a central entry without its signature", bad_signature, 2, list_damaged);
        // An end record without a comment takes 22 bytes, so 21 is the longest input that can be
        // refused by length alone.
        add("too short for a zip", std::string(21, '\0'), 2, "this is not a zip file");
        add("no end record", std::string(4000, 'z'), 2, "this is not a zip file");
        ZipLayout comment_short;
        comment_short.items = {file("a/b")};
        comment_short.comment = "abc";
        // A comment of three bytes declared as two ends the record one byte before the end of the
        // file. The record counts only when its comment reaches the end exactly, so both this and
        // the length of four further down are refused.
        comment_short.comment_length = 2;
        add("a comment length short of the end", make_zip(comment_short), 2, "this is not a zip file");
        ZipLayout comment_long;
        comment_long.items = {file("a/b")};
        comment_long.comment = "abc";
        comment_long.comment_length = 4;
        add("a comment length past the end", make_zip(comment_long), 2, "this is not a zip file");
        std::string far = zip_of({file("a/b")});
        // The comment length is a 16-bit field, so the end record can start at most 22 + 65,535 =
        // 65,557 bytes from the end. With 65,536 bytes added it starts at 65,558, one too far.
        far += std::string(65'536, ' ');
        add("an end record too far from the end", far, 2, "this is not a zip file");
    }
    // Kinds that are not supported.
    {
        ZipLayout many;
        many.items = {file("a/b")};
        // In a zip64 archive a field filled with ones says that the real value is held elsewhere.
        // Taken as plain numbers, these would be reported as a damaged list instead of as a kind
        // that is not supported.
        many.entries_total = 0xFFFF;
        add("zip64 entry count", make_zip(many), 3, "this kind of zip file (zip64) is not supported");
        ZipLayout size_marker;
        size_marker.items = {file("a/b")};
        size_marker.directory_size = 0xFFFFFFFF;
        add("zip64 directory size", make_zip(size_marker), 3, "this kind of zip file (zip64) is not supported");
        ZipLayout offset_marker;
        offset_marker.items = {file("a/b")};
        offset_marker.directory_offset = 0xFFFFFFFF;
        add("zip64 directory offset", make_zip(offset_marker), 3, "this kind of zip file (zip64) is not supported");
        for (int field = 0; field < 3; ++field) {
            ZipItem item = file("a/b");
            // This is a zip64 extra field: id 1, then a length of 16, then room for two 8-byte
            // values. Each pass sets one 32-bit field to its marker, and the refusal must come
            // even though the extra field is there.
            item.extra = std::string("\x01\x00\x10\x00", 4) + std::string(16, '\0');
            if (field == 0) item.compressed_size = 0xFFFFFFFF;
            if (field == 1) item.size = 0xFFFFFFFF;
            if (field == 2) item.local_offset = 0xFFFFFFFF;
            add("zip64 entry field " + std::to_string(field), zip_of({item}), 3,
                "this kind of zip file (zip64) is not supported");
        }
        ZipItem secret = file("a/b");
        // Bit 0 of the flags marks an encrypted entry.
        secret.flags = 1;
        add("encryption flag", zip_of({secret}), 3, "the zip file is password-protected");
        // Entries under __MACOSX are not unpacked, but they are still checked for encryption and
        // for zip64 markers, so one of them can refuse the zip.
        ZipItem hidden_secret = file("__MACOSX/a/b");
        hidden_secret.flags = 1;
        add("encryption flag under __MACOSX", zip_of({file("a/b"), hidden_secret}), 3,
            "the zip file is password-protected");
        ZipItem hidden_zip64 = file("__MACOSX/a/b");
        hidden_zip64.size = 0xFFFFFFFF;
        add("zip64 marker under __MACOSX", zip_of({hidden_zip64}), 3, "this kind of zip file (zip64) is not supported");
        ZipItem bzip = file("a/b");
        // The bytes are no deflate stream, yet the code is 3 and not 7: the method is turned down
        // before any contents are read.
        bzip.method = 12;
        bzip.raw = "BZh";
        add("unknown method", zip_of({bzip}), 3, "the zip file uses a kind of compression that is not supported");
    }
    // The caller's list of top folders.
    {
        // The listed folder is present and fine, but one file beside it is enough to refuse the
        // zip. A file at the top has no folder that could match the list.
        Row top_file{"a file at the top", zip_of({file("CorvaneSuite/a.lua"), file("readme.txt")}), 5,
                     "'readme.txt' is not part of what was expected in this zip"};
        top_file.limits.top_names = {"CorvaneSuite", "Lanternway"};
        rows.push_back(top_file);
        Row other_top{"a folder not in the list", zip_of({folder("Other/")}), 5,
                      "'Other' is not part of what was expected in this zip"};
        other_top.limits.top_names = {"CorvaneSuite", "Lanternway"};
        rows.push_back(other_top);
        Row other_case{"a listed folder in another case", zip_of({file("corvanesuite/a.lua")}), 5,
                       "'corvanesuite/a.lua' is not part of what was expected in this zip"};
        // Top names are matched by exact case, unlike the check for duplicates. The message quotes
        // the full name of the entry and not just its top folder.
        other_case.limits.top_names = {"CorvaneSuite"};
        rows.push_back(other_case);
    }
    return rows;
}

// Each limit at its value is accepted and one past it refused.
struct LimitRow {
    std::string what;
    std::string zip;
    // at and past differ in one field and by one unit, so the test shows on which side of the
    // limit the value itself falls.
    ZipLimits at;
    ZipLimits past;
    std::string message;
};

std::vector<LimitRow> limit_rows() {
    std::vector<LimitRow> rows;
    {
        const std::string zip = zip_of({file("a/b"), file("a/c")});
        LimitRow row{"zip bytes", zip, small_limits(), small_limits(), "the zip file is larger than expected"};
        row.at.max_zip_bytes = zip.size();
        row.past.max_zip_bytes = zip.size() - 1;
        rows.push_back(row);
    }
    {
        LimitRow row{"entries", zip_of({folder("a/"), file("a/b"), file("a/c")}), small_limits(), small_limits(),
                     "the zip file has more files than expected"};
        // Folder entries count too: one folder and two files make three, although only two files
        // are written.
        row.at.max_entries = 3;
        row.past.max_entries = 2;
        rows.push_back(row);
    }
    {
        LimitRow row{"file bytes", zip_of({file("a/b", std::string(1000, 'b')), file("a/c", std::string(999, 'c'))}),
                     small_limits(), small_limits(), "a file in the zip is larger than expected"};
        // The larger file has exactly 1,000 bytes, so the limit is inclusive. The other one, at
        // 999, would pass under both values.
        row.at.max_file_bytes = 1000;
        row.past.max_file_bytes = 999;
        rows.push_back(row);
    }
    {
        LimitRow row{"total bytes", zip_of({file("a/b", std::string(1000, 'b')), file("a/c", std::string(999, 'c'))}),
                     small_limits(), small_limits(), "the zip unpacks to more than expected"};
        // The total is 1000 + 999 = 1999, and both files are well below the limit for a single
        // file, so only the sum can refuse the zip.
        row.at.max_total_bytes = 1999;
        row.past.max_total_bytes = 1998;
        rows.push_back(row);
    }
    return rows;
}

class ZipUnpack : public ::testing::Test {
protected:
    void SetUp() override {
        // Deep enough that a name climbing out of the destination would still land in the folder.
        temp.make_dir("outer/inner/box");
        // Only the parent folder is made. The destination itself must be absent, or unpack_zip
        // would stop with code 8 before looking at the zip.
        destination = temp.at("outer/inner/box/payload");
    }
    lw::test::TempFolder temp;
    std::string destination;
};

TEST_F(ZipUnpack, EveryCraftedZipIsRefusedAndLeavesNothing) {
    auto fs = lw::make_real_file_system();
    for (const Row& row : refusal_rows()) {
        SCOPED_TRACE(row.what);
        // The listing covers the whole temporary folder and not just the destination, so a file
        // written outside the destination would show up as well.
        const std::vector<std::string> before = tree_of(temp.path());
        const UnzipOutcome outcome = lw::unpack_zip(*fs, row.zip, destination, row.limits);
        EXPECT_EQ(outcome.code, row.code);
        EXPECT_EQ(outcome.message, row.message);
        // The counts must be zero even for rows that fail while writing, where a first file had
        // already been written and was taken away again.
        EXPECT_EQ(outcome.files, 0);
        EXPECT_EQ(outcome.bytes, 0u);
        EXPECT_TRUE(outcome.top_names.empty());
        EXPECT_EQ(tree_of(temp.path()), before);
    }
}

TEST_F(ZipUnpack, EachLimitHoldsAtItsValueAndRefusesOnePast) {
    auto fs = lw::make_real_file_system();
    for (const LimitRow& row : limit_rows()) {
        SCOPED_TRACE(row.what);
        // The refused run comes first and must leave no destination behind, because the accepted
        // run uses the same path. That one does create it, so it is removed before the next row.
        const UnzipOutcome past = lw::unpack_zip(*fs, row.zip, destination, row.past);
        EXPECT_EQ(past.code, 6);
        EXPECT_EQ(past.message, row.message);
        EXPECT_FALSE(std::filesystem::exists(destination));
        const UnzipOutcome at = lw::unpack_zip(*fs, row.zip, destination, row.at);
        EXPECT_EQ(at.code, 0) << at.message;
        std::filesystem::remove_all(destination);
    }
}

TEST_F(ZipUnpack, ZipCutAnywhereIsRefusedAndLeavesNothing) {
    auto fs = lw::make_real_file_system();
    ZipLayout layout;
    layout.items = {folder("a/"), file("a/b", std::string(3000, 'x')), file("a/c", "stored", 0)};
    layout.comment = "release";
    const std::string zip = make_zip(layout);
    const std::vector<std::string> before = tree_of(temp.path());
    // Lengths run from 0 up to one byte less than the whole. The end record stands last with its
    // comment, so any cut breaks it, and all of them give the same message. Cutting only the
    // comment is enough, as its declared length then passes the end.
    for (std::size_t length = 0; length < zip.size(); ++length) {
        SCOPED_TRACE(length);
        const UnzipOutcome cut = lw::unpack_zip(*fs, std::string_view(zip).substr(0, length), destination, {});
        EXPECT_EQ(cut.code, 2);
        EXPECT_EQ(cut.message, "this is not a zip file");
        // The same bytes gone from the middle instead: the end record is whole, the offsets are not.
        const std::string gap = zip.substr(0, length / 2) + zip.substr(length / 2 + (zip.size() - length));
        // The hole has the same total length as the cut: for a zip of 100 bytes and a length of
        // 60, bytes 30 to 69 are gone. Which check refuses it depends on where the hole falls, so
        // only a code other than 0 and an unchanged tree are asked for.
        const UnzipOutcome hole = lw::unpack_zip(*fs, gap, destination, {});
        EXPECT_NE(hole.code, 0);
        EXPECT_EQ(tree_of(temp.path()), before);
    }
}

TEST_F(ZipUnpack, ReleaseUnpacksExactlyItsEntries) {
    auto fs = lw::make_real_file_system();
    // 70,000 bytes are more than the 32 KiB window of deflate, so the output cannot come from a
    // single window.
    const std::string big(70'000, 'L');
    ZipItem with_extra = file("Lanternway/Lanternway.toc", "## X-Corvane-StandIn: 1\n", 0);
    with_extra.extra = std::string("UT\x05\x00\x01\x00\x00\x00\x00", 9);
    // The local header has an extra field with a length of its own. The data starts after it, so a
    // reader that assumed no extra bytes would take the wrong ones as contents.
    with_extra.local_extra = std::string("UT\x05\x00\x01\x00\x00\x00\x00", 9);
    with_extra.comment = "entry comment";
    ZipItem descriptor_flag = file("CorvaneSuite/Data/big.lua", big);
    descriptor_flag.flags = 0x0808;  // data descriptor and UTF-8 names change nothing here
    ZipLayout layout;
    layout.items = {folder("CorvaneSuite/"),
                    file("CorvaneSuite/CorvaneSuite.toc", "## Version: 1.2.0\n"),
                    descriptor_flag,
                    file("CorvaneSuite/empty.lua", ""),
                    file("CorvaneSuite/empty-stored.lua", "", 0),
                    folder("CorvaneSuite/Empty/"),
                    file("__MACOSX/CorvaneSuite/._x", "resource fork"),
                    with_extra};
    // 65,535 is the longest comment a zip can have, so the end record lies as far from the end as
    // it may, and the search has to go back the full distance.
    layout.comment = std::string(65'535, 'c');
    // A signature inside the comment whose own length does not reach the end is passed over.
    layout.comment.replace(100, 4, std::string("PK\x05\x06", 4));
    const std::string zip = make_zip(layout);
    ZipLimits limits;
    // __MACOSX is not in this list and the zip is accepted all the same, since those entries are
    // dropped before the top names are compared.
    limits.top_names = {"CorvaneSuite", "Lanternway"};
    const UnzipOutcome outcome = lw::unpack_zip(*fs, zip, destination, limits);
    ASSERT_EQ(outcome.code, 0) << outcome.message;
    EXPECT_EQ(outcome.message, "unpacked");
    // Two files under CorvaneSuite with contents, two empty ones and the Lanternway TOC make five.
    // Folder entries and the __MACOSX file are not counted. The bytes are the unpacked sizes: 18
    // and 24 for the two TOC files, 70,000 for the big one.
    EXPECT_EQ(outcome.files, 5);
    EXPECT_EQ(outcome.bytes, 18u + big.size() + 24u);
    EXPECT_EQ(outcome.top_names, (std::vector<std::string>{"CorvaneSuite", "Lanternway"}));
    // CorvaneSuite/Data has no entry of its own and is made as the parent of its file, whereas
    // CorvaneSuite/Empty exists only because of its folder entry.
    EXPECT_EQ(tree_of(temp.path()),
              (std::vector<std::string>{
                  "outer", "outer/inner", "outer/inner/box", "outer/inner/box/payload",
                  "outer/inner/box/payload/CorvaneSuite", "outer/inner/box/payload/CorvaneSuite/CorvaneSuite.toc",
                  "outer/inner/box/payload/CorvaneSuite/Data", "outer/inner/box/payload/CorvaneSuite/Data/big.lua",
                  "outer/inner/box/payload/CorvaneSuite/Empty", "outer/inner/box/payload/CorvaneSuite/empty-stored.lua",
                  "outer/inner/box/payload/CorvaneSuite/empty.lua", "outer/inner/box/payload/Lanternway",
                  "outer/inner/box/payload/Lanternway/Lanternway.toc"}));
    EXPECT_EQ(lw::test::TempFolder::read(destination + "/CorvaneSuite/Data/big.lua"), big);
    EXPECT_EQ(lw::test::TempFolder::read(destination + "/Lanternway/Lanternway.toc"), "## X-Corvane-StandIn: 1\n");
    EXPECT_EQ(lw::test::TempFolder::read(destination + "/CorvaneSuite/empty.lua"), "");
}

// What the central directory does not ask for is not looked at: a folder entry's own sizes and
// method, directory bytes past the counted entries, link-like modes from hosts other than Unix.
TEST_F(ZipUnpack, OnlyWhatTheDirectoryCountsAndAsksForIsUnpacked) {
    auto fs = lw::make_real_file_system();
    ZipItem with_data = folder("d/");
    with_data.data = "hidden";
    ZipItem odd_method = folder("e/");
    // Method 12 refuses a zip when a file uses it. On a folder entry it is ignored, because a
    // folder has no contents to unpack.
    odd_method.method = 12;
    odd_method.raw = "zz";
    ZipItem from_dos = file("d/dos", "plain", 0);
    from_dos.made_by = 20;  // MS-DOS host: the mode bits mean nothing
    // 0xA1FF is octal 0120777, the same link mode that is refused for an entry made on Unix. The
    // upper byte of made_by names the host and is 0 here, so the entry is unpacked as a plain
    // file.
    from_dos.external = 0xA1FF0000u;
    ZipLayout layout;
    layout.items = {with_data, file("d/x"), odd_method, from_dos, file("d/uncounted")};
    // The directory holds five entries and the end record counts four, so d/uncounted is never
    // read. A count above the entries is refused, but one below them is accepted.
    layout.entries_total = 4;
    const UnzipOutcome outcome = lw::unpack_zip(*fs, make_zip(layout), destination, small_limits());
    ASSERT_EQ(outcome.code, 0) << outcome.message;
    EXPECT_EQ(outcome.files, 2);
    EXPECT_EQ(outcome.bytes, 9u + 5u);
    EXPECT_EQ(outcome.top_names, (std::vector<std::string>{"d", "e"}));
    EXPECT_EQ(tree_of(destination), (std::vector<std::string>{"d", "d/dos", "d/x", "e"}));
    EXPECT_EQ(lw::test::TempFolder::read(destination + "/d/dos"), "plain");
}

TEST_F(ZipUnpack, EmptyZipMakesAnEmptyDestination) {
    auto fs = lw::make_real_file_system();
    // A zip with no entries is just the 22-byte end record. It is valid, and success means that
    // the destination exists afterwards even with nothing in it.
    const std::string empty = make_zip({});
    ASSERT_EQ(empty.size(), 22u);
    const UnzipOutcome outcome = lw::unpack_zip(*fs, empty, destination, {});
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.files, 0);
    EXPECT_TRUE(outcome.top_names.empty());
    EXPECT_TRUE(std::filesystem::is_directory(destination));
    EXPECT_TRUE(lw::test::TempFolder::names_in(destination).empty());
}

TEST_F(ZipUnpack, ExistingDestinationIsLeftAlone) {
    auto fs = lw::make_real_file_system();
    // The write makes the destination before the run. The refusal must leave this file in place,
    // so the clean-up after a failure may not touch a folder that the run did not make itself.
    temp.write("outer/inner/box/payload/keep.txt", "mine");
    const UnzipOutcome outcome = lw::unpack_zip(*fs, zip_of({file("a/b")}), destination, {});
    EXPECT_EQ(outcome.code, 8);
    EXPECT_EQ(outcome.message, "the folder to unpack into is already there");
    EXPECT_EQ(lw::test::TempFolder::read(destination + "/keep.txt"), "mine");
    // An empty path gets the same code, so it is not taken as the current folder.
    EXPECT_EQ(lw::unpack_zip(*fs, zip_of({file("a/b")}), "", {}).code, 8);
}

TEST_F(ZipUnpack, WriteFailuresRemoveTheDestination) {
    struct FaultRow {
        std::string what;
        lw::test::FsOp op;
        // n counts the calls of that one operation, starting at 1. The rows therefore depend on
        // the order of the entries in the zip and on when folders are made: the first make_dirs is
        // the destination, the second the folder entry, and the third a file's parent, which is
        // reported as a failed write.
        int n;
        std::string message;
    };
    const std::vector<FaultRow> rows = {
        {"destination", lw::test::FsOp::make_dirs, 1, "the folder to unpack into could not be made"},
        {"folder entry", lw::test::FsOp::make_dirs, 2, "a folder could not be made while unpacking"},
        {"parent of a file", lw::test::FsOp::make_dirs, 3, "a file could not be written while unpacking"},
        {"first file", lw::test::FsOp::write_new_file, 1, "a file could not be written while unpacking"},
        {"second file", lw::test::FsOp::write_new_file, 2, "a file could not be written while unpacking"},
    };
    const std::string zip = zip_of({folder("a/"), file("a/b"), file("c/d"), file("c/e")});
    const std::vector<std::string> before = tree_of(temp.path());
    for (const FaultRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row needs a new file system object, since the count of calls would otherwise carry
        // on from the row before.
        lw::test::FaultyFileSystem fs;
        fs.fail_nth(row.op, row.n);
        const UnzipOutcome outcome = lw::unpack_zip(fs, zip, destination, {});
        EXPECT_EQ(outcome.code, 9);
        EXPECT_EQ(outcome.message, row.message);
        EXPECT_EQ(outcome.files, 0);
        EXPECT_EQ(outcome.bytes, 0u);
        // With the second file failing, the first is already on disk. Comparing the whole tree
        // shows that it goes together with the folders made for it.
        EXPECT_EQ(tree_of(temp.path()), before);
    }
}

TEST_F(ZipUnpack, SomethingPlantedInTheDestinationIsNotWrittenThrough) {
    auto fs = lw::make_real_file_system();
    // The target lies outside the destination, so a write that followed the link would change a
    // file the zip has no business with.
    const std::string victim = temp.write("victim.txt", "untouched");
    lw::test::FaultyFileSystem planting;
    // Between the destination being made and the file being written, someone links the target.
    planting.before_nth(lw::test::FsOp::write_new_file, 1,
                        [&] { std::filesystem::create_symlink(victim, destination + "/a/b"); });
    const UnzipOutcome outcome = lw::unpack_zip(planting, zip_of({file("a/b")}), destination, {});
    // The new file may not take a name that already exists, even when that name is a link, so the
    // write fails. Removing the destination afterwards takes away the link and leaves its target
    // as it was.
    EXPECT_EQ(outcome.code, 9);
    EXPECT_EQ(lw::test::TempFolder::read(victim), "untouched");
    EXPECT_FALSE(std::filesystem::exists(destination));
}

TEST_F(ZipUnpack, ZipFileIsReadOnceWithItsCap) {
    auto fs = lw::make_real_file_system();
    const std::string zip = zip_of({file("a/b")});
    const std::string path = temp.write("release.zip", zip);
    temp.make_dir("a-folder.zip");
    struct FileRow {
        std::string what;
        std::string path;
        // The cap is the largest size accepted: a cap equal to the size of the zip passes, and one
        // byte less is refused with the same code as the limits in unpack_zip.
        std::uint64_t cap;
        int code;
        std::string message;
    };
    const std::vector<FileRow> rows = {
        {"missing", temp.at("missing.zip"), 1000, 1, "the zip file could not be found or read"},
        {"a folder", temp.at("a-folder.zip"), 1000, 1, "the zip file could not be found or read"},
        {"over the cap", path, zip.size() - 1, 6, "the zip file is larger than expected"},
        {"at the cap", path, zip.size(), 0, ""},
    };
    for (const FileRow& row : rows) {
        SCOPED_TRACE(row.what);
        const lw::ZipFileRead read = lw::read_zip_file(*fs, row.path, row.cap);
        EXPECT_EQ(read.code, row.code);
        EXPECT_EQ(read.message, row.message);
        // A failed read must hand back no bytes, so a caller cannot go on with part of a file.
        EXPECT_EQ(read.bytes, row.code == 0 ? zip : "");
    }
    lw::test::FaultyFileSystem failing;
    // Here the file is found and measured, and only the reading fails. The message therefore says
    // that it could not be read, without the words about finding it.
    failing.fail_nth(lw::test::FsOp::read_prefix, 1);
    EXPECT_EQ(lw::read_zip_file(failing, path, 1000).message, "the zip file could not be read");
    // A file that grows after it was measured is still cut at the cap.
    lw::test::FaultyFileSystem growing;
    growing.before_nth(lw::test::FsOp::read_prefix, 1, [&] { temp.write("release.zip", zip + std::string(50, 'g')); });
    // The cap leaves 10 bytes to spare when the file is measured, then 50 are added before the
    // read. The size alone would let it pass, so what was read has to be held against the cap
    // again.
    EXPECT_EQ(lw::read_zip_file(growing, path, zip.size() + 10).code, 6);

    // The step before left a longer file under this name, so the good zip is written back first.
    temp.write("release.zip", zip);
    const UnzipOutcome from_file = lw::unpack_zip_file(*fs, path, destination, {});
    EXPECT_EQ(from_file.code, 0) << from_file.message;
    EXPECT_EQ(lw::unpack_zip_file(*fs, temp.at("missing.zip"), temp.at("elsewhere"), {}).code, 1);
    // The run from the good zip has made the destination by now. Code 8 in place of 1 shows that
    // the destination is checked before the zip file is opened.
    EXPECT_EQ(lw::unpack_zip_file(*fs, temp.at("missing.zip"), destination, {}).code, 8);
    // The signature of an end record alone is too short to be one. The file can be read, so the
    // refusal comes from the zip check, and no destination may be made for it.
    const std::string short_path = temp.write("short.zip", std::string("PK\x05\x06", 4));
    const UnzipOutcome too_short = lw::unpack_zip_file(*fs, short_path, temp.at("short"), {});
    EXPECT_EQ(too_short.code, 2);
    EXPECT_EQ(too_short.message, "this is not a zip file");
    EXPECT_FALSE(std::filesystem::exists(temp.at("short")));
}

}  // namespace
