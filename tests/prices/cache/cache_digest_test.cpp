/*
 * Checks the digest files kept beside cached price files. write_canonical_entry stores an entry
 * and then a digest of its exact bytes, and cache_digest_matches later tells whether given bytes
 * are still the ones that digest was made for. Plain writes leave no digest, and removal and the
 * sweep take a digest away with its file. Links, odd folders and failed writes are tried as well,
 * and the last test pins the form of the bodies the digest stands for.
 */
#include "prices/cache/cache_digest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "prices/cache/cache_file.h"
#include "prices/cache/cache_sweep.h"
#include "prices/cache/canonical_bodies.h"
#include "tests/prices/price_texts.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::TempFolder;
using test::test_now;

// A real cache in a temporary folder. The members are built in the order they are declared, and
// each later one uses the earlier ones, so temp and fs have to stay ahead of store and client.
struct CacheFolder {
    TempFolder temp;
    std::unique_ptr<IFileSystem> fs = make_real_file_system();
    HubStore store{fs.get(), temp.path()};
    V2PriceClient client{false, fs.get(), &store};

    std::string path(const std::string& name) const { return temp.at("price-v2/" + name); }
    std::string file(const std::string& name) const { return TempFolder::read(path(name)); }
    bool exists(const std::string& name) const { return fs->exists(path(name)); }
    // Lists everything in the folder, so comparing it with an exact list also catches leftover
    // temporary files.
    std::vector<std::string> names() const { return TempFolder::names_in(temp.at("price-v2")); }
};

const CacheEntry an_entry{"\"t\"", "{\"format\":2}", test_now, test_now - 60, test_now - 120};

TEST(CacheDigest, Text) {
    // Pinned: a change of the hash must come with a new version (see the last test).
    EXPECT_EQ(cache_digest_text(""), "CD1 0 9ca066f1a4ab2eea\n");
    // The line holds the version, the length in bytes and sixteen hex digits, ended by a line
    // feed. The text has 12 bytes: nine for the numbers line, its line feed and the two braces.
    EXPECT_EQ(cache_digest_text("CH2 1 2 3\n{}"), "CD1 12 70270a4d5b6caaef\n");
    const std::string text = cache_digest_text("CH2 1 2 3\n{}");
    // One byte changed, one byte more or less, two bytes swapped: each gives another digest.
    for (const std::string other : {"CH2 1 2 3\n{]", "CH2 1 2 3\n{} ", "CH2 1 2 3\n{", "CH2 2 1 3\n{}"}) {
        // The changed byte and the swapped bytes keep the length at 12, so for those two the hash
        // alone has to tell the difference.
        EXPECT_NE(cache_digest_text(other), text) << other;
    }
}

TEST(CacheDigest, OnlyCanonicalWritesLeaveOne) {
    CacheFolder cache;
    // A plain write makes no promise about the form of the body, so no digest may appear next to
    // it.
    ASSERT_TRUE(write_cache_entry(cache.client, "us-catalog.v2", an_entry));
    EXPECT_EQ(cache.names(), std::vector<std::string>{"us-catalog.v2"});

    ASSERT_TRUE(write_canonical_entry(cache.client, "eu-catalog.v2", an_entry));
    EXPECT_EQ(cache.names(), (std::vector<std::string>{"eu-catalog.v2", "eu-catalog.v2.digest", "us-catalog.v2"}));
    const std::string bytes = cache.file("eu-catalog.v2");
    // The file is the head line followed directly by the body, and the digest covers both.
    EXPECT_EQ(bytes, cache_head_line(an_entry) + an_entry.body);
    EXPECT_EQ(cache.file("eu-catalog.v2.digest"), cache_digest_text(bytes));
    EXPECT_TRUE(cache_digest_matches(cache.client, "eu-catalog.v2", bytes));
    // The bytes are exactly those on disk, yet without a digest the answer is no.
    EXPECT_FALSE(cache_digest_matches(cache.client, "us-catalog.v2", cache.file("us-catalog.v2")));

    // Removing the file removes its digest.
    remove_cache_file(cache.client, "eu-catalog.v2");
    EXPECT_EQ(cache.names(), std::vector<std::string>{"us-catalog.v2"});
}

