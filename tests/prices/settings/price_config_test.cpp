/*
 * Checks how the price settings are read from and written to the price-config store, a Lua file
 * that assigns one table to CorvaneHubData. Tests save a table or write raw text, call
 * read_price_settings and compare ok, enabled, the values and one fixed sentence. The reader looks
 * at the house, the ruleset, the address and the region in that order, and the first refusal gives
 * the sentence. The writer, set_price_config_house, checks its arguments, replaces the house and
 * ruleset entries, and leaves the file's bytes alone when it refuses.
 */
#include "prices/settings/price_config.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/net/server_hosts.h"
#include "core/platform/file_system.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::TempFolder;

// The sentences are compared whole, so a word changed in the reader's text has to be changed here
// too.
constexpr std::string_view unreadable = "Corvane Hub's price settings could not be read, so no prices are downloaded.";
constexpr std::string_view address =
    "The price address in Corvane Hub's price settings is not allowed, so no prices are downloaded.";
constexpr std::string_view region =
    "The region in Corvane Hub's price settings is not one of us, eu, kr or tw, so no prices are downloaded.";
constexpr std::string_view house =
    "The auction house in Corvane Hub's price settings is not one Corvane Hub knows, so no prices are downloaded.";
constexpr std::string_view ruleset =
    "The ruleset in Corvane Hub's price settings is not a ruleset number, so no prices are downloaded.";

class PriceConfigTest : public ::testing::Test {
protected:
    TempFolder dir;
    std::unique_ptr<IFileSystem> fs = make_real_file_system();
    // Built from fs and dir, so it must stay declared after both: members are initialised in the
    // order of declaration and destroyed in reverse.
    HubStore store{fs.get(), dir.path()};

    void save(Entries entries) {
        ASSERT_EQ(store.save("price-config", value_from_table(std::move(entries)), false).code, 0);
    }
    std::string file() const { return TempFolder::read(dir.at("price-config.lua")); }
};

// With no file, ok stays true, since absence is a normal state. The empty region and house and the
// ruleset 0 stand for values not set.
TEST_F(PriceConfigTest, NoStoreGivesTheDefaults) {
    const PriceConfigRead read = read_price_settings(store);
    EXPECT_TRUE(read.ok);
    EXPECT_TRUE(read.enabled);
    EXPECT_EQ(read.endpoint, "https://" + std::string(price_server_host()));
    EXPECT_EQ(read.region, "");
    EXPECT_EQ(read.house_id, "");
    EXPECT_EQ(read.ruleset, 0);
    EXPECT_EQ(read.message, "");
}

TEST_F(PriceConfigTest, UnreadableStoresSwitchDownloadsOff) {
    // In order: text that does not parse, a number instead of the table, a table under another
    // name, the name assigned twice, and an entry without a value. The middle three are proper
    // Lua, so parsing alone is not enough to accept a file.
    const std::vector<std::string> broken = {
        "not Lua at all {",
        "CorvaneHubData = 5\n",
        "Other = {}\n",
        "CorvaneHubData = {}\nCorvaneHubData = {}\n",
        "CorvaneHubData = { enabled = }\n",
    };
    for (const std::string& text : broken) {
        dir.write("price-config.lua", text);
        const PriceConfigRead read = read_price_settings(store);
        EXPECT_FALSE(read.ok) << text;
        EXPECT_FALSE(read.enabled) << text;
        EXPECT_EQ(read.message, unreadable) << text;
        EXPECT_EQ(read.endpoint, "https://" + std::string(price_server_host()));
    }
    // A store folder inside a game install is refused before anything is read.
    TempFolder game;
    const HubStore inside{fs.get(), game.make_dir("World of Warcraft/_forever_/WTF")};
    const PriceConfigRead read = read_price_settings(inside);
    EXPECT_FALSE(read.ok);
    EXPECT_FALSE(read.enabled);
    EXPECT_EQ(read.message, unreadable);
}

