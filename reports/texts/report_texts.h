#pragma once

// The English sentences of the Problem reports card: a headline with the counts, the lines that
// say what waits and why, the ticket news and the newest tickets. Plain text: the window escapes
// it before it adds markup. Pure functions of their arguments.

#include <string>
#include <string_view>
#include <vector>

#include "core/text/text_block.h"
#include "reports/pass/report_pass.h"
#include "reports/tickets/ticket_list.h"

namespace lw {

// What the card shows of the ticket list.
struct TicketBlock {
    // The newest tickets, five at most, newest first.
    std::vector<TicketListEntry> tickets;
    // Further tickets in the list.
    int more_tickets = 0;
    // This job's ticket news.
    std::vector<TicketAnswer> changes;
};

TextBlock reports_page_text(const ReportPass& pass, bool sending_on, std::string_view note, const TicketBlock& block);
void ticket_updates_text(TextBlock& text, const TicketBlock& block);
std::string ticket_change_text(const TicketAnswer& change);
std::string ticket_line_text(const TicketEntry& ticket);
std::string ticket_status_text(std::string_view status, std::string_view fixed_in);

// "1 report", "0 reports", "-1 reports".
std::string count_text_int(int n, const char* singular, const char* plural);
// Appends ", " when the list is not empty, then the item.
void append_listed(std::string& list, std::string_view item);

}  // namespace lw