TEST(CacheDigest, MatchesOnlyTheBytesItWasMadeFor) {
    CacheFolder cache;
    ASSERT_TRUE(write_canonical_entry(cache.client, "us-catalog.v2", an_entry));
    const std::string bytes = cache.file("us-catalog.v2");
    const std::string right = cache_digest_text(bytes);
    // Anything but the exact digest text counts as no match, even a missing or doubled line feed.
    // A mismatch is an ordinary answer here, not an error.
    const struct {
        std::string digest;  // written at the digest's name; "-" for none
        bool matches;
    } cases[] = {
        {right, true},
        {"-", false},
        {"", false},
        {right.substr(0, right.size() - 1), false},  // without its line feed
        {right + "\n", false},
        {right + right, false},
        {"CD0" + right.substr(3), false},  // another version
        {"CD1 0 0000000000000000\n", false},
        {cache_digest_text(bytes + " "), false},
        {"garbage", false},
    };
    for (const auto& c : cases) {
        // Clears what the previous row left behind, so the row marked "-" really runs without a
        // digest.
        cache.fs->remove(cache.path("us-catalog.v2.digest"));
        if (c.digest != "-") cache.temp.write("price-v2/us-catalog.v2.digest", c.digest);
        EXPECT_EQ(cache_digest_matches(cache.client, "us-catalog.v2", bytes), c.matches) << c.digest;
    }
    // Bytes other than the file's, against the right digest.
    cache.temp.write("price-v2/us-catalog.v2.digest", right);
    // The file on disk still fits its digest. The answer is no because the function judges the
    // bytes passed in, here with the first one cut off.
    EXPECT_FALSE(cache_digest_matches(cache.client, "us-catalog.v2", bytes.substr(1)));
    // A folder at the digest's name is no digest.
    cache.fs->remove(cache.path("us-catalog.v2.digest"));
    cache.temp.make_dir("price-v2/us-catalog.v2.digest");
    EXPECT_FALSE(cache_digest_matches(cache.client, "us-catalog.v2", bytes));
    // A link is no digest, not even one to the right text beside it.
    cache.fs->remove(cache.path("us-catalog.v2.digest"));
    // The write returns the path of the new file, which becomes the link's target. Its content is
    // the right digest, so the refusal can only come from it being a link.
    cache.temp.link(cache.temp.write("price-v2/right.txt", right), "price-v2/us-catalog.v2.digest");
    EXPECT_FALSE(cache_digest_matches(cache.client, "us-catalog.v2", bytes));
    // Refused names have none.
    EXPECT_FALSE(cache_digest_matches(cache.client, "us-catalog.v3", bytes));
}

TEST(CacheDigest, ALinkAtTheDigestsNameIsReplacedNotWrittenThrough) {
    CacheFolder cache;
    const std::string outside = cache.temp.write("elsewhere.txt", "the player's own file");
    cache.temp.link(outside, "price-v2/us-catalog.v2.digest");
    // This link points at nothing. Writing through it would create the target, which is checked at
    // the end.
    cache.temp.link(cache.temp.at("nothing-here"), "price-v2/eu-catalog.v2.digest");
    for (const std::string name : {"us-catalog.v2", "eu-catalog.v2"}) {
        // Even before the write, a link at the digest's name gives no match.
        EXPECT_FALSE(cache_digest_matches(cache.client, name, "")) << name;
        ASSERT_TRUE(write_canonical_entry(cache.client, name, an_entry)) << name;
        const std::string bytes = cache.file(name);
        EXPECT_TRUE(cache_digest_matches(cache.client, name, bytes)) << name;
        // symlink_status looks at the entry itself. A plain status would follow the link and could
        // report a regular file while the link was still there.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(cache.path(name + ".digest"))))
            << name;
    }
    // The two targets show that nothing went through the links: the existing file keeps its text
    // and the absent one was not created.
    EXPECT_EQ(TempFolder::read(outside), "the player's own file");
    EXPECT_FALSE(cache.fs->exists(cache.temp.at("nothing-here")));
}

