/*
 * Checks how the report settings are read: where reports go, with which key, and whether they go
 * at all. Tests put a table or raw text into the report-config store and compare what
 * read_report_config returns. It starts from built-in values and takes over a stored endpoint or
 * ingestKey that is text and a stored enabled that is boolean, passing over other kinds. An
 * unreadable store or an address away from the accepted hosts gives ok false with one fixed
 * sentence, and that sentence must not quote a key.
 */
#include "reports/config/report_config.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/net/server_hosts.h"
#include "core/platform/file_system.h"
#include "reports/config/built_in_key.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::TempFolder;

constexpr std::string_view unreadable =
    "Corvane Hub's report settings file could not be read, so nothing is sent until it is fixed or removed.";
constexpr std::string_view not_own =
    "The report address in Corvane Hub's report settings is not one of Corvane's own servers, so nothing is sent.";

std::string default_endpoint() { return "https://" + std::string(report_server_host()) + "/v1/reports"; }

class ReportConfigTest : public ::testing::Test {
protected:
    TempFolder dir;
    std::unique_ptr<IFileSystem> fs = make_real_file_system();
    HubStore store{fs.get(), dir.path()};

    // An ASSERT inside a helper leaves the helper, not the calling test, so after a failed save
    // the test goes on with the earlier file.
    void save(Entries entries) {
        ASSERT_EQ(store.save("report-config", value_from_table(std::move(entries)), false).code, 0);
    }
};

TEST_F(ReportConfigTest, NoStoreGivesTheBuiltInSettings) {
    const ReportConfigRead read = read_report_config(store);
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.reason, "");
    EXPECT_EQ(read.config.endpoint, default_endpoint());
    EXPECT_EQ(read.config.ingest_key, built_in_ingest_key());
    EXPECT_TRUE(read.config.enabled);
    // NoTextCarriesTheKey relies on this: searching a text for an empty key would match at
    // position 0.
    EXPECT_FALSE(built_in_ingest_key().empty());
    // The program never writes this store.
    EXPECT_FALSE(fs->exists(dir.at("report-config.lua")));
}

TEST_F(ReportConfigTest, StoreValues) {
    const std::string price = "https://" + std::string(price_server_host());
    struct Case {
        const char* what;
        Entries entries;
        bool ok;
        std::string endpoint;
        std::string key;
        bool enabled;
        std::string_view reason;
    };
    const std::string key(built_in_ingest_key());
    // Each case lists the full result. A value of the wrong kind, such as endpoint 5 or enabled 0,
    // falls back to the built-in one with ok true. Names are matched exactly, so endpoint_ and
    // IngestKey are ignored. An empty endpoint is still text, so it is taken and then refused.
    const Case cases[] = {
        {"empty table", {}, true, default_endpoint(), key, true, ""},
        {"price host", {{"endpoint", price + "/v1/reports"}}, true, price + "/v1/reports", key, true, ""},
        {"own host, port 443",
         {{"endpoint", default_endpoint() + "?a=1"}},
         true,
         default_endpoint() + "?a=1",
         key,
         true,
         ""},
        {"string false", {{"enabled", "false"}}, true, default_endpoint(), key, true, ""},
        {"boolean false", {{"enabled", false}}, true, default_endpoint(), key, false, ""},
        {"number 0", {{"enabled", 0}}, true, default_endpoint(), key, true, ""},
        {"number endpoint", {{"endpoint", 5}}, true, default_endpoint(), key, true, ""},
        {"table endpoint", {{"endpoint", Value(make_table())}}, true, default_endpoint(), key, true, ""},
        {"own key", {{"ingestKey", "other-key-1"}}, true, default_endpoint(), "other-key-1", true, ""},
        {"number key", {{"ingestKey", 12}}, true, default_endpoint(), key, true, ""},
        {"other keys", {{"endpoint_", "x"}, {"IngestKey", "y"}, {1, true}}, true, default_endpoint(), key, true, ""},
        {"another host",
         {{"endpoint", "https://reports.example.com/v1/reports"}},
         false,
         "https://reports.example.com/v1/reports",
         key,
         true,
         not_own},
        {"install-count host",
         {{"endpoint", "https://" + std::string(install_count_host()) + "/v1/reports"}},
         false,
         "https://" + std::string(install_count_host()) + "/v1/reports",
         key,
         true,
         not_own},
        {"plain http",
         {{"endpoint", "http://" + std::string(report_server_host()) + "/v1/reports"}},
         false,
         "http://" + std::string(report_server_host()) + "/v1/reports",
         key,
         true,
         not_own},
        {"loopback",
         {{"endpoint", "http://127.0.0.1:8080/v1/reports"}},
         false,
         "http://127.0.0.1:8080/v1/reports",
         key,
         true,
         not_own},
        {"empty endpoint", {{"endpoint", ""}}, false, "", key, true, not_own},
    };
    for (const Case& c : cases) {
        save(c.entries);
        const ReportConfigRead read = read_report_config(store);
        EXPECT_EQ(read.ok, c.ok) << c.what;
        EXPECT_EQ(read.reason, c.reason) << c.what;
        // A refused address is handed back as stored, not swapped for the built-in one, so a
        // caller must look at ok before using it.
        EXPECT_EQ(read.config.endpoint, c.endpoint) << c.what;
        EXPECT_EQ(read.config.ingest_key, c.key) << c.what;
        EXPECT_EQ(read.config.enabled, c.enabled) << c.what;
    }
}

TEST_F(ReportConfigTest, UnreadableStoresStopSending) {
    for (const std::string text : {"{", "CorvaneHubData = true\n", "Something = {}\n", "CorvaneHubData = { x = }\n"}) {
        dir.write("report-config.lua", text);
        const ReportConfigRead read = read_report_config(store);
        EXPECT_FALSE(read.ok) << text;
        EXPECT_EQ(read.reason, unreadable) << text;
        // The defaults alone would be valid; the unreadable file still wins.
        EXPECT_EQ(read.config.endpoint, default_endpoint());
    }
    TempFolder game;
    const ReportConfigRead read = read_report_config(HubStore{fs.get(), game.make_dir("WoW/_classic_era_")});
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.reason, unreadable);
}

TEST_F(ReportConfigTest, NoTextCarriesTheKey) {
    const std::string key(built_in_ingest_key());
    // Holds the built-in key inside it, so a text that quoted the store's key would trip both
    // searches below.
    const std::string own_key = "store-key-" + key;
    std::vector<std::string> texts;
    // The first table has the key inside an address that is refused, so a message that quoted the
    // address would show it. In the second the endpoint is a number and is ignored, which leaves
    // the store accepted.
    for (const Entries& entries : std::vector<Entries>{
             {{"endpoint", "https://elsewhere.example/" + key}, {"ingestKey", own_key}},
             {{"endpoint", 1}, {"ingestKey", own_key}},
         }) {
        save(entries);
        texts.push_back(read_report_config(store).reason);
    }
    // The extra closing brace comes after the key and makes the file unreadable, so a parser
    // message that quoted the line would be caught.
    dir.write("report-config.lua", "CorvaneHubData = { ingestKey = \"" + own_key + "\", }}");
    texts.push_back(read_report_config(store).reason);
    for (const std::string& text : texts) {
        EXPECT_EQ(text.find(key), std::string::npos) << text;
        EXPECT_EQ(text.find(own_key), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace lw
