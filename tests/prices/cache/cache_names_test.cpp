/*
 * Checks the strict rule for cache file names: a region, a house key for summaries and histories,
 * the kind of document, an item number for histories, and the ending .v2. Tables of accepted and
 * refused names go through parse_cache_name, and the names made by the builders are passed back to
 * it. Reading, writing and sweeping the cache all depend on this rule to tell its own files from
 * others.
 */
#include "prices/cache/cache_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lw {
namespace {

TEST(CacheNames, Accepted) {
    // Kinds without a house leave the key empty, and kinds without an item leave it 0. Leading
    // zeros are allowed within eight digits, so history-42 and history-00000042 both give item 42.
    const struct {
        std::string name;
        CacheKind kind;
        std::string region;
        std::string house;
        std::int64_t item;
    } cases[] = {
        {"us-catalog.v2", CacheKind::catalog, "us", "", 0},
        {"eu-houses.v2", CacheKind::house_list, "eu", "", 0},
        {"us-commodities-summary.v2", CacheKind::house_summary, "us", "commodities", 0},
        {"tw-12345678-neutral-summary.v2", CacheKind::house_summary, "tw", "12345678-neutral", 0},
        {"kr-123-alliance-history-42.v2", CacheKind::item_history, "kr", "123-alliance", 42},
        {"kr-123-alliance-history-00000042.v2", CacheKind::item_history, "kr", "123-alliance", 42},
        {"eu-1-all-history-10000000.v2", CacheKind::item_history, "eu", "1-all", 10'000'000},
        {"us-commodities-history-1.v2", CacheKind::item_history, "us", "commodities", 1},
    };
    for (const auto& c : cases) {
        const std::optional<CacheName> name = parse_cache_name(c.name);
        // Stops at the first name that does not parse, since the lines below dereference the
        // result.
        ASSERT_TRUE(name) << c.name;
        EXPECT_EQ(name->kind, c.kind) << c.name;
        EXPECT_EQ(name->region, c.region) << c.name;
        EXPECT_EQ(name->house_key, c.house) << c.name;
        EXPECT_EQ(name->item, c.item) << c.name;
    }
}

TEST(CacheNames, Refused) {
    // Length and value are separate limits: 123456789 is refused for its nine digits, while
    // 10000001 has eight but lies above the largest item, 10000000. Anything after .v2 also
    // refuses a name, so one with .hub-new added is not taken for the cache file it starts with.
    for (const char* name : {
             "",
             ".v2",
             "us.v2",
             "us-.v2",
             "us-catalog",
             "xx-catalog.v2",
             "US-catalog.v2",
             "us-catalog.v3",
             "us-Catalog.v2",
             "us_catalog.v2",
             "us-catalogs.v2",
             "us-house.v2",
             "us-12-orcs-summary.v2",
             "us--summary.v2",
             "us-123456789-horde-summary.v2",
             "us-1-Horde-summary.v2",
             "kr-123-alliance-history-0.v2",
             "kr-123-alliance-history-00000000.v2",
             "kr-123-alliance-history-123456789.v2",
             "kr-123-alliance-history-10000001.v2",
             "kr-123-alliance-history-.v2",
             "kr-123-alliance-history-4x.v2",
             "kr-123-alliance-history--4.v2",
             "kr--history-4.v2",
             "kr-history-4.v2",
             "kr-123-orcs-history-4.v2",
             "us-catalog.v2.hub-new-12-3",
             "us-catalog.v2.hub-new",
             "us-commodities-summary.v2x",
         }) {
        EXPECT_FALSE(parse_cache_name(name)) << name;
    }
}

TEST(CacheNames, Builders) {
    EXPECT_EQ(catalog_cache_name("us"), "us-catalog.v2");
    EXPECT_EQ(houses_cache_name("eu"), "eu-houses.v2");
    EXPECT_EQ(summary_cache_name("kr", "1-horde"), "kr-1-horde-summary.v2");
    // The item is written without leading zeros, although the parser would accept them.
    EXPECT_EQ(history_cache_name("tw", "commodities", 42), "tw-commodities-history-42.v2");
    // write_cache_entry refuses a name that does not parse, so a builder that broke the rule would
    // leave its documents uncached.
    for (const std::string& name : {catalog_cache_name("us"), houses_cache_name("eu"),
                                    summary_cache_name("kr", "1-horde"), history_cache_name("tw", "1-all", 7)}) {
        EXPECT_TRUE(parse_cache_name(name)) << name;
    }
}

}  // namespace
}  // namespace lw
