// The Hub's record of sent and refused reports, and the marks it writes into the reports table.

#include <gtest/gtest.h>

#include "core/json/json.h"
#include "core/luatext/lua_printer.h"
#include "reports/items/report_item.h"
#include "reports/pass/report_sends.h"
#include "tests/reports/reports_world.h"

namespace lw {
namespace {

using test::A;
using test::T;

TEST(ReportSendsStore, WritesItsKeysInOrderAndReadsThemBack) {
    ReportSends sends;
    // Given out of order on purpose: the map sorts by key, so r1 is written before r2. The pair
    // also shows that 10 is printed without a decimal part and 20.5 with one.
    sends.sent = {{"r2", 20.5}, {"r1", 10}};
    sends.refused = {{"r3", 30}};
    sends.errors = {{"inst01:S1", ErrorSend{3, 40}}};
    sends.last_at = 50;
    sends.last_status = 503;
    sends.last_error = "";
    sends.last_sent = 2;
    const Value table = report_sends_table(sends);
    EXPECT_EQ(item_json_text(table),
              R"({"sent":{"r1":10,"r2":20.5},"refused":{"r3":30},"errors":{"inst01:S1":{"count":3,"at":40}},)"
              R"("last":{"at":50,"status":503,"sent":2}})")
        << "no sentAt while it is empty, no error while it is empty";
    // Keys left out for being empty have to read back as empty, or this comparison of the whole
    // record would fail.
    EXPECT_EQ(read_report_sends_entry(table), sends);

    sends.sent_at = {{"inst01", 20.5}};
    sends.last_error = "timed out";
    const Value more = report_sends_table(sends);
    // The text searched for includes the closing brace of the whole table, which pins sentAt as
    // the last key, after last.
    EXPECT_NE(item_json_text(more).find(
                  R"("last":{"at":50,"status":503,"sent":2,"error":"timed out"},"sentAt":{"inst01":20.5}})"),
              std::string::npos);
    EXPECT_EQ(read_report_sends_entry(more), sends);
}

TEST(ReportSendsStore, PassesOverWhatDoesNotCheck) {
    // Each part of the record has its own kind of wrong value, and one bad entry must not cost the
    // good ones beside it: in sent, the number key, the text and the table are dropped while "ok"
    // stays.
    const Value odd = T({{"sent", T({{1, 5}, {"ok", 6}, {"str", "x"}, {"tab", T({})}})},
                         {"refused", "nope"},
                         {"errors", T({{"e1", T({{"count", "x"}, {"at", 7}})}, {"e2", 3}})},
                         {"last", T({{"at", "x"}, {"status", 404.9}, {"sent", 1e300}, {"error", 5}})},
                         {"sentAt", A({1, 2})}});
    const ReportSends read = read_report_sends_entry(odd);
    EXPECT_EQ(read.sent, (std::map<std::string, double>{{"ok", 6}}));
    EXPECT_TRUE(read.refused.empty());
    // An error entry that is a table is kept even when a field in it is wrong: the count "x" reads
    // as 0 and the time 7 stays. e2 is no table and is dropped whole.
    EXPECT_EQ(read.errors, (std::map<std::string, ErrorSend>{{"e1", ErrorSend{0, 7}}}));
    EXPECT_EQ(read.last_at, 0);
    // 404.9 is cut to 404, not rounded to 405.
    EXPECT_EQ(read.last_status, 404);
    EXPECT_EQ(read.last_sent, 0) << "a number no int holds reads as 0";
    EXPECT_EQ(read.last_error, "");
    // The keys of an array are numbers, not install ids, so neither entry is taken.
    EXPECT_TRUE(read.sent_at.empty());
    EXPECT_EQ(read_report_sends_entry(Value("not a table")), ReportSends{});
}

TEST(ReportSendsStore, ForgetsErrorsAfterFourHundredDays) {
    const double now = 100'000'000;
    ReportSends sends;
    // One day on either side of the limit of 400 days, which is 34,560,000 seconds: "old" is
    // 34,646,400 seconds back and goes, "young" is 34,473,600 back and stays.
    sends.errors = {{"old", ErrorSend{1, now - 401 * 86'400.0}}, {"young", ErrorSend{1, now - 399 * 86'400.0}}};
    // Sent at second 1, so over 1,157 days old at this now and far beyond the limit that applies
    // to errors.
    sends.sent = {{"r-ancient", 1}};
    expire_report_errors(sends, now);
    EXPECT_EQ(sends.errors.count("old"), 0u);
    EXPECT_EQ(sends.errors.count("young"), 1u);
    EXPECT_EQ(sends.sent.count("r-ancient"), 1u) << "sent reports are never forgotten";
}

TEST(HubEntry, IsWrittenOnlyWhenItSaysTooLittle) {
    struct Case {
        const char* what;
        Value hub;
        bool written;
    };
    // All cases are checked against a last send of 100. An entry is good enough when installed is
    // the boolean true, the version is the Hub's own and lastSent is 100 or later; missing any one
    // of these means writing it again.
    const Case cases[] = {
        {"current", T({{"installed", true}, {"version", "0.9.9.7"}, {"lastSent", 100}}), false},
        {"current and newer", T({{"installed", true}, {"version", "0.9.9.7"}, {"lastSent", 200}}), false},
        {"older last send", T({{"installed", true}, {"version", "0.9.9.7"}, {"lastSent", 99}}), true},
        {"other version", T({{"installed", true}, {"version", "0.9.9.8"}, {"lastSent", 100}}), true},
        {"not installed", T({{"version", "0.9.9.7"}, {"lastSent", 100}}), true},
        {"installed as a string", T({{"installed", "true"}, {"version", "0.9.9.7"}, {"lastSent", 100}}), true},
        {"no hub table", Value(), true},
    };
    for (const Case& c : cases) {
        // The nil case gets a reports table without the hub key at all, so a missing entry is
        // tested and not one that holds nil.
        const Value reports = c.hub.is_nil() ? T({{"reports", T({})}}) : T({{"hub", c.hub}});
        const std::optional<Value> entry = note_hub_in_reports_db(100, reports);
        EXPECT_EQ(entry.has_value(), c.written) << c.what;
    }
    // The update goes over the old entry: an unknown key stays, a later lastSent of 150 is not set
    // back to 100, and keys already there keep their place while the missing installed is added at
    // the end.
    const std::optional<Value> kept =
        note_hub_in_reports_db(100, T({{"hub", T({{"extra", "stays"}, {"version", "0.1"}, {"lastSent", 150}})}}));
    ASSERT_TRUE(kept);
    EXPECT_EQ(item_json_text(*kept), R"({"extra":"stays","version":"0.9.9.7","lastSent":150,"installed":true})");
    // What comes back is the hub table alone, not the whole reports table it belongs in.
    const std::optional<Value> fresh = note_hub_in_reports_db(100, T({}));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(item_json_text(*fresh), R"({"installed":true,"version":"0.9.9.7","lastSent":100})");
}

TEST(Marks, AreWrittenInWholeSecondsOnlyWhereStillMissing) {
    ReportSends sends;
    // The ids cover each state a report can be in: r1 and r5 are sent and not marked, r2 is sent
    // and marked, r3 is refused and not marked, r4 is refused and marked, and r6 in the file is
    // unknown to the record.
    sends.sent = {{"r1", 1000.75}, {"r2", 900}, {"r5", 800}};
    sends.refused = {{"r3", 950}, {"r4", 960}};
    sends.sent_at = {{"inst01", 1000.75}};
    const Value read =
        T({{"installId", "inst01"},
           {"reports", A({T({{"id", "r1"}}), T({{"id", "r2"}, {"sent", true}}), T({{"id", "r3"}}),
                          T({{"id", "r4"}, {"refused", true}}), T({{"id", "r5"}}), T({{"id", "r6"}})})}});
    const MarkRequest request = build_mark_request(read, sends, "inst01", true);
    EXPECT_EQ(request.to_mark_sent, (std::set<std::string>{"r1", "r5"}));
    EXPECT_EQ(request.to_mark_refused, (std::set<std::string>{"r3"}));
    // From the install's own time in sent_at, 1000.75, cut to whole seconds like the marks.
    EXPECT_EQ(request.last_sent, 1000);
    EXPECT_TRUE(request.hub_entry_wanted);

    // Between the pass's read and the edit the game marked r5 itself.
    const Value now_in_file =
        T({{"installId", "inst01"},
           {"reports", A({T({{"id", "r1"}}), T({{"id", "r2"}, {"sent", true}}), T({{"id", "r3"}}),
                          T({{"id", "r4"}, {"refused", true}}), T({{"id", "r5"}, {"sent", true}, {"sentAt", 1}}),
                          T({{"id", "r6"}})})}});
    MarkResult result;
    // The request comes from an earlier read, so each mark is checked again against the table as
    // it is now. That is what keeps the game's own mark on r5, with its sentAt of 1, from being
    // overwritten with 800.
    const std::optional<Value> marked = mark_reports_sent(request, sends, now_in_file, &result);
    ASSERT_TRUE(marked);
    // r1 as sent and r3 as refused; r5 was asked for but no longer needs a mark.
    EXPECT_EQ(result.marks, 2);
    EXPECT_TRUE(result.hub_changed);
    // A refused report gets the flag without a time, and a hub entry that was not there is added
    // after the existing keys.
    EXPECT_EQ(
        item_json_text(*marked),
        R"({"installId":"inst01","reports":[{"id":"r1","sent":true,"sentAt":1000},{"id":"r2","sent":true},)"
        R"({"id":"r3","refused":true},{"id":"r4","refused":true},{"id":"r5","sent":true,"sentAt":1},{"id":"r6"}],)"
        R"("hub":{"installed":true,"version":"0.9.9.7","lastSent":1000}})");
    // The input is not changed.
    EXPECT_EQ(item_json_text(now_in_file).find("sentAt\":1000"), std::string::npos);

    // Everything marked already and the hub entry current: nothing to write.
    MarkResult again;
    // The request still names r1, r3 and r5, but an empty result tells the caller to leave the
    // file alone, so repeating a request does no harm.
    EXPECT_FALSE(mark_reports_sent(request, sends, *marked, &again).has_value());
    EXPECT_EQ(again.marks, 0);
}

TEST(Marks, LeaveTheHubEntryAloneWhileSendingIsOff) {
    ReportSends sends;
    sends.sent = {{"r1", 500}};
    const Value read = T({{"reports", A({T({{"id", "r1"}})})}});
    // The last argument is whether sending is on. With false no hub entry is asked for, but r1
    // went out earlier and still gets its mark.
    const MarkRequest request = build_mark_request(read, sends, "inst01", false);
    EXPECT_FALSE(request.hub_entry_wanted);
    MarkResult result;
    // The same table serves as the earlier read and as the file's present content, as when nothing
    // changed in between.
    const std::optional<Value> marked = mark_reports_sent(request, sends, read, &result);
    ASSERT_TRUE(marked);
    EXPECT_EQ(result.marks, 1);
    EXPECT_FALSE(result.hub_changed);
    EXPECT_EQ(item_json_text(*marked), R"({"reports":[{"id":"r1","sent":true,"sentAt":500}]})");
}

}  // namespace
}  // namespace lw