TEST_F(PriceConfigTest, EachValueAndItsSentence) {
    const std::string own = "https://" + std::string(price_server_host());
    const std::string report_host = "https://" + std::string(report_server_host());
    struct Case {
        const char* what;
        Entries entries;
        bool ok;
        std::string_view message;
    };
    std::vector<Case> cases;
    cases.push_back({"usable house and ruleset", {{"house_id", "1234-all"}, {"ruleset", 7}}, true, ""});
    cases.push_back({"ruleset 1", {{"ruleset", 1}}, true, ""});
    cases.push_back({"ruleset 999999", {{"ruleset", 999'999}}, true, ""});
    // Accepted rulesets are whole numbers from 1 to 999999. Here 0.0 is one below the range,
    // 1'000'000.0 one above it, and 2.5 has a fraction. A stored 0 is refused although an absent
    // ruleset reads as 0.
    for (const double bad : {2.5, 0.0, -1.0, 1'000'000.0, -0.5}) {
        cases.push_back({"ruleset number", {{"ruleset", bad}}, false, ruleset});
    }
    // A ruleset of the wrong type is refused, unlike a house, endpoint or region of the wrong
    // type, which further down is ignored as if absent.
    cases.push_back({"ruleset as a string", {{"ruleset", "2"}}, false, ruleset});
    cases.push_back({"ruleset as a boolean", {{"ruleset", true}}, false, ruleset});
    cases.push_back({"ruleset as a table", {{"ruleset", Value(make_table())}}, false, ruleset});
    cases.push_back({"commodities", {{"house_id", "commodities"}}, false, house});
    // Usable keys have digits, a dash and a lower-case word, as in 1234-all or 1-horde. Nine
    // digits are too many.
    cases.push_back({"nine digits", {{"house_id", "123456789-horde"}}, false, house});
    cases.push_back({"capital letter", {{"house_id", "12-Horde"}}, false, house});
    cases.push_back({"house as a number", {{"house_id", 12}}, true, ""});
    cases.push_back({"empty house", {{"house_id", ""}}, true, ""});
    // Two bad values in one store pin the order of the checks: the message names the house
    // although 2.5 is refused too.
    cases.push_back({"house before ruleset", {{"house_id", "x"}, {"ruleset", 2.5}}, false, house});
    cases.push_back({"good house, bad ruleset", {{"house_id", "1-horde"}, {"ruleset", "7"}}, false, ruleset});
    cases.push_back({"ruleset before address", {{"ruleset", 0}, {"endpoint", "http://x"}}, false, ruleset});
    cases.push_back({"own price host with a path", {{"endpoint", own + "/x?y"}}, true, ""});
    // The report server passes as well as the price server. The check holds to https, one of these
    // hosts and the usual port: 8443 on the right host is refused.
    cases.push_back({"report host", {{"endpoint", report_host}}, true, ""});
    cases.push_back({"another host", {{"endpoint", "https://prices.example.com"}}, false, address});
    cases.push_back({"plain http", {{"endpoint", "http://" + std::string(price_server_host())}}, false, address});
    cases.push_back({"another port", {{"endpoint", own + ":8443"}}, false, address});
    cases.push_back({"loopback", {{"endpoint", "https://127.0.0.1"}}, false, address});
    cases.push_back({"endpoint as a number", {{"endpoint", 443}}, true, ""});
    cases.push_back({"address before region", {{"endpoint", "ftp://x"}, {"region", "EU"}}, false, address});
    cases.push_back({"region EU", {{"region", "EU"}}, false, region});
    cases.push_back({"region cn", {{"region", "cn"}}, false, region});
    cases.push_back({"region eu", {{"region", "eu"}}, true, ""});
    cases.push_back({"region as a boolean", {{"region", false}}, true, ""});
    cases.push_back({"other keys", {{"colour", "red"}, {1, "x"}}, true, ""});

    for (Case& c : cases) {
        // The save replaces the whole table. Were it merged into the old one, the bad ruleset of
        // an earlier case would still be there when a later case expects ok.
        save(c.entries);
        const PriceConfigRead read = read_price_settings(store);
        EXPECT_EQ(read.ok, c.ok) << c.what;
        EXPECT_EQ(read.message, c.message) << c.what;
        // Only an unreadable store switches downloads off.
        EXPECT_TRUE(read.enabled) << c.what;
    }
}

// These go in as raw text because the spelling of the number is the point: 7 and 7.0 give the same
// ruleset, and 0x10 is hexadecimal for 16. Then 999999.5 fails for its fraction and 1e6 for being
// one above the top.
TEST_F(PriceConfigTest, RulesetsWrittenByHand) {
    const struct {
        std::string text;
        bool ok;
        int ruleset;
    } cases[] = {
        {"7", true, 7},
        {"7.0", true, 7},
        {"0x10", true, 16},
        // The store's reader drops numbers that are not finite, so the key is absent.
        {"1e999", true, 0},
        {"-1e999", true, 0},
        {"999999.5", false, 0},
        {"1e6", false, 0},
        {"\"7\"", false, 0},
        {"{ 7 }", false, 0},
    };
    for (const auto& c : cases) {
        dir.write("price-config.lua", "CorvaneHubData = { ruleset = " + c.text + " }\n");
        const PriceConfigRead read = read_price_settings(store);
        EXPECT_EQ(read.ok, c.ok) << c.text;
        // A refused ruleset reads back as 0, the same as an absent one, so ok is what tells them
        // apart.
        EXPECT_EQ(read.ruleset, c.ruleset) << c.text;
        EXPECT_EQ(read.message, c.ok ? "" : ruleset) << c.text;
    }
}

TEST_F(PriceConfigTest, AcceptedValuesAreTakenAndRefusedHousesEmptied) {
    const std::string own = "https://" + std::string(price_server_host());
    save({{"enabled", false}, {"endpoint", own + "/v"}, {"region", "kr"}, {"house_id", "1234-all"}, {"ruleset", 7}});
    PriceConfigRead read = read_price_settings(store);
    EXPECT_TRUE(read.ok);
    EXPECT_FALSE(read.enabled);
    EXPECT_EQ(read.endpoint, own + "/v");
    EXPECT_EQ(read.region, "kr");
    EXPECT_EQ(read.house_id, "1234-all");
    EXPECT_EQ(read.ruleset, 7);

    // The refused house does not stop the reading: it comes back empty, and ruleset 3 is still
    // taken.
    save({{"enabled", "false"}, {"house_id", "commodities"}, {"ruleset", 3}});
    read = read_price_settings(store);
    EXPECT_TRUE(read.enabled);  // the text "false" is no boolean
    EXPECT_EQ(read.house_id, "");
    EXPECT_EQ(read.ruleset, 3);

    // A refused address stays what the store says, so nothing falls back to the built-in server.
    save({{"endpoint", "https://prices.example.com"}});
    read = read_price_settings(store);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.endpoint, "https://prices.example.com");
}

TEST_F(PriceConfigTest, SetHouseKeepsTheOtherEntriesInOrder) {
    save({{"region", "eu"}, {"house_id", "1-horde"}, {"colour", "red"}, {"ruleset", 4}, {"enabled", true}});
    ASSERT_EQ(set_price_config_house(store, "77-alliance", 12).code, 0);
    StoreRead loaded = store.load("price-config");
    ASSERT_EQ(loaded.code, 0);
    // Refers into the table held by loaded, so it must not be used after loaded is assigned again
    // below.
    const Entries& entries = loaded.table.as_table()->entries;
    // The old house_id stood second and the old ruleset fourth. Both are taken out and the new
    // pair is added at the end, so the other three close up and the count stays 5.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].first.as_string(), "region");
    EXPECT_EQ(entries[1].first.as_string(), "colour");
    EXPECT_EQ(entries[2].first.as_string(), "enabled");
    EXPECT_EQ(entries[3].first.as_string(), "house_id");
    EXPECT_EQ(entries[3].second.as_string(), "77-alliance");
    EXPECT_EQ(entries[4].first.as_string(), "ruleset");
    EXPECT_EQ(entries[4].second.as_number(), 12);
    const PriceConfigRead read = read_price_settings(store);
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.house_id, "77-alliance");
    EXPECT_EQ(read.ruleset, 12);

    // An empty key and ruleset 0 take both away.
    ASSERT_EQ(set_price_config_house(store, "", 0).code, 0);
    loaded = store.load("price-config");
    EXPECT_EQ(loaded.table.as_table()->entries.size(), 3u);
    EXPECT_EQ(table_get(*loaded.table.as_table(), "house_id"), nullptr);
    EXPECT_EQ(table_get(*loaded.table.as_table(), "ruleset"), nullptr);
}

TEST_F(PriceConfigTest, SetHouseMakesTheStoreWhenAbsent) {
    ASSERT_EQ(set_price_config_house(store, "commodities", 0).code, 2);
    EXPECT_FALSE(fs->exists(dir.at("price-config.lua")));
    ASSERT_EQ(set_price_config_house(store, "5-neutral", 0).code, 0);
    const PriceConfigRead read = read_price_settings(store);
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.house_id, "5-neutral");
    EXPECT_EQ(read.ruleset, 0);
}

TEST_F(PriceConfigTest, SetHouseRefusalsChangeNothing) {
    save({{"house_id", "1-horde"}});
    const std::string before = file();
    // An empty key passes the key check, because it means taking the house away, so with -5 the
    // ruleset is what gets refused.
    const struct {
        std::string key;
        int ruleset;
        std::string message;
    } cases[] = {
        {"commodities", 0, "not an auction house Corvane Hub knows"},
        {"12-Horde", 0, "not an auction house Corvane Hub knows"},
        {"123456789-all", 3, "not an auction house Corvane Hub knows"},
        {"1-all", 1'000'000, "not a ruleset number"},
        {"1-all", -1, "not a ruleset number"},
        {"", -5, "not a ruleset number"},
    };
    for (const auto& c : cases) {
        const StoreOutcome outcome = set_price_config_house(store, c.key, c.ruleset);
        EXPECT_EQ(outcome.code, 2) << c.key << " " << c.ruleset;
        EXPECT_EQ(outcome.message, c.message) << c.key << " " << c.ruleset;
        EXPECT_EQ(file(), before);
    }
    // A store that cannot be read is left as it is.
    dir.write("price-config.lua", "broken {");
    // Key and ruleset are both usable here, so code 3 comes from the broken file alone; 2 stands
    // for refused arguments.
    const StoreOutcome outcome = set_price_config_house(store, "1-all", 2);
    EXPECT_EQ(outcome.code, 3);
    EXPECT_EQ(file(), "broken {");
}

}  // namespace
}  // namespace lw
