/*
 * Checks how one price cache file is laid out and handled on disk: a head line with the magic,
 * three whole numbers and an optional tag, then a line feed and the raw body. The CacheHead tests
 * feed the head reader and the head writer with strings alone. The CacheFile tests go through
 * write_cache_entry and read_cache_entry, which reach the folder price-v2 by way of the file
 * system and the store given to a client. Each of them works in a temporary folder of its own, and
 * a fault is set just before the call that should meet it.
 */
#include "prices/cache/cache_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::TempFolder;

// The members are built in this order and each needs those before it: store takes fs.get() and the
// path of temp, and client takes the address of store. With store above fs it would be given a
// pointer that is not made yet.
struct CacheFolder {
    TempFolder temp;
    std::unique_ptr<IFileSystem> fs = make_real_file_system();
    HubStore store{fs.get(), temp.path()};
    V2PriceClient client{false, fs.get(), &store};

    std::string path(const std::string& name) const { return temp.at("price-v2/" + name); }
    // Puts the text on disk without write_cache_entry, so a test can store heads that the writer
    // would not produce.
    std::string write(const std::string& name, const std::string& text) const {
        return temp.write("price-v2/" + name, text);
    }
    bool exists(const std::string& name) const { return fs->exists(path(name)); }
};

TEST(CacheHead, Lines) {
    const std::string tag256(256, 't');
    // Fifteen digits are the most a number may have; such values stay below 2^53, so a double
    // holds them exactly and EXPECT_EQ can compare them. Between two numbers a space must come
    // first and more blanks may follow: "1 \t2" reads, "1\t2" does not. After the third number one
    // space is dropped and the rest is the tag, so two spaces before abc give " abc".
    const struct {
        std::string text;
        bool read;
        double fetched;
        double newest;
        double oldest;
        std::string etag;
    } cases[] = {
        {"CH2 1 2 3\nbody", true, 1, 2, 3, ""},
        {"CH2 1 2 3 \n", true, 1, 2, 3, ""},
        {"CH2 1 2 3 \"abc\"\n", true, 1, 2, 3, "\"abc\""},
        {"CH2 1 2 3  abc\n", true, 1, 2, 3, " abc"},
        {"CH2 1 2 3 W/\"x y\"\n", true, 1, 2, 3, "W/\"x y\""},
        {"CH2  \t\r1 \t2 3\n", true, 1, 2, 3, ""},
        {"CH2 0 0 0\n", true, 0, 0, 0, ""},
        {"CH2 999999999999999 1700000000 1699000000\n", true, 999'999'999'999'999, 1'700'000'000, 1'699'000'000, ""},
        {"CH2 1 2 3 " + tag256 + "\n", true, 1, 2, 3, tag256},
        // Refused: no line feed, the magic, signs, fractions, exponents, leading zeros, a tab or a
        // second byte where the one space must stand, sixteen digits, a missing number, a long or
        // unprintable tag, a carriage return before the line feed.
        {"", false, 0, 0, 0, ""},
        {"CH2 1 2 3", false, 0, 0, 0, ""},
        {"CH1 1 2 3\n", false, 0, 0, 0, ""},
        {"ch2 1 2 3\n", false, 0, 0, 0, ""},
        {"CH21 2 3\n", false, 0, 0, 0, ""},
        {"CH2 -1 2 3\n", false, 0, 0, 0, ""},
        {"CH2 1 2.0 3\n", false, 0, 0, 0, ""},
        {"CH2 1 2 3.5\n", false, 0, 0, 0, ""},
        {"CH2 1 2 3e5\n", false, 0, 0, 0, ""},
        {"CH2 1 2 3E5\n", false, 0, 0, 0, ""},
        {"CH2 01 2 3\n", false, 0, 0, 0, ""},
        {"CH2 1\t2 3\n", false, 0, 0, 0, ""},
        {"CH2 1 2\t3\n", false, 0, 0, 0, ""},
        {"CH2 1 2 3\tx\n", false, 0, 0, 0, ""},
        {"CH2 1000000000000000 2 3\n", false, 0, 0, 0, ""},
        {"CH2 1 2\n", false, 0, 0, 0, ""},
        {"CH2 1 2 \n", false, 0, 0, 0, ""},
        {"CH2 1 2 x\n", false, 0, 0, 0, ""},
        {"CH2 1 2 3 " + tag256 + "t\n", false, 0, 0, 0, ""},
        {"CH2 1 2 3 a\x01\n", false, 0, 0, 0, ""},
        {"CH2 1 2 3\r\n", false, 0, 0, 0, ""},
        {"\nCH2 1 2 3\n", false, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        const std::optional<CacheHead> head = parse_cache_head(c.text);
        EXPECT_EQ(head.has_value(), c.read) << c.text;
        // A wrong verdict is already reported above. This test keeps a missing head from being
        // dereferenced and lets the loop go on to the next case.
        if (head && c.read) {
            EXPECT_EQ(head->fetched, c.fetched) << c.text;
            EXPECT_EQ(head->newest, c.newest) << c.text;
            EXPECT_EQ(head->oldest, c.oldest) << c.text;
            EXPECT_EQ(head->etag, c.etag) << c.text;
            // In "CH2 1 2 3\nbody" the line feed is at index 9, so the body starts at 10.
            EXPECT_EQ(head->body_start, c.text.find('\n') + 1) << c.text;
        }
    }
}

TEST(CacheHead, LineFeedAtIndex400AndNoFurther) {
    const std::string start = "CH2 1 2 3 ";
    // The start is 10 bytes, so 390 tag bytes put the line feed at index 400. That is still within
    // reach, which leaves the tag limit of 256 as the reason for the refusal.
    const std::string at400 = start + std::string(400 - start.size(), 't') + "\nbody";
    ASSERT_EQ(at400.find('\n'), 400u);
    EXPECT_FALSE(parse_cache_head(at400));  // a tag of 390 bytes is too long
    // 3 bytes of magic, 392 blanks and the 5 bytes of "1 2 3" put the line feed at index 400
    // again, this time with no tag to refuse.
    const std::string blanks = "CH2" + std::string(400 - 8, ' ') + "1 2 3\nbody";
    ASSERT_EQ(blanks.find('\n'), 400u);
    EXPECT_TRUE(parse_cache_head(blanks));
    // One more blank moves the line feed to index 401, and the same head is no longer read.
    EXPECT_FALSE(parse_cache_head("CH2 " + blanks.substr(3)));
}

TEST(CacheHead, WrittenLine) {
    // Fractions are cut off, not rounded: 1700000000.9 becomes 1700000000. The reader refuses a
    // number with a fraction, so writing one would make the file unreadable.
    CacheEntry entry{
        "\"tag\"", "{}", 1700000000.9, 1699999999.5, 5,
    };
    EXPECT_EQ(cache_head_line(entry), "CH2 1700000000 1699999999 5 \"tag\"\n");
    // A tag that the reader would refuse is left out together with its space, so the line still
    // reads and only the tag is lost.
    entry.etag = std::string(257, 't');
    EXPECT_EQ(cache_head_line(entry), "CH2 1700000000 1699999999 5\n");
    entry.etag = "a\tb";
    EXPECT_EQ(cache_head_line(entry), "CH2 1700000000 1699999999 5\n");
    entry.etag = "";
    EXPECT_EQ(cache_head_line(entry), "CH2 1700000000 1699999999 5\n");
}

TEST(CacheFile, WritesAndReadsBack) {
    CacheFolder cache;
    // The body holds a line feed of its own. Only the first one in the file ends the head; the
    // rest belongs to the body and must come back unchanged.
    const CacheEntry entry{"W/\"1\"", "{\"format\":2}\nsecond line", 1'700'000'000, 1'699'000'000, 1'698'000'000};
    ASSERT_TRUE(write_cache_entry(cache.client, "us-catalog.v2", entry));
    EXPECT_EQ(TempFolder::read(cache.path("us-catalog.v2")),
              "CH2 1700000000 1699000000 1698000000 W/\"1\"\n{\"format\":2}\nsecond line");
    const std::optional<CacheEntry> back = read_cache_entry(cache.client, "us-catalog.v2");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->etag, entry.etag);
    EXPECT_EQ(back->body, entry.body);
    EXPECT_EQ(back->fetched, entry.fetched);
    EXPECT_EQ(back->newest, entry.newest);
    EXPECT_EQ(back->oldest, entry.oldest);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(TempFolder::names_in(cache.temp.at("price-v2")), std::vector<std::string>{"us-catalog.v2"});

    // Refused names are neither written nor read.
    EXPECT_FALSE(write_cache_entry(cache.client, "us-catalog.v3", entry));
    // Ending in an accepted name is not enough: the whole name must match, so a path that climbs
    // out of the folder is refused.
    EXPECT_FALSE(write_cache_entry(cache.client, "../us-catalog.v2", entry));
    // The head is good, so the name alone causes the refusal. A file under a refused name is not
    // removed by the read either.
    cache.write("xx-catalog.v2", "CH2 1 2 3\n{}");
    EXPECT_FALSE(read_cache_entry(cache.client, "xx-catalog.v2"));
    EXPECT_TRUE(cache.exists("xx-catalog.v2"));
    // An accepted name without a file gives the same empty result.
    EXPECT_FALSE(read_cache_entry(cache.client, "eu-catalog.v2"));
}

TEST(CacheFile, BadFilesAreRemovedOnReading) {
    CacheFolder cache;
    // Each round writes the file anew, because the read of the round before has removed it.
    for (const std::string text : {"", "no head line\n{}", "CH2 -1 2 3\n{}", "CH2 1 2 3", "CH2 01 2 3\n"}) {
        cache.write("eu-houses.v2", text);
        EXPECT_FALSE(read_cache_entry(cache.client, "eu-houses.v2")) << text;
        EXPECT_FALSE(cache.exists("eu-houses.v2")) << text;
    }
    // One byte over the limit.
    std::string longest = "CH2 1 2 3\n";
    // The head takes 10 bytes, so this many blanks bring the file exactly to the limit, which is
    // still read.
    longest.append(cache_file_max_bytes - longest.size(), ' ');
    cache.write("eu-houses.v2", longest);
    const std::optional<CacheEntry> at_limit = read_cache_entry(cache.client, "eu-houses.v2");
    ASSERT_TRUE(at_limit);
    EXPECT_EQ(at_limit->body.size(), cache_file_max_bytes - 10);
    cache.write("eu-houses.v2", longest + " ");
    EXPECT_FALSE(read_cache_entry(cache.client, "eu-houses.v2"));
    EXPECT_FALSE(cache.exists("eu-houses.v2"));
}

TEST(CacheFile, AReadThatFailsRemovesTheFile) {
    TempFolder temp;
    test::FaultyFileSystem fs;
    HubStore store{&fs, temp.path()};
    const V2PriceClient client{false, &fs, &store};
    temp.write("price-v2/us-catalog.v2", "CH2 1 2 3\n{}");
    // The file itself is good, so its removal follows from the failed read alone.
    fs.fail_nth(test::FsOp::read_prefix, 1);
    EXPECT_FALSE(read_cache_entry(client, "us-catalog.v2"));
    EXPECT_FALSE(fs.exists(temp.at("price-v2/us-catalog.v2")));
}

TEST(CacheFile, AFailedWriteLeavesTheOldFile) {
    TempFolder temp;
    test::FaultyFileSystem fs;
    HubStore store{&fs, temp.path()};
    const V2PriceClient client{false, &fs, &store};
    const std::string path = temp.write("price-v2/us-catalog.v2", "CH2 1 2 3\nold");
    const CacheEntry entry{"", "new", 4, 5, 6};
    // The first fault hits while the new text is being stored, the second when it is about to
    // replace the old file. In both cases the old text must survive and no temporary file may
    // stay.
    for (const test::FsOp op : {test::FsOp::write_new_file, test::FsOp::rename}) {
        // Drops what is left of the round before, so that each round meets one fault only.
        fs.clear_faults();
        fs.fail_nth(op, 1);
        EXPECT_FALSE(write_cache_entry(client, "us-catalog.v2", entry));
        EXPECT_EQ(TempFolder::read(path), "CH2 1 2 3\nold");
        EXPECT_EQ(TempFolder::names_in(temp.at("price-v2")), std::vector<std::string>{"us-catalog.v2"});
    }
    // A folder that cannot be made.
    TempFolder other;
    HubStore other_store{&fs, other.path()};
    fs.clear_faults();
    fs.fail_nth(test::FsOp::make_dirs, 1);
    EXPECT_FALSE(write_cache_entry(V2PriceClient{false, &fs, &other_store}, "us-catalog.v2", entry));
}

TEST(CacheFile, NothingIsTouchedInAnUnsafeFolder) {
    TempFolder temp;
    const std::string data = temp.make_dir("World of Warcraft/_classic_era_/data");
    // A read in a safe folder would remove a file with this text, so its survival shows that the
    // folder was left alone.
    const std::string file = temp.write("World of Warcraft/_classic_era_/data/price-v2/us-catalog.v2", "bad head");
    std::unique_ptr<IFileSystem> fs = make_real_file_system();
    HubStore store{fs.get(), data};
    ASSERT_FALSE(store.folder_is_safe());
    const V2PriceClient client{false, fs.get(), &store};
    EXPECT_FALSE(read_cache_entry(client, "us-catalog.v2"));
    // No file has this name yet, so a write that went through would show up as a second name in
    // the listing below.
    EXPECT_FALSE(write_cache_entry(client, "eu-catalog.v2", CacheEntry{}));
    remove_cache_file(client, "us-catalog.v2");
    EXPECT_EQ(TempFolder::read(file), "bad head");
    EXPECT_EQ(TempFolder::names_in(temp.at("World of Warcraft/_classic_era_/data/price-v2")),
              std::vector<std::string>{"us-catalog.v2"});
    // Nor without a file system or a store.
    EXPECT_FALSE(read_cache_entry(V2PriceClient{false, nullptr, &store}, "us-catalog.v2"));
    EXPECT_FALSE(read_cache_entry(V2PriceClient{false, fs.get(), nullptr}, "us-catalog.v2"));
}

}  // namespace
}  // namespace lw
