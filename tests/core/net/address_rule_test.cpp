/*
 * Checks which web addresses are let through: is_own_server_url for the program's own servers,
 * is_install_count_url for one other host, and is_allowed_endpoint for a list of hosts given by
 * the caller. One table of address forms is built for a given host and run against both named
 * rules, so a form that one rule accepts must be refused by the other. The later tests give
 * is_allowed_endpoint lists of their own to cover the loopback hosts, null and empty entries and
 * the length of the list.
 */
#include "core/net/address_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/net/server_hosts.h"

namespace lw {
namespace {

// Changes ASCII letters only and ignores the locale, so the result differs from the host in letter
// case alone.
std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// The cast to unsigned char keeps bytes from 0x80 up from becoming a negative index. For 'a',
// 0x61, the result is "%61".
std::string percent_escaped(char c) {
    static constexpr char digits[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    return {'%', digits[byte >> 4], digits[byte & 15]};
}

struct Form {
    std::string address;
    bool own;  // what is_own_server_url says
};

// Every form of an address that the rule accepts or refuses, for both own hosts.
std::vector<Form> own_server_forms(const std::string& host) {
    // The host must be followed by the end, '/', '?', '#' or the port ":443"; a '.', '@' or "%2F"
    // there leads to a refusal. Nothing is decoded before the check: the escape %00 in a path
    // passes as three printable characters, while a raw zero byte is refused. The form with that
    // raw byte is built with an explicit length of 2, as the string would otherwise end before it.
    return {
        {"https://" + host + "/v1/reports", true},
        {"https://" + host + ":443/v1/reports", true},
        {"https://" + host + "/v1/reports?page=2&x=%41", true},
        {"https://" + host, true},
        {"https://" + host + "/", true},
        {"https://" + host + "?q", true},
        {"https://" + host + "#top", true},
        {"https://" + host + ":443", true},
        // Percent-escapes and dots in the path meet only the byte rule.
        {"https://" + host + "/v1/%2e%2e/%00", true},
        {"https://" + host + "/../../etc", true},
        // The scheme: lower case only, and only https to our hosts.
        {"HTTPS://" + host + "/", false},
        {"Https://" + host + "/", false},
        {"http://" + host + "/", false},
        {"ftp://" + host + "/", false},
        {"//" + host + "/", false},
        {host + "/v1/reports", false},
        {"https:/" + host + "/", false},
        {"https:" + host, false},
        {" https://" + host + "/", false},
        // The host: exactly ours, byte for byte.
        {"https://" + upper(host) + "/", false},
        {"https://" + host + "./", false},
        {"https://x" + host + "/", false},
        {"https://evil." + host + "/", false},
        {"https://" + host + ".evil.example/", false},
        {"https://" + host.substr(1) + "/", false},
        {"https://" + percent_escaped(host[0]) + host.substr(1) + "/", false},
        {"https://" + host + "%2F/", false},
        {"https://[::1]/", false},
        {"https://[::ffff:127.0.0.1]:443/", false},
        {"https://127.0.0.1/", false},
        {"https://localhost/", false},
        // The port: none, or exactly "443".
        {"https://" + host + ":0443/", false},
        {"https://" + host + ":00443/", false},
        {"https://" + host + ":444/", false},
        {"https://" + host + ":80/", false},
        {"https://" + host + ":/", false},
        {"https://" + host + ":", false},
        {"https://" + host + ":a/", false},
        {"https://" + host + ":443a/", false},
        {"https://" + host + ":123456/", false},
        {"https://" + host + ":443:443/", false},
        {"https://" + host + ": 443/", false},
        // No user part, whichever side of it names us.
        {"https://user@" + host + "/", false},
        {"https://@" + host + "/", false},
        {"https://user:pass@" + host + "/", false},
        {"https://" + host + "@evil.example/", false},
        {"https://" + host + ":443@evil.example/", false},
        // Bytes: printable ASCII without spaces or '\'.
        {"https://" + host + "/a b", false},
        {"https://" + host + "/a\tb", false},
        {"https://" + host + "\\@evil.example/", false},
        {"https://" + host + "/a\\b", false},
        {"https://" + host + "/\x01", false},
        {"https://" + host + "/\x7f", false},
        {"https://" + host + "/\r\nX-Injected: 1", false},
        {"https://" + host + "/caf\xc3\xa9", false},
        {"https://" + host + "/\x80", false},
        {"https://" + host + "/\xff", false},
        {std::string("https://") + host + std::string("/\0", 2), false},
        // Nothing after the scheme, or an empty host.
        {"https://", false},
        {"https:///", false},
        {"https:///v1/reports", false},
        {"https://?x", false},
        {"https://#x", false},
        {"https://:443/", false},
        {"", false},
    };
}

TEST(AddressRule, OwnServerFormsForEitherOwnHost) {
    for (const std::string& host : {std::string(report_server_host()), std::string(price_server_host())}) {
        for (const Form& form : own_server_forms(host)) {
            EXPECT_EQ(is_own_server_url(form.address), form.own) << form.address;
            // The install-count rule is the same rule with another host.
            EXPECT_FALSE(is_install_count_url(form.address)) << form.address;
        }
    }
}

TEST(AddressRule, InstallCountFormsForTheInstallCountHost) {
    const std::string host(install_count_host());
    for (const Form& form : own_server_forms(host)) {
        EXPECT_EQ(is_install_count_url(form.address), form.own) << form.address;
        // Even the forms accepted above must fail here, so the install-count host gets nothing
        // through the own-server rule.
        EXPECT_FALSE(is_own_server_url(form.address)) << form.address;
    }
}

TEST(AddressRule, TheHostsAreDistinctLowerCaseNames) {
    const std::vector<std::string> hosts = {std::string(report_server_host()), std::string(price_server_host()),
                                            std::string(install_count_host()), std::string(icon_host())};
    for (const std::string& host : hosts) {
        EXPECT_FALSE(host.empty());
        // Hosts are compared byte for byte, so an upper-case letter in one of these names would
        // make the rule refuse the address in its usual lower-case spelling.
        EXPECT_EQ(host, [&] {
            std::string lowered = host;
            for (char& c : lowered)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            return lowered;
        }());
        EXPECT_NE(host.find('.'), std::string::npos) << host;
    }
    // If the install-count host were also an own host, both rules would accept the same address,
    // and the two tests above could not hold.
    EXPECT_NE(hosts[0], hosts[2]);
    EXPECT_NE(hosts[1], hosts[2]);
    // The icon host is no own server: an icon address never passes the own-server rule.
    EXPECT_FALSE(is_own_server_url("https://" + hosts[3] + "/"));
}

TEST(AddressRule, LoopbackOnlyWhenTheCallerAllowsIt) {
    const std::string own(price_server_host());
    // The list holds a bare pointer into own, so own has to outlive it and stay unchanged.
    const char* hosts[] = {own.c_str()};
    struct Case {
        std::string address;
        bool without;  // allow_loopback 0
        bool with;     // allow_loopback 1
    };
    const Case cases[] = {
        {"http://localhost/", false, true},
        {"http://localhost:8080/v1", false, true},
        {"http://127.0.0.1:1/", false, true},
        {"http://127.0.0.1:65535/", false, true},
        {"http://127.0.0.1:99999/", false, true},  // 1 to 5 digits, not a port range
        {"https://127.0.0.1:8443/", false, true},
        {"https://localhost:0443/", false, true},
        {"https://localhost/", false, true},
        {"http://localhost:/", false, false},
        {"http://localhost:123456/", false, false},
        {"http://user@localhost/", false, false},
        {"http://LOCALHOST/", false, false},
        {"http://127.0.0.2/", false, false},
        {"http://[::1]/", false, false},
        {"http://0.0.0.0/", false, false},
        {"http://localhost./", false, false},
        {"http://" + own + "/", false, false},
        {"https://" + own + "/", true, true},
        {"https://" + own + ":8443/", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_allowed_endpoint(c.address, 0, hosts, 1), c.without) << c.address;
        EXPECT_EQ(is_allowed_endpoint(c.address, 1, hosts, 1), c.with) << c.address;
        // Only the value 1 opens the loopback hosts.
        EXPECT_EQ(is_allowed_endpoint(c.address, 2, hosts, 1), c.without) << c.address;
    }
}

TEST(AddressRule, HostListsAreComparedByteForByte) {
    // Null entries are passed over and the search goes on behind them, as a.example stands after
    // the first one. B.example is at index 3, so a list length of 3 leaves it out.
    const char* hosts[] = {nullptr, "a.example", nullptr, "B.example"};
    EXPECT_TRUE(is_allowed_endpoint("https://a.example/", 0, hosts, 4));
    EXPECT_TRUE(is_allowed_endpoint("https://B.example/", 0, hosts, 4));
    EXPECT_FALSE(is_allowed_endpoint("https://b.example/", 0, hosts, 4));
    EXPECT_FALSE(is_allowed_endpoint("https://A.example/", 0, hosts, 4));
    // Only the given length of the list counts.
    EXPECT_FALSE(is_allowed_endpoint("https://B.example/", 0, hosts, 3));
    // An empty list refuses everything; so does a missing one.
    EXPECT_FALSE(is_allowed_endpoint("https://a.example/", 0, hosts, 0));
    // The length says 2 but there is no list, so the pointer has to be checked before an entry is
    // read.
    EXPECT_FALSE(is_allowed_endpoint("https://a.example/", 0, nullptr, 2));
    const char* empty_entry[] = {""};
    EXPECT_FALSE(is_allowed_endpoint("https://:443/", 0, empty_entry, 1));
    EXPECT_FALSE(is_allowed_endpoint("https:///", 0, empty_entry, 1));
}

}  // namespace
}  // namespace lw
