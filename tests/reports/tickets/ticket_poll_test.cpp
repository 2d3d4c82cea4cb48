// The ticket status poll: when an install is asked, how answers are merged, when the list is saved
// and stamped, and the ticket files it keeps in step.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/addon/plan_file.h"
#include "core/addon/tickets_file.h"
#include "reports/tickets/ticket_answers.h"
#include "reports/tickets/ticket_list.h"
#include "reports/tickets/ticket_poll.h"
#include "tests/reports/reports_world.h"

namespace lw {
namespace {

using test::FakeReportPoster;
using test::FsOp;

constexpr double now = 1'800'000'000;

TicketListEntry ticket(const std::string& number, const std::string& install, const std::string& flavor,
                       std::string status = "new") {
    TicketListEntry entry;
    entry.ticket = number;
    ticket_number_value(number, &entry.n);
    entry.status = std::move(status);
    entry.install = install;
    entry.flavor = flavor;
    entry.at = 1000;
    return entry;
}

class PollTest : public ::testing::Test {
protected:
    void keep(const TicketList& list) {
        std::string error;
        ASSERT_TRUE(save_ticket_list(w.store, list, !w.store_exists("report-tickets"), &error)) << error;
    }
    TicketList stored() const { return load_ticket_list(w.store).list; }
    TicketPoll poll(double at = now, const ReportConfig& settings = default_report_config(), bool with_poster = true) {
        return poll_ticket_status(TicketContext{&w.fs, &w.store, &w.clock},
                                  {w.flavour(Flavor::classic_era), w.flavour(Flavor::forever)}, settings,
                                  with_poster ? &poster : nullptr, at);
    }
    std::string ticket_file(Flavor flavor) const {
        return w.flavour(flavor).folder + "/Interface/AddOns/CorvaneSuite_Plans/Tickets.lua";
    }
    // Answers each install's lookup with its text (404 for the others).
    void answer(std::map<std::string, std::string> bodies) {
        poster.respond_with([bodies](const FakeReportPoster::Call& call) {
            for (const auto& [install, body] : bodies) {
                if (call.url.ends_with("/v1/status/" + install)) return HttpResult{200, {}, body};
            }
            return HttpResult{404, {}, {}};
        });
    }
    int ticket_store_writes() const {
        int writes = 0;
        for (const test::FaultyFileSystem::Call& call : w.fs.recorded()) {
            if (call.op == FsOp::write_new_file && call.path.find("report-tickets") != std::string::npos) ++writes;
        }
        return writes;
    }

