// The report pass meeting refusals, failures, odd answers, switched-off settings and stores it
// cannot read; and what it keeps private.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/json/json.h"
#include "reports/items/report_item.h"
#include "reports/pass/report_sender.h"
#include "reports/pass/report_sends.h"
#include "reports/texts/report_texts.h"
#include "reports/tickets/ticket_list.h"
#include "reports/tickets/ticket_poll.h"
#include "tests/reports/reports_world.h"

namespace lw {
namespace {

using test::A;
using test::FakeReportPoster;
using test::FsOp;
using test::T;
using test::t0;

// Extra entries follow id and note in the order given. They arrive as a copy, so moving them out
// leaves the caller's values alone.
Value report(const std::string& id, std::vector<Entry> extra = {}) {
    Entries entries;
    entries.emplace_back(Value("id"), Value(id));
    entries.emplace_back(Value("note"), Value("note of " + id));
    for (Entry& entry : extra)
        entries.push_back(std::move(entry));
    return value_from_table(std::move(entries));
}

// Makes the whole saved table of one install. Errors and the legacyImport mark come in through the
// extra entries, next to the reports.
Value reports_db(const std::string& install, std::vector<Value> reports, std::vector<Entry> extra = {}) {
    Entries entries;
    entries.emplace_back(Value("installId"), Value(install));
    entries.emplace_back(Value("reports"), A(reports));
    for (Entry& entry : extra)
        entries.push_back(std::move(entry));
    return value_from_table(std::move(entries));
}

// Gives the number of items in each posted body, in posting order, so a batch that was split shows
// up as a row of ones.
std::vector<std::size_t> batch_sizes(const FakeReportPoster& poster) {
    std::vector<std::size_t> sizes;
    for (const FakeReportPoster::Call& call : poster.posts())
        sizes.push_back(FakeReportPoster::items_of(call.body).size());
    return sizes;
}

// Returns nil both when the report is missing and when it lacks the field, so a nil result alone
// does not prove that the report is there.
Value report_field(const Value& db, const std::string& id, std::string_view key) {
    const Value* reports = table_field_table(db, "reports");
    if (reports == nullptr) return Value();
    for (const Entry& entry : reports->as_table()->entries) {
        if (string_field(entry.second, "id") != id) continue;
        const Value* found = table_get(*entry.second.as_table(), key);
        return found != nullptr ? *found : Value();
    }
    return Value();
}

// Ids start at n10, which keeps them two digits long for up to 90 reports: 20 of them run from n10
// to n29.
std::vector<Value> numbered_reports(int count) {
    std::vector<Value> reports;
    for (int i = 0; i < count; ++i)
        reports.push_back(report("n" + std::to_string(10 + i)));
    return reports;
}

// Each test gets a world and a poster of its own. What the pass recorded is read back from the
// stores, so the checks see what was saved and not what the pass merely reported.
class AnswersTest : public ::testing::Test {
protected:
    ReportSends sends() const { return read_report_sends_entry(w.store.load(report_sends_store).table); }
    TicketList tickets() const { return load_ticket_list(w.store).list; }
    bool has_line(const ReportPass& pass, const std::string& line) const {
        return std::find(pass.lines.begin(), pass.lines.end(), line) != pass.lines.end();
    }

