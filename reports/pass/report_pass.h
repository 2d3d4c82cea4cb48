#pragma once

// The result of one report pass: a state, the counts the reports card and the journal show, the
// one sentence of a pass that could not start or could not send, the lines of what happened, and
// the ticket numbers that arrived.

#include <string>
#include <vector>

#include "reports/tickets/ticket_list.h"

namespace lw {

enum ReportPassState : int {
    report_pass_not_started = 0,
    report_pass_sending_off = 1,  // switched off, or the address was refused
    report_pass_nothing = 2,      // nothing sent or refused
    report_pass_sent = 3,         // something sent or refused
    report_pass_stopped = 4,      // stopped; tried again later
};

struct ReportPass {
    int state = report_pass_nothing;
    // Queued in this pass and not sent or refused by its end.
    int waiting = 0;
    // Known as sent (flag in the file, or in the Hub's own record), those of this pass included.
    int already_sent = 0;
    int already_refused = 0;
    // Sent or refused reports of current-name files whose mark is still missing.
    int to_mark = 0;
    int tables_read = 0;
    // Reports tables whose in-game settings switched sending off.
    int sending_off_files = 0;
    // Reports not queued because of those settings.
    int held_back = 0;
    // Reports the player chose to keep on this computer.
    int kept_local = 0;
    int errors_waiting = 0;
    // Items the server took in this pass (reports and errors).
    int items_sent = 0;
    int reports_sent = 0;
    // Items refused for good in this pass.
    int items_refused = 0;
    // Marks written into saved files.
    int marked = 0;
    // Edits that also wrote the hub entry.
    int hub_entries_written = 0;
    // Marks that wait for a later pass (game running, or the edit failed).
    int mark_later = 0;
    // Edits that failed for another reason than the game.
    int mark_failures = 0;
    // HTTP status of the last post (0: no answer); in a dry pass the stored one.
    int last_status = 0;
    std::string last_error;
    // Time of the last pass that posted.
    double last_try = 0;
    // The one sentence of a pass in state 0 or 1.
    std::string message;
    std::vector<std::string> lines;
    // Ticket numbers that arrived in this pass.
    std::vector<TicketAnswer> new_tickets;
};

}  // namespace lw
