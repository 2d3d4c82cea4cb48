// The report job and the card's view on the Hub: the pass over the last scan's account files, the
// status poll and ticket files, the journal entries, and the view the window shows.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "hub/hub.h"
#include "hub/jobs/jobs.h"
#include "hub/outcome_lines.h"
#include "hub/reports/report_journal.h"
#include "reports/pass/report_sends.h"
#include "reports/tickets/ticket_list.h"
#include "tests/reports/reports_world.h"
#include "tests/support/owner_queue.h"

namespace hub {
namespace {

using lw::test::A;
using lw::test::FakeReportPoster;
using lw::test::FsOp;
using lw::test::T;
using lw::test::t0;

// The smallest report the tests need: an id, by which sends and tickets are matched to it, and a
// note made from the id.
lw::Value report(const std::string& id) { return T({{"id", id}, {"note", "note of " + id}}); }

// Joins a ReportsWorld, with its temporary game folders and fakes, to a Hub, a fake server and a
// queue that stands for the owner's thread. Tests write the saved files first and call hub() after
// that, because the scan takes place on that call.
class HubReportsTest : public ::testing::Test {
protected:
    // The Hub gets pointers into w, so w has to outlive it. It does, since hub_ is the last member
    // and is destroyed first.
    HubSetup setup() {
        HubSetup s;
        s.fs = &w.fs;
        s.wow = &w.wow;
        s.clock = &w.clock;
        s.backups_folder = w.backups;
        s.data_folder = w.data;
        s.temp_folder = w.temp.make_dir("tmp");
        s.direct_root = w.temp.at("games");
        return s;
    }
    // Scans once, on the first call. An account file that is put in place later is not among the
    // files of that scan.
    Hub& hub() {
        if (!hub_) {
            hub_ = std::make_unique<Hub>(setup());
            hub_->scan_games();
        }
        return *hub_;
    }
    // Writes the WoW Forever account file with a fixed install id. The id matters beyond the file:
    // status lookups are made per install and their address ends in it.
    void put_forever(std::vector<lw::Value> reports, std::vector<lw::Entry> extra = {}) {
        lw::Entries entries{{lw::Value("installId"), lw::Value("instForever1")}, {lw::Value("reports"), A(reports)}};
        for (lw::Entry& entry : extra)
            entries.push_back(std::move(entry));
        w.put(w.forever(), lw::value_from_table(std::move(entries)));
    }
    // A different install id from the WoW Forever file, so the two files count as two installs
    // with a status lookup each.
    void put_era(std::vector<lw::Value> reports) {
        w.put(w.era(), T({{"installId", "instEra01"}, {"reports", A(reports)}}));
    }
    // Goes through hub(), so it makes and scans a Hub if the test has not done so yet.
    std::vector<lw::JournalEntry> journal() { return hub().journal_entries(); }

    lw::test::ReportsWorld w;
    FakeReportPoster poster;
    lw::test::OwnerQueue owner;
    std::unique_ptr<Hub> hub_;
};

TEST_F(HubReportsTest, TheJobSendsPollsWritesTheTicketFilesAndKeepsTheJournal) {
    put_forever({report("r1"), report("r2")});
    put_era({report("r3")});
    Hub& h = hub();
    JobRunner runner(owner.poster());
    std::optional<ReportsView> got;
    std::thread::id callback_thread;
    // The callback notes its thread. The work runs elsewhere, but the result must be delivered
    // where the owner runs its queue.
    ASSERT_TRUE(start_reports(runner, h, poster, t0, [&](ReportsView view) {
        callback_thread = std::this_thread::get_id();
        got = std::move(view);
    }));
    // Runs the one posted callback on this thread. Only after it is got set and the runner free
    // for another job.
    owner.run_next();
    ASSERT_TRUE(got);
    EXPECT_EQ(callback_thread, std::this_thread::get_id());
    EXPECT_FALSE(runner.busy());

    EXPECT_TRUE(got->ok);
    EXPECT_EQ(got->state, lw::report_pass_sent);
    EXPECT_EQ(got->items_sent, 3);
    EXPECT_EQ(got->marked, 3);
    // Counted after the pass, so it includes the three reports that this pass has just sent.
    EXPECT_EQ(got->already_sent, 3);
    EXPECT_EQ(got->changes.size(), 3u);
    EXPECT_TRUE(got->changes[0].received);
    EXPECT_EQ(got->tickets.size(), 3u);
    EXPECT_EQ(got->tickets[0].ticket, "CS-1003") << "newest first";
    // One file for each game folder that has tickets, here WoW Forever and Classic Era, and not
    // one per ticket.
    EXPECT_EQ(got->ticket_files_written, 2);
    EXPECT_EQ(got->status_requests, 0) << "the first lookup waits a minute after the ticket arrived";
    EXPECT_EQ(got->journal_entries, 2);
    EXPECT_EQ(got->page.headline, "Problem reports: 0 waiting, 3 sent.");
    EXPECT_EQ(got->page.lines.at(0), "Report CS-1001 received.");

    const std::vector<lw::JournalEntry> entries = journal();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, "Send problem reports");
    EXPECT_EQ(entries[0].result, "3 reports sent");
    EXPECT_EQ(entries[0].text, "3 marked sent in the game's saved files (backup first).");
    EXPECT_EQ(entries[1].kind, "Ticket numbers");
    EXPECT_EQ(entries[1].result, "3 ticket numbers received");
    EXPECT_EQ(entries[1].text, "2 ticket file(s) written for the game (Interface/AddOns/CorvaneSuite_Plans).");

