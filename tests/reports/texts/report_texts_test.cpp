// The Problem reports card in every state, its ticket lines, and US Central time.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "reports/texts/central_time.h"
#include "reports/texts/report_texts.h"

namespace lw {
namespace {

// Checks the exact wording and order of the lines a player reads about problem reports, by filling
// plain structs and comparing the text that comes back. A ReportPass supplies the counts and the
// last try, a TicketBlock the ticket changes and listed tickets, and the page function turns both
// into a heading with lines under it. Smaller functions for counts, ticket wording and clock times
// are also called directly, so a wrong word can be traced to its source. Most expectations are
// whole sentences, so a change of wording needs the same change here.
const std::string closing = "Only what the game's \"Show what we'll send\" listed is sent.";

// Sets the four fields the expected lines depend on; the rest keep their defaults. An empty
// fixed_in or reply means the ticket has none, and its part of the line is left out.
TicketListEntry ticket(const std::string& number, const std::string& status, const std::string& fixed_in = "",
                       const std::string& reply = "") {
    TicketListEntry entry;
    entry.ticket = number;
    entry.status = status;
    entry.fixed_in = fixed_in;
    entry.reply = reply;
    return entry;
}

// A pass that did not start replaces the whole card: its message becomes the single line under the
// heading. The waiting count of 3 and the ticket block must leave no trace, and comparing the
// whole block catches any extra line.
TEST(ReportsCard, APassThatCouldNotStartSaysOnlyWhy) {
    ReportPass pass;
    pass.state = report_pass_not_started;
    pass.message = "Corvane Hub's own list of sent reports could not be read.";
    pass.waiting = 3;
    const TextBlock text = reports_page_text(pass, true, "", TicketBlock{{ticket("CS-1001", "new")}, 2, {}});
    EXPECT_EQ(text, (TextBlock{"Problem reports can't be sent right now.", {pass.message}}));
}

// Reports kept local do not count as something to send, so the heading still says there are none
// and the kept report gets its own line. The closing sentence about what is sent is absent in this
// state.
TEST(ReportsCard, NothingToSendExplainsWhereReportsComeFrom) {
    ReportPass pass;
    pass.kept_local = 1;
    EXPECT_EQ(reports_page_text(pass, true, "", {}),
              (TextBlock{"No problem reports to send.",
                         {"When you report a problem in the game (Report a Problem, then Send), Corvane Hub sends it "
                          "from here.",
                          "1 report stays on this computer, as chosen in the game (\"Keep it on this computer\"). "
                          "Corvane Hub never sends it."}}));
    // With nothing waiting, known tickets are still listed, after the explanation of where reports
    // come from.
    pass.kept_local = 0;
    const TextBlock with_tickets =
        reports_page_text(pass, true, "", TicketBlock{{ticket("CS-1001", "triaged")}, 0, {}});
    EXPECT_EQ(with_tickets.lines.back(), "CS-1001 · being looked at");
}

// The sending line depends on the last try. With none recorded it gives the full schedule;
// afterwards last_status picks the wording.
TEST(ReportsCard, WaitingReportsSayWhenTheyGo) {
    ReportPass pass;
    pass.waiting = 2;
    EXPECT_EQ(reports_page_text(pass, true, "", {}),
              (TextBlock{"Problem reports: 2 waiting, 0 sent.",
                         {"They go out the next time Corvane Hub sends (shortly after it opens, then once an hour "
                          "while it is open).",
                          closing}}));
    struct Case {
        int status;
        std::string line;
    };
    // The first second of daylight time, so the expected text also shows that the card words its
    // times in US Central time.
    pass.last_try = 1'741'507'200;  // 2025-03-09 03:00 CDT
    // A 503 is quoted with its time, 204 counts as success and gets the short line without a time,
    // and 0 stands for a server that gave no answer at all.
    const Case cases[] = {
        {503,
         "The report server answered 503 at the last try (2025-03-09 03:00 CDT). Corvane Hub tries again within "
         "the hour."},
        {204, "They go out the next time Corvane Hub sends."},
        {0,
         "The report server could not be reached at the last try (2025-03-09 03:00 CDT). They stay on this "
         "computer and Corvane Hub tries again within the hour."},
    };
    for (const Case& c : cases) {
        pass.last_status = c.status;
        EXPECT_EQ(reports_page_text(pass, true, "", {}).lines.at(0), c.line);
    }
    // Errors alone wait too.
    ReportPass errors;
    // With no report waiting, one noted error is enough to bring the sending line and the closing
    // sentence.
    errors.errors_waiting = 1;
    EXPECT_EQ(reports_page_text(errors, true, "", {}).lines,
              (std::vector<std::string>{"They go out the next time Corvane Hub sends (shortly after it opens, then "
                                        "once an hour while it is open).",
                                        "Also waiting: 1 noted Corvane Zovor problem.", closing}));
}

// When sending is switched off, the reason passed in takes the place of the schedule line. An
// empty reason falls back to a general sentence, so the card never shows a blank line there.
TEST(ReportsCard, SwitchedOffSendingSaysWhy) {
    ReportPass pass;
    pass.waiting = 1;
    EXPECT_EQ(
        reports_page_text(pass, false, "Sending is switched off in Corvane Hub's report settings.", {}).lines.at(0),
        "Sending is switched off in Corvane Hub's report settings.");
    EXPECT_EQ(reports_page_text(pass, false, "", {}).lines.at(0), "Sending is switched off in Corvane Hub.");
}

// Sets nearly every count at once to fix the order of the lines: refusals, sending, noted errors,
// marks to write, accounts with sending off, kept reports, failed changes, tickets, closing.
// Counts of 1 and above 1 are mixed, so verbs and pronouns are checked along with the nouns.
TEST(ReportsCard, EveryLineInItsPlace) {
    ReportPass pass;
    pass.waiting = 1;
    pass.already_sent = 4;
    pass.already_refused = 2;
    pass.errors_waiting = 3;
    pass.to_mark = 1;
    pass.sending_off_files = 2;
    pass.held_back = 3;
    pass.kept_local = 2;
    pass.mark_failures = 1;
    // One second before the clocks change, but with status 200 the time of the last try is not
    // shown.
    pass.last_try = 1'741'507'199;
    pass.last_status = 200;
    const TicketBlock block{{ticket("CS-1002", "fixed", "1.4", "Thanks")}, 0, {}};
    EXPECT_EQ(
        reports_page_text(pass, true, "", block),
        (TextBlock{"Problem reports: 1 waiting, 4 sent.",
                   {"2 reports were not accepted by the report server and will not be sent again.",
                    "They go out the next time Corvane Hub sends.", "Also waiting: 3 noted Corvane Zovor problems.",
                    "1 report shows its new status in the game once World of Warcraft is closed: Corvane Hub "
                    "only changes the game's saved file while the game is closed.",
                    "Sending is off in the game for 2 accounts, so 3 reports stay on this computer. Turn it on "
                    "in the game's Reports and privacy settings.",
                    "2 reports stay on this computer, as chosen in the game (\"Keep it on this computer\"). "
                    "Corvane Hub never sends them.",
                    "A saved file could not be changed this time; it was left as it was, and Corvane Hub tries "
                    "again later.",
                    "CS-1002 · fixed in 1.4 · Reply: Thanks", closing}}));

    // Nothing waits in this pass, so the sending line disappears while the closing sentence stays.
    // held_back is left unset, which swaps the "so 3 reports stay" wording for the one about
    // reports marked "Send this one". The singular and plural forms are the reverse of those above
    // for refusals, marks and accounts.
    ReportPass only_off;
    only_off.already_sent = 1;
    only_off.already_refused = 1;
    only_off.sending_off_files = 1;
    only_off.to_mark = 2;
    EXPECT_EQ(reports_page_text(only_off, true, "", {}).lines,
              (std::vector<std::string>{
                  "1 report was not accepted by the report server and will not be sent again.",
                  "2 reports show their new status in the game once World of Warcraft is closed: Corvane Hub only "
                  "changes the game's saved file while the game is closed.",
                  "Sending is off in the game for 1 account. Only a report the player marked \"Send this one\" is sent "
                  "from it.",
                  closing}));
}

// At most five changes are spelled out and the rest are counted: 7 changes give five lines and
// "and 2 more updates."
TEST(TicketLines, ShowFiveChangesThenTheNewestTicketsNotNamedYet) {
    TicketBlock block;
    for (int i = 1; i <= 7; ++i)
        block.changes.push_back(TicketAnswer{"CS-100" + std::to_string(i), "new", "", true, "", false});
    // CS-1006 is the sixth change, so it has no line of its own, yet it is still left out of the
    // ticket list because it is among the changes. CS-2000 is not, so it is listed.
    block.tickets = {ticket("CS-1006", "new"), ticket("CS-2000", "in_fix")};
    block.more_tickets = 3;
    TextBlock text;
    ticket_updates_text(text, block);
    EXPECT_EQ(text.lines, (std::vector<std::string>{
                              "Report CS-1001 received.", "Report CS-1002 received.", "Report CS-1003 received.",
                              "Report CS-1004 received.", "Report CS-1005 received.", "and 2 more updates.",
                              "CS-2000 · being fixed", "and 3 more reports with a ticket number."}));
    TicketBlock six;
    // Six identical changes are not merged: five are shown and one is counted, which tests the
    // singular. The ticket count then follows at index 6.
    six.changes.resize(6, TicketAnswer{"CS-1001", "triaged", "", false, "", false});
    six.more_tickets = 1;
    TextBlock one_more;
    ticket_updates_text(one_more, six);
    EXPECT_EQ(one_more.lines.at(5), "and 1 more update.");
    EXPECT_EQ(one_more.lines.at(6), "and 1 more report with a ticket number.");
}

// A new ticket is worded as received and a new reply as an announcement; otherwise the status
// decides.
TEST(TicketLines, WordEachChange) {
    struct Case {
        TicketAnswer change;
        const char* text;
    };
    // The reply of the third case cleans down to nothing, so although it is flagged as new, the
    // line falls back to the status. An unknown status such as "mystery" reads as received instead
    // of showing the raw word.
    const Case cases[] = {
        {{"CS-1001", "new", "", true, "", false}, "Report CS-1001 received."},
        {{"CS-1001", "triaged", "", false, " Soon\n", true}, "New reply on CS-1001: Soon"},
        {{"CS-1001", "triaged", "", false, " \x01 ", true}, "CS-1001 · being looked at"},
        {{"CS-1001", "fixed", "2.0.1", false, "All done", false},
         "CS-1001 was fixed in 2.0.1. Thank you. Reply: All done"},
        {{"CS-1001", "fixed", "", false, "", false}, "CS-1001 was fixed. Thank you."},
        {{"CS-1001", "wont_fix", "", false, "Works as meant", false},
         "CS-1001 · closed, no change planned · Reply: Works as meant"},
        {{"CS-1001", "fix_ready", "", false, "", false}, "CS-1001 · fix ready for the next update"},
        {{"CS-1001", "duplicate", "", false, "", false}, "CS-1001 · closed, the same as another report"},
        {{"CS-1001", "mystery", "", false, "", false}, "CS-1001 · received"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ticket_change_text(c.change), c.text);
    // The list wording differs from the change wording: no thanks, and the reply is joined with a
    // dot. The tab and newline around the reply are cleaned away.
    EXPECT_EQ(ticket_line_text(ticket("CS-1009", "fixed", "3.1", "\tok\n")), "CS-1009 · fixed in 3.1 · Reply: ok");
    // The version is added for a fixed ticket when there is one; with status "new" the "9" is
    // ignored.
    EXPECT_EQ(ticket_status_text("fixed", ""), "fixed");
    EXPECT_EQ(ticket_status_text("new", "9"), "received");
}

// Zero and negative counts take the plural. append_listed puts its comma before an item only when
// the list already holds text, so the first item gets none.
TEST(Counts, UseTheSingularForExactlyOne) {
    EXPECT_EQ(count_text_int(1, "report", "reports"), "1 report");
    EXPECT_EQ(count_text_int(0, "report", "reports"), "0 reports");
    EXPECT_EQ(count_text_int(2, "report", "reports"), "2 reports");
    EXPECT_EQ(count_text_int(-1, "report", "reports"), "-1 reports");
    std::string list;
    append_listed(list, "a");
    append_listed(list, "b");
    EXPECT_EQ(list, "a, b");
}

// The zone letters matter in autumn, when 01:00 to 01:59 happens twice: the second after 01:59 CDT
// is 01:00 CST. In spring 01:59 CST is followed by 03:00 CDT.
TEST(CentralTime, FollowsTheUnitedStatesDaylightRule) {
    struct Case {
        double t;
        const char* text;
    };
    // Seconds are cut, not rounded. Zero, negative, infinite and NaN times give empty text, as
    // does anything past 32'503'680'000, which is itself still accepted.
    const Case cases[] = {
        {1'741'507'199, "2025-03-09 01:59 CST"},
        {1'741'507'200, "2025-03-09 03:00 CDT"},
        {1'762'066'799, "2025-11-02 01:59 CDT"},
        {1'762'066'800, "2025-11-02 01:00 CST"},
        {1'735'707'600, "2024-12-31 23:00 CST"},
        {1, "1969-12-31 18:00 CST"},
        {1.9, "1969-12-31 18:00 CST"},
        {0, ""},
        {-5, ""},
        {32'503'680'000, "2999-12-31 18:00 CST"},
        {32'503'680'001, ""},
        {std::numeric_limits<double>::infinity(), ""},
        {std::nan(""), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(central_time_text(c.t), c.text) << c.t;
}

// Day 0 is 1970-01-01 and earlier days are negative. The samples sit on leap day edges: 2000 has a
// 29 February, and -135'080 is exactly one 400-year cycle of 146'097 days before 2000-03-01, which
// is day 11'017.
TEST(CentralTime, CountsDaysInTheProlepticCalendar) {
    EXPECT_EQ(date_from_day_number(0), (CivilDate{1970, 1, 1}));
    EXPECT_EQ(date_from_day_number(-1), (CivilDate{1969, 12, 31}));
    EXPECT_EQ(date_from_day_number(11'016), (CivilDate{2000, 2, 29}));
    EXPECT_EQ(date_from_day_number(-135'080), (CivilDate{1600, 3, 1}));
    // Arguments are year, month and which Sunday; the result is a day number. Day 20'156 is
    // 2025-03-09, the day the clocks go forward in the cases above.
    EXPECT_EQ(nth_sunday(2025, 3, 2), 20'156);
    EXPECT_EQ(date_from_day_number(nth_sunday(2025, 11, 1)), (CivilDate{2025, 11, 2}));
    EXPECT_EQ(date_from_day_number(nth_sunday(1970, 1, 1)), (CivilDate{1970, 1, 4}));
}

}  // namespace
}  // namespace lw
