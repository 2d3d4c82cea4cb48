/*
 * Drives the price, report and icon adapters against a local test server that closes, stalls, cuts
 * or trickles its answers, or shows a certificate the client has no authority for, and checks that
 * such calls end with status 0 rather than a partial result. A test first gives `world` the answer
 * for a target and then calls an adapter, because the answer must be in place when the request
 * arrives. The price and report adapters return their result directly; the icon fetcher uses a
 * callback, so its check spins the event loop.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "net/qt_icon_fetcher.h"
#include "net/qt_price_fetcher.h"
#include "net/qt_report_poster.h"
#include "tests/support/net/net_test_support.h"

namespace hubui {
namespace {

using lw::test::answer_with;
using lw::test::TestAnswer;
using test::price_url;
using Stall = TestAnswer::Stall;

class NetFailureTest : public test::NetWorldTest {};

// The body of 10,000 bytes stays well below the 100,000 that the price calls here allow, so a
// status of 0 comes from the stall and not from the size limit.
TestAnswer stalled(Stall stall) {
    TestAnswer answer = answer_with(200, std::string(10'000, 's'));
    answer.stall = stall;
    return answer;
}

// Servers that close, stall or never finish cost at most the time-outs, and give status 0 with
// the network layer's text, whatever part of an answer arrived.
TEST_F(NetFailureTest, ServersThatCloseOrStall) {
    for (const Stall stall : {Stall::close_at_once, Stall::after_status_line, Stall::after_head}) {
        const std::string target = "/v1/stall/" + std::to_string(static_cast<int>(stall));
        // Answers are looked up by target alone, so this one serves the price, report and
        // install-count addresses built from it below. The stall's number in the path keeps the
        // three cases apart.
        world.answer(target, stalled(stall));
        QtPriceFetcher fetcher(1000, route());
        const lw::TaggedHttpResult result = fetcher.get_if_changed(price_url(target), 100'000, "");
        EXPECT_EQ(result.status, 0) << target;
        EXPECT_FALSE(result.error.empty()) << target;
        EXPECT_EQ(result.body, "") << target;
        EXPECT_EQ(result.etag, "") << target;

        QtReportPoster poster(1000, route());
        const lw::HttpResult posted = poster.post_with_key(test::report_url(target), "key", "{}");
        EXPECT_EQ(posted.status, 0) << target;
        EXPECT_FALSE(posted.error.empty()) << target;
        EXPECT_EQ(poster.get(test::report_url(target)).status, 0) << target;
        EXPECT_EQ(poster.post_anonymous(test::install_count_url(target), "{}").status, 0) << target;
    }
}

// An answer whose connection closes before its announced end (by length or by chunks) is no
// answer: a cut document must never pass for a whole one.
TEST_F(NetFailureTest, ABodyCutShortIsNoAnswer) {
    // The error statuses matter as much as the 200s: a complete 404 or 500 is handed on with its
    // status, but one that is cut must come back as 0.
    const struct {
        int status;
        TestAnswer::Framing framing;
    } cases[] = {{200, TestAnswer::Framing::length},
                 {200, TestAnswer::Framing::chunked},
                 {404, TestAnswer::Framing::length},
                 {500, TestAnswer::Framing::chunked}};
    for (const auto& [status, framing] : cases) {
        const std::string target =
            "/v1/cut/" + std::to_string(status) + "/" + std::to_string(static_cast<int>(framing));
        // The tag arrives whole in the head, before the cut, and must still be dropped together
        // with the body. The 20,000 bytes are under the limit of 100,000, so only the early close
        // can end the call.
        TestAnswer answer = answer_with(status, std::string(20'000, 'c'), {{"ETag", "\"c\""}});
        answer.framing = framing;
        answer.stall = Stall::close_mid_body;
        world.answer(target, answer);
        QtPriceFetcher fetcher(10'000, route());
        const lw::TaggedHttpResult result = fetcher.get_if_changed(price_url(target), 100'000, "");
        EXPECT_EQ(result.status, 0) << target;
        EXPECT_FALSE(result.error.empty()) << target;
        EXPECT_EQ(result.body, "") << target;
        EXPECT_EQ(result.etag, "") << target;

        QtReportPoster poster(10'000, route());
        const lw::HttpResult posted = poster.post_with_key(test::report_url(target), "key", "{}");
        EXPECT_EQ(posted.status, 0) << target;
        EXPECT_EQ(posted.body, "") << target;
        const lw::HttpResult got = poster.get(test::report_url(target));
        EXPECT_EQ(got.status, 0) << target;
        EXPECT_EQ(got.body, "") << target;
    }
}

// A body that keeps trickling never trips the transfer time-out; the abort timer ends the call
// 5 s after it.
TEST_F(NetFailureTest, TheAbortTimerEndsATrickle) {
    TestAnswer answer = stalled(Stall::trickle);
    // Pieces come 200 ms apart, within the time-out of 1000, and Qt starts that time-out again
    // whenever data moves. With 1 s for the time-out and 5 s on top, the call should end after
    // about 6 s.
    answer.trickle_ms = 200;
    world.answer("/v1/trickle", answer);
    QtReportPoster poster(1000, route());
    const lw::HttpResult result = poster.get(test::report_url("/v1/trickle"));
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(result.body, "");
}

TEST_F(NetFailureTest, ACertificateFromAnotherAuthorityIsRefused) {
    world.answer("/v1/x", answer_with(200, "from a stranger"));
    // The switch has to come before the first call. The answer scripted above would give a 200 if
    // the certificate were accepted, so a status of 0 shows the refusal.
    world.use_stranger(true);
    QtPriceFetcher fetcher(10'000, route());
    const lw::HttpResult result = fetcher.get(price_url("/v1/x"), 100);
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(result.body, "");
    QtReportPoster poster(10'000, route());
    EXPECT_EQ(poster.post_with_key(test::report_url("/v1/reports"), "secret-key", "{}").status, 0);
    EXPECT_EQ(poster.post_anonymous(test::install_count_url("/v1/install"), "{}").status, 0);
    // The handshake failed before any request was written.
    EXPECT_TRUE(world.requests().empty());
    // A tunnel was opened, so the calls got as far as the proxy and were not turned down earlier
    // because of their addresses.
    EXPECT_FALSE(world.connects().empty());
}

TEST_F(NetFailureTest, WithOnlyTheSystemsAuthoritiesTheTestServerIsRefused) {
    world.answer("/v1/x", answer_with(200, "test server"));
    // With only the proxy set, the connection still reaches the test server, but the route brings
    // no authority that vouches for its certificate.
    NetRoute system_only;
    system_only.proxy = world.proxy();
    QtPriceFetcher fetcher(10'000, system_only);
    const lw::HttpResult result = fetcher.get(price_url("/v1/x"), 100);
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(world.requests().empty());

    // The icon fetcher keeps the same checks.
    QtIconFetcher icons(10'000, system_only);
    std::optional<auc::IconReply> reply;
    icons.fetch(QUrl(QString::fromStdString(price_url("/v1/x"))), 100, {}, [&](auc::IconReply r) { reply = r; });
    // This is an ASSERT because the lines after it dereference `reply`, which stays empty if the
    // callback never comes.
    ASSERT_TRUE(test::spin_until([&] { return reply.has_value(); }));
    EXPECT_EQ(reply->status, 0);
    EXPECT_TRUE(world.requests().empty());
}

}  // namespace
}  // namespace hubui