    // Classic Era comes first in the scan, so its report got the first number. An hour later the
    // lookups are due; a reply comes with a new status.
    poster.respond_with([](const FakeReportPoster::Call& call) {
        // Only the WoW Forever install gets news. r3 from Classic Era took CS-1001, so r1 and r2
        // hold CS-1002 and CS-1003, and the answer for CS-1002 belongs to r1.
        if (call.url.ends_with("/instForever1"))
            return lw::HttpResult{
                200, {}, R"({"tickets":[{"ticket":"CS-1002","status":"fixed","fixedIn":"1.1","reply":"Done"}]})"};
        return lw::HttpResult{200, {}, R"({"tickets":[]})"};
    });
    // Called directly, without the runner, so the pass is finished when the call returns. An hour
    // is well past the minute that a new ticket waits for its first lookup.
    const ReportsView later = h.send_reports(poster, t0 + 3600);
    EXPECT_EQ(later.status_requests, 2);
    EXPECT_EQ(later.status_changes, 1);
    // Only the WoW Forever tickets changed, so the Classic Era file is left alone although its
    // install was asked too.
    EXPECT_EQ(later.ticket_files_written, 1);
    EXPECT_EQ(later.items_sent, 0);
    EXPECT_EQ(later.page.lines.at(0), "CS-1002 was fixed in 1.1. Thank you. Reply: Done");
    const std::vector<lw::JournalEntry> more = journal();
    ASSERT_EQ(more.size(), 3u) << "nothing was sent or marked, so no \"Send problem reports\" entry";
    EXPECT_EQ(more[2].kind, "Ticket numbers");
    // The number of tickets opens the result even when it is zero, while status changes and
    // replies are added only when there are some.
    EXPECT_EQ(more[2].result, "0 ticket numbers received, 1 status changed, 1 reply received");
    EXPECT_EQ(more[2].text, "1 ticket file(s) written for the game (Interface/AddOns/CorvaneSuite_Plans).");
}

TEST_F(HubReportsTest, JournalTextsNameWhatWasSentAndMarked) {
    lw::ReportPass pass;
    // Items include the reports themselves, so 5 items with 3 reports leave the 2 noted problems
    // in the text.
    pass.reports_sent = 3;
    pass.items_sent = 5;
    pass.marked = 3;
    EXPECT_EQ(send_reports_journal_entry(pass),
              (ReportJournalEntry{"3 reports sent, 2 noted problem(s)",
                                  "3 marked sent in the game's saved files (backup first)."}));
    lw::ReportPass later;
    later.reports_sent = 1;
    later.items_sent = 1;
    // Refused items are told apart from sent ones, and the text has a sentence only for what
    // happened: nothing was marked here, so the "marked sent" sentence is missing.
    later.items_refused = 2;
    later.mark_later = 1;
    later.mark_failures = 1;
    EXPECT_EQ(send_reports_journal_entry(later),
              (ReportJournalEntry{"1 report sent, 2 not accepted",
                                  "1 to mark when World of Warcraft is closed. A saved file could not be changed; it "
                                  "was left as it was."}));
    lw::ReportPass waiting;
    waiting.mark_later = 4;
    waiting.to_mark = 4;
    EXPECT_FALSE(send_reports_journal_entry(waiting)) << "marks that wait for the game write no entry";

    lw::TicketPoll poll;
    EXPECT_FALSE(ticket_numbers_journal_entry(0, poll));
    // A written file is reason enough for an entry even though no ticket came in.
    poll.files_written = 1;
    EXPECT_EQ(ticket_numbers_journal_entry(0, poll),
              (ReportJournalEntry{"0 ticket numbers received",
                                  "1 ticket file(s) written for the game (Interface/AddOns/CorvaneSuite_Plans)."}));
    poll.status_changes = 2;
    poll.file_failures = 1;
    // Both answers carry a reply, which gives "2 replies received". The status changes and files
    // come from the counters in the poll, and the one ticket number from the first argument.
    poll.changes = {lw::TicketAnswer{"CS-1", "fixed", "", false, "a", false},
                    lw::TicketAnswer{"CS-2", "new", "", false, "b", true}};
    EXPECT_EQ(ticket_numbers_journal_entry(1, poll),
              (ReportJournalEntry{"1 ticket number received, 2 statuses changed, 2 replies received",
                                  "1 ticket file(s) written for the game (Interface/AddOns/CorvaneSuite_Plans). A "
                                  "ticket file could not be written; it is tried again later."}));
}

TEST_F(HubReportsTest, MarksWaitingForTheGameWriteNoEntry) {
    // r1 is already on record as sent, while the saved file does not say so yet. The pass then has
    // nothing to send and only the mark left to make.
    lw::ReportSends earlier;
    earlier.sent = {{"r1", t0 - 50}};
    ASSERT_EQ(lw::save_report_sends(w.store, earlier, true).code, 0);
    put_forever({report("r1")});
    // The mark has to wait while the game runs, so it is counted in to_mark and the saved file is
    // not changed.
    w.wow.run_from(1);
    const ReportsView view = hub().send_reports(poster, t0);
    EXPECT_EQ(view.to_mark, 1);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(view.journal_entries, 0);
}

TEST_F(HubReportsTest, TheCardViewCountsAndWritesNothing) {
    put_forever({report("r1")});
    put_era({report("r2")});
    Hub& h = hub();
    // Taken after hub() has made its scan, so the comparison covers the view alone.
    const auto before = w.files_written();
    const ReportsView view = h.reports_view(t0);
    EXPECT_EQ(w.files_written(), before);
    EXPECT_TRUE(view.ok);
    EXPECT_EQ(view.waiting, 2);
    EXPECT_EQ(view.page, (lw::TextBlock{"Problem reports: 2 waiting, 0 sent.",
                                        {"They go out the next time Corvane Hub sends (shortly after it opens, then "
                                         "once an hour while it is open).",
                                         "Only what the game's \"Show what we'll send\" listed is sent."}}));
    // Neither number can be below zero, so a sum of zero means both are.
    EXPECT_EQ(view.status_requests + view.ticket_files_written, 0);
}

TEST_F(HubReportsTest, TheCardShowsTheFiveNewestTickets) {
    lw::TicketList list;
    // Seven tickets in mixed order. The five highest numbers are shown, 9, 8, 7, 5 and 3, which
    // leaves 2 and 1 for the "2 more" line.
    for (int n : {3, 9, 1, 7, 5, 8, 2}) {
        lw::TicketListEntry entry;
        entry.ticket = FakeReportPoster::ticket_number(n);
        entry.n = n;
        entry.flavor = "forever";
        list.tickets["r" + std::to_string(n)] = entry;
    }
    ASSERT_TRUE(lw::save_ticket_list(w.store, list, true, nullptr));
    const ReportsView view = hub().reports_view(t0);
    ASSERT_EQ(view.tickets.size(), 5u);
    std::vector<std::int64_t> numbers;
    for (const lw::TicketListEntry& entry : view.tickets)
        numbers.push_back(entry.n);
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{9, 8, 7, 5, 3}));
    EXPECT_EQ(view.more_tickets, 2);
    EXPECT_EQ(view.page.lines.back(), "and 2 more reports with a ticket number.");
}