    // Tests that loop over cases build a new world for each turn instead, since sent records in
    // this one would carry over.
    test::ReportsWorld w;
    FakeReportPoster poster;
};

TEST_F(AnswersTest, ARefusedBatchIsPostedAgainOneItemAtATime) {
    w.put(w.forever(), reports_db("instForever1", numbered_reports(20)));
    // Only the first post gets this answer; once the queue is empty the poster accepts what comes
    // and gives each report a ticket.
    poster.queue(HttpResult{413, {}, {}});
    const ReportPass pass = w.run({w.forever()}, &poster);
    std::vector<std::size_t> expected{20};
    // One post of 20 and then twenty posts of one, 21 in all.
    expected.insert(expected.end(), 20, 1);
    EXPECT_EQ(batch_sizes(poster), expected);
    EXPECT_EQ(pass.items_sent, 20);
    // Refusing the batch says nothing about its single items, so it adds nothing to the refused
    // count.
    EXPECT_EQ(pass.items_refused, 0);
    EXPECT_EQ(pass.state, report_pass_sent);
    EXPECT_EQ(tickets().tickets.size(), 20u);
}

TEST_F(AnswersTest, RefusalsAreKeptForGoodAndOthersStillGo) {
    w.put(w.forever(), reports_db("instForever1", {report("a1"), report("a2"), report("a3")}));
    // Four answers are used up in order: the batch of three is refused, a1 is taken with a ticket,
    // a2 is refused, a3 is taken with an empty body. A 400 counts as a refusal only because its
    // JSON says "rejected".
    poster.queue(HttpResult{400, {}, R"({"error":"rejected"})"});
    poster.queue(HttpResult{200, {}, R"({"tickets":{"a1":"CS-5001"}})"});
    poster.queue(HttpResult{413, {}, {}});
    poster.queue(HttpResult{200, {}, {}});
    const ReportPass pass = w.run({w.forever()}, &poster);
    EXPECT_EQ(batch_sizes(poster), (std::vector<std::size_t>{3, 1, 1, 1}));
    EXPECT_EQ(pass.items_sent, 2);
    EXPECT_EQ(pass.items_refused, 1);
    // The stores were empty before, so this one is a2 itself: an item refused in this pass is
    // counted here as well.
    EXPECT_EQ(pass.already_refused, 1);
    EXPECT_EQ(pass.state, report_pass_sent);
    EXPECT_TRUE(pass.lines.empty() ||
                std::none_of(pass.lines.begin(), pass.lines.end(),
                             [](const std::string& l) { return l.starts_with("The report server took"); }))
        << "the one-by-one posts add no lines";
    const ReportSends record = sends();
    EXPECT_EQ(record.refused.count("a2"), 1u);
    // a3 got no ticket and is still recorded as sent: the 200 decides that, not the body.
    EXPECT_EQ(record.sent.count("a1") + record.sent.count("a3"), 2u);
    EXPECT_EQ(tickets().tickets.at("a1").ticket, "CS-5001");
    // The refusal is also written into the game's saved file, not just into the Hub's own record.
    EXPECT_TRUE(report_field(w.reports_in(w.forever()), "a2", "refused").as_bool());

    // A batch of one refused says so.
    w.put(w.era(), reports_db("instEra01", {report("e1")}));
    // A batch of one is not posted a second time. It is refused at once, and here the line is
    // shown because no one-by-one posts follow.
    poster.queue(HttpResult{413, {}, {}});
    const ReportPass single = w.run({w.era()}, &poster, t0 + 10);
    EXPECT_TRUE(has_line(single, "The report server refused 1 item (413); it is not sent again."));
    EXPECT_EQ(single.items_refused, 1);
}

TEST_F(AnswersTest, EveryOtherAnswerStopsThePassAndTheReportsWait) {
    struct Case {
        HttpResult answer;
        std::string line;
    };
    // A 400 refuses items only with the JSON error "rejected"; the bare word or another error
    // stops the pass like a 503 does. Status 0 means that no answer came, so its line shows the
    // error text in place of a number.
    const Case cases[] = {
        {HttpResult{400, {}, R"({"error":"bad"})"}, "The report server answered 400; Corvane Hub tries again later."},
        {HttpResult{400, {}, "rejected"}, "The report server answered 400; Corvane Hub tries again later."},
        {HttpResult{503, {}, "busy"}, "The report server answered 503; Corvane Hub tries again later."},
        {HttpResult{302, {}, {}}, "The report server answered 302; Corvane Hub tries again later."},
        {HttpResult{-1, {}, {}}, "The report server answered -1; Corvane Hub tries again later."},
        {HttpResult{0, "the address is not allowed", {}},
         "The report server could not be reached (the address is not allowed); Corvane Hub tries again later."},
    };
    for (const Case& c : cases) {
        test::ReportsWorld world;
        FakeReportPoster refusing;
        // 25 reports here and one in the era file make the 26 that must still be waiting after the
        // stop.
        world.put(world.forever(), reports_db("instForever1", numbered_reports(25)));
        world.put(world.era(), reports_db("instEra01", {report("e1")}));
        refusing.queue(c.answer);
        const ReportPass pass = world.run({world.forever(), world.era()}, &refusing);
        EXPECT_EQ(pass.state, report_pass_stopped) << c.line;
        EXPECT_EQ(refusing.posts().size(), 1u) << "a stop ends the posting for the pass: " << c.line;
        EXPECT_EQ(pass.lines, std::vector<std::string>{c.line});
        EXPECT_EQ(pass.waiting, 26);
        EXPECT_EQ(pass.items_sent, 0);
        // Nothing counts as sent, but the failed try itself is recorded with its status, time and
        // error.
        const ReportSends record = read_report_sends_entry(world.store.load(report_sends_store).table);
        EXPECT_TRUE(record.sent.empty());
        EXPECT_EQ(record.last_status, c.answer.status);
        EXPECT_EQ(record.last_at, t0);
        EXPECT_EQ(record.last_error, c.answer.error);

        // The next pass sends them all.
        const ReportPass next = world.run({world.forever(), world.era()}, &refusing, t0 + 3600);
        EXPECT_EQ(next.items_sent, 26) << c.line;
    }
}

TEST_F(AnswersTest, AnswersOfAnySizeOrShapeNeverUpsetThePass) {
    std::string deep;
    for (int i = 0; i < 10'000; ++i)
        deep += "[";
    // Each body comes with status 200 and none may yield a ticket. CS-12 is too short, cs-1234 is
    // in small letters, CS-12a4 has a letter among its digits, and nope was never posted. Text
    // after the JSON spoils the whole answer. The last body is valid JSON with a good ticket, and
    // only its 70,000 leading blanks make it too long to be read. The length 4 is given because
    // the text holds a zero byte.
    const std::string bodies[] = {
        "",
        "null",
        "[]",
        "{\"tickets\":[\"CS-1234\"]}",
        "{\"tickets\":{\"x1\":5,\"x2\":null,\"x3\":{\"a\":1}}}",
        "{\"tickets\":{\"x1\":\"CS-12\",\"x2\":\"cs-1234\",\"x3\":\"CS-12a4\",\"nope\":\"CS-1234\"}}",
        "{\"tickets\":{\"x1\":\"CS-1234\"}} trailing",
        deep,
        std::string(1'000'000, '{'),
        std::string("\xFF\xFE\x00\x01", 4),
        std::string(70'000, ' ') + "{\"tickets\":{\"x1\":\"CS-1234\"}}",
    };
    // The 10,000 open brackets and the million braces would exhaust the stack of a reader that
    // goes down without a depth limit; here they must simply count as an answer without tickets.
    for (const std::string& body : bodies) {
        test::ReportsWorld world;
        FakeReportPoster odd;
        world.put(world.forever(), reports_db("instForever1", {report("x1"), report("x2"), report("x3")}));
        odd.queue(HttpResult{200, {}, body});
        const ReportPass pass = world.run({world.forever()}, &odd);
        EXPECT_EQ(pass.state, report_pass_sent) << body.substr(0, 40);
        // Whatever the body holds, the status 200 alone makes the three reports count as sent.
        EXPECT_EQ(pass.items_sent, 3);
        EXPECT_TRUE(pass.new_tickets.empty()) << body.substr(0, 40);
        EXPECT_TRUE(load_ticket_list(world.store).list.tickets.empty());
    }
}

TEST_F(AnswersTest, TicketsAreSavedBeforeTheirReportsCountAsSent) {
    w.put(w.forever(), reports_db("instForever1", {report("r1")}));
    w.put(w.era(), reports_db("instEra01", {report("r2")}));
    // The fault lasts from the first matching write until it is cleared, so trying again within
    // the pass would not help.
    w.fs.fail_from(FsOp::write_new_file, 1, "report-tickets");
    const std::string era_before = w.text_of(w.era());
    const ReportPass blocked = w.run({w.forever(), w.era()}, &poster);
    EXPECT_EQ(blocked.state, report_pass_stopped);
    // The server took the post, yet the report does not count as sent. Counted now, it would never
    // go again and its ticket number would be lost.
    EXPECT_EQ(blocked.items_sent, 0);
    EXPECT_EQ(blocked.marked, 0);
    ASSERT_FALSE(blocked.lines.empty());
    EXPECT_TRUE(blocked.lines.back().starts_with("Corvane Hub could not save the ticket numbers: "));
    EXPECT_EQ(poster.posts().size(), 1u) << "nothing more is posted once the Hub cannot keep what it gets";
    EXPECT_TRUE(sends().sent.empty());
    EXPECT_TRUE(report_field(w.reports_in(w.forever()), "r1", "sent").is_nil());
    // The era file comes after the stop and has to keep its exact text.
    EXPECT_EQ(w.text_of(w.era()), era_before);

    w.fs.clear_faults();
    poster.forget_calls();
    // r1 is posted a second time here, which is the price of keeping its ticket; r2 goes for the
    // first time.
    const ReportPass next = w.run({w.forever(), w.era()}, &poster, t0 + 3600);
    EXPECT_EQ(next.items_sent, 2);
    EXPECT_EQ(tickets().tickets.size(), 2u);
    EXPECT_TRUE(report_field(w.reports_in(w.forever()), "r1", "sent").as_bool());
}

TEST_F(AnswersTest, AnUnsavedRecordOfSentReportsStopsPostingAndMarking) {
    w.put(w.forever(), reports_db("instForever1", {report("r1")}));
    w.put(w.era(), reports_db("instEra01", {report("r2")}));
    // The ticket list can be saved this time and only the record of sent reports fails. Together
    // with the test before, this fixes the order: tickets, then the sent record, then the marks in
    // the game's file.
    w.fs.fail_from(FsOp::write_new_file, 1, "report-sends");
    const ReportPass pass = w.run({w.forever(), w.era()}, &poster);
    EXPECT_EQ(pass.state, report_pass_stopped);
    EXPECT_EQ(poster.posts().size(), 1u);
    // A mark without a saved record would leave the game's file claiming something that the Hub
    // does not know.
    EXPECT_EQ(pass.marked, 0);
    EXPECT_TRUE(report_field(w.reports_in(w.forever()), "r1", "sent").is_nil())
        << "a report is marked only once the Hub's own record of it is saved";
    EXPECT_TRUE(std::any_of(pass.lines.begin(), pass.lines.end(), [](const std::string& line) {
        return line.starts_with("Corvane Hub could not save its list of sent reports: ");
    }));
}

TEST_F(AnswersTest, SwitchedOffSettingsSendNothingButStillMarkWhatWentBefore) {
    ReportSends earlier;
    // old1 is in the Hub's record but not yet marked in the game's file. Marking needs no server,
    // so it is done even with sending off.
    earlier.sent = {{"old1", t0 - 500}};
    ASSERT_EQ(save_report_sends(w.store, earlier, true).code, 0);
    w.put(w.forever(), reports_db("instForever1", {report("old1"), report("new1")}));

    ReportConfig off = default_report_config();
    off.enabled = false;
    const ReportPass pass = w.run({w.forever()}, &poster, t0, off);
    EXPECT_EQ(pass.state, report_pass_sending_off);
    EXPECT_EQ(pass.message, "Sending is switched off in Corvane Hub's report settings.");
    // The one waiting is new1; old1 is already in the record and only gets its mark.
    EXPECT_EQ(pass.waiting, 1);
    EXPECT_EQ(pass.marked, 1);
    EXPECT_EQ(pass.hub_entries_written, 0);
    EXPECT_TRUE(poster.calls().empty());
    const Value db = w.reports_in(w.forever());
    EXPECT_TRUE(report_field(db, "old1", "sent").as_bool());
    EXPECT_EQ(table_field_table(db, "hub"), nullptr) << "the hub entry waits until sending is on";

    // This address is turned down before any post is made. The state is the same as with sending
    // switched off, and only the message tells the two apart.
    ReportConfig elsewhere = default_report_config();
    elsewhere.endpoint = "https://reports.example.com/v1/reports";
    const ReportPass refused = w.run({w.forever()}, &poster, t0, elsewhere);
    EXPECT_EQ(refused.state, report_pass_sending_off);
    EXPECT_EQ(refused.message, "The report address is not a safe one.");
    EXPECT_TRUE(poster.calls().empty());
}

TEST_F(AnswersTest, StoresThatCannotBeReadStopThePassAndAreLeftAlone) {
    // The file holds a report and an error, so counts of zero below mean that the pass stopped
    // before it looked at them.
    w.put(w.forever(), reports_db("instForever1", {report("r1")}, {{Value("errors"), T({{"E", T({})}})}}));
    const std::string garbage = "CorvaneHubData = { broken";
    const std::string sends_path = w.temp.write("data/report-sends.lua", garbage);
    const ReportPass pass = w.run({w.forever()}, &poster);
    EXPECT_EQ(pass.state, report_pass_not_started);
    EXPECT_EQ(pass.message,
              "Corvane Hub's own list of sent reports could not be read, so nothing is sent or marked (it was left "
              "alone).");
    // None of these counts can be negative, so a sum of zero means that each is zero.
    EXPECT_EQ(pass.waiting + pass.already_sent + pass.tables_read + pass.errors_waiting + pass.items_sent, 0);
    EXPECT_TRUE(pass.lines.empty());
    EXPECT_TRUE(poster.calls().empty());
    // Overwriting an unreadable list would lose the record of what was sent, so its text must stay
    // the same to the byte.
    EXPECT_EQ(test::TempFolder::read(sends_path), garbage);

    // The broken sent list has to go first, or the pass would stop at it again and never reach the
    // ticket list.
    std::filesystem::remove(sends_path);
    const std::string tickets_path = w.temp.write("data/report-tickets.lua", garbage);
    const ReportPass no_tickets = w.run({w.forever()}, &poster);
    EXPECT_EQ(no_tickets.state, report_pass_not_started);
    EXPECT_EQ(no_tickets.message,
              "Corvane Hub's own list of ticket numbers could not be read, so nothing is sent (it was left alone).");
    EXPECT_TRUE(poster.calls().empty());
    EXPECT_EQ(test::TempFolder::read(tickets_path), garbage);
}

TEST_F(AnswersTest, ADryPassCountsAndChangesNothing) {
    ReportSends earlier;
    earlier.sent = {{"old1", t0 - 500}};
    earlier.last_at = t0 - 500;
    earlier.last_status = 503;
    earlier.last_error = "";
    ASSERT_EQ(save_report_sends(w.store, earlier, true).code, 0);
    w.put(w.forever(), reports_db("instForever1", {report("old1"), report("new1")},
                                  {{Value("errors"), T({{"E1", T({{"count", 4}})}})}}));
    w.put(w.era(), reports_db("instEra01", {report("new2")}));
    const auto before = w.files_written();
    // A null poster makes the pass a dry one: it reads and counts but neither posts nor writes.
    const ReportPass pass = w.sender().run({w.forever(), w.era()}, default_report_config(), nullptr, t0);
    // The state says that nothing was done, even though two reports and an error are waiting.
    EXPECT_EQ(pass.state, report_pass_nothing);
    EXPECT_EQ(pass.waiting, 2);
    EXPECT_EQ(pass.errors_waiting, 1);
    // old1 would be marked in a real pass; a dry one only counts it.
    EXPECT_EQ(pass.to_mark, 1);
    // The last try comes from the saved record, not from this pass, which makes no try of its own.
    EXPECT_EQ(pass.last_try, t0 - 500);
    EXPECT_EQ(pass.last_status, 503);
    // Paths and texts are compared together, so a changed file shows up as well as a new one.
    EXPECT_EQ(w.files_written(), before);
    EXPECT_FALSE(w.store_exists("report-tickets"));
    EXPECT_EQ(preview_report_pass(w.sender(), {w.forever(), w.era()}, t0).waiting, 2);
}

TEST_F(AnswersTest, TheEarlierAddOnsFileIsSkippedWhenTakenOverAndNeverMarked) {
    SavedVarsFile legacy = w.account_file(Flavor::forever, test::forever_account, true);
    w.put(legacy, reports_db("instForever1", {report("L1")}));
    // The legacyImport table says that the earlier add-on's reports were taken over. Reading the
    // old file as well could send them twice, so only one table is read and L1 stays out of the
    // post.
    w.put(w.forever(), reports_db("instForever1", {report("r1")}, {{Value("legacyImport"), T({{"at", 5}})}}));
    const ReportPass skipped = w.run({w.forever(), legacy}, &poster);
    EXPECT_EQ(skipped.tables_read, 1);
    EXPECT_EQ(FakeReportPoster::report_ids(poster.posts().at(0).body), std::vector<std::string>{"r1"});

    test::ReportsWorld world;
    FakeReportPoster fresh;
    SavedVarsFile old_file = world.account_file(Flavor::forever, test::forever_account, true);
    world.put(old_file, reports_db("instForever1", {report("L1")}));
    const std::string legacy_text = world.text_of(old_file);
    // Without legacyImport the old file is still the only place that holds L1, so both files are
    // read and both reports go.
    world.put(world.forever(), reports_db("instForever1", {report("r1")}));
    const ReportPass sent = world.run({world.forever(), old_file}, &fresh);
    EXPECT_EQ(sent.tables_read, 2);
    EXPECT_EQ(sent.items_sent, 2);
    // L1 has been sent but is not counted as waiting for a mark, since its file may not be
    // written.
    EXPECT_EQ(sent.to_mark, 0);
    EXPECT_EQ(world.text_of(old_file), legacy_text) << "the earlier add-on's file is never changed";
}

TEST_F(AnswersTest, AnErrorWhoseCountRoseGoesAgainAfterADay) {
    ReportSends earlier;
    // The record says that this error was last sent at t0 with a count of 3; the file now has 5.
    earlier.errors = {{"instForever1:Frame.lua:9", ErrorSend{3, t0}}};
    ASSERT_EQ(save_report_sends(w.store, earlier, true).code, 0);
    w.put(w.forever(), reports_db("instForever1", {}, {{Value("errors"), T({{"Frame.lua:9", T({{"count", 5}})}})}}));

    // 86,399 seconds is one second short of a day, so the higher count alone is not enough.
    const ReportPass early = w.run({w.forever()}, &poster, t0 + 86'399);
    EXPECT_EQ(early.errors_waiting, 0);
    EXPECT_TRUE(poster.posts().empty());

    const ReportPass day = w.run({w.forever()}, &poster, t0 + 86'400);
    EXPECT_EQ(day.items_sent, 1);
    // Errors count as items sent but not as reports sent.
    EXPECT_EQ(day.reports_sent, 0);
    // The new count and time replace the old ones, so the next send needs a count above 5 and
    // another full day.
    EXPECT_EQ(sends().errors.at("instForever1:Frame.lua:9"), (ErrorSend{5, t0 + 86'400}));
    const std::vector<Value> items = FakeReportPoster::items_of(poster.posts().at(0).body);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(string_field(items[0], "id"), "e-instForever1-Frame.lua:9");
}

// An error goes again only when it happened more often since it was sent, and a day has passed:
// the same count is the same news, however long ago it went.
TEST_F(AnswersTest, AnErrorGoesAgainOnlyWithAHigherCountAfterADay) {
    struct Case {
        double count;
        double after;
        bool sent;
    };
    // The count was 3 when last sent. An equal or lower one does not go even after 30 or 400 days.
    // A count of 4 waits at 86,399 seconds and goes at exactly 86,400.
    const Case cases[] = {
        {3, 86'400, false}, {3, 400 * 86'400.0, false}, {2, 30 * 86'400.0, false},
        {4, 86'399, false}, {4, 86'400, true},          {4, 30 * 86'400.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " after " << c.after << " s");
        test::ReportsWorld world;
        FakeReportPoster fresh;
        ReportSends earlier;
        earlier.errors = {{"instForever1:Frame.lua:9", ErrorSend{3, t0}}};
        ASSERT_EQ(save_report_sends(world.store, earlier, true).code, 0);
        world.put(world.forever(),
                  reports_db("instForever1", {}, {{Value("errors"), T({{"Frame.lua:9", T({{"count", c.count}})}})}}));

        const ReportPass pass = world.run({world.forever()}, &fresh, t0 + c.after);
        EXPECT_EQ(pass.items_sent, c.sent ? 1 : 0);
        EXPECT_EQ(fresh.posts().size(), c.sent ? 1u : 0u);
        const ReportSends now = read_report_sends_entry(world.store.load(report_sends_store).table);
        // An error that is not sent keeps its old record. Moving the time or count forward on each
        // pass would push the next send further away.
        EXPECT_EQ(now.errors.at("instForever1:Frame.lua:9"),
                  (c.sent ? ErrorSend{c.count, t0 + c.after} : ErrorSend{3, t0}));
    }
}

TEST_F(AnswersTest, ErrorsAreSentInTheOrderOfTheirNamesAfterTheReports) {
    // The errors stand as b, a, c in the file. They go out sorted, an empty table still counts as
    // an error, and c is skipped because its value is no table.
    w.put(w.forever(), reports_db("instForever1", {report("r1")},
                                  {{Value("errors"), T({{"b", T({})}, {"a", T({})}, {"c", "not a table"}})}}));
    w.run({w.forever()}, &poster);
    std::vector<std::string> ids;
    for (const Value& item : FakeReportPoster::items_of(poster.posts().at(0).body))
        ids.push_back(string_field(item, "id"));
    EXPECT_EQ(ids, (std::vector<std::string>{"r1", "e-instForever1-a", "e-instForever1-b"}));
}

TEST_F(AnswersTest, AnAnswerForReportsNotPostedAddsNothing) {
    w.put(w.forever(), reports_db("instForever1", {report("r1")}));
    // Neither entry may be kept: "other" was not in the post, and CS-99 has too few digits for a
    // ticket number.
    poster.queue(HttpResult{200, {}, R"({"tickets":{"other":"CS-2000","r1":"CS-99"}})"});
    const ReportPass pass = w.run({w.forever()}, &poster);
    EXPECT_EQ(pass.items_sent, 1);
    EXPECT_TRUE(pass.new_tickets.empty());
    // With no ticket to keep, the ticket file is not even created.
    EXPECT_FALSE(w.store_exists("report-tickets"));
}

TEST_F(AnswersTest, NothingPrivateLeavesAndTheKeyIsNeverWrittenOrShown) {
    const std::string key = "kx-private-key-4242";
    ASSERT_EQ(w.store.save("report-config", T({{"ingestKey", key}}), true).code, 0);
    ReportConfig settings = read_report_config(w.store).config;
    // If the key were missing from the settings, the searches for it below would find nothing and
    // prove nothing.
    ASSERT_EQ(settings.ingest_key, key);

    // Puts the account name where it could slip through: in the credit, as the player's name, as a
    // table key, inside a path three levels down, and twice in a row.
    const auto private_report = [](const std::string& id, const std::string& account) {
        return report(id, {{Value("credit"), Value("by " + account)},
                           {Value("player"), T({{"name", account}, {"faction", "Horde"}, {"level", 12}})},
                           {Value("where"), T({{account, T({{"deeper", A({"WTF/Account/" + account + "/x"})}})}})},
                           {Value("reasonText"), Value(account + account)}});
    };
    w.put(w.forever(), reports_db("instForever1", {private_report("f1", test::forever_account)},
                                  {{Value("errors"), T({{"E1", T({{"msg", std::string("in ") + test::forever_account},
                                                                  {"stack", test::forever_account}})}})}}));
    w.put(w.era(), reports_db("instEra01", {private_report("e1", test::era_account)}));

    // The first post fails with a text that names the key; the next pass goes through.
    poster.queue(HttpResult{0, "proxy said: bad header X-Corvane-Key: " + key, {}});
    const ReportPass failed = w.run({w.forever(), w.era()}, &poster, t0, settings);
    // Only the first post fails, so this pass sends all three items: f1, the error E1 and e1.
    const ReportPass sent = w.run({w.forever(), w.era()}, &poster, t0 + 100, settings);
    ASSERT_EQ(sent.items_sent, 3);
    // The status lookups carry no key.
    poster.respond_with([](const FakeReportPoster::Call& call) {
        if (call.kind == FakeReportPoster::Kind::get)
            return HttpResult{200, {}, R"({"tickets":[{"ticket":"CS-1001","status":"triaged"}]})"};
        return HttpResult{500, {}, {}};
    });
    const TicketPoll poll = poll_ticket_status(TicketContext{&w.fs, &w.store, &w.clock},
                                               {w.flavour(Flavor::classic_era), w.flavour(Flavor::forever)}, settings,
                                               &poster, t0 + 100'000);
    EXPECT_EQ(poll.requests, 2);

    // Collects what a user could get to read: messages, errors, pass lines, the page's headline
    // and lines, and the lines of the poll.
    std::vector<std::string> texts = {failed.message, failed.last_error, sent.message, sent.last_error};
    for (const ReportPass* pass : {&failed, &sent}) {
        texts.insert(texts.end(), pass->lines.begin(), pass->lines.end());
        const TextBlock card = reports_page_text(*pass, true, "", TicketBlock{});
        texts.push_back(card.headline);
        texts.insert(texts.end(), card.lines.begin(), card.lines.end());
    }
    texts.insert(texts.end(), poll.lines.begin(), poll.lines.end());
    for (const std::string& text : texts) {
        EXPECT_EQ(text.find(key), std::string::npos) << text;
        EXPECT_EQ(text.find(test::forever_account), std::string::npos) << text;
        EXPECT_EQ(text.find(test::era_account), std::string::npos) << text;
    }
    // The failure line must show the marker in the key's place, which proves that the error text
    // was shown and masked and not just dropped.
    EXPECT_NE(failed.lines.at(0).find("<key>"), std::string::npos);
    for (const FakeReportPoster::Call& call : poster.calls()) {
        for (const std::string& what : {call.url, call.body}) {
            EXPECT_EQ(what.find(test::forever_account), std::string::npos) << what;
            EXPECT_EQ(what.find(test::era_account), std::string::npos) << what;
            EXPECT_EQ(what.find(key), std::string::npos);
        }
        // Report posts must carry the exact key, and for the other calls it must be empty. The
        // address and body were checked for the key above, so it travels only in its own field.
        if (call.kind == FakeReportPoster::Kind::post_with_key) {
            EXPECT_EQ(call.key, key);
        } else {
            EXPECT_TRUE(call.key.empty()) << "the key goes with report posts only";
        }
    }
    // Every file the Hub wrote: its stores, the ticket files, the saved files' backups and marks.
    bool saw_ticket_file = false;
    for (const auto& [path, text] : w.files_written()) {
        // The user's own settings hold the key; the Hub never writes that file.
        if (path.ends_with("/report-config.lua")) continue;
        EXPECT_EQ(text.find(key), std::string::npos) << path;
        // The account names are searched for in the Hub's own data folder; elsewhere only the
        // ticket files are held to this, since the saved files contain those names from the start.
        if (path.starts_with(w.data)) {
            EXPECT_EQ(text.find(test::forever_account), std::string::npos) << path;
            EXPECT_EQ(text.find(test::era_account), std::string::npos) << path;
        }
        if (path.ends_with("Tickets.lua")) {
            saw_ticket_file = true;
            EXPECT_EQ(text.find(test::forever_account), std::string::npos) << path;
            EXPECT_EQ(text.find(test::era_account), std::string::npos) << path;
        }
    }
    EXPECT_TRUE(saw_ticket_file);
}

TEST_F(AnswersTest, AReportIdNamingTheAccountStillGetsItsTicket) {
    // The id holds the account name, so the id that is sent and the id in the file differ.
    const std::string id = std::string("r-") + test::forever_account + "-1";
    w.put(w.forever(), reports_db("instForever1", {report(id)}));
    const ReportPass pass = w.run({w.forever()}, &poster);
    // The server sees only the masked id and answers with it; the Hub has to lead that answer back
    // to the id in the file.
    EXPECT_EQ(FakeReportPoster::report_ids(poster.posts().at(0).body), std::vector<std::string>{"r-<account>-1"});
    ASSERT_EQ(pass.new_tickets.size(), 1u);
    EXPECT_EQ(tickets().tickets.count(id), 1u) << "the ticket is kept under the id the game knows";
    // The mark is found by the unmasked id, so a pass that kept only the masked one could not mark
    // this report.
    EXPECT_TRUE(report_field(w.reports_in(w.forever()), id, "sent").as_bool());
}

}  // namespace
}  // namespace lw
