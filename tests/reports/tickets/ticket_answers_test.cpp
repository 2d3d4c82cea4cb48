// The report server's ticket answers and the status lookup address.

#include <gtest/gtest.h>

#include <string>

#include "core/net/server_hosts.h"
#include "reports/tickets/ticket_answers.h"

namespace lw {
namespace {

// Checks how the report server's JSON answers are read and how the address for asking about
// tickets is built. An answer to a post is matched against the report ids just sent and yields a
// map from id to ticket, while a status answer yields a list of items or no value at all. The
// hosts come from the same functions the program offers, so the address cases hold whatever those
// hosts are.
const std::string report_host(report_server_host());
const std::string price_host(price_server_host());

// Entries are judged one by one, and a bad one does not spoil the others. CS-12 has too few
// digits, x was not posted and r3 holds a number, so r1 alone is left. Its key appears twice and
// the later ticket, CS-1002, wins. A wrong overall shape gives an empty map, not an error.
TEST(PostAnswer, TakesOnlyTicketsOfPostedReports) {
    const std::vector<std::string> sent = {"r1", "r2", "r3"};
    EXPECT_EQ(
        parse_ticket_answer(R"({"tickets":{"r1":"CS-1001","r2":"CS-12","x":"CS-2000","r3":5,"r1":"CS-1002"}})", sent),
        (std::map<std::string, std::string>{{"r1", "CS-1002"}}));
    EXPECT_TRUE(parse_ticket_answer("", sent).empty());
    EXPECT_TRUE(parse_ticket_answer(R"({"tickets":["CS-1001"]})", sent).empty());
    EXPECT_TRUE(parse_ticket_answer(R"({"ok":true})", sent).empty());
    EXPECT_TRUE(parse_ticket_answer(R"([{"tickets":{"r1":"CS-1001"}}])", sent).empty());
    // The JSON is 28 bytes long, so the padding brings the text to 65,537 bytes, one over the
    // limit. Leading spaces are valid JSON, which leaves the size as the sole reason for refusal.
    const std::string padded = std::string(65'537 - 28, ' ') + R"({"tickets":{"r1":"CS-1001"}})";
    ASSERT_EQ(padded.size(), 65'537u);
    EXPECT_TRUE(parse_ticket_answer(padded, sent).empty());
    EXPECT_EQ(parse_ticket_answer(padded.substr(1), sent).size(), 1u) << "65,536 bytes are still read";
}

// A bad ticket number, an unknown status or a malformed fixedIn drops that item alone. A null
// fixedIn counts as absent, and a reply that is not text is ignored, so CS-1006 survives with both
// empty.
TEST(StatusAnswer, IsAnArrayOfCheckedTickets) {
    const auto items = parse_status_answer(
        R"({"tickets":[{"ticket":"CS-1001","status":"fixed","fixedIn":"1.2.3","reply":" Thanks\n you "},)"
        R"({"ticket":"CS-1002","status":"triaged"},)"
        R"({"ticket":"CS-1003","status":"open"},)"
        R"({"ticket":"CS-1004","status":"new","fixedIn":123},)"
        R"({"ticket":"CS-1005","status":"new","fixedIn":"1.2a"},)"
        R"({"ticket":"CS-1006","status":"new","fixedIn":null,"reply":7},)"
        R"("not an object",)"
        R"({"ticket":"bad","status":"new"}]})");
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 3u);
    EXPECT_EQ(items->at(0), (StatusItem{"CS-1001", "fixed", "1.2.3", "Thanks you"}));
    EXPECT_EQ(items->at(1), (StatusItem{"CS-1002", "triaged", "", ""}));
    EXPECT_EQ(items->at(2), (StatusItem{"CS-1006", "new", "", ""}));
}

// Unlike a bad item, a wrong shape refuses the whole answer: tickets must be an array inside an
// object, with nothing after it.
TEST(StatusAnswer, IsRefusedWholeWhenItsShapeIsWrong) {
    EXPECT_FALSE(parse_status_answer(R"({"tickets":{"a":{"ticket":"CS-1001","status":"new"}}})"));
    EXPECT_FALSE(parse_status_answer(R"({"tickets":"CS-1001"})"));
    EXPECT_FALSE(parse_status_answer(R"({"other":[]})"));
    EXPECT_FALSE(parse_status_answer("[]"));
    EXPECT_FALSE(parse_status_answer(""));
    EXPECT_FALSE(parse_status_answer("{\"tickets\":[] } x"));
    const auto element = std::string(R"({"ticket":"CS-1001","status":"new"})");
    // Builds an answer of count equal elements to probe the limit: 200 are read, while 201 are
    // refused outright instead of being cut to 200. Repeated tickets are not merged.
    const auto answer = [&](int count) {
        std::string text = R"({"tickets":[)";
        for (int i = 0; i < count; ++i)
            text += (i > 0 ? "," : "") + element;
        return text + "]}";
    };
    ASSERT_TRUE(parse_status_answer(answer(200)));
    EXPECT_EQ(parse_status_answer(answer(200))->size(), 200u);
    EXPECT_FALSE(parse_status_answer(answer(201)));
    // An empty array is a valid answer with no items, which callers can tell apart from a refused
    // one.
    EXPECT_TRUE(parse_status_answer(R"({"tickets":[]})").has_value());
}

// The path, query and fragment of the report address are dropped, while an explicit port is kept.
TEST(StatusAddress, IsTheReportServersOriginAndTheInstall) {
    struct Case {
        std::string report_address;
        std::string install;
        std::optional<std::string> url;
    };
    // The price server's host is accepted too; other hosts and plain http are refused. The install
    // id must pass its own check, so "../../x" cannot alter the path and the five characters of
    // "abc12" are too few.
    const Case cases[] = {
        {"https://" + report_host + "/v1/reports", "abc123", "https://" + report_host + "/v1/status/abc123"},
        {"https://" + report_host + ":443/v1/reports?x=1#f", "abc123",
         "https://" + report_host + ":443/v1/status/abc123"},
        {"https://" + report_host, "abc123", "https://" + report_host + "/v1/status/abc123"},
        {"https://" + report_host + "?q", "abc123", "https://" + report_host + "/v1/status/abc123"},
        {"https://" + price_host + "/x", "abc123", "https://" + price_host + "/v1/status/abc123"},
        {"https://" + report_host + "/v1/reports", "abc12", std::nullopt},
        {"https://" + report_host + "/v1/reports", "../../x", std::nullopt},
        {"https://" + report_host + "/v1/reports", "unknown", "https://" + report_host + "/v1/status/unknown"},
        {"https://elsewhere.example/v1/reports", "abc123", std::nullopt},
        {"http://" + report_host + "/v1/reports", "abc123", std::nullopt},
        {"", "abc123", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(status_url(c.report_address, c.install), c.url) << c.report_address << " " << c.install;
}

}  // namespace
}  // namespace lw
