// The report pass on saved files of two accounts and both flavours, through a poster in memory:
// what goes out, in which batches, what a refusal or a failure does, what is kept on the Hub's
// side, and when and how the saved files are marked.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/json/json.h"
#include "reports/items/report_item.h"
#include "reports/pass/report_sender.h"
#include "reports/pass/report_sends.h"
#include "reports/texts/report_texts.h"
#include "reports/tickets/ticket_list.h"
#include "tests/reports/reports_world.h"

namespace lw {
namespace {

using test::A;
using test::FakeReportPoster;
using test::FsOp;
using test::T;
using test::t0;

// The three base keys come first and in this order, and the extra ones follow as given, with no
// look for a key that is already there. An extra entry is therefore for keys such as sent,
// sendOnce, keepLocal or questLog, not for replacing id, kind or note.
Value report(const std::string& id, std::vector<Entry> extra = {}) {
    Entries entries;
    entries.emplace_back(Value("id"), Value(id));
    entries.emplace_back(Value("kind"), Value("bug"));
    entries.emplace_back(Value("note"), Value("note of " + id));
    // The list was taken by value, so its entries can be moved out without touching what the
    // caller holds.
    for (Entry& entry : extra)
        entries.push_back(std::move(entry));
    return value_from_table(std::move(entries));
}

// Builds the whole reports table of one install, the root that put writes into a saved file.
// Settings, errors and anything else beside the reports come in through the extra entries, after
// installId and reports.
Value reports_db(const std::string& install, std::vector<Value> reports, std::vector<Entry> extra = {}) {
    Entries entries;
    entries.emplace_back(Value("installId"), Value(install));
    entries.emplace_back(Value("reports"), A(reports));
    for (Entry& entry : extra)
        entries.push_back(std::move(entry));
    return value_from_table(std::move(entries));
}

// One number per post, in the order sent, so comparing with {2, 1} checks the number of posts,
// their order and their sizes at once.
std::vector<std::size_t> batch_sizes(const FakeReportPoster& poster) {
    std::vector<std::size_t> sizes;
    for (const FakeReportPoster::Call& call : poster.posts())
        sizes.push_back(FakeReportPoster::items_of(call.body).size());
    return sizes;
}

// Joins the report ids of the posts in sending order. Repeats are kept, which lets a test see a
// report that went out twice.
std::vector<std::string> posted_ids(const FakeReportPoster& poster) {
    std::vector<std::string> ids;
    for (const FakeReportPoster::Call& call : poster.posts()) {
        for (const std::string& id : FakeReportPoster::report_ids(call.body))
            ids.push_back(id);
    }
    return ids;
}

// The flag of one report of a reports table, or nil.
Value report_field(const Value& db, const std::string& id, std::string_view key) {
    // Nil is the answer in three cases: no reports table, no report with this id, or a report
    // without this key. A test that expects nil is told the flag is absent, not that the report is
    // there.
    const Value* reports = table_field_table(db, "reports");
    if (reports == nullptr) return Value();
    for (const Entry& entry : reports->as_table()->entries) {
        // The first report with the id decides, since both branches below return; a later one with
        // the same id is not looked at.
        if (string_field(entry.second, "id") != id) continue;
        const Value* found = table_get(*entry.second.as_table(), key);
        return found != nullptr ? *found : Value();
    }
    return Value();
}

class PassTest : public ::testing::Test {
protected:
    // Loads the record from the store on each call, so a test compares what was really saved and
    // not what a pass held in memory.
    ReportSends sends() const {
        const StoreRead read = w.store.load(report_sends_store);
        return read_report_sends_entry(read.table);
    }
    TicketList tickets() const { return load_ticket_list(w.store).list; }
    // The true says that the store has no such entry yet, the same argument that is worked out
    // from store_missing further down. This helper therefore belongs before the first pass of a
    // test. It returns void because ASSERT_EQ needs that, and a failure there leaves the helper,
    // not the test that called it.
    void save_sends(const ReportSends& s) { ASSERT_EQ(save_report_sends(w.store, s, true).code, 0); }
    // Matches a whole line, not a part of one, so the number and the full wording have to be
    // right.
    bool has_line(const ReportPass& pass, const std::string& line) const {
        return std::find(pass.lines.begin(), pass.lines.end(), line) != pass.lines.end();
    }

