/*
 * Checks the upkeep of the price cache folder as seen from the files left behind. A sweep removes
 * files whose newest data is over thirty days old, trims old rows out of the others, and then cuts
 * the histories down to 2000, starting with those fetched longest ago. The tests store entries
 * whose head times are chosen against the fixed test_now, sweep, and then list the folder or read
 * the entries back. refresh_cache_file does the work for a single file and answers whether it can
 * be used, without removing it.
 */
#include "prices/cache/cache_sweep.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "prices/cache/cache_documents.h"
#include "prices/cache/cache_file.h"
#include "prices/cache/cache_names.h"
#include "tests/prices/price_texts.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::one_day;
using test::TempFolder;
using test::test_now;
using test::thirty_days;

// The unnamed namespace keeps this type apart from the one of the same name in the tests of single
// files. The order of the members matters: store needs fs and temp, and client needs store.
struct CacheFolder {
    TempFolder temp;
    std::unique_ptr<IFileSystem> fs = make_real_file_system();
    HubStore store{fs.get(), temp.path()};
    V2PriceClient client{false, fs.get(), &store};

    std::string path(const std::string& name) const { return temp.at("price-v2/" + name); }
    bool exists(const std::string& name) const { return fs->exists(path(name)); }
    void put(const std::string& name, const CacheEntry& entry) const {
        // A failed ASSERT returns from this helper only; the test that called it is marked as
        // failed but runs on.
        ASSERT_TRUE(write_cache_entry(client, name, entry)) << name;
    }
    // The same file written directly, without the durable write: for the tests that need thousands.
    void put_quickly(const std::string& name, const CacheEntry& entry) const {
        temp.write("price-v2/" + name, cache_head_line(entry) + entry.body);
    }
    std::vector<std::string> names() const { return TempFolder::names_in(temp.at("price-v2")); }
};

CacheEntry catalog_entry(double updated) {
    V2Catalog catalog;
    catalog.updated = updated;
    catalog.items.push_back({7, "Linen", "Trade Goods", "", 1, 5});
    // Newest and oldest are the same time, so the file has no part that could be trimmed: it stays
    // or goes as a whole. The recent fetch time shows that age is not counted from the fetch.
    return CacheEntry{"\"c\"", catalog_body(catalog), test_now - 60, updated, updated};
}

// A trim judges the house by its updated time; the fields not set here keep their defaults.
V2House house(const std::string& id, double updated) {
    V2House out;
    out.id = id;
    out.faction = "Horde";
    out.updated = updated;
    return out;
}

TEST(CacheSweep, RemovesFilesWhoseNewestDataIsOld) {
    CacheFolder cache;
    // Exactly thirty days is still kept, and one more is too old.
    cache.put("us-catalog.v2", catalog_entry(test_now - thirty_days));
    cache.put("eu-catalog.v2", catalog_entry(test_now - thirty_days - 1));
    sweep_price_cache(cache.client, test_now);
    EXPECT_EQ(cache.names(), std::vector<std::string>{"us-catalog.v2"});
}

TEST(CacheSweep, TrimsFilesWithOldRowsKeepingTagAndFetchTime) {
    CacheFolder cache;
    V2HouseList list;
    list.region = "eu";
    list.updated = test_now - one_day;
    // The first house is past thirty days and the second is not, while the list itself is a day
    // old. The file therefore has to be trimmed and not removed.
    list.houses = {house("1-horde", test_now - 31 * one_day), house("2-horde", test_now - 2 * one_day)};
    const DocumentTimes times = document_times(list);
    ASSERT_EQ(times.oldest, test_now - 31 * one_day);
    cache.put("eu-houses.v2", CacheEntry{"\"tag\"", house_list_body(list), test_now - 99, times.newest, times.oldest});

    sweep_price_cache(cache.client, test_now);
    const std::optional<CacheEntry> kept = read_cache_entry(cache.client, "eu-houses.v2");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->etag, "\"tag\"");
    EXPECT_EQ(kept->fetched, test_now - 99);
    // Newest comes from the list's own time, one day ago, and not from the house that is left.
    // Oldest moves from 31 days to the 2 days of that house.
    EXPECT_EQ(kept->newest, test_now - one_day);
    EXPECT_EQ(kept->oldest, test_now - 2 * one_day);
    const std::optional<V2HouseList> back = parse_houses(kept->body, nullptr);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->houses.size(), 1u);
    EXPECT_EQ(back->houses[0].id, "2-horde");
}

