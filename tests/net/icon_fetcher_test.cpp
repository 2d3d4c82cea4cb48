/*
 * Checks the asynchronous icon fetcher against the local test server: which addresses and headers
 * it sends, how size limits and broken answers become status 0, and when its callback runs. Most
 * tests give `world` an answer and then use the fixture's `fetch`, which spins the event loop
 * until the callback has delivered its reply and returns that. The last test calls the fetcher
 * directly, since there the callback must never come. `world` also records requests and proxy
 * tunnels, which show whether a refused address touched the network at all.
 */
#include "net/qt_icon_fetcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/net/net_test_support.h"

namespace hubui {
namespace {

using lw::test::answer_with;
using lw::test::SeenRequest;
using lw::test::TestAnswer;

class IconFetcherTest : public test::NetWorldTest {
protected:
    // One fetch, waited for; `inside` tells whether done ran before fetch returned.
    auc::IconReply fetch(QtIconFetcher& fetcher, const QUrl& url, qint64 max_bytes, QByteArray etag = {}) {
        std::optional<auc::IconReply> reply;
        int calls = 0;
        // Set to true only once the call below is back, so a callback run from inside it still
        // sees false and fails the test.
        bool returned = false;
        fetcher.fetch(url, max_bytes, std::move(etag), [&](auc::IconReply r) {
            EXPECT_TRUE(returned) << "done was called inside fetch";
            ++calls;
            reply = std::move(r);
        });
        returned = true;
        EXPECT_TRUE(test::spin_until([&] { return reply.has_value(); }));
        // Exactly once: a late second call would show up here.
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1);
        // If the wait ran out, an empty reply goes back, so the calling test fails on its own
        // checks instead of reading an empty optional.
        return reply.value_or(auc::IconReply{});
    }

    static QUrl icon_url(const std::string& host, const std::string& path) {
        return QUrl(QString::fromStdString("https://" + host + path));
    }
    static std::string icon_host() { return std::string(lw::icon_host()); }
    // Puts "-eu" after the first label of the icon host: "a.b.c" becomes "a-eu.b.c". A host
    // without a dot just gets the suffix; the test for npos is needed there because substr throws
    // on a start past the end.
    static std::string regional_host() {
        const std::string fixed = icon_host();
        const std::size_t dot = fixed.find('.');
        return fixed.substr(0, dot) + "-eu" + (dot == std::string::npos ? "" : fixed.substr(dot));
    }
};

TEST_F(IconFetcherTest, AnIconWithItsTag) {
    world.answer("/us/icons/56/inv_sword_04.jpg", answer_with(200, "JPEG", {{"ETag", "\"i1\""}}));
    QtIconFetcher fetcher(10'000, route());
    const auc::IconReply reply = fetch(fetcher, icon_url(icon_host(), "/us/icons/56/inv_sword_04.jpg"), 1000);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "JPEG");
    EXPECT_EQ(reply.etag, "\"i1\"");
    const SeenRequest seen = world.requests().back();
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.header("Host"), icon_host());
    EXPECT_EQ(seen.header("User-Agent"), "corvane-hub/0.9.0");
    // Unlike the price fetcher, which asks for JSON, this one names no type it accepts.
    EXPECT_EQ(seen.header_count("Accept"), 0);
    EXPECT_EQ(seen.header_count("If-None-Match"), 0);
    // Asking for no compression keeps the bytes on the wire the same as the bytes counted against
    // max_bytes.
    EXPECT_EQ(seen.header("Accept-Encoding"), "identity");
    EXPECT_NE(seen.protocol, "h2");
}

