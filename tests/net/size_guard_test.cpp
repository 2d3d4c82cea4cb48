#include <gtest/gtest.h>

#include <QByteArray>

#include <limits>
#include <optional>
#include <string>

#include "net/qt_price_fetcher.h"
#include "net/qt_report_poster.h"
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

// A body is never held beyond cap + 1 bytes: one that announces more is aborted at once, one
// without a length is cut at cap + 1 bytes (so the caller sees it as too large), and one far
// beyond the cap ends without being read.
TEST_F(SizeGuardTest, BodiesAroundTheCap) {
    constexpr std::int64_t cap = 1000;
    const struct {
        std::size_t size;
        Framing framing;
        int status;
        std::size_t body;
    } cases[] = {
        {0, Framing::length, 200, 0},      {999, Framing::length, 200, 999},    {1000, Framing::length, 200, 1000},
        {1000, Framing::close, 200, 1000}, {1000, Framing::chunked, 200, 1000}, {1001, Framing::length, 0, 0},
        {1001, Framing::close, 200, 1001}, {1001, Framing::chunked, 200, 1001}, {5'000'000, Framing::length, 0, 0},
        {5'000'000, Framing::close, 0, 0}, {5'000'000, Framing::chunked, 0, 0},
    };
    // Short: an over-long body without a length ends when its transfer stalls.
    QtPriceFetcher fetcher(2000, route());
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
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body.size(), 1001u);
}

TEST_F(SizeGuardTest, ReportAnswersAreCutAt65536Bytes) {
    const std::string own = test::report_url("/v1/");
    const struct {
        std::size_t size;
        Framing framing;
        int status;
        std::size_t post_body;  // post_with_key reads at most 65,536 bytes
        std::size_t get_body;   // get reads 65,537, so a longer answer shows
    } cases[] = {
        {65'536, Framing::length, 200, 65'536, 65'536},
        {65'536, Framing::chunked, 200, 65'536, 65'536},
        {65'537, Framing::close, 200, 65'536, 65'537},
        {65'537, Framing::chunked, 200, 65'536, 65'537},
        {65'537, Framing::length, 0, 0, 0},
    };
    QtReportPoster poster(10'000, route());
    int n = 0;
    for (const auto& c : cases) {
        const std::string target = "/v1/answer/" + std::to_string(n++);
        world.answer(target, sized(c.size, c.framing));
        const std::string what = std::to_string(c.size) + " bytes by " + framing_name(c.framing);
        const lw::HttpResult posted = poster.post_with_key(test::report_url(target), "k", "{}");
        EXPECT_EQ(posted.status, c.status) << what << ": " << posted.error;
        EXPECT_EQ(posted.body.size(), c.post_body) << what;
        const lw::HttpResult got = poster.get(test::report_url(target));
        EXPECT_EQ(got.status, c.status) << what << ": " << got.error;
        EXPECT_EQ(got.body.size(), c.get_body) << what;
    }
}

}  // namespace
}  // namespace hubui
