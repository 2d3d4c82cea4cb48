#include <gtest/gtest.h>

#include <QByteArray>

#include <limits>
#include <optional>
#include <string>

#include "core/net/address_rule.h"
#include "net/qt_price_fetcher.h"
#include "net/qt_report_poster.h"
#include "net/sync_request.h"
#include "tests/support/net/net_test_support.h"

namespace hubui {
namespace {

using lw::test::TestAnswer;
using test::price_url;
using Framing = TestAnswer::Framing;

class SizeGuardTest : public test::NetWorldTest {};

TestAnswer sized(std::size_t size, Framing framing) {
    TestAnswer answer;
    answer.body = std::string(size, 'p');
    answer.framing = framing;
    return answer;
}

std::string framing_name(Framing framing) {
    return framing == Framing::length ? "length" : framing == Framing::close ? "close" : "chunked";
}

// The refusal that an answer announcing a length over the cap gets (the path every answer past
// its cap must take): no status, the network layer's text for a cancelled transfer.
std::string refusal_by_length(lw::test::NetTestWorld& world, const NetRoute& route) {
    TestAnswer announced;
    announced.announced_length = 1'000'000;
    announced.stall = TestAnswer::Stall::after_head;
    world.answer("/v1/announced", announced);
    const lw::HttpResult result = QtPriceFetcher(600'000, route).get(price_url("/v1/announced"), 1000);
    EXPECT_EQ(result.status, 0);
    return result.error;
}

// Whatever tells the body's end, an answer of up to the cap comes whole and one past it, by a byte
// or by megabytes, is refused as soon as the bytes show it, never cut to the cap and passed on.
// The time-out is far longer than any test, so a guard that leaves an answer to stall makes the
// test time out rather than pass late.
TEST_F(SizeGuardTest, EveryFramingAroundTheCap) {
    const std::string refused = refusal_by_length(world, route());
    ASSERT_FALSE(refused.empty());
    int n = 0;
    for (const std::int64_t cap : {std::int64_t{100}, std::int64_t{65'536}}) {
        const std::size_t at = static_cast<std::size_t>(cap);
        for (const Framing framing : {Framing::length, Framing::chunked, Framing::close}) {
            for (const std::size_t size :
                 {std::size_t{0}, at - 1, at, at + 1, at + 2, at + 4096, std::size_t{4} << 20}) {
                const std::string target = "/v1/size/" + std::to_string(n++);
                world.answer(target, sized(size, framing));
                SyncRequest request;
                request.url = price_url(target);
                request.address_rule = lw::is_own_server_url;
                request.method = "GET";
                request.user_agent = QStringLiteral("corvane-hub/0.9.0");
                request.cap = cap;
                request.read_body = true;
                const SyncAnswer answer = run_sync_request(request, 600'000, route());
                const std::string what =
                    std::to_string(size) + " bytes by " + framing_name(framing) + ", cap " + std::to_string(cap);
                if (size <= at) {
                    EXPECT_EQ(answer.status, 200) << what << ": " << answer.error;
                    EXPECT_EQ(answer.error, "") << what;
                    EXPECT_EQ(answer.body, std::string(size, 'p')) << what;
                } else {
                    EXPECT_EQ(answer.status, 0) << what << ": " << answer.body.size() << " bytes came back";
                    EXPECT_EQ(answer.error, refused) << what;
                    EXPECT_EQ(answer.body, "") << what;
                }
            }
        }
    }
}

// The price fetcher goes through the same guard: a body past max_bytes never comes back.
TEST_F(SizeGuardTest, BodiesAroundTheCap) {
    constexpr std::int64_t cap = 1000;
    const struct {
        std::size_t size;
        Framing framing;
        int status;
        std::size_t body;
    } cases[] = {
        {0, Framing::length, 200, 0},       {999, Framing::length, 200, 999},    {1000, Framing::length, 200, 1000},
        {1000, Framing::close, 200, 1000},  {1000, Framing::chunked, 200, 1000}, {1001, Framing::length, 0, 0},
        {1001, Framing::close, 0, 0},       {1001, Framing::chunked, 0, 0},      {1002, Framing::close, 0, 0},
        {5'000'000, Framing::length, 0, 0}, {5'000'000, Framing::close, 0, 0},   {5'000'000, Framing::chunked, 0, 0},
    };
    QtPriceFetcher fetcher(600'000, route());
    int n = 0;
    for (const auto& c : cases) {
        const std::string target = "/v1/size/" + std::to_string(n++);
        world.answer(target, sized(c.size, c.framing));
        const lw::TaggedHttpResult result = fetcher.get_if_changed(price_url(target), cap, "");
        const std::string what = std::to_string(c.size) + " bytes by " + framing_name(c.framing);
        EXPECT_EQ(result.status, c.status) << what << ": " << result.error;
        EXPECT_EQ(result.body.size(), c.body) << what;
        EXPECT_EQ(result.body, std::string(c.body, 'p')) << what;
        EXPECT_EQ(result.error.empty(), c.status != 0) << what;
    }
}

TEST_F(SizeGuardTest, AnAnnouncedLengthOverTheCapEndsAtOnce) {
    TestAnswer answer;
    answer.announced_length = 1'000'000'000;
    // The head alone: the body never comes, so only the announced length can end the call.
    answer.stall = TestAnswer::Stall::after_head;
    world.answer("/v1/huge", answer);
    // A time-out far longer than any test: were the guard to miss, the test would time out.
    QtPriceFetcher fetcher(600'000, route());
    const lw::HttpResult result = fetcher.get(price_url("/v1/huge"), 1000);
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(result.body, "");
}

TEST_F(SizeGuardTest, CapsOfZeroAndBelow) {
    world.answer("/v1/empty", sized(0, Framing::length));
    world.answer("/v1/one", sized(1, Framing::length));
    QtPriceFetcher fetcher(10'000, route());
    EXPECT_EQ(fetcher.get(price_url("/v1/empty"), 0).status, 200);
    EXPECT_EQ(fetcher.get(price_url("/v1/one"), 0).status, 0);
    EXPECT_EQ(fetcher.get(price_url("/v1/empty"), -5).status, 200);
    EXPECT_EQ(fetcher.get(price_url("/v1/one"), -5).status, 0);
    const lw::HttpResult large = fetcher.get(price_url("/v1/one"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(large.status, 200);
    EXPECT_EQ(large.body, "p");
}

// Compressed answers are not unpacked: the guard counts the bytes that arrive, and the body is
// what the server sent.
TEST_F(SizeGuardTest, CompressedAnswersStayAsSent) {
    const QByteArray packed = qCompress(QByteArray(5'000'000, 'a')).mid(4);
    TestAnswer answer;
    answer.headers = {{"Content-Encoding", "deflate"}};
    answer.body = packed.toStdString();
    answer.framing = Framing::close;
    world.answer("/v1/packed", answer);
    QtPriceFetcher fetcher(10'000, route());
    lw::HttpResult result = fetcher.get(price_url("/v1/packed"), 100'000);
    EXPECT_EQ(result.status, 200) << result.error;
    EXPECT_EQ(result.body, packed.toStdString());
    EXPECT_EQ(world.requests().back().header("Accept-Encoding"), "identity");

    result = fetcher.get(price_url("/v1/packed"), 1000);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.body, "");
}

// Every report operation has the cap of 65,536 bytes; a ticket answer cut to the cap would pass
// for the server's whole answer, and a batch would count as sent.
TEST_F(SizeGuardTest, ReportAnswersPastTheirCapAreRefused) {
    const std::string refused = refusal_by_length(world, route());
    const struct {
        std::size_t size;
        Framing framing;
    } cases[] = {
        {65'536, Framing::length},  {65'536, Framing::chunked}, {65'536, Framing::close}, {65'537, Framing::length},
        {65'537, Framing::chunked}, {65'537, Framing::close},   {65'538, Framing::close}, {70'000, Framing::close},
        {70'000, Framing::chunked}, {300'000, Framing::close},
    };
    QtReportPoster poster(600'000, route());
    int n = 0;
    for (const auto& c : cases) {
        const std::string target = "/v1/answer/" + std::to_string(n++);
        world.answer(target, sized(c.size, c.framing));
        const std::string what = std::to_string(c.size) + " bytes by " + framing_name(c.framing);
        const bool whole = c.size <= 65'536;
        const lw::HttpResult results[] = {
            poster.post_with_key(test::report_url(target), "k", "{}"),
            poster.get(test::report_url(target)),
            poster.post_anonymous(test::install_count_url(target), "{}"),
        };
        for (const lw::HttpResult& result : results) {
            EXPECT_EQ(result.status, whole ? 200 : 0) << what << ": " << result.error;
            EXPECT_EQ(result.error, whole ? "" : refused) << what;
        }
        EXPECT_EQ(results[0].body.size(), whole ? c.size : 0) << what;
        EXPECT_EQ(results[1].body.size(), whole ? c.size : 0) << what;
        EXPECT_EQ(results[2].body, "") << what;
    }
}

}  // namespace
}  // namespace hubui