TEST(CacheSweep, TrimsSummariesAndHistoriesByTheirOwnRules) {
    CacheFolder cache;
    V2HouseSummary summary;
    summary.house_id = "1-horde";
    summary.faction = "Horde";
    summary.updated = test_now - 10 * one_day;
    // The reference stays valid because no further item is added to the vector.
    V2SummaryItem& item = summary.items.emplace_back();
    item.columns[0] = 7;
    // The values stand for one day each and the last belongs to the day of updated. Forty of them
    // reach back 39 days from there, which is 49 days before test_now.
    item.spark.assign(40, 5);
    const DocumentTimes summary_times = document_times(summary);
    ASSERT_EQ(summary_times.oldest, summary.updated - 39 * one_day);
    cache.put("us-1-horde-summary.v2",
              CacheEntry{"", house_summary_body(summary), test_now, summary_times.newest, summary_times.oldest});

    V2ItemHistory history;
    history.house_id = "1-horde";
    history.item_id = 42;
    history.updated = test_now;
    // The first row is past the limit and must go, which leaves the second as the oldest time.
    history.hourly = {{test_now - 40 * one_day, 1, 1, 1, 1, 1}, {test_now - one_day, 1, 1, 1, 1, 1}};
    const DocumentTimes history_times = document_times(history);
    cache.put("us-1-horde-history-42.v2",
              CacheEntry{"", item_history_body(history), test_now, history_times.newest, history_times.oldest});

    sweep_price_cache(cache.client, test_now);
    const std::optional<CacheEntry> kept_summary = read_cache_entry(cache.client, "us-1-horde-summary.v2");
    ASSERT_TRUE(kept_summary);
    const std::optional<V2HouseSummary> trimmed = parse_house_summary(kept_summary->body, "1-horde", nullptr);
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->items[0].spark.size(), 21u);  // 10 days old: 20 more days, and today
    // 10 days of age and 20 days back make 30, which is on the limit and so is kept.
    EXPECT_EQ(kept_summary->oldest, summary.updated - 20 * one_day);

    const std::optional<CacheEntry> kept_history = read_cache_entry(cache.client, "us-1-horde-history-42.v2");
    ASSERT_TRUE(kept_history);
    EXPECT_EQ(kept_history->oldest, test_now - one_day);
}

TEST(CacheSweep, RemovesWhatCannotBeReadOrTrimmed) {
    CacheFolder cache;
    cache.temp.write("price-v2/us-houses.v2", "not a cache file");
    cache.temp.write("price-v2/eu-houses.v2", "");
    // A head line whose line feed lies past index 400 cannot be read from 401 bytes.
    const std::string late = "CH2" + std::string(393, ' ') + "1 " + std::to_string(static_cast<long long>(test_now)) +
                             " " + std::to_string(static_cast<long long>(test_now)) + "\n{}";
    cache.temp.write("price-v2/kr-houses.v2", late);
    // 3 bytes of magic and 374 blanks make 377; "1 " brings it to 379, and two ten-digit numbers
    // with a space between them to 400. The line feed is then the last of the 401 bytes, and the
    // file stays.
    const std::string edge = "CH2" + std::string(392 - 18, ' ') + "1 1700000000 1700000000\n{}";
    ASSERT_EQ(edge.find('\n'), 400u);
    cache.temp.write("price-v2/tw-houses.v2", edge);
    // Old rows, but the body no longer reads: the trim fails and the file goes.
    cache.put("us-catalog.v2", CacheEntry{"", "{\"format\":2}", test_now, test_now, test_now - thirty_days - 1});
    // Names the cache does not own stay, whatever they hold.
    cache.temp.write("price-v2/xx-catalog.v2", "junk");
    cache.temp.write("price-v2/us-catalog.v2.hub-new-1-1", "junk");
    cache.temp.write("price-v2/notes.txt", "junk");
    sweep_price_cache(cache.client, test_now);
    EXPECT_EQ(cache.names(),
              (std::vector<std::string>{"notes.txt", "tw-houses.v2", "us-catalog.v2.hub-new-1-1", "xx-catalog.v2"}));
}