TEST(CacheDigest, AFailedWriteLeavesNoDigestForTheNewBytes) {
    TempFolder temp;
    std::unique_ptr<IFileSystem> fs = make_real_file_system();
    HubStore store{fs.get(), temp.path()};
    const V2PriceClient client{false, fs.get(), &store};
    ASSERT_TRUE(write_canonical_entry(client, "us-catalog.v2", an_entry));
    const std::string before = TempFolder::read(temp.at("price-v2/us-catalog.v2"));
    // A folder where the file should be: the write fails, and the old digest is not replaced.
    CacheEntry other = an_entry;
    // A different body gives different bytes, so a digest of the new entry could not pass for the
    // old one in the last check.
    other.body = "{\"format\":2,\"other\":1}";
    fs->remove(temp.at("price-v2/us-catalog.v2"));
    // The inner folder makes the one at the file's name non-empty, so a plain remove or rename
    // can't put a file in its place.
    temp.make_dir("price-v2/us-catalog.v2/full");
    EXPECT_FALSE(write_canonical_entry(client, "us-catalog.v2", other));
    // The order of the two writes matters. The digest may follow only after the file is in place;
    // written first, it would now describe bytes that were not stored.
    EXPECT_EQ(TempFolder::read(temp.at("price-v2/us-catalog.v2.digest")), cache_digest_text(before));
}

TEST(CacheDigest, NothingIsTouchedInAnUnsafeFolder) {
    TempFolder temp;
    // A data folder inside the game's own folder counts as unsafe, and the cache must leave it
    // alone.
    const std::string data = temp.make_dir("World of Warcraft/_classic_era_/data");
    const std::string digest =
        temp.write("World of Warcraft/_classic_era_/data/price-v2/us-catalog.v2.digest", cache_digest_text(""));
    std::unique_ptr<IFileSystem> fs = make_real_file_system();
    HubStore store{fs.get(), data};
    const V2PriceClient client{false, fs.get(), &store};
    // The stored digest is the right one for empty bytes, so the folder is the only reason left
    // for the answer no.
    EXPECT_FALSE(cache_digest_matches(client, "us-catalog.v2", ""));
    // If this went through, the file would hold the digest of x, and the removal after it would
    // delete the file. The single read at the end covers both calls.
    write_cache_digest(client, "us-catalog.v2", "x");
    remove_cache_digest(client, "us-catalog.v2");
    EXPECT_EQ(TempFolder::read(digest), cache_digest_text(""));
}

// The owner is the name without its .digest ending, provided the rest is a name the cache accepts.
// An unknown region such as xx, a temporary suffix after the ending and a capital D each give no
// owner.
TEST(CacheDigest, Owners) {
    const struct {
        std::string name;
        std::string owner;  // empty: none
    } cases[] = {
        {"us-catalog.v2.digest", "us-catalog.v2"},
        {"kr-123-alliance-history-42.v2.digest", "kr-123-alliance-history-42.v2"},
        {"us-catalog.v2", ""},
        {"xx-catalog.v2.digest", ""},
        {"us-catalog.v2.digest.hub-new-1-1", ""},
        {"us-catalog.v2.Digest", ""},
        {".digest", ""},
    };
    for (const auto& c : cases) {
        const std::optional<std::string_view> owner = cache_digest_owner(c.name);
        EXPECT_EQ(owner ? std::string(*owner) : std::string(), c.owner) << c.name;
    }
}