TEST_F(HubReportsTest, APassThatCannotStartPollsNothing) {
    lw::TicketList list;
    lw::TicketListEntry entry;
    entry.ticket = "CS-1001";
    entry.n = 1001;
    // The ticket names its install and would be something to look up, so the empty call list below
    // comes from the failed start and not from a lack of tickets.
    entry.install = "instForever1";
    entry.flavor = "forever";
    list.tickets["r1"] = entry;
    ASSERT_TRUE(lw::save_ticket_list(w.store, list, true, nullptr));
    // The record of what was sent can't be read. Going on without it could send reports twice, so
    // the pass does not start: no request, no ticket file and no journal entry.
    w.temp.write("data/report-sends.lua", "broken");
    put_forever({report("r2")});
    const ReportsView view = hub().send_reports(poster, t0);
    EXPECT_FALSE(view.ok);
    EXPECT_EQ(view.state, lw::report_pass_not_started);
    EXPECT_TRUE(poster.calls().empty());
    EXPECT_EQ(view.page.headline, "Problem reports can't be sent right now.");
    EXPECT_TRUE(journal().empty());
    EXPECT_FALSE(std::filesystem::exists(w.flavour(lw::Flavor::forever).folder +
                                         "/Interface/AddOns/CorvaneSuite_Plans/Tickets.lua"));
}