TEST(CacheSweep, KeepsAtMost2000Histories) {
    CacheFolder cache;
    V2ItemHistory history;
    history.house_id = "1-horde";
    history.updated = test_now;
    // 2,003 histories that all stay by age; three of them were fetched earliest (two at the same time).
    for (int item = 1; item <= 2003; ++item) {
        // The histories differ in item and fetch time only, so the choice between them rests on
        // the fetch time and, where that is equal, on the name.
        history.item_id = item;
        double fetched = test_now - 10;
        if (item == 1500) fetched = test_now - 300;
        if (item == 700 || item == 800) fetched = test_now - 200;
        if (item == 900) fetched = test_now - 100;
        const std::string name = history_cache_name("us", "1-horde", item);
        cache.put_quickly(name, CacheEntry{"", item_history_body(history), fetched, test_now, test_now});
    }
    cache.put("us-catalog.v2", catalog_entry(test_now));
    sweep_price_cache(cache.client, test_now);
    const std::vector<std::string> names = cache.names();
    // 2000 histories and the catalog, which does not count towards the limit.
    EXPECT_EQ(names.size(), 2001u);
    // Three have to go to get from 2003 to 2000: item 1500, fetched 300 ago, and the pair fetched
    // 200 ago. Item 900, fetched 100 ago, is next in line and just stays.
    for (const int gone : {1500, 700, 800})
        EXPECT_FALSE(cache.exists(history_cache_name("us", "1-horde", gone))) << gone;
    EXPECT_TRUE(cache.exists(history_cache_name("us", "1-horde", 900)));
    EXPECT_TRUE(cache.exists("us-catalog.v2"));

    // At the limit nothing more goes.
    sweep_price_cache(cache.client, test_now);
    EXPECT_EQ(cache.names().size(), 2001u);
    // One more: the one fetched longest ago goes.
    cache.put(history_cache_name("us", "1-horde", 5000), CacheEntry{"", "x", test_now - 10, test_now, test_now});
    // The body of the new file, "x", is no history at all. The file stays because its head shows
    // no old time, so the sweep has no need to read the body.
    sweep_price_cache(cache.client, test_now);
    EXPECT_EQ(cache.names().size(), 2001u);
    EXPECT_FALSE(cache.exists(history_cache_name("us", "1-horde", 900)));
    // Then ties in fetch time go by name in byte order: "...-1.v2" before "...-10.v2".
    cache.put(history_cache_name("us", "1-horde", 5001), CacheEntry{"", "x", test_now - 10, test_now, test_now});
    sweep_price_cache(cache.client, test_now);
    EXPECT_EQ(cache.names().size(), 2001u);
    // The names are equal up to the byte after the 1, where '.' (46) comes before '0' (48).
    EXPECT_FALSE(cache.exists(history_cache_name("us", "1-horde", 1)));
    EXPECT_TRUE(cache.exists(history_cache_name("us", "1-horde", 10)));
    // Being written last gives no protection: this file has the same fetch time as the others and
    // stays because its name sorts later.
    EXPECT_TRUE(cache.exists(history_cache_name("us", "1-horde", 5001)));
}

TEST(CacheSweep, NothingWithoutAFolderOrAListing) {
    TempFolder temp;
    test::FaultyFileSystem fs;
    HubStore store{&fs, temp.path()};
    const V2PriceClient client{false, &fs, &store};
    sweep_price_cache(client, test_now);  // no folder yet
    // A sweep does not create the folder it looks for.
    EXPECT_FALSE(fs.exists(temp.at("price-v2")));
    temp.write("price-v2/us-catalog.v2", "bad");
    // A failed listing ends the sweep with the bad file still in place. The fault covers one call,
    // so the next sweep sees the file and removes it.
    fs.fail_nth(test::FsOp::list, 1);
    sweep_price_cache(client, test_now);
    EXPECT_TRUE(fs.exists(temp.at("price-v2/us-catalog.v2")));
    sweep_price_cache(client, test_now);
    EXPECT_FALSE(fs.exists(temp.at("price-v2/us-catalog.v2")));
}

TEST(CacheSweep, RefreshOfOneFile) {
    CacheFolder cache;
    EXPECT_FALSE(refresh_cache_file(cache.client, "us-catalog.v2", test_now));  // no file
    // The data is one day old at test_now and 31 days old when the refresh is asked thirty days
    // later.
    cache.put("us-catalog.v2", catalog_entry(test_now - one_day));
    EXPECT_TRUE(refresh_cache_file(cache.client, "us-catalog.v2", test_now));
    EXPECT_FALSE(refresh_cache_file(cache.client, "us-catalog.v2", test_now + thirty_days));  // too old by then
    EXPECT_TRUE(cache.exists("us-catalog.v2"));                                               // a refresh never removes
    // A name that does not parse is answered in the same way as a missing file.
    EXPECT_FALSE(refresh_cache_file(cache.client, "us-catalog.v3", test_now));
    // A summary's body is checked against the house of its name.
    V2HouseSummary summary;
    summary.house_id = "2-horde";
    summary.faction = "Horde";
    summary.updated = test_now;
    // Both head times are current, so only the house in the body, 2-horde under a name for
    // 1-horde, can cause the refusal. A refresh therefore reads the body even when the head shows
    // nothing old, which a sweep does not.
    cache.put("us-1-horde-summary.v2", CacheEntry{"", house_summary_body(summary), test_now, test_now, test_now});
    EXPECT_FALSE(refresh_cache_file(cache.client, "us-1-horde-summary.v2", test_now));
    // The head claims a far older time than the body holds. The refresh takes the times from the
    // body and writes them back to the head.
    cache.put("us-2-horde-summary.v2", CacheEntry{"", house_summary_body(summary), test_now, 1, 1});
    EXPECT_TRUE(refresh_cache_file(cache.client, "us-2-horde-summary.v2", test_now));
    EXPECT_EQ(read_cache_entry(cache.client, "us-2-horde-summary.v2")->newest, test_now);
}

}  // namespace
}  // namespace lw