TEST(CacheDigest, TheSweepRemovesDigestsWithTheirFilesAndAlone) {
    CacheFolder cache;
    CacheEntry young = an_entry;
    young.newest = young.oldest = test_now;
    CacheEntry old = young;
    // Both times are moved back 31 days, which puts the entry past the age the sweep keeps, while
    // the young one stands at the present moment.
    old.newest = old.oldest = test_now - 31 * test::one_day;
    ASSERT_TRUE(write_canonical_entry(cache.client, "us-catalog.v2", young));
    ASSERT_TRUE(write_canonical_entry(cache.client, "eu-catalog.v2", old));
    // This digest has no file beside it but its name belongs to the cache, so the sweep has to
    // remove it.
    cache.temp.write("price-v2/kr-catalog.v2.digest", "left alone by a removal that failed");
    // The cache doesn't accept the name xx-catalog.v2, so this digest has no owner and stays, just
    // like notes.digest.
    cache.temp.write("price-v2/xx-catalog.v2.digest", "not ours");
    cache.temp.write("price-v2/notes.digest", "not ours");
    sweep_price_cache(cache.client, test_now);
    // Gone are the old eu file with its digest and the lone kr digest. The young file keeps its
    // digest.
    EXPECT_EQ(cache.names(), (std::vector<std::string>{"notes.digest", "us-catalog.v2", "us-catalog.v2.digest",
                                                       "xx-catalog.v2.digest"}));
}

// The digest vouches for texts in the canonical form of the version that wrote them. When a body
// writer changes, this pin fails: raise cache_digest_version with the new pin, so that files
// written in the old form are checked in full (and rewritten) once more instead of trusted.
TEST(CacheDigest, TheCanonicalFormIsTheOneTheVersionVouchesFor) {
    V2Catalog catalog;
    catalog.region = "us";
    catalog.updated = test_now;
    // The name mixes a quote, a tab, two control characters and a two-byte UTF-8 letter, so a
    // change in how the writer escapes text alters the pinned digest.
    catalog.items.push_back({7, "Linen \"Cloth\"\t\x01\x7f\xc3\xa9", "Trade Goods", "Cloth", 1, 25});
    V2HouseList list;
    list.region = "eu";
    list.updated = test_now;
    list.nextRefresh = test_now + 3600;
    V2House house;
    house.id = "1-horde";
    house.houseId = 77;
    house.name = "Argent";
    house.faction = "Horde";
    house.rulesets = {1, 2};
    house.realms = {"A", "B"};
    house.updated = test_now - 5;
    house.summaryUpdated = test_now - 6;
    house.itemCount = 3;
    house.listingCount = 4;
    house.commodityCount = 5;
    list.houses = {house};
    V2HouseSummary summary;
    summary.region = "eu";
    summary.house_id = "1-horde";
    summary.faction = "Horde";
    summary.name = "Argent";
    summary.updated = test_now;
    summary.nextRefresh = test_now + 3600;
    summary.windowDays = 14;
    V2SummaryItem row;
    // Most values differ and two are negative, so columns that change places or lose a sign show
    // up in the digest.
    row.columns = {3, 1, 2, 3, 4, 5, 6, -7, 8, -9, 10, 11, 12, 13, 14, 15};
    row.spark = {9, 8};
    summary.items = {row};
    V2ItemHistory history;
    history.region = "kr";
    history.house_id = "1-all";
    history.item_id = 42;
    history.updated = test_now;
    history.hourly = {{test_now - 1000, 1, 2, 3, 4, 5}};
    history.daily = {{test_now - 80'000, 1, 2, 3, 4, 5, 6, 7}};
    history.depth = {{0, 1, 2}};
    // Joins the output of four body writers with line feeds, so one digest covers them together. A
    // change in a single writer is enough to break it.
    const std::string all = catalog_body(catalog) + '\n' + house_list_body(list) + '\n' + house_summary_body(summary) +
                            '\n' + item_history_body(history);
    // The version is pinned next to the digest, so raising one without touching the other makes
    // this test fail.
    EXPECT_EQ(cache_digest_version, 1);
    // The number 2083 is the byte length of the joined text. The times inside come from test_now,
    // so the pin also depends on that value staying fixed. On failure the whole text is printed,
    // which shows what the writers produced.
    EXPECT_EQ(cache_digest_text(all), "CD1 2083 23096621737fe144\n") << all;
}

}  // namespace
}  // namespace lw
