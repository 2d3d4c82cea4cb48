/*
 * Words the report job's counts as journal entries, one for the sending pass and one for the
 * ticket poll. Each function first checks whether anything worth recording happened and returns
 * nothing if not. Otherwise the first field takes the counts, joined by commas, and the second
 * takes full sentences about files.
 */
#include "hub/reports/report_journal.h"

namespace hub {
namespace {

std::string number(int n) { return std::to_string(n); }

// The space goes in only between sentences, so whichever comes first starts the field without one.
void add_sentence(std::string& text, const std::string& sentence) {
    if (!text.empty()) text += ' ';
    text += sentence;
}

}  // namespace

std::optional<ReportJournalEntry> send_reports_journal_entry(const lw::ReportPass& pass) {
    // Marks put off until later are not enough for an entry; they are only mentioned when
    // something else made one.
    if (pass.items_sent <= 0 && pass.items_refused <= 0 && pass.marked <= 0 && pass.mark_failures <= 0)
        return std::nullopt;
    ReportJournalEntry entry;
    entry.first = number(pass.reports_sent) + (pass.reports_sent == 1 ? " report sent" : " reports sent");
    // The items sent include the reports: 5 items with 2 reports read "2 reports sent, 3 noted
    // problem(s)".
    if (pass.items_sent > pass.reports_sent)
        entry.first += ", " + number(pass.items_sent - pass.reports_sent) + " noted problem(s)";
    if (pass.items_refused > 0) entry.first += ", " + number(pass.items_refused) + " not accepted";
    if (pass.marked >= 1) entry.second = number(pass.marked) + " marked sent in the game's saved files (backup first).";
    if (pass.mark_later > 0)
        add_sentence(entry.second, number(pass.mark_later) + " to mark when World of Warcraft is closed.");
    if (pass.mark_failures > 0) add_sentence(entry.second, "A saved file could not be changed; it was left as it was.");
    return entry;
}

std::optional<ReportJournalEntry> ticket_numbers_journal_entry(int new_tickets, const lw::TicketPoll& poll) {
    // Replies have no counter in the poll, so they are counted from the changes whose reply text
    // is not empty.
    int replies = 0;
    for (const lw::TicketAnswer& change : poll.changes) {
        if (!change.reply.empty()) ++replies;
    }
    if (new_tickets <= 0 && poll.status_changes <= 0 && replies <= 0 && poll.files_written <= 0 &&
        poll.file_failures <= 0) {
        return std::nullopt;
    }
    ReportJournalEntry entry;
    // This part is written even for 0, so a lone status change reads "0 ticket numbers received, 1
    // status changed".
    entry.first = number(new_tickets) + (new_tickets == 1 ? " ticket number received" : " ticket numbers received");
    if (poll.status_changes >= 1)
        entry.first +=
            ", " + number(poll.status_changes) + (poll.status_changes == 1 ? " status changed" : " statuses changed");
    if (replies > 0) entry.first += ", " + number(replies) + (replies == 1 ? " reply received" : " replies received");
    if (poll.files_written >= 1)
        entry.second =
            number(poll.files_written) + " ticket file(s) written for the game (Interface/AddOns/CorvaneSuite_Plans).";
    if (poll.file_failures > 0)
        add_sentence(entry.second, "A ticket file could not be written; it is tried again later.");
    return entry;
}

}  // namespace hub
