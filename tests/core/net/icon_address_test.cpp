/*
 * Checks which web addresses pass as icon addresses and what file name and lookup key come out of
 * them. The hosts in the cases are built from icon_host(), so the tables follow whatever host that
 * function returns. One table drives icon_name_from_url and is_icon_url together, since an address
 * has to be accepted exactly when a name can be taken from it. The remaining tests cover the cap
 * on the whole length, the lower-casing of the key, and the line between icon addresses and those
 * of the own server.
 */
#include "core/net/icon_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/net/address_rule.h"
#include "core/net/server_hosts.h"

namespace lw {
namespace {

std::string host() { return std::string(icon_host()); }

// The host with "-" and `region` right after its first label.
std::string regional(std::string_view region) {
    // With a host "a.b.c", regional("eu") gives "a-eu.b.c". If the host has no dot, find returns
    // npos, substr copies the whole host, and the region simply ends it.
    const std::string fixed = host();
    const std::size_t dot = fixed.find('.');
    return fixed.substr(0, dot) + "-" + std::string(region) + (dot == std::string::npos ? "" : fixed.substr(dot));
}

TEST(IconAddress, FormsOfTheRule) {
    struct Case {
        std::string url;
        // Empty for an address that must be refused.
        std::optional<std::string> name;
    };
    const std::string h = host();
    // 96 letters and the four bytes of ".jpg" make 100, the longest name accepted; the next one
    // has 101 and is refused.
    const std::string name100 = std::string(96, 'a') + ".jpg";
    const std::string name101 = std::string(97, 'a') + ".jpg";
    // The accepted rows sit at the edges: a segment of 24 characters, a size of four digits, a
    // name of 100 bytes. The region "zz" passes, so its form counts and not a list of known
    // regions. The row with "_eu" skips three characters, the length of "-eu", to swap the hyphen
    // for an underscore.
    const Case cases[] = {
        {"https://" + h + "/us/icons/56/inv_sword_04.jpg", "inv_sword_04.jpg"},
        {"https://" + h + "/eu/icons/18/Inv-Misc.Herb_01.png", "Inv-Misc.Herb_01.png"},
        {"https://" + regional("eu") + "/eu/icons/56/a.jpg", "a.jpg"},
        {"https://" + regional("zz") + "/x/icons/1/a.png", "a.png"},
        {"https://" + h + "/" + std::string(24, 'a') + "/icons/9999/a.jpg", "a.jpg"},
        {"https://" + h + "/us-2/icons/56/" + name100, name100},
        // The segment, the size, the file name and its ending.
        {"https://" + h + "/" + std::string(25, 'a') + "/icons/56/a.jpg", std::nullopt},
        {"https://" + h + "//icons/56/a.jpg", std::nullopt},
        {"https://" + h + "/US/icons/56/a.jpg", std::nullopt},
        {"https://" + h + "/u_s/icons/56/a.jpg", std::nullopt},
        {"https://" + h + "/us/Icons/56/a.jpg", std::nullopt},
        {"https://" + h + "/us/icon/56/a.jpg", std::nullopt},
        {"https://" + h + "/us/icons/12345/a.jpg", std::nullopt},
        {"https://" + h + "/us/icons//a.jpg", std::nullopt},
        {"https://" + h + "/us/icons/5a/a.jpg", std::nullopt},
        {"https://" + h + "/us/icons/56/" + name101, std::nullopt},
        {"https://" + h + "/us/icons/56/.jpg", std::nullopt},
        {"https://" + h + "/us/icons/56/a.JPG", std::nullopt},
        {"https://" + h + "/us/icons/56/a.gif", std::nullopt},
        {"https://" + h + "/us/icons/56/a.jpg?x=1", std::nullopt},
        {"https://" + h + "/us/icons/56/a%20b.jpg", std::nullopt},
        {"https://" + h + "/us/icons/56/a b.jpg", std::nullopt},
        {"https://" + h + "/us/icons/56/sub/a.jpg", std::nullopt},
        {"https://" + h + "/us/icons/56/a..jpg", std::nullopt},
        {"https://" + h + "/us/icons/56/caf\xc3\xa9.jpg", std::nullopt},
        {"https://" + h + "/us/icons/56/", std::nullopt},
        {"https://" + h + "/us/icons/56", std::nullopt},
        // The scheme and the host.
        {"http://" + h + "/us/icons/56/a.jpg", std::nullopt},
        {"HTTPS://" + h + "/us/icons/56/a.jpg", std::nullopt},
        {"https://" + h, std::nullopt},
        {"https://" + h + ":443/us/icons/56/a.jpg", std::nullopt},
        {"https://user@" + h + "/us/icons/56/a.jpg", std::nullopt},
        {"https://x" + h + "/us/icons/56/a.jpg", std::nullopt},
        {"https://" + h + ".evil.example/us/icons/56/a.jpg", std::nullopt},
        {"https://" + regional("EU") + "/us/icons/56/a.jpg", std::nullopt},
        {"https://" + regional("e") + "/us/icons/56/a.jpg", std::nullopt},
        {"https://" + regional("eur") + "/us/icons/56/a.jpg", std::nullopt},
        {"https://" + regional("e1") + "/us/icons/56/a.jpg", std::nullopt},
        {"https://" + regional("eu").substr(0, regional("eu").find('-')) + "_eu" +
             regional("eu").substr(regional("eu").find('-') + 3) + "/us/icons/56/a.jpg",
         std::nullopt},
        {"https://" + std::string(price_server_host()) + "/us/icons/56/a.jpg", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(icon_name_from_url(c.url), c.name) << c.url;
        EXPECT_EQ(is_icon_url(c.url), c.name.has_value()) << c.url;
    }
}

TEST(IconAddress, LengthIsCappedAt200Bytes) {
    // The longest address the other steps allow; only a long host name takes it past 200 bytes.
    for (const std::string& name : {host(), regional("eu")}) {
        // Without the host this has 8 + 1 + 24 + 12 + 96 + 4 = 145 bytes, so a host of 55 bytes
        // still fits and one of 56 does not.
        const std::string longest =
            "https://" + name + "/" + std::string(24, 'a') + "/icons/9999/" + std::string(96, 'b') + ".png";
        EXPECT_EQ(is_icon_url(longest), longest.size() <= 200) << longest;
    }
}

TEST(IconAddress, KeyLowersTheCapitals) {
    EXPECT_EQ(icon_key("https://" + host() + "/us/icons/56/INV_Sword_04x.jpg"), "inv_sword_04x.jpg");
    // The ending is judged before the capitals are lowered, so ".JPG" is not rescued by the
    // lowering. A refused address gives an empty key.
    EXPECT_EQ(icon_key("https://" + host() + "/us/icons/56/inv.JPG"), "");
    EXPECT_EQ(icon_key("http://" + host() + "/us/icons/56/a.jpg"), "");
}

TEST(IconAddress, AnIconAddressIsNoOwnServerAddress) {
    // One address is put to all three checks, so a rule loosened until it overlaps with the icon
    // rule shows up here.
    const std::string url = "https://" + host() + "/us/icons/56/a.jpg";
    EXPECT_TRUE(is_icon_url(url));
    EXPECT_FALSE(is_own_server_url(url));
    EXPECT_FALSE(is_install_count_url(url));
}

}  // namespace
}  // namespace lw
