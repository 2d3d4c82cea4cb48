/*
 * Checks the blocking price fetcher against the local test server: what request goes out for an
 * address and a tag, and how status, body, tag and error text come back. A test gives `world` an
 * answer for a target, calls `get` or `get_if_changed`, and then reads the recorded requests and
 * proxy tunnels. An HTTP error status is a normal result with its body and an empty error, while
 * status 0 with an error text means there was no usable answer. A refused address leaves both
 * records empty.
 */
#include "net/qt_price_fetcher.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/net/net_test_support.h"

namespace hubui {
namespace {

using lw::test::answer_with;
using lw::test::SeenRequest;
using lw::test::TestAnswer;
using test::price_url;

class PriceFetcherTest : public test::NetWorldTest {};

TEST_F(PriceFetcherTest, AnAnswerWithItsTag) {
    world.answer("/v1/prices/us/houses", answer_with(200, "{\"format\":1}", {{"ETag", "W/\"abc-1\""}}));
    QtPriceFetcher fetcher(10'000, route());
    const lw::TaggedHttpResult result = fetcher.get_if_changed(price_url("/v1/prices/us/houses"), 1000, "");
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.body, "{\"format\":1}");
    EXPECT_EQ(result.etag, "W/\"abc-1\"");
    EXPECT_FALSE(result.not_modified);

    const std::vector<SeenRequest> seen = world.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, "/v1/prices/us/houses");
    EXPECT_EQ(seen[0].version, "HTTP/1.1");
    EXPECT_EQ(seen[0].header("Host"), std::string(lw::price_server_host()));
    EXPECT_EQ(seen[0].header("User-Agent"), "corvane-hub/0.9.0");
    EXPECT_EQ(seen[0].header("Accept"), "application/json");
    EXPECT_EQ(seen[0].header("Accept-Encoding"), "identity");
    // The empty tag passed above means there is nothing to compare with, so the header is left out
    // rather than sent empty.
    EXPECT_EQ(seen[0].header_count("If-None-Match"), 0);
    EXPECT_EQ(seen[0].header_count("Cookie"), 0);
    // The key belongs to report posts and must not travel with a price request.
    EXPECT_EQ(seen[0].header_count("X-Corvane-Key"), 0);
    EXPECT_EQ(seen[0].body, "");
    // The server offered HTTP/2 first; the adapter did not take it.
    EXPECT_NE(seen[0].protocol, "h2");
    // The proxy saw one tunnel, to the price server on port 443.
    ASSERT_EQ(world.connects().size(), 1u);
    EXPECT_EQ(world.connects()[0].target, std::string(lw::price_server_host()) + ":443");
}

TEST_F(PriceFetcherTest, GetKeepsStatusErrorAndBody) {
    world.answer("/v1/prices/eu/house/1-horde", answer_with(200, "table", {{"ETag", "\"x\""}}));
    QtPriceFetcher fetcher(10'000, route());
    const lw::HttpResult result = fetcher.get(price_url("/v1/prices/eu/house/1-horde"), 100);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.body, "table");
    ASSERT_EQ(world.requests().size(), 1u);
    // `get` has no parameter for a tag, so its request is always unconditional, even for an answer
    // that carries one.
    EXPECT_EQ(world.requests()[0].header_count("If-None-Match"), 0);
}

TEST_F(PriceFetcherTest, NotModifiedWithAndWithoutOurTag) {
    world.answer("/v2/prices/us/catalog", answer_with(304, "", {{"ETag", "\"v7\""}}));
    QtPriceFetcher fetcher(10'000, route());

    // The scripted 304 comes back whatever the request says. So `not_modified` follows from the
    // status, and only the recorded header shows that the tag was sent.
    lw::TaggedHttpResult result = fetcher.get_if_changed(price_url("/v2/prices/us/catalog"), 1000, "\"v7\"");
    EXPECT_EQ(result.status, 304);
    EXPECT_TRUE(result.not_modified);
    EXPECT_EQ(result.body, "");
    EXPECT_EQ(result.etag, "\"v7\"");
    EXPECT_EQ(world.requests().back().header("If-None-Match"), "\"v7\"");

    // A 304 to a request without a tag is passed on as it is; the caller judges it.
    result = fetcher.get_if_changed(price_url("/v2/prices/us/catalog"), 1000, "");
    EXPECT_EQ(result.status, 304);
    EXPECT_TRUE(result.not_modified);
    EXPECT_EQ(world.requests().back().header_count("If-None-Match"), 0);

    // A 304 without a tag of its own.
    world.answer("/v2/prices/us/houses", answer_with(304));
    result = fetcher.get_if_changed(price_url("/v2/prices/us/houses"), 1000, "\"v7\"");
    EXPECT_EQ(result.status, 304);
    EXPECT_TRUE(result.not_modified);
    // The tag that was asked with is not copied into the result, so a caller that wants to keep it
    // must hold on to its own.
    EXPECT_EQ(result.etag, "");
}

TEST_F(PriceFetcherTest, OnlyValidTagsAreSent) {
    world.answer("/v2/x", answer_with(200, "ok"));
    // Length and characters decide, not the form: 256 plain letters without quotes are sent, one
    // more is not. Line breaks, tabs, the NUL, the DEL character and bytes outside ASCII are
    // refused. The NUL case passes its length of 5 explicitly, since the string would otherwise
    // end at the NUL.
    const struct {
        std::string tag;
        bool sent;
    } cases[] = {
        {"\"a\"", true},
        {"W/\"a b\"", true},
        {std::string(256, 't'), true},
        {std::string(257, 't'), false},
        {"\"a\"\r\nX-Injected: 1", false},
        {"\"a\tb\"", false},
        {"\"caf\xc3\xa9\"", false},
        {std::string("\"a\0b\"", 5), false},
        {"\"\x7f\"", false},
    };
    QtPriceFetcher fetcher(10'000, route());
    for (const auto& c : cases) {
        const lw::TaggedHttpResult result = fetcher.get_if_changed(price_url("/v2/x"), 100, c.tag);
        // A tag that is turned down does not stop the call; the request goes out without it and
        // gets the full answer.
        EXPECT_EQ(result.status, 200) << c.tag << result.error;
        const SeenRequest seen = world.requests().back();
        EXPECT_EQ(seen.header_count("If-None-Match"), c.sent ? 1 : 0) << c.tag;
        if (c.sent) {
            EXPECT_EQ(seen.header("If-None-Match"), c.tag);
        }
        EXPECT_EQ(seen.header_count("X-Injected"), 0);
    }
}

TEST_F(PriceFetcherTest, StatusesComeBackAsSent) {
    // The 503 has no body at all, so an empty body together with an empty error text is a valid
    // result. The others are well under the limit of 100 bytes used below.
    const struct {
        int status;
        std::string body;
    } cases[] = {{404, "no such house"}, {429, "slow down"}, {500, "broken"}, {503, ""}, {400, "{\"e\":1}"}};
    QtPriceFetcher fetcher(10'000, route());
    for (const auto& c : cases) {
        const std::string target = "/v1/status/" + std::to_string(c.status);
        world.answer(target, answer_with(c.status, c.body, {{"ETag", "\"e\""}}));
        const lw::TaggedHttpResult result = fetcher.get_if_changed(price_url(target), 100, "");
        EXPECT_EQ(result.status, c.status);
        // The caller judges an error status; it is no failure of the request.
        EXPECT_EQ(result.error, "") << c.status;
        EXPECT_EQ(result.body, c.body) << c.status;
        EXPECT_EQ(result.etag, "\"e\"") << c.status;
        EXPECT_FALSE(result.not_modified);
    }
}

TEST_F(PriceFetcherTest, RedirectsAreNotFollowed) {
    const std::string elsewhere = "https://elsewhere.example/v1/prices/us/houses";
    // This address would pass the fetcher's own address rule, so it shows that redirects are not
    // followed even to an allowed host.
    const std::string same_host = price_url("/v1/moved");
    world.answer("/v1/moved", answer_with(200, "should never be asked"));
    QtPriceFetcher fetcher(10'000, route());
    int asked = 0;
    for (const int status : {301, 302, 307, 308}) {
        for (const std::string& location : {elsewhere, same_host}) {
            // The counter makes each target unique, from "/v1/redirect/301/0" and
            // "/v1/redirect/301/1" up to "/v1/redirect/308/7", so no answer replaces an earlier
            // one.
            const std::string target = "/v1/redirect/" + std::to_string(status) + "/" + std::to_string(asked);
            world.answer(target, answer_with(status, "moved", {{"Location", location}}));
            const lw::TaggedHttpResult result = fetcher.get_if_changed(price_url(target), 100, "");
            ++asked;
            EXPECT_EQ(result.status, status);
            EXPECT_EQ(result.error, "");
            EXPECT_EQ(result.body, "moved");
            // One call makes one request. Following a redirect would put this count ahead of
            // `asked`.
            EXPECT_EQ(world.requests().size(), static_cast<std::size_t>(asked)) << location;
            EXPECT_EQ(world.requests().back().target, target);
        }
    }
    // Every tunnel went to the price server: the other host was never asked for.
    EXPECT_EQ(world.connects().size(), static_cast<std::size_t>(asked));
    for (const auto& connect : world.connects())
        EXPECT_EQ(connect.target, std::string(lw::price_server_host()) + ":443");
}

TEST_F(PriceFetcherTest, RefusedAddressesSendNothing) {
    const std::string host(lw::price_server_host());
    // The rule goes by how the address is written: ":0443" is refused although it means port 443.
    // The install-count and icon hosts are refused too, even though other adapters may use them,
    // and so are loopback addresses, a user name, a space and the empty string.
    const std::vector<std::string> refused = {
        "http://" + host + "/v1/x",
        "https://user@" + host + "/v1/x",
        "https://" + host + ":444/v1/x",
        "https://" + host + ":0443/v1/x",
        "https://" + std::string(lw::install_count_host()) + "/v1/x",
        "https://" + std::string(lw::icon_host()) + "/us/icons/56/a.jpg",
        "https://127.0.0.1/v1/x",
        "https://localhost/v1/x",
        "http://127.0.0.1:" + std::to_string(world.proxy().port()) + "/",
        "https://" + host + "/a b",
        "",
    };
    QtPriceFetcher fetcher(10'000, route());
    for (const std::string& url : refused) {
        const lw::TaggedHttpResult result = fetcher.get_if_changed(url, 100, "\"t\"");
        EXPECT_EQ(result.status, 0) << url;
        EXPECT_EQ(result.error, "the address is not allowed") << url;
        // The plain `get` keeps the same rule and gives the same text.
        EXPECT_EQ(fetcher.get(url, 100).error, "the address is not allowed") << url;
    }
    // Addresses the rule lets through but a strict URL parser does not.
    for (const std::string& url :
         {"https://" + host + "/a%zz", "https://" + host + "/a%", "https://" + host + "/{x}"}) {
        // The different error text below shows that these addresses got past the first check and
        // were stopped by the second, still before anything was sent.
        const lw::TaggedHttpResult result = fetcher.get_if_changed(url, 100, "");
        EXPECT_EQ(result.status, 0) << url;
        EXPECT_EQ(result.error, "the address is not valid") << url;
    }
    // Checked once for all the addresses above: none of them led to so much as a tunnel.
    EXPECT_TRUE(world.connects().empty());
    EXPECT_TRUE(world.requests().empty());
}

TEST_F(PriceFetcherTest, WorksFromAPlainWorkerThread) {
    world.answer("/v1/worker", answer_with(200, "from a worker"));
    QtPriceFetcher fetcher(10'000, route());
    lw::HttpResult result;
    // The fetcher is built on the test's thread but called on a std::thread that has no Qt event
    // loop running, so the call must get by without one from its caller. `result` is read only
    // after the join, when the worker has finished writing it.
    std::thread worker([&] { result = fetcher.get(price_url("/v1/worker"), 100); });
    worker.join();
    EXPECT_EQ(result.status, 200) << result.error;
    EXPECT_EQ(result.body, "from a worker");
}

TEST_F(PriceFetcherTest, NoCookieGoesBack) {
    world.answer("/v1/cookie", answer_with(200, "a", {{"Set-Cookie", "session=1; Path=/"}}));
    // Both calls share one fetcher, because a cookie store that lived as long as the fetcher would
    // only show in its second request.
    QtPriceFetcher fetcher(10'000, route());
    EXPECT_EQ(fetcher.get(price_url("/v1/cookie"), 100).status, 200);
    EXPECT_EQ(fetcher.get(price_url("/v1/cookie"), 100).status, 200);
    ASSERT_EQ(world.requests().size(), 2u);
    EXPECT_EQ(world.requests()[1].header_count("Cookie"), 0);
}

}  // namespace
}  // namespace hubui
