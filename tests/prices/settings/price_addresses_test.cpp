/*
 * Checks the building of price server addresses from a configured endpoint. price_base_url reduces
 * the endpoint to its origin and adds version and region; the list, table and icon addresses start
 * with the same kind of path and add their own ending. An endpoint, region, version or house key
 * that fails its check gives no address at all, so a caller must handle nullopt.
 */
#include "prices/settings/price_addresses.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/net/address_rule.h"
#include "core/net/server_hosts.h"
#include "prices/settings/price_config.h"

namespace lw {
namespace {

std::string origin() { return built_in_price_origin(); }

TEST(PriceAddresses, BaseKeepsOnlyTheOrigin) {
    // The slash in "?x=/y" and in "#/z" is not the start of a path, so the origin has to end at
    // the first of slash, question mark or hash. Port 443 is kept as written while 8443 is
    // refused. Versions run from 1 to 9, and regions must be in lower case.
    const std::string report = "https://" + std::string(report_server_host());
    const struct {
        std::string endpoint;
        std::string region;
        int version;
        std::optional<std::string> url;
    } cases[] = {
        {origin(), "us", 1, origin() + "/v1/prices/us"},
        {origin() + "/api/v3?x=1#y", "eu", 2, origin() + "/v2/prices/eu"},
        {origin() + "?x=/y", "kr", 9, origin() + "/v9/prices/kr"},
        {origin() + "#/z", "tw", 5, origin() + "/v5/prices/tw"},
        {origin() + ":443/path", "eu", 2, origin() + ":443/v2/prices/eu"},
        // The report server is an own server too.
        {report + "/v1/reports", "us", 1, report + "/v1/prices/us"},
        {origin(), "us", 0, std::nullopt},
        {origin(), "us", 10, std::nullopt},
        {origin(), "us", -1, std::nullopt},
        {origin(), "EU", 1, std::nullopt},
        {origin(), "", 1, std::nullopt},
        {origin(), "cn", 1, std::nullopt},
        {origin() + ":8443", "us", 1, std::nullopt},
        {"http://" + std::string(price_server_host()), "us", 1, std::nullopt},
        {"https://prices.example.com", "us", 1, std::nullopt},
        {"https://" + std::string(install_count_host()), "us", 1, std::nullopt},
        {"", "us", 1, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(price_base_url(c.endpoint, c.region, c.version), c.url)
            << c.endpoint << " " << c.region << " " << c.version;
        // Whatever the builder gives passes the address rule again.
        if (c.url) {
            // This tests the expected text, which equals the built one when the comparison above
            // has passed.
            EXPECT_TRUE(is_own_server_url(*c.url)) << *c.url;
        }
    }
}

TEST(PriceAddresses, DocumentAddresses) {
    EXPECT_EQ(house_list_url(origin(), "us"), origin() + "/v1/prices/us/houses");
    EXPECT_EQ(house_table_url(origin(), "eu", "1234-horde"), origin() + "/v1/prices/eu/house/1234-horde");
    EXPECT_EQ(house_table_url(origin(), "eu", "commodities"), origin() + "/v1/prices/eu/house/commodities");
    // Icons use version 2 of the path, while the house list and the house tables use version 1.
    EXPECT_EQ(icon_list_url(origin() + "/x", "tw"), origin() + "/v2/prices/tw/icons");

    EXPECT_EQ(house_table_url(origin(), "eu", "12-Horde"), std::nullopt);
    // The key becomes part of the path, so without its check this one would climb out of the house
    // folder and point at the house list.
    EXPECT_EQ(house_table_url(origin(), "eu", "../houses"), std::nullopt);
    EXPECT_EQ(house_table_url(origin(), "eu", ""), std::nullopt);
    EXPECT_EQ(house_table_url(origin(), "xx", "1-all"), std::nullopt);
    // The document addresses refuse a foreign host too, as the base address does.
    EXPECT_EQ(house_list_url("https://prices.example.com", "us"), std::nullopt);
    EXPECT_EQ(icon_list_url(origin(), "US"), std::nullopt);
}

}  // namespace
}  // namespace lw