TEST_F(HubReportsTest, SettingsThatCannotBeUsedSwitchSendingOff) {
    // The Lua text breaks off in the middle of a value. A settings file that can't be read
    // switches sending off instead of falling back to default settings, since it may have held
    // other wishes.
    w.temp.write("data/report-config.lua", "CorvaneHubData = { endpoint = ");
    put_forever({report("r1")});
    const ReportsView view = hub().send_reports(poster, t0);
    EXPECT_TRUE(poster.calls().empty());
    EXPECT_EQ(view.state, lw::report_pass_sending_off);
    EXPECT_EQ(view.page.lines.at(0),
              "Corvane Hub's report settings file could not be read, so nothing is sent until it is fixed or removed.");
    // The card gives the same reason as the pass, so the user sees it without a send being tried.
    EXPECT_EQ(hub().reports_view(t0).page.lines.at(0), view.page.lines.at(0));
}

TEST_F(HubReportsTest, AJournalLineThatCannotBeWrittenIsSaid) {
    put_forever({report("r1")});
    // Fails each new write of the journal file from the first one on; the other files of the pass
    // are written as usual.
    w.fs.fail_from(FsOp::write_new_file, 1, "journal.log");
    const ReportsView view = hub().send_reports(poster, t0);
    // The report still goes out. The journal failure shows only in the count of entries and in a
    // last line on the page.
    EXPECT_EQ(view.items_sent, 1);
    EXPECT_EQ(view.journal_entries, 0);
    EXPECT_EQ(view.page.lines.back(), journal_not_written_line);
}

TEST_F(HubReportsTest, TheAccountFilesAreTheAccountWideOnesInScanOrder) {
    put_forever({report("r1")});
    put_era({report("r2")});
    lw::SavedVarsFile legacy = w.account_file(lw::Flavor::forever, lw::test::forever_account, true);
    w.put(legacy, T({{"reports", T({})}}));
    // Starts as a copy of the WoW Forever account file's description and is turned into a file of
    // one character, which the list of account files must leave out.
    lw::SavedVarsFile character = w.forever();
    character.scope = 1;
    character.realm = "Mistvale";
    character.character = "Aldra";
    w.put_text(character, "CorvaneSuiteCharDB = {}\n");
    const std::vector<lw::SavedVarsFile> files = hub().account_saved_files();
    // Four files were written and the character's own is left out. Classic Era comes first in the
    // scan, and within WoW Forever the current file stands before the legacy one.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].flavor, lw::Flavor::classic_era);
    EXPECT_EQ(files[1].account, lw::test::forever_account);
    EXPECT_FALSE(files[1].legacy);
    EXPECT_TRUE(files[2].legacy);
}

TEST_F(HubReportsTest, ABusyRunnerRefusesTheJob) {
    put_forever({report("r1")});
    Hub& h = hub();
    JobRunner runner(owner.poster());
    ASSERT_TRUE(start_reports(runner, h, poster, t0, [](ReportsView) {}));
    // By now the first job has done its work and posted its result, but the result has not been
    // run. The runner must still refuse, so this does not depend on how fast the job was.
    owner.wait_for_posted(1);
    bool called = false;
    EXPECT_EQ(start_reports(runner, h, poster, t0, [&](ReportsView) { called = true; }).code, JobStart::busy);
    // Runs whatever was posted. The callback of the refused job must not be among it, and the
    // single post shows that only the first job reached the server.
    owner.drain();
    EXPECT_FALSE(called);
    EXPECT_EQ(poster.posts().size(), 1u);
}

}  // namespace
}  // namespace hub
