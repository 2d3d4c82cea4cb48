// The report pass through the real report adapter and the local TLS server: the batch goes out
// as the pass built it, with its key, and the tickets the server gives back are kept and the
// saved file marked.

#include <gtest/gtest.h>

#include <string>

#include "core/value/value.h"
#include "net/qt_report_poster.h"
#include "reports/pass/report_sender.h"
#include "reports/tickets/ticket_list.h"
#include "tests/reports/reports_world.h"
#include "tests/support/net/net_test_support.h"

namespace hubui {
namespace {

using lw::test::A;
using lw::test::answer_with;
using lw::test::T;
using lw::test::t0;

class ReportPassOnlineTest : public test::NetWorldTest {};

TEST_F(ReportPassOnlineTest, ABatchIsPostedAndItsTicketsAreKept) {
    lw::test::ReportsWorld w;
    w.put(w.forever(), T({{"installId", "instForever1"},
                          {"reports", A({T({{"id", "r1"}, {"kind", "bug"}, {"note", "first"}}),
                                         T({{"id", "r2"}, {"kind", "bug"}, {"note", "second"}})})}}));
    world.answer("/v1/reports", answer_with(200, R"({"tickets":{"r1":"CS-2001","r2":"CS-2002"}})"));

    QtReportPoster poster(10'000, route());
    const lw::ReportPass pass = w.run({w.forever()}, &poster, t0);

    EXPECT_EQ(pass.state, lw::report_pass_sent);
    EXPECT_EQ(pass.items_sent, 2);
    EXPECT_EQ(pass.last_status, 200);
    EXPECT_EQ(pass.marked, 2);

    ASSERT_EQ(world.requests().size(), 1u);
    const lw::test::SeenRequest seen = world.requests()[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/v1/reports");
    EXPECT_EQ(seen.header("X-Corvane-Key"), lw::default_report_config().ingest_key);
    EXPECT_EQ(lw::test::FakeReportPoster::report_ids(seen.body), (std::vector<std::string>{"r1", "r2"}));

    const lw::TicketList list = lw::load_ticket_list(w.store).list;
    ASSERT_EQ(list.tickets.size(), 2u);
    EXPECT_EQ(list.tickets.at("r1").ticket, "CS-2001");
    EXPECT_EQ(list.tickets.at("r2").ticket, "CS-2002");
    EXPECT_EQ(list.tickets.at("r2").install, "instForever1");
}

// The server's answer runs past the poster's cap without a length: the leading 65,536 bytes are a
// whole ticket answer, but the batch must not count as sent on them.
TEST_F(ReportPassOnlineTest, AnAnswerPastTheCapIsNoAnswer) {
    lw::test::ReportsWorld w;
    w.put(w.forever(),
          T({{"installId", "instForever1"}, {"reports", A({T({{"id", "r1"}, {"kind", "bug"}, {"note", "first"}})})}}));
    std::string body = R"({"tickets":{"r1":"CS-2001"}})";
    body.resize(65'538, ' ');
    lw::test::TestAnswer answer = answer_with(200, body);
    answer.framing = lw::test::TestAnswer::Framing::close;
    world.answer("/v1/reports", answer);

    QtReportPoster poster(10'000, route());
    const lw::ReportPass pass = w.run({w.forever()}, &poster, t0);

    EXPECT_EQ(world.requests().size(), 1u);
    EXPECT_NE(pass.state, lw::report_pass_sent);
    EXPECT_EQ(pass.items_sent, 0);
    EXPECT_EQ(pass.last_status, 0);
    EXPECT_EQ(pass.marked, 0);
    EXPECT_TRUE(pass.new_tickets.empty());
    EXPECT_TRUE(lw::load_ticket_list(w.store).list.tickets.empty());
}

}  // namespace
}  // namespace hubui