    test::ReportsWorld w;
    FakeReportPoster poster;
};

TEST_F(PassTest, WithoutReportsTablesNothingHappens) {
    // Both files can be read but hold another global than CorvaneSuiteReportsDB, so they count as
    // files without a reports table, not as failures.
    w.put_text(w.forever(), "CorvaneSuiteDB = {}\n");
    w.put_text(w.era(), "CorvaneSuiteDB = {}\n");
    const ReportPass pass = w.run({w.forever(), w.era()}, &poster);
    EXPECT_EQ(pass.state, report_pass_nothing);
    EXPECT_EQ(pass.tables_read, 0);
    EXPECT_EQ(pass.waiting + pass.already_sent + pass.items_sent + pass.marked, 0);
    EXPECT_TRUE(pass.lines.empty());
    EXPECT_TRUE(poster.calls().empty());
    EXPECT_FALSE(w.store_exists("report-sends")) << "nothing to keep, so nothing written";
}

TEST_F(PassTest, SendsBothAccountsKeepsTheirTicketsAndMarksTheFiles) {
    // put hands back the text it wrote; it is kept to find the same text among the backups at the
    // end.
    const std::string forever_before = w.put(w.forever(), reports_db("instForever1", {report("r1"), report("r2")}));
    w.put(w.era(), reports_db("instEra01", {report("r3")}));

    // The fraction in the pass's time is there on purpose: it shows which places keep it and which
    // cut it to whole seconds.
    const ReportPass pass = w.run({w.forever(), w.era()}, &poster, t0 + 0.75);
    EXPECT_EQ(pass.state, report_pass_sent);
    EXPECT_EQ(pass.items_sent, 3);
    EXPECT_EQ(pass.reports_sent, 3);
    // The counts describe the state after the posts. Nothing had been sent before this pass, yet
    // the three reports it has just sent are counted as already sent and none as waiting.
    EXPECT_EQ(pass.already_sent, 3);
    EXPECT_EQ(pass.waiting, 0);
    EXPECT_EQ(pass.marked, 3);
    EXPECT_EQ(pass.to_mark, 0);
    EXPECT_EQ(pass.hub_entries_written, 2);
    EXPECT_EQ(pass.last_status, 200);
    EXPECT_EQ(pass.last_try, t0 + 0.75);
    // Three items would fit in one batch, but the two saved files have different install ids and
    // go out in separate posts: two items, then one.
    EXPECT_EQ(batch_sizes(poster), (std::vector<std::size_t>{2, 1}));
    for (const FakeReportPoster::Call& call : poster.posts()) {
        EXPECT_EQ(call.url, default_report_config().endpoint);
        EXPECT_EQ(call.key, default_report_config().ingest_key);
    }
    EXPECT_TRUE(has_line(pass, "The report server took 2 item(s)."));
    EXPECT_TRUE(has_line(pass, "Marked 2 report(s) sent in a _forever_ saved file."));
    EXPECT_TRUE(has_line(pass, "Marked 1 report(s) sent in a _classic_era_ saved file."));

    // The tickets were kept with where they came from.
    const TicketList list = tickets();
    ASSERT_EQ(list.tickets.size(), 3u);
    EXPECT_EQ(list.tickets.at("r1").ticket, "CS-1001");
    EXPECT_EQ(list.tickets.at("r1").install, "instForever1");
    EXPECT_EQ(list.tickets.at("r1").flavor, "forever");
    EXPECT_EQ(list.tickets.at("r3").flavor, "era");
    EXPECT_EQ(list.tickets.at("r3").status, "new");
    // The pass ran at t0 + 0.75. The next early look is a minute later and the last poll is the
    // pass's own time, both with the fraction cut off: t0 + 60 and t0.
    EXPECT_EQ(list.soon.at("instEra01"), t0 + 60);  // whole seconds in the store
    EXPECT_EQ(list.polls.at("instEra01"), t0);
    ASSERT_EQ(pass.new_tickets.size(), 3u);
    // New tickets come in the order the reports were sent, so the first one belongs to r1.
    EXPECT_EQ(pass.new_tickets[0], (TicketAnswer{"CS-1001", "new", "", true, "", false}));

    // The Hub's record keeps the fraction; the saved file gets whole seconds.
    const ReportSends record = sends();
    EXPECT_EQ(record.sent.at("r1"), t0 + 0.75);
    EXPECT_EQ(record.sent_at.at("instForever1"), t0 + 0.75);
    // The total of the whole pass, 2 + 1, and not the size of its last batch.
    EXPECT_EQ(record.last_sent, 3);
    const Value db = w.reports_in(w.forever());
    EXPECT_TRUE(report_field(db, "r1", "sent").as_bool());
    // Cut, not rounded: t0 + 0.75 becomes t0, where rounding would give t0 + 1.
    EXPECT_EQ(report_field(db, "r1", "sentAt").as_number(), t0);
    EXPECT_EQ(string_field(*table_field_table(db, "hub"), "version"), "0.9.9.7");

    // Each saved file was backed up before it changed.
    const std::vector<std::string> folders = w.backup_folders();
    ASSERT_FALSE(folders.empty());
    bool old_text_kept = false;
    // Searches by the start of the path and by content. A backup equal to the text from before the
    // pass can't have been taken after the marks were written.
    for (const auto& [path, text] : w.files_written()) {
        if (path.starts_with(w.backups + "/sv-") && text == forever_before) old_text_kept = true;
    }
    EXPECT_TRUE(old_text_kept);
}

TEST_F(PassTest, NothingIsSentTwiceAcrossPasses) {
    w.put(w.forever(), reports_db("instForever1", {report("r1"), report("r2")}));
    w.put(w.era(), reports_db("instEra01", {report("r3")}, {{Value("errors"), T({{"E1", T({{"count", 2}})}})}}));
    // Four items from three reports: the error E1 goes as one item, whatever its count of 2. The
    // rest of the test means nothing unless this pass has sent everything, hence ASSERT.
    ASSERT_EQ(w.run({w.forever(), w.era()}, &poster).items_sent, 4);
    // Clears the recorded calls, so that the empty posts below speak of the later passes alone.
    poster.forget_calls();

    const ReportPass second = w.run({w.forever(), w.era()}, &poster, t0 + 3600);
    EXPECT_TRUE(poster.posts().empty());
    EXPECT_EQ(second.state, report_pass_nothing);
    EXPECT_EQ(second.already_sent, 3);
    // E1 is still in the file with the same count of 2 that went out, and that does not make it
    // wait again.
    EXPECT_EQ(second.errors_waiting, 0);

    // A saved file put back from before the marks still sends nothing again: the Hub's own record
    // says what went, and the marks are written anew.
    w.put(w.forever(), reports_db("instForever1", {report("r1"), report("r2")}));
    const ReportPass third = w.run({w.forever(), w.era()}, &poster, t0 + 7200);
    EXPECT_TRUE(poster.posts().empty());
    // Two and not three: the era file was not put back and still carries the mark on r3.
    EXPECT_EQ(third.marked, 2);
    EXPECT_TRUE(report_field(w.reports_in(w.forever()), "r2", "sent").as_bool());
}

TEST_F(PassTest, AReportMetTwiceGoesOutOnce) {
    // The earlier add-on's file still holds the report the current file holds, with no note that it
    // was taken over.
    SavedVarsFile legacy = w.account_file(Flavor::forever, test::forever_account, true);
    // Both files carry the same install id and both hold r1, so three reports are found and two
    // are different.
    w.put(w.forever(), reports_db("instForever1", {report("r1")}));
    w.put(legacy, reports_db("instForever1", {report("r1"), report("old7")}));
    const ReportPass pass = w.run({w.forever(), legacy}, &poster);
    // The files are gone through in the order given to run: r1 goes from the current file, and the
    // second file adds just old7.
    EXPECT_EQ(posted_ids(poster), (std::vector<std::string>{"r1", "old7"}));
    EXPECT_EQ(pass.items_sent, 2);
}

TEST_F(PassTest, MarksWaitWhileTheGameRunsAndFollowOnceItIsClosed) {
    ReportSends earlier;
    // The Hub's record has r1 as sent while the file has no mark yet. That leaves marking as the
    // pass's whole work, and no post is expected in any of the three runs below.
    earlier.sent = {{"r1", t0 - 100}};
    save_sends(earlier);
    const std::string before = w.put(w.forever(), reports_db("instForever1", {report("r1")}));

    // The number says at which look the game is first seen running. 1 means the pass's own look
    // finds it, 2 further down means just the editor's look does, and 0 means no look does.
    w.wow.run_from(1);
    const ReportPass running = w.run({w.forever()}, &poster);
    // The same report is in both counts: to_mark says that a mark is still missing, mark_later
    // that writing it was put off.
    EXPECT_EQ(running.to_mark, 1);
    EXPECT_EQ(running.mark_later, 1);
    EXPECT_EQ(running.marked, 0);
    EXPECT_EQ(w.text_of(w.forever()), before);
    EXPECT_TRUE(w.backup_folders().empty()) << "nothing is backed up or written while the game runs";

    // The game starts between the pass's look and the editor's own: the file stays as it was.
    w.wow = test::FakeWowProcess(2);
    const ReportPass starting = w.run({w.forever()}, &poster);
    EXPECT_EQ(starting.mark_later, 1);
    // A game that starts in between is a reason to wait, not a failure, so it goes into mark_later
    // alone.
    EXPECT_EQ(starting.mark_failures, 0);
    EXPECT_EQ(w.text_of(w.forever()), before);

    w.wow = test::FakeWowProcess(0);
    const ReportPass closed = w.run({w.forever()}, &poster);
    EXPECT_EQ(closed.marked, 1);
    EXPECT_EQ(closed.to_mark, 0);
    EXPECT_EQ(closed.mark_later, 0);
    EXPECT_TRUE(has_line(closed, "Marked 1 report(s) sent in a _forever_ saved file."));
    // The mark carries the time from the Hub's record, t0 - 100, and not the time of the pass that
    // wrote it.
    EXPECT_EQ(report_field(w.reports_in(w.forever()), "r1", "sentAt").as_number(), t0 - 100);
    EXPECT_TRUE(poster.posts().empty());
}

TEST_F(PassTest, AFailedMarkLosesNoReport) {
    w.put(w.forever(), reports_db("instForever1", {report("r1")}));
    // The first rename that involves a .lw-new file fails, once. The post goes through before
    // that, so the pass has sent r1 but can't put the marked file in place.
    w.fs.fail_nth(FsOp::rename, 1, ".lw-new");
    const ReportPass failed = w.run({w.forever()}, &poster);
    EXPECT_EQ(failed.items_sent, 1);
    // One failed write shows in three counts: as a failure, as put off and as a mark still
    // missing.
    EXPECT_EQ(failed.mark_failures, 1);
    EXPECT_EQ(failed.mark_later, 1);
    EXPECT_EQ(failed.to_mark, 1);
    // Stops the test here when there are no lines, because back() on an empty vector is undefined.
    ASSERT_FALSE(failed.lines.empty());
    EXPECT_EQ(failed.lines.back(),
              "The saved file was not changed (the new file could not be moved into place; the old file is "
              "untouched); Corvane Hub tries again later.");
    EXPECT_TRUE(report_field(w.reports_in(w.forever()), "r1", "sent").is_nil());
    // Kept as sent on the Hub's side, so it is marked later and never sent again.
    EXPECT_EQ(sends().sent.count("r1"), 1u);

    poster.forget_calls();
    // Just the first rename was set to fail, so this try gets through. What to mark comes from the
    // Hub's record, and no new post is needed.
    const ReportPass later = w.run({w.forever()}, &poster, t0 + 60);
    EXPECT_TRUE(poster.posts().empty());
    EXPECT_EQ(later.marked, 1);
    EXPECT_TRUE(report_field(w.reports_in(w.forever()), "r1", "sent").as_bool());
}

TEST_F(PassTest, AReportFlaggedSentInTheFileIsNeitherSentNorMarked) {
    // The Hub's record is empty here, so the flag in the file is by itself enough to count the
    // report as sent.
    w.put(w.forever(), reports_db("instForever1", {report("r1", {{Value("sent"), Value(true)}})}));
    const ReportPass pass = w.run({w.forever()}, &poster);
    EXPECT_EQ(pass.already_sent, 1);
    EXPECT_EQ(pass.to_mark, 0);
    EXPECT_TRUE(poster.posts().empty());
    // Only the hub entry is written (sending is on); the report itself is left as it is.
    EXPECT_EQ(pass.marked, 0);
    EXPECT_TRUE(report_field(w.reports_in(w.forever()), "r1", "sentAt").is_nil());
}

TEST_F(PassTest, TheGamesOwnSettingsHoldReportsBack) {
    // One report per rule under share = false: "held" has no flag and waits, "once" goes because
    // of its sendOnce, and "mine" shows that keepLocal wins when both are set. The error E1 has no
    // such flag and is neither sent nor counted as waiting.
    w.put(w.forever(),
          reports_db("instForever1",
                     {report("held"), report("once", {{Value("sendOnce"), Value(true)}}),
                      report("mine", {{Value("keepLocal"), Value(true)}, {Value("sendOnce"), Value(true)}})},
                     {{Value("settings"), T({{"share", false}, {"send", true}})},
                      {Value("errors"), T({{"E1", T({{"count", 1}})}})}}));
    // Here send is the text "false", not the boolean, so this file does not count as switched off.
    // Its one report stays back through its own keepLocal.
    w.put(w.era(), reports_db("instEra01", {report("era-mine", {{Value("keepLocal"), Value(true)}})},
                              {{Value("settings"), T({{"send", "false"}})}}));
    const ReportPass pass = w.run({w.forever(), w.era()}, &poster);
    EXPECT_EQ(posted_ids(poster), (std::vector<std::string>{"once"}));
    EXPECT_EQ(pass.held_back, 1);
    EXPECT_EQ(pass.sending_off_files, 1) << "only the boolean false switches sending off";
    // "mine" from the first file and "era-mine" from the second.
    EXPECT_EQ(pass.kept_local, 2);
    EXPECT_EQ(pass.errors_waiting, 0);
    EXPECT_EQ(pass.items_sent, 1);
}

TEST_F(PassTest, BatchesHoldTwentyItemsAndTwoHundredKilobytesAtMost) {
    // 45 small reports reach the limit on items long before the limit on size.
    std::vector<Value> many;
    for (int i = 0; i < 45; ++i)
        many.push_back(report("s" + std::to_string(100 + i)));
    w.put(w.forever(), reports_db("instForever1", many));
    std::vector<Value> big;
    // Each of these stays below 64 KiB, but together they reach the limit on size: three quest
    // logs make 179,700 characters, and a fourth would bring them to 239,600.
    for (int i = 0; i < 4; ++i)
        big.push_back(report("b" + std::to_string(i), {{Value("questLog"), Value(std::string(59'900, 'q'))}}));
    // 70,000 characters are more than the 65,536 bytes one item may have, so this report can't go
    // even in a batch of its own.
    big.push_back(report("huge", {{Value("questLog"), Value(std::string(70'000, 'h'))}}));
    w.put(w.era(), reports_db("instEra01", big));

    const ReportPass pass = w.run({w.forever(), w.era()}, &poster);
    // 45 small items make 20, 20 and 5. The four big ones make 3 and 1, in posts of their own
    // because they belong to the other install.
    EXPECT_EQ(batch_sizes(poster), (std::vector<std::size_t>{20, 20, 5, 3, 1}));
    for (const FakeReportPoster::Call& call : poster.posts())
        EXPECT_LE(call.body.size(), report_body_max_bytes);
    // 45 + 4; the oversized report is left out of the sent items and counted as refused, although
    // no server saw it.
    EXPECT_EQ(pass.items_sent, 49);
    EXPECT_EQ(pass.items_refused, 1);
    EXPECT_EQ(pass.already_refused, 1);
    const std::vector<std::string> ids = posted_ids(poster);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "huge"), 0) << "an item over 64 KiB is never posted";
    // The refusal is kept in the Hub's record and, below, marked in the saved file, just as one
    // from the server would be.
    EXPECT_EQ(sends().refused.count("huge"), 1u);
    EXPECT_TRUE(report_field(w.reports_in(w.era()), "huge", "refused").as_bool());
}

TEST_F(PassTest, OddShapesInTheReportsTableAreReadWithoutFailing) {
    // Each wrong shape has its own rule. A report that is no table, or whose id is a number or
    // empty, is passed over. A text key such as "x" in the list is fine. The "yes" in sent and the
    // 1 in keepLocal are not booleans and hold nothing back, so "ok" still goes.
    w.put(w.forever(), T({{"installId", 12},
                          {"settings", "off"},
                          {"errors", 3},
                          {"reports", T({{1, 5},
                                         {2, T({{"id", 7}})},
                                         {3, T({{"id", ""}})},
                                         {"x", T({{"id", "ok"}, {"sent", "yes"}, {"keepLocal", 1}})},
                                         {4, T({{"id", "ok"}})}})}}));
    w.put(w.era(), T({{"reports", "not a table"}}));
    w.put_text(w.account_file(Flavor::classic_era, "ACCTOTHER"), "CorvaneSuiteReportsDB = 5\n");
    const ReportPass pass = w.run({w.forever(), w.era(), w.account_file(Flavor::classic_era, "ACCTOTHER")}, &poster);
    // The first two files have a table at the root and count, even where its reports field is a
    // text. The third has the number 5 as its root and does not.
    EXPECT_EQ(pass.tables_read, 2);
    EXPECT_EQ(pass.items_sent, 1) << "one report, met twice, goes once";
    EXPECT_EQ(posted_ids(poster), std::vector<std::string>{"ok"});
    const std::vector<Value> items = FakeReportPoster::items_of(poster.posts().at(0).body);
    // The installId in the file is the number 12, not a text, so the item goes out under
    // "unknown", and the time of sending is kept under that name too.
    EXPECT_EQ(string_field(items.at(0), "installId"), "unknown");
    EXPECT_EQ(sends().sent_at.count("unknown"), 1u);
}

TEST_F(PassTest, AFileThatCannotBeReadIsSaidAndTheOthersGoOn) {
    // The text ends inside two open tables, so it can't be parsed.
    w.put_text(w.forever(), "CorvaneSuiteReportsDB = { [\"reports\"] = {");
    w.put(w.era(), reports_db("instEra01", {report("e1")}));
    const ReportPass pass = w.run({w.forever(), w.era(), w.account_file(Flavor::forever, "NOFILE")}, &poster);
    EXPECT_EQ(pass.items_sent, 1);
    ASSERT_FALSE(pass.lines.empty());
    EXPECT_TRUE(pass.lines.front().starts_with("A _forever_ saved file could not be read this time: "));
    // Lines about sending and marking begin with other words, so "A " picks out the lines about
    // unreadable files: one for the broken file and none for NOFILE.
    EXPECT_EQ(std::count_if(pass.lines.begin(), pass.lines.end(),
                            [](const std::string& line) { return line.starts_with("A "); }),
              1)
        << "a missing file says nothing";
}

// The other instance's pass saves its sent reports and tickets while this pass waits for the
// server: this pass's saves lay its own changes over them and drop none of the other's.
TEST_F(PassTest, WhatTheOtherInstanceSavesWhileAPostIsOnItsWayIsKept) {
    w.put(w.forever(), reports_db("instForever1", {report("r1"), report("r2")}));
    int next = 1001;
    // The answer is made while the pass is inside its post, after it has read the store and before
    // it saves the result. Everything saved in here is therefore new to the pass.
    poster.respond_with([&](const FakeReportPoster::Call& call) {
        const StoreRead read = w.store.load(report_sends_store);
        ReportSends other = read_report_sends_entry(read.table);
        other.sent["other-1"] = t0 - 5;
        other.sent_at["instOther01"] = t0 - 5;
        // The last argument has to say whether the entry was absent at the load above. EXPECT is
        // used and not ASSERT, because this function returns a value.
        EXPECT_EQ(save_report_sends(w.store, other, read.code == store_missing).code, 0);
        TicketListRead list = load_ticket_list(w.store);
        TicketListEntry entry;
        entry.ticket = "CS-0900";
        // Fills the entry's number from the ticket's text, so that the two agree.
        ticket_number_value(entry.ticket, &entry.n);
        entry.install = "instOther01";
        entry.flavor = "forever";
        list.list.tickets["other-1"] = entry;
        EXPECT_TRUE(save_ticket_list(w.store, list.list, list.absent, nullptr));
        // Tickets are numbered from 1001 in the order of the items, which is why r2 is expected to
        // have CS-1002 below.
        return FakeReportPoster::tickets_answer(call.body, next);
    });

    const ReportPass pass = w.run({w.forever()}, &poster);
    EXPECT_EQ(pass.state, report_pass_sent);
    EXPECT_TRUE(has_line(pass, "The report server took 2 item(s)."));
    // A save that failed because the store had changed would be told in a line with "could not".
    for (const std::string& line : pass.lines)
        EXPECT_EQ(line.find("could not"), std::string::npos) << line;
    const ReportSends kept = sends();
    // The other instance's entry keeps its own time, t0 - 5, beside the two sent by this pass at
    // t0.
    EXPECT_EQ(kept.sent, (std::map<std::string, double>{{"other-1", t0 - 5}, {"r1", t0}, {"r2", t0}}));
    EXPECT_EQ(kept.sent_at, (std::map<std::string, double>{{"instForever1", t0}, {"instOther01", t0 - 5}}));
    // Counts what this pass sent, so other-1 is not in it although it is in the same record.
    EXPECT_EQ(kept.last_sent, 2);
    const TicketList list = tickets();
    ASSERT_EQ(list.tickets.size(), 3u);
    EXPECT_EQ(list.tickets.at("other-1").ticket, "CS-0900");
    EXPECT_EQ(list.tickets.at("r2").ticket, "CS-1002");
}

}  // namespace
}  // namespace lw
