/*
 * Drives the three operations of QtReportPoster against the servers of a test world and checks
 * both ends of a call: the HttpResult that comes back and the request as the server saw it. The
 * usual order is to register an answer for a path, make the poster with a time-out and the
 * fixture's route, call it, then read world.requests() and world.connects(). Both logs grow during
 * a test, so a count depends on the calls made before it. A status with an empty error means that
 * a server answered, even with a failure; status 0 with an error text means that the call was
 * refused.
 */
#include "net/qt_report_poster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/net/net_test_support.h"

namespace hubui {
namespace {

using lw::test::answer_with;
using lw::test::SeenRequest;
using test::install_count_url;
using test::report_url;

// Adds nothing to the base fixture, which supplies world and route(). The exact counts in the
// tests rely on each test starting with empty request and connection logs.
class ReportPosterTest : public test::NetWorldTest {};

// A report body as the report pass builds it, with bytes a careless adapter might change.
const std::string report_body =
    "{\"schema\":1,\"sender\":\"corvane-hub/0.9.0\",\"items\":[{\"id\":\"r-1\",\"note\":\"caf\xc3\xa9 "
    "\\\"x\\\"\\n\"}]}";

TEST_F(ReportPosterTest, PostWithKeySendsItsHeadersAndTheExactBody) {
    world.answer("/v1/reports", answer_with(200, "{\"tickets\":{\"r-1\":\"CS-1234567\"}}"));
    QtReportPoster poster(10'000, route());
    const lw::HttpResult result = poster.post_with_key(report_url("/v1/reports"), "ab-submit-common-z9", report_body);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.body, "{\"tickets\":{\"r-1\":\"CS-1234567\"}}");

    // Asserted rather than expected, because the next line indexes the list and would read past
    // its end if no request had arrived.
    ASSERT_EQ(world.requests().size(), 1u);
    const SeenRequest seen = world.requests()[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/v1/reports");
    EXPECT_EQ(seen.header("Host"), std::string(lw::report_server_host()));
    EXPECT_EQ(seen.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(seen.header("User-Agent"), "corvane-hub/0.9.0");
    EXPECT_EQ(seen.header("X-Corvane-Key"), "ab-submit-common-z9");
    EXPECT_EQ(seen.header_count("X-Corvane-Key"), 1);
    EXPECT_EQ(seen.header_count("Accept"), 0);
    EXPECT_EQ(seen.header_count("Cookie"), 0);
    // The length counts bytes, not characters: the \xc3\xa9 pair in report_body is one letter but
    // adds two. A poster that converted the text to another encoding would fail here or at the
    // body comparison.
    EXPECT_EQ(seen.header("Content-Length"), std::to_string(report_body.size()));
    EXPECT_EQ(seen.body, report_body);
    EXPECT_NE(seen.protocol, "h2");
}

// A status of 400 or above is an answer, not a failure of the call: error stays empty and the body
// is passed on unchanged, whether it is JSON, plain text or empty. Callers therefore have to look
// at status, since error alone does not tell them that a report was turned down.
TEST_F(ReportPosterTest, ErrorAnswersKeepTheirBodies) {
    const struct {
        int status;
        std::string body;
    } cases[] = {{413, ""}, {400, "{\"error\":\"rejected\"}"}, {400, "bad"}, {503, "later"}, {404, "gone"}};
    QtReportPoster poster(10'000, route());
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets a path of its own, /v1/reports/0 to /v1/reports/4, so the two cases with
        // status 400 cannot receive each other's body.
        const std::string target = "/v1/reports/" + std::to_string(n++);
        world.answer(target, answer_with(c.status, c.body));
        const lw::HttpResult result = poster.post_with_key(report_url(target), "k", "{}");
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.body, c.body);
    }
}

TEST_F(ReportPosterTest, GetSendsItsHeaders) {
    world.answer("/v1/status/abcdef12", answer_with(200, "{\"tickets\":[]}"));
    QtReportPoster poster(10'000, route());
    const lw::HttpResult result = poster.get(report_url("/v1/status/abcdef12"));
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "{\"tickets\":[]}");
    const SeenRequest seen = world.requests().back();
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.header("User-Agent"), "corvane-hub/0.9.0");
    EXPECT_EQ(seen.header("Accept"), "application/json");
    // A GET carries neither the key nor a content type, so a poster that shared one header set
    // between its operations would fail here.
    EXPECT_EQ(seen.header_count("X-Corvane-Key"), 0);
    EXPECT_EQ(seen.header_count("Content-Type"), 0);
    EXPECT_EQ(seen.body, "");
}

TEST_F(ReportPosterTest, PostAnonymousSendsNoKeyAndReadsNoBody) {
    const std::string body = "{\"event\":\"install\",\"version\":\"0.9.9.7\",\"os\":\"windows\"}";
    world.answer("/v1/install", answer_with(200, "{\"thanks\":true}"));
    QtReportPoster poster(10'000, route());
    const lw::HttpResult result = poster.post_anonymous(install_count_url("/v1/install"), body);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.error, "");
    // The server did send a body, but this operation drops it and reports the status alone. The
    // 503 further down shows the same for a failure, unlike post_with_key, which keeps such
    // bodies.
    EXPECT_EQ(result.body, "");

    ASSERT_EQ(world.requests().size(), 1u);
    const SeenRequest seen = world.requests()[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.header("Host"), std::string(lw::install_count_host()));
    EXPECT_EQ(seen.header("Content-Type"), "application/json; charset=utf-8");
    // The bare name, without the version that the other two operations add after a slash. The
    // version travels in the body here, as the caller wrote it.
    EXPECT_EQ(seen.header("User-Agent"), "corvane-hub");
    // Not the user's own languages: the count is anonymous.
    EXPECT_EQ(seen.header("Accept-Language"), "*");
    // The count matters as well as the value: a second header of this name with real languages
    // could otherwise go out beside the asterisk.
    EXPECT_EQ(seen.header_count("Accept-Language"), 1);
    EXPECT_EQ(seen.header_count("X-Corvane-Key"), 0);
    EXPECT_EQ(seen.header_count("Cookie"), 0);
    EXPECT_EQ(seen.body, body);
    ASSERT_EQ(world.connects().size(), 1u);
    // The connection log holds the host and port that the tunnel was asked for, so this shows that
    // the install count went to its own host on port 443.
    EXPECT_EQ(world.connects()[0].target, std::string(lw::install_count_host()) + ":443");

    world.answer("/v1/install", answer_with(503, "busy"));
    const lw::HttpResult busy = poster.post_anonymous(install_count_url("/v1/install"), body);
    EXPECT_EQ(busy.status, 503);
    EXPECT_EQ(busy.error, "");
    EXPECT_EQ(busy.body, "");
}

// The allowed hosts differ by operation: post_with_key and get refuse the install count host,
// while post_anonymous refuses the report and price hosts. This keeps keyed and anonymous traffic
// apart even if a caller passes the wrong address.
TEST_F(ReportPosterTest, EachOperationChecksItsOwnRule) {
    QtReportPoster poster(10'000, route());
    const std::string install = install_count_url("/v1/install");
    const std::string report = report_url("/v1/reports");
    const std::string price = test::price_url("/v1/reports");
    EXPECT_EQ(poster.post_with_key(install, "k", "{}").error, "the address is not allowed");
    EXPECT_EQ(poster.get(install).error, "the address is not allowed");
    EXPECT_EQ(poster.post_anonymous(report, "{}").error, "the address is not allowed");
    EXPECT_EQ(poster.post_anonymous(price, "{}").error, "the address is not allowed");
    // A right host is not enough: plain http, a port other than the default, and a bare IP address
    // are each refused by both operations.
    for (const std::string& url : {"http://" + std::string(lw::report_server_host()) + "/v1/reports",
                                   "https://" + std::string(lw::report_server_host()) + ":8443/v1/reports",
                                   std::string("https://127.0.0.1/v1/reports")}) {
        EXPECT_EQ(poster.post_with_key(url, "k", "{}").error, "the address is not allowed") << url;
        EXPECT_EQ(poster.get(url).error, "the address is not allowed") << url;
    }
    // A percent sign without two hex digits makes the address malformed, which has an error text
    // of its own, different from that for a well-formed address on the wrong host.
    EXPECT_EQ(poster.post_with_key(report_url("/v1/%zz"), "k", "{}").error, "the address is not valid");
    // Has to stand before the two accepted posts below, which do connect. Up to here each call was
    // refused before the network was touched.
    EXPECT_TRUE(world.connects().empty());
    // Both own servers take report posts.
    world.answer("/v1/reports", answer_with(200));
    EXPECT_EQ(poster.post_with_key(price, "k", "{}").status, 200);
    EXPECT_EQ(poster.post_with_key(report, "k", "{}").status, 200);
}

TEST_F(ReportPosterTest, AKeyThatCannotBeAHeaderIsNeverSent) {
    world.answer("/v1/reports", answer_with(200));
    QtReportPoster poster(10'000, route());
    // The refused keys are an empty one, two with line breaks that would end the header early, one
    // with bytes outside ASCII, one with a NUL and one with DEL. The NUL case passes its length of
    // 3, since the literal would otherwise stop after the "a".
    for (const std::string& key : {std::string(), std::string("k\r\nX-Injected: 1"), std::string("k\n"),
                                   std::string("caf\xc3\xa9"), std::string("a\0b", 3), std::string("\x7f")}) {
        const lw::HttpResult result = poster.post_with_key(report_url("/v1/reports"), key, "{}");
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.error, "the key is not valid");
    }
    EXPECT_TRUE(world.requests().empty());
    EXPECT_TRUE(world.connects().empty());
    // A key with spaces and punctuation is a header value all the same.
    EXPECT_EQ(poster.post_with_key(report_url("/v1/reports"), "a key: ~!", "{}").status, 200);
    EXPECT_EQ(world.requests().back().header("X-Corvane-Key"), "a key: ~!");
}

TEST_F(ReportPosterTest, RedirectsOfPostsAreNotFollowed) {
    for (const int status : {301, 302, 307, 308}) {
        const std::string target = "/v1/reports/moved/" + std::to_string(status);
        world.answer(target, answer_with(status, "elsewhere", {{"Location", "https://elsewhere.example/v1/reports"}}));
    }
    QtReportPoster poster(10'000, route());
    // Grows by three per status, one for each operation, and ends at 12. A followed redirect would
    // add a request and break the equality in that same round.
    std::size_t asked = 0;
    for (const int status : {301, 302, 307, 308}) {
        const std::string target = "/v1/reports/moved/" + std::to_string(status);
        const lw::HttpResult posted = poster.post_with_key(report_url(target), "k", "{\"a\":1}");
        EXPECT_EQ(posted.status, status);
        EXPECT_EQ(posted.body, "elsewhere");
        const lw::HttpResult got = poster.get(report_url(target));
        EXPECT_EQ(got.status, status);
        const lw::HttpResult counted = poster.post_anonymous(install_count_url(target), "{}");
        EXPECT_EQ(counted.status, status);
        asked += 3;
        EXPECT_EQ(world.requests().size(), asked);
    }
    // Only the servers asked were reached: the proxy saw no tunnel to the other host.
    const std::string report_target = std::string(lw::report_server_host()) + ":443";
    const std::string install_target = std::string(lw::install_count_host()) + ":443";
    // One tunnel per request is expected, although a single poster makes all of them, so a
    // connection that was reused or an extra one would both show.
    EXPECT_EQ(world.connects().size(), asked);
    for (const auto& connect : world.connects())
        EXPECT_TRUE(connect.target == report_target || connect.target == install_target) << connect.target;
}

}  // namespace
}  // namespace hubui
