#pragma once

// The two journal entries of the report job, worded from its counts.

#include <optional>
#include <string>

#include "reports/pass/report_pass.h"
#include "reports/tickets/ticket_poll.h"

namespace hub {

// The two fields of one journal entry after its kind.
struct ReportJournalEntry {
    std::string first;
    std::string second;

    bool operator==(const ReportJournalEntry&) const = default;
};

inline constexpr const char* send_reports_journal_kind = "Send problem reports";
inline constexpr const char* ticket_numbers_journal_kind = "Ticket numbers";

// Only when the pass sent, refused or marked something, or a mark failed.
std::optional<ReportJournalEntry> send_reports_journal_entry(const lw::ReportPass& pass);
// Only when tickets arrived, or the poll changed a status, took a reply or wrote or failed a file.
std::optional<ReportJournalEntry> ticket_numbers_journal_entry(int new_tickets, const lw::TicketPoll& poll);

}  // namespace hub