    test::ReportsWorld w;
    FakeReportPoster poster;
};

TEST_F(PollTest, AsksAnInstallWhenItsLookupIsDue) {
    struct Case {
        const char* what;
        std::optional<double> polled;
        std::optional<double> soon;
        bool asked;
    };
    const Case cases[] = {
        {"never asked", std::nullopt, std::nullopt, true},
        {"asked 21,599 s ago", now - 21'599, std::nullopt, false},
        {"asked 21,600 s ago", now - 21'600, std::nullopt, true},
        {"an extra lookup due now", now - 10, now, true},
        {"an extra lookup due in a second", now - 10, now + 1, false},
        {"a last lookup 61 s in the future", now + 61, std::nullopt, true},
        {"a last lookup 60 s in the future", now + 60, std::nullopt, false},
    };
    for (const Case& c : cases) {
        test::ReportsWorld world;
        FakeReportPoster asked;
        TicketList list;
        list.tickets["r1"] = ticket("CS-1001", "instForever1", "forever");
        if (c.polled) list.polls["instForever1"] = *c.polled;
        if (c.soon) list.soon["instForever1"] = *c.soon;
        ASSERT_TRUE(save_ticket_list(world.store, list, true, nullptr));
        const TicketPoll result =
            poll_ticket_status(TicketContext{&world.fs, &world.store, &world.clock}, {world.flavour(Flavor::forever)},
                               default_report_config(), &asked, now);
        EXPECT_EQ(result.requests, c.asked ? 1 : 0) << c.what;
        EXPECT_EQ(asked.gets().size(), c.asked ? 1u : 0u) << c.what;
        const TicketList after = load_ticket_list(world.store).list;
        if (c.asked) {
            EXPECT_EQ(asked.gets().at(0).url, *status_url(default_report_config().endpoint, "instForever1")) << c.what;
            EXPECT_EQ(after.polls.at("instForever1"), now) << c.what;
            EXPECT_EQ(after.soon.count("instForever1"), 0u) << c.what;
        }
    }
}

TEST_F(PollTest, MergesAnswersIntoTheTicketsOfTheAskedInstallOnly) {
    TicketList list;
    list.tickets["r1"] = ticket("CS-1001", "instA01", "forever");
    list.tickets["r2"] = ticket("CS-1002", "instA01", "forever", "fixed");
    list.tickets["r2"].fixed_in = "1.0";
    list.tickets["r2"].reply = "old reply";
    list.tickets["r3"] = ticket("CS-1001", "instA01", "era");
    list.tickets["r4"] = ticket("CS-1003", "instB01", "era");
    list.tickets["r5"] = ticket("CS-1004", "instA01", "forever", "in_fix");
    list.tickets["r5"].reply = "kept";
    keep(list);
    answer({{"instA01", R"({"tickets":[{"ticket":"CS-1001","status":"triaged","reply":"Looking"},)"
                        R"({"ticket":"CS-1002","status":"triaged","reply":"New reply"},)"
                        R"({"ticket":"CS-1003","status":"fixed"},{"ticket":"CS-9999","status":"fixed"},)"
                        R"({"ticket":"CS-1004","status":"in_fix","reply":""},)"
                        R"({"ticket":"CS-1001","status":"closed"}]})"}});
    const TicketPoll result = poll();
    EXPECT_EQ(result.requests, 2);
    EXPECT_EQ(result.status_changes, 2);
    EXPECT_EQ(result.changes, (std::vector<TicketAnswer>{
                                  {"CS-1001", "triaged", "", false, "Looking", false},
                                  {"CS-1001", "triaged", "", false, "Looking", false},
                                  {"CS-1002", "fixed", "1.0", false, "New reply", true},
                              }));
    const TicketList after = stored();
    EXPECT_EQ(after.tickets.at("r1").status, "triaged");
    EXPECT_EQ(after.tickets.at("r3").status, "triaged") << "both reports with that number change";
    EXPECT_EQ(after.tickets.at("r2").status, "fixed") << "a final status never changes";
    EXPECT_EQ(after.tickets.at("r2").reply, "New reply") << "but a new reply is still taken";
    EXPECT_EQ(after.tickets.at("r4").status, "new") << "another install's ticket is not changed by this answer";
    EXPECT_EQ(after.tickets.at("r5").reply, "kept") << "an empty reply never clears one";
    EXPECT_EQ(result.lines, std::vector<std::string>{
                                "The report server's status lookup did not answer; Corvane Hub asks again later."});
}

TEST_F(PollTest, ANewReplyAloneIsReplyNews) {
    TicketList list;
    list.tickets["r1"] = ticket("CS-1001", "instA01", "forever", "triaged");
    keep(list);
    answer({{"instA01", R"({"tickets":[{"ticket":"CS-1001","status":"triaged","reply":"Soon"}]})"}});
    const TicketPoll result = poll();
    EXPECT_EQ(result.status_changes, 0);
    EXPECT_EQ(result.changes, (std::vector<TicketAnswer>{{"CS-1001", "triaged", "", false, "Soon", true}}));
}

TEST_F(PollTest, UnusableAnswersChangeNothingButTheLookupTime) {
    const std::string bodies[] = {R"({"tickets":{"a":{"ticket":"CS-1001","status":"fixed"}}})", "garbage",
                                  std::string(70'000, '[')};
    for (const std::string& body : bodies) {
        test::ReportsWorld world;
        FakeReportPoster odd;
        TicketList list;
        list.tickets["r1"] = ticket("CS-1001", "instA01", "forever");
        ASSERT_TRUE(save_ticket_list(world.store, list, true, nullptr));
        odd.queue(HttpResult{200, {}, body});
        const TicketPoll result =
            poll_ticket_status(TicketContext{&world.fs, &world.store, &world.clock}, {world.flavour(Flavor::forever)},
                               default_report_config(), &odd, now);
        EXPECT_EQ(result.requests, 1);
        EXPECT_TRUE(result.changes.empty());
        EXPECT_EQ(result.lines,
                  std::vector<std::string>{"The report server's status answer was not usable and was ignored."});
        const TicketList after = load_ticket_list(world.store).list;
        EXPECT_EQ(after.tickets.at("r1").status, "new");
        EXPECT_EQ(after.polls.at("instA01"), now);
    }
}

TEST_F(PollTest, FinalTicketsAreNotAskedAboutButStillReachTheGame) {
    TicketList list;
    list.tickets["r1"] = ticket("CS-1001", "instA01", "forever", "fixed");
    list.tickets["r2"] = ticket("CS-1002", "instA01", "era", "duplicate");
    keep(list);
    const TicketPoll result = poll();
    EXPECT_EQ(result.requests, 0);
    EXPECT_TRUE(poster.calls().empty());
    EXPECT_EQ(result.files_written, 2);
    const TicketList after = stored();
    EXPECT_EQ(after.stamp, "2026-01-02_03-04-05");
    EXPECT_EQ(after.sum, text_checksum(ticket_content_text(after)));
}

TEST_F(PollTest, EachFlavourGetsItsOwnTicketsAndNothingChangesWithoutNews) {
    TicketList list;
    list.tickets["r1"] = ticket("CS-1001", "instA01", "forever");
    list.tickets["r2"] = ticket("CS-1002", "instB01", "era");
    list.tickets["r3"] = ticket("CS-1003", "instB01", "");
    keep(list);
    answer({{"instA01", R"({"tickets":[{"ticket":"CS-1001","status":"triaged"}]})"}});
    const TicketPoll first = poll();
    EXPECT_EQ(first.files_written, 2);
    const TicketList after = stored();
    std::vector<TicketPair> forever = tickets_of_flavour(after, "forever");
    EXPECT_EQ(test::TempFolder::read(ticket_file(Flavor::forever)), tickets_file_text(forever, after.stamp));
    const std::string era_text = test::TempFolder::read(ticket_file(Flavor::classic_era));
    EXPECT_NE(era_text.find("CS-1002"), std::string::npos);
    EXPECT_EQ(era_text.find("CS-1001"), std::string::npos);
    EXPECT_EQ(era_text.find("CS-1003"), std::string::npos) << "a ticket without a flavour is in no file";

    // The next job an hour later: no lookup due, no news: nothing saved and nothing written.
    w.clock.set("2026-01-02_04-04-05");
    w.fs.record_calls(true);
    const TicketPoll second = poll(now + 3600);
    EXPECT_EQ(second.requests, 0);
    EXPECT_EQ(second.files_written, 0);
    EXPECT_EQ(second.file_failures, 0);
    EXPECT_EQ(ticket_store_writes(), 0);
    EXPECT_EQ(stored().stamp, after.stamp);
}

TEST_F(PollTest, TheStampIsRenewedOnlyWhenTheContentChanges) {
    TicketList list;
    list.tickets["r1"] = ticket("CS-1001", "instA01", "forever");
    keep(list);
    answer({{"instA01", R"({"tickets":[{"ticket":"CS-1001","status":"new"}]})"}});
    poll();
    EXPECT_EQ(stored().stamp, "2026-01-02_03-04-05");
    w.clock.set("2026-02-02_00-00-00");
    poll(now + 21'600);
    EXPECT_EQ(stored().stamp, "2026-01-02_03-04-05") << "a lookup without news keeps the stamp";
    answer({{"instA01", R"({"tickets":[{"ticket":"CS-1001","status":"in_fix"}]})"}});
    const TicketPoll changed = poll(now + 43'200);
    EXPECT_EQ(changed.status_changes, 1);
    EXPECT_EQ(stored().stamp, "2026-02-02_00-00-00");
    EXPECT_EQ(changed.files_written, 1);
    EXPECT_NE(test::TempFolder::read(ticket_file(Flavor::forever)).find("\"in_fix\""), std::string::npos);
}

TEST_F(PollTest, SwitchedOffSendingAsksNothingButKeepsTheFilesInStep) {
    TicketList list;
    list.tickets["r1"] = ticket("CS-1001", "instA01", "forever");
    keep(list);
    ReportConfig off = default_report_config();
    off.enabled = false;
    const TicketPoll result = poll(now, off);
    EXPECT_EQ(result.requests, 0);
    EXPECT_TRUE(poster.calls().empty());
    EXPECT_EQ(result.files_written, 1);
    ReportConfig elsewhere = default_report_config();
    elsewhere.endpoint = "https://reports.example.com/v1/reports";
    EXPECT_EQ(poll(now, elsewhere).requests, 0);
}

TEST_F(PollTest, WithoutAPosterOrAReadableListNothingHappens) {
    TicketList list;
    list.tickets["r1"] = ticket("CS-1001", "instA01", "forever");
    keep(list);
    const TicketPoll none = poll(now, default_report_config(), false);
    EXPECT_EQ(none.requests + none.files_written + none.file_failures, 0);
    EXPECT_FALSE(std::filesystem::exists(ticket_file(Flavor::forever)));

    w.temp.write("data/report-tickets.lua", "CorvaneHubData = {");
    const TicketPoll unreadable = poll();
    EXPECT_EQ(unreadable.requests + unreadable.files_written, 0);
    EXPECT_TRUE(poster.calls().empty());
    EXPECT_FALSE(std::filesystem::exists(ticket_file(Flavor::forever)));
}

TEST_F(PollTest, AFailedSaveStillBringsTheFilesUpToDate) {
    TicketList list;
    list.tickets["r1"] = ticket("CS-1001", "instA01", "forever");
    keep(list);
    answer({{"instA01", R"({"tickets":[{"ticket":"CS-1001","status":"triaged"}]})"}});
    w.fs.fail_from(FsOp::write_new_file, 1, "report-tickets");
    const TicketPoll result = poll();
    EXPECT_EQ(result.status_changes, 1);
    EXPECT_EQ(result.files_written, 1);
    ASSERT_FALSE(result.lines.empty());
    EXPECT_TRUE(result.lines.back().starts_with("Corvane Hub could not save its ticket list: "));
    EXPECT_NE(test::TempFolder::read(ticket_file(Flavor::forever)).find("triaged"), std::string::npos);
    EXPECT_EQ(stored().tickets.at("r1").status, "new") << "the stored list keeps its former state";
}

TEST_F(PollTest, AFailedTicketFileIsCountedAndTriedAgain) {
    TicketList list;
    list.tickets["r1"] = ticket("CS-1001", "instA01", "forever", "fixed");
    keep(list);
    w.fs.fail_from(FsOp::rename, 1, "Tickets.lua");
    const TicketPoll failed = poll();
    EXPECT_EQ(failed.file_failures, 1);
    EXPECT_EQ(failed.files_written, 0);
    w.fs.clear_faults();
    const TicketPoll again = poll(now + 3600);
    EXPECT_EQ(again.files_written, 1);
}

// The other instance's report pass keeps a new ticket while this poll waits for the server: the
// poll's answers are laid over the list as it is then, and the ticket files show both.
TEST_F(PollTest, ATicketTheOtherInstanceKeptDuringTheLookupStays) {
    TicketList list;
    list.tickets["r1"] = ticket("CS-1001", "instA01", "forever");
    keep(list);
    poster.respond_with([&](const FakeReportPoster::Call&) {
        TicketList other = stored();
        other.tickets["r9"] = ticket("CS-1009", "instB01", "era");
        EXPECT_TRUE(save_ticket_list(w.store, other, false, nullptr));
        return HttpResult{200, {}, R"({"tickets":[{"ticket":"CS-1001","status":"triaged"}]})"};
    });
    const TicketPoll result = poll();
    EXPECT_EQ(result.requests, 1);
    EXPECT_TRUE(result.lines.empty());
    const TicketList after = stored();
    ASSERT_EQ(after.tickets.size(), 2u);
    EXPECT_EQ(after.tickets.at("r1").status, "triaged");
    EXPECT_EQ(after.tickets.at("r9").ticket, "CS-1009");
    EXPECT_EQ(after.polls.at("instA01"), now);
    EXPECT_EQ(after.sum, text_checksum(ticket_content_text(after))) << "the stamp follows what the list holds";
    EXPECT_NE(test::TempFolder::read(ticket_file(Flavor::classic_era)).find("CS-1009"), std::string::npos);
}

}  // namespace
}  // namespace lw
