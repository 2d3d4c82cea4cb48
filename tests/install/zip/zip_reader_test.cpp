/*
 * Checks the reading side of the zip code on bytes held in memory: splitting entry names,
 * inflating one entry, and building the listing from the central directory. Archives come from
 * make_zip, so a test knows each offset, size and checksum it expects. Reading an entry's data
 * takes the listing's directory offset and one of its entries, so the listing has to be read
 * first.
 */
#include "install/zip/zip_reader.h"
#include "core/base/ascii_case.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/install/zip/zip_writer.h"

namespace {

using lw::test::make_zip;
using lw::test::ZipItem;
using lw::test::ZipLayout;

TEST(ZipReader, NamesSplitIntoPlainComponents) {
    struct Case {
        std::string name;
        bool plain;
        std::string first;
    };
    // A name is plain when each component between slashes is non-empty, is neither . nor .., and
    // holds no backslash, colon or control byte below a space. Bytes above ASCII and 0x7f are let
    // through. A trailing slash also fails here, since it leaves an empty last component.
    const std::vector<Case> cases = {
        {"a", true, "a"},
        {"CorvaneSuite/Data/x.lua", true, "CorvaneSuite"},
        {"a b/\xc3\xa9", true, "a b"},
        {"", false, ""},
        {"/a", false, ""},
        {"a/", false, ""},
        {"a//b", false, ""},
        {"..", false, ""},
        {"a/./b", false, ""},
        {"a/b\\c", false, ""},
        {"a/C:", false, ""},
        {std::string("a/\x7f"), true, "a"},
        {std::string("a\nb"), false, ""},
        {std::string("a/b\0c", 5), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string first;
        EXPECT_EQ(lw::split_zip_name(c.name, first), c.plain);
        // The first component is compared only for plain names; its content after a refusal is not
        // promised.
        if (c.plain) {
            EXPECT_EQ(first, c.first);
        }
    }
    // Only A to Z change. The two bytes of the accented capital stay as they are, so UTF-8 names
    // are not folded beyond ASCII.
    EXPECT_EQ(lw::ascii_lowered("AbZ\xc3\x89_9"), "abz\xc3\x89_9");
}

TEST(ZipReader, InflateGivesExactlyTheDeclaredSize) {
    const std::string text(10'000, 'k');
    // Two bytes in front of the stream make the offset count: reading from 0 would not find
    // deflate data.
    const std::string packed = "xx" + lw::test::deflate_raw(text);
    std::string out;
    EXPECT_TRUE(lw::inflate_entry(packed, 2, static_cast<std::uint32_t>(packed.size() - 2), 10'000, out));
    EXPECT_EQ(out, text);
    // The declared size must match exactly, so one byte less and one byte more both fail. The two
    // calls after these ask for a range that ends one byte past the buffer, once through the
    // length and once through the offset.
    EXPECT_FALSE(lw::inflate_entry(packed, 2, static_cast<std::uint32_t>(packed.size() - 2), 9'999, out));
    EXPECT_FALSE(lw::inflate_entry(packed, 2, static_cast<std::uint32_t>(packed.size() - 2), 10'001, out));
    EXPECT_FALSE(lw::inflate_entry(packed, 2, static_cast<std::uint32_t>(packed.size() - 1), 10'000, out));
    EXPECT_FALSE(lw::inflate_entry(packed, 3, static_cast<std::uint32_t>(packed.size() - 2), 10'000, out));
    const std::string empty = lw::test::deflate_raw("");
    EXPECT_TRUE(lw::inflate_entry(empty, 0, static_cast<std::uint32_t>(empty.size()), 0, out));
    EXPECT_TRUE(out.empty());
    // An empty file still has a short deflate stream. No input at all is not a stream, so it fails
    // although no output was asked for.
    EXPECT_FALSE(lw::inflate_entry(empty, 0, 0, 0, out));
}

TEST(ZipReader, ListingKeepsTheCentralDirectoryValues) {
    ZipItem stored;
    stored.name = "b/s";
    stored.data = "stored";
    stored.method = 0;
    ZipItem folder;
    folder.name = "a/";
    folder.method = 0;
    ZipItem packed;
    packed.name = "a/p";
    packed.data = std::string(300, 'p');
    ZipItem fork;
    fork.name = "__MACOSX/._p";
    fork.data = "fork";
    ZipLayout layout;
    // The __MACOSX entry stands before the last one, so the listing must skip it and go on: four
    // items give three entries.
    layout.items = {stored, folder, fork, packed};
    const std::string zip = make_zip(layout);
    const lw::ZipListing listing = lw::read_zip_listing(zip, lw::ZipLimits{});
    ASSERT_EQ(listing.code, 0) << listing.message;
    ASSERT_EQ(listing.entries.size(), 3u);
    EXPECT_EQ(listing.entries[0].name, "b/s");
    EXPECT_EQ(listing.entries[0].method, 0);
    EXPECT_EQ(listing.entries[0].size, 6u);
    EXPECT_EQ(listing.entries[0].local_offset, 0u);
    // The trailing slash is dropped from the name and kept as the folder_entry flag.
    EXPECT_EQ(listing.entries[1].name, "a");
    EXPECT_TRUE(listing.entries[1].folder_entry);
    EXPECT_EQ(listing.entries[2].name, "a/p");
    EXPECT_EQ(listing.entries[2].method, 8);
    EXPECT_EQ(listing.entries[2].crc, lw::test::crc_of(packed.data));
    EXPECT_EQ(listing.entries[2].size, 300u);
    EXPECT_LT(listing.entries[2].compressed_size, 300u);
    // The top names are sorted and hold no repeats: b comes first in the zip, and a has two
    // entries.
    EXPECT_EQ(listing.top_names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(listing.directory_offset, lw::test::directory_offset_of(zip));
    std::string data;
    EXPECT_EQ(lw::read_entry_data(zip, listing.directory_offset, listing.entries[2], data).code, 0);
    EXPECT_EQ(data, packed.data);
}

// Names up to 64 KiB of one-letter folders: the check for a file on another entry's path walks
// each name once, however deep; a lookup per folder, each hashing its whole path, would take
// minutes here.
TEST(ZipReader, DeepNamesAreCheckedInOnePass) {
    std::string deep = "CorvaneSuite";
    // The start is 12 bytes long and each step adds 2, so the loop ends at exactly 65,000. With
    // the file name added, the path still fits the 16-bit name length of a zip entry.
    while (deep.size() < 65'000)
        deep += "/a";
    ZipLayout layout;
    for (int i = 0; i < 60; ++i) {
        ZipItem item;
        item.name = deep + "/f" + std::to_string(i);
        item.method = 0;
        layout.items.push_back(item);
    }
    const lw::ZipListing listing = lw::read_zip_listing(make_zip(layout), lw::ZipLimits{});
    EXPECT_EQ(listing.code, 0) << listing.message;
    EXPECT_EQ(listing.entries.size(), 60u);

    ZipItem inside;
    // After the 12-byte start, slashes sit at even positions and letters at odd ones. A cut at
    // 40,000 therefore ends on position 39,999, a letter, and names a whole folder; the assertion
    // guards this if the lengths change.
    inside.name = deep.substr(0, 40'000);
    inside.method = 0;
    ASSERT_EQ(inside.name.back(), 'a');
    // The clashing file comes last, after the 60 entries that pass through it, so the check cannot
    // rely on files being listed before what lies below them.
    layout.items.push_back(inside);
    const lw::ZipListing clash = lw::read_zip_listing(make_zip(layout), lw::ZipLimits{});
    EXPECT_EQ(clash.code, 4);
    EXPECT_EQ(clash.message,
              "the zip file holds '" + inside.name + "' as both a file and a folder; nothing was unpacked");
}

}  // namespace
