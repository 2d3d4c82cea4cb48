#pragma once

// What the Problem reports card shows, from the report job or from a dry pass.

#include <vector>

#include "core/text/text_block.h"
#include "reports/tickets/ticket_list.h"

namespace hub {

struct ReportsView {
    // The pass could start.
    bool ok = false;
    // The card's headline and lines.
    lw::TextBlock page;
    // Copied from the pass.
    int waiting = 0;
    int already_sent = 0;
    int already_refused = 0;
    int to_mark = 0;
    int tables_read = 0;
    int sending_off_files = 0;
    int held_back = 0;
    int kept_local = 0;
    int errors_waiting = 0;
    int state = 0;
    int items_sent = 0;
    int marked = 0;
    // The five newest tickets at most, newest first.
    std::vector<lw::TicketListEntry> tickets;
    int more_tickets = 0;
    // This job's ticket news: the pass's new tickets, then the poll's changes.
    std::vector<lw::TicketAnswer> changes;
    // Made by the job; 0 in the card view.
    int status_requests = 0;
    int status_changes = 0;
    int ticket_files_written = 0;
    // Journal entries the job wrote, so the window knows to show the journal anew.
    int journal_entries = 0;
};

}  // namespace hub