TEST_F(IconFetcherTest, RegionalHostsAndTheIconList) {
    world.answer("/eu/icons/18/a.png", answer_with(200, "PNG"));
    world.answer("/v2/prices/eu/icons", answer_with(200, "{\"icons\":[]}"));
    QtIconFetcher fetcher(10'000, route());
    EXPECT_EQ(fetch(fetcher, icon_url(regional_host(), "/eu/icons/18/a.png"), 1000).body, "PNG");
    // The icon list comes from the price server, an own server.
    EXPECT_EQ(fetch(fetcher, QUrl(QString::fromStdString(test::price_url("/v2/prices/eu/icons"))), 1000).body,
              "{\"icons\":[]}");
    EXPECT_EQ(world.requests().size(), 2u);
}

TEST_F(IconFetcherTest, ConditionalFetches) {
    // The server gives this 304 whether or not a tag was sent, so the checks on the recorded
    // request are what show if the tag went out.
    world.answer("/us/icons/56/a.jpg", answer_with(304, "", {{"ETag", "\"i2\""}}));
    QtIconFetcher fetcher(10'000, route());
    auc::IconReply reply = fetch(fetcher, icon_url(icon_host(), "/us/icons/56/a.jpg"), 1000, "\"i2\"");
    EXPECT_EQ(reply.status, 304);
    EXPECT_EQ(reply.body, "");
    EXPECT_EQ(reply.etag, "\"i2\"");
    EXPECT_EQ(world.requests().back().header("If-None-Match"), "\"i2\"");

    // A tag that cannot go into a header is not sent.
    reply = fetch(fetcher, icon_url(icon_host(), "/us/icons/56/a.jpg"), 1000, "\"i2\"\r\nX-Injected: 1");
    // The line break would have ended the header and begun another. The tag is dropped whole
    // rather than cut at the break, and the fetch itself still goes out.
    EXPECT_EQ(world.requests().back().header_count("If-None-Match"), 0);
    EXPECT_EQ(world.requests().back().header_count("X-Injected"), 0);
    // Made of plain printable characters, this tag can only be turned down for its length. The
    // price fetcher's tests show 256 as the longest tag it sends.
    reply = fetch(fetcher, icon_url(icon_host(), "/us/icons/56/a.jpg"), 1000, QByteArray(257, 'x'));
    EXPECT_EQ(world.requests().back().header_count("If-None-Match"), 0);

    // Other statuses carry their tag but no body.
    world.answer("/us/icons/56/b.jpg", answer_with(404, "missing", {{"ETag", "\"i3\""}}));
    reply = fetch(fetcher, icon_url(icon_host(), "/us/icons/56/b.jpg"), 1000);
    EXPECT_EQ(reply.status, 404);
    // The price fetcher hands on the text of a 404; here the body is dropped, so an error page
    // cannot be taken for an image.
    EXPECT_EQ(reply.body, "");
    EXPECT_EQ(reply.etag, "\"i3\"");
}

TEST_F(IconFetcherTest, RefusalsAnswerLaterWithNothing) {
    // With a good answer waiting, a fetch that slipped past the checks would come back as 200 and
    // be noticed.
    world.answer("/us/icons/56/a.jpg", answer_with(200, "JPEG"));
    QtIconFetcher fetcher(10'000, route());
    // The first two have a good address but a limit that leaves no room for a body. The others
    // break one part of the address each: scheme, file ending, a step up in the path, host, or
    // port. The last two are an empty URL and one that strict parsing leaves invalid.
    const std::vector<std::pair<QUrl, qint64>> refused = {
        {icon_url(icon_host(), "/us/icons/56/a.jpg"), 0},
        {icon_url(icon_host(), "/us/icons/56/a.jpg"), -1},
        {QUrl(QString::fromStdString("http://" + icon_host() + "/us/icons/56/a.jpg")), 1000},
        {icon_url(icon_host(), "/us/icons/56/a.gif"), 1000},
        {icon_url(icon_host(), "/us/icons/56/../a.jpg"), 1000},
        {icon_url("elsewhere.example", "/us/icons/56/a.jpg"), 1000},
        {QUrl(QString::fromStdString(test::install_count_url("/us/icons/56/a.jpg"))), 1000},
        {QUrl(QString::fromStdString("https://" + icon_host() + ":444/us/icons/56/a.jpg")), 1000},
        {QUrl(), 1000},
        {QUrl("https://%zz/", QUrl::StrictMode), 1000},
    };
    for (const auto& [url, max_bytes] : refused) {
        const auc::IconReply reply = fetch(fetcher, url, max_bytes);
        EXPECT_EQ(reply.status, 0) << url.toString().toStdString();
        EXPECT_TRUE(reply.body.isEmpty());
        EXPECT_TRUE(reply.etag.isEmpty());
    }
    EXPECT_TRUE(world.requests().empty());
    // Not even a tunnel was opened, so the refusal comes before any network work.
    EXPECT_TRUE(world.connects().empty());
}

TEST_F(IconFetcherTest, SizeGuardAndFailures) {
    // With a limit of 1000, this body sits exactly on it and must pass, while the next one is a
    // single byte over.
    TestAnswer exact = answer_with(200, std::string(1000, 'i'));
    TestAnswer over_by_length = answer_with(200, std::string(1001, 'i'));
    TestAnswer over_by_close = over_by_length;
    // Here the end of the body is marked only by the connection closing, so the excess shows up by
    // counting bytes and not from a length in the head.
    over_by_close.framing = TestAnswer::Framing::close;
    TestAnswer closes = answer_with(200, "x");
    closes.stall = TestAnswer::Stall::close_at_once;
    TestAnswer stalls = answer_with(200, "x");
    stalls.stall = TestAnswer::Stall::after_head;
    // At 800 bytes the body fits the limit, which leaves the early close as the only reason to
    // refuse it.
    TestAnswer cut_short = answer_with(200, std::string(800, 'i'));
    cut_short.stall = TestAnswer::Stall::close_mid_body;
    world.answer("/us/icons/1/cut.jpg", cut_short);
    world.answer("/us/icons/1/exact.jpg", exact);
    world.answer("/us/icons/1/over1.jpg", over_by_length);
    world.answer("/us/icons/1/over2.jpg", over_by_close);
    world.answer("/us/icons/1/closes.jpg", closes);
    world.answer("/us/icons/1/stalls.jpg", stalls);
    // The short time-out is there for stalls.jpg, which sends its head and then nothing more; the
    // other answers come to an end by themselves.
    QtIconFetcher fetcher(1000, route());
    EXPECT_EQ(fetch(fetcher, icon_url(icon_host(), "/us/icons/1/exact.jpg"), 1000).body.size(), 1000);
    EXPECT_EQ(fetch(fetcher, icon_url(icon_host(), "/us/icons/1/over1.jpg"), 1000).status, 0);
    const auc::IconReply over = fetch(fetcher, icon_url(icon_host(), "/us/icons/1/over2.jpg"), 1000);
    EXPECT_EQ(over.status, 0);
    EXPECT_TRUE(over.body.isEmpty());
    EXPECT_EQ(fetch(fetcher, icon_url(icon_host(), "/us/icons/1/closes.jpg"), 1000).status, 0);
    // A 200 whose body was cut short is a broken image, never one to keep.
    const auc::IconReply broken = fetch(fetcher, icon_url(icon_host(), "/us/icons/1/cut.jpg"), 1000);
    EXPECT_EQ(broken.status, 0);
    EXPECT_TRUE(broken.body.isEmpty());
    const auc::IconReply stalled = fetch(fetcher, icon_url(icon_host(), "/us/icons/1/stalls.jpg"), 1000);
    EXPECT_EQ(stalled.status, 0);
    EXPECT_TRUE(stalled.body.isEmpty());
}

// An icon that runs past max_bytes without saying its length beforehand is refused like one that
// says it: never handed on cut, nor left to stall (the time-out is longer than any test).
TEST_F(IconFetcherTest, IconsPastTheCapWithoutALengthAreRefused) {
    const struct {
        std::size_t size;
        TestAnswer::Framing framing;
    } cases[] = {
        {1000, TestAnswer::Framing::close},   {1000, TestAnswer::Framing::chunked},
        {1001, TestAnswer::Framing::close},   {1002, TestAnswer::Framing::close},
        {5096, TestAnswer::Framing::close},   {4 << 20, TestAnswer::Framing::close},
        {1001, TestAnswer::Framing::chunked}, {5096, TestAnswer::Framing::chunked},
    };
    // One fetcher serves all the cases, so a transfer broken off at the limit must not disturb the
    // next fetch.
    QtIconFetcher fetcher(600'000, route());
    int n = 0;
    for (const auto& c : cases) {
        const std::string path = "/us/icons/2/" + std::to_string(n++) + ".jpg";
        TestAnswer answer = answer_with(200, std::string(c.size, 'i'), {{"ETag", "\"t\""}});
        answer.framing = c.framing;
        world.answer(path, answer);
        const auc::IconReply reply = fetch(fetcher, icon_url(icon_host(), path), 1000);
        // A body of 1000 bytes is whole and expects 200, 1000 bytes and the tag. One of 1001
        // expects 0, no bytes and no tag, although its head with status 200 did arrive.
        const bool whole = c.size <= 1000;
        const std::string what = std::to_string(c.size) + " bytes, case " + std::to_string(n - 1);
        EXPECT_EQ(reply.status, whole ? 200 : 0) << what;
        EXPECT_EQ(reply.body.size(), whole ? qsizetype(c.size) : 0) << what;
        EXPECT_EQ(reply.etag, whole ? "\"t\"" : "") << what;
    }
}

TEST_F(IconFetcherTest, NoCacheNoCookiesNoRedirects) {
    world.answer("/us/icons/56/a.jpg", answer_with(200, "JPEG", {{"Set-Cookie", "id=1; Path=/"}}));
    world.answer("/us/icons/56/moved.jpg",
                 answer_with(302, "moved", {{"Location", "https://elsewhere.example/us/icons/56/a.jpg"}}));
    QtIconFetcher fetcher(10'000, route());
    EXPECT_EQ(fetch(fetcher, icon_url(icon_host(), "/us/icons/56/a.jpg"), 1000).status, 200);
    EXPECT_EQ(fetch(fetcher, icon_url(icon_host(), "/us/icons/56/a.jpg"), 1000).status, 200);
    const auc::IconReply moved = fetch(fetcher, icon_url(icon_host(), "/us/icons/56/moved.jpg"), 1000);
    EXPECT_EQ(moved.status, 302);
    EXPECT_TRUE(moved.body.isEmpty());
    const std::vector<SeenRequest> seen = world.requests();
    // Two fetches of the same icon and one of the moved one make three. A second fetch answered
    // from a cache would leave only two.
    ASSERT_EQ(seen.size(), 3u);
    // The first answer set a cookie for the whole host, so a fetcher that kept cookies would send
    // it with both later requests.
    EXPECT_EQ(seen[1].header_count("Cookie"), 0);
    EXPECT_EQ(seen[2].header_count("Cookie"), 0);
    // A followed redirect would show up here as a tunnel to elsewhere.example.
    for (const auto& connect : world.connects())
        EXPECT_EQ(connect.target, icon_host() + ":443");
}

TEST_F(IconFetcherTest, AFetcherGoneWithFetchesInFlightNeverCallsBack) {
    TestAnswer stalls = answer_with(200, "x");
    stalls.stall = TestAnswer::Stall::after_head;
    world.answer("/us/icons/56/slow.jpg", stalls);
    // Declared outside the block so that it outlives the fetcher, and a callback that came too
    // late could still be recorded.
    bool called = false;
    {
        QtIconFetcher fetcher(60'000, route());
        fetcher.fetch(icon_url(icon_host(), "/us/icons/56/slow.jpg"), 1000, {}, [&](auc::IconReply) { called = true; });
        // Waits until the server has the request, so the fetcher really is destroyed in the middle
        // of a fetch and not before it began.
        ASSERT_TRUE(test::spin_until([&] { return !world.requests().empty(); }));
        // A refusal waiting for its turn of the event loop goes with the fetcher too.
        fetcher.fetch(QUrl(), 1000, {}, [&](auc::IconReply) { called = true; });
    }
    // Delivers whatever is still queued after the fetcher is gone; a callback left behind would
    // run here.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace hubui
