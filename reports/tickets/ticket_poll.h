#pragma once

// After each report pass: ask the report server how the open tickets stand (once per suite
// install, at most every six hours and once soon after a new ticket), merge the answers into the
// ticket list, keep the list's stamp in step with its content, save it, and bring the ticket file
// of every game flavour up to date.

#include <string>
#include <vector>

#include "core/platform/clock.h"
#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "core/store/hub_store.h"
#include "reports/config/report_config.h"
#include "reports/net/report_poster.h"
#include "reports/tickets/ticket_list.h"

namespace lw {

// An install is asked again once its last lookup is this old.
inline constexpr double ticket_lookup_interval = 21'600;
// A last lookup further than this in the future counts as due (the clock was set back).
inline constexpr double ticket_clock_slack = 60;
// The first lookup after a new ticket comes no earlier than this.
inline constexpr double ticket_soon_delay = 60;

struct TicketContext {
    IFileSystem* fs = nullptr;        // not owned
    const HubStore* store = nullptr;  // not owned
    IClock* clock = nullptr;          // stamps the ticket files; not owned
};

struct TicketPoll {
    int requests = 0;
    // Tickets whose status or fixed version changed.
    int status_changes = 0;
    // Ticket files written (not counting those already up to date).
    int files_written = 0;
    // Ticket files that could not be written or did not read back.
    int file_failures = 0;
    std::vector<TicketAnswer> changes;
    // Sentences about what did not work (a lookup, an answer, the list's save, a ticket file).
    std::vector<std::string> lines;
};

// `flavours`: every flavour of every game folder of the last scan, in scan order. `settings`:
// those of the report job (`enabled` already false when they could not be read). No poster: no
// poll at all.
TicketPoll poll_ticket_status(const TicketContext& context, const std::vector<WowFlavor>& flavours,
                              const ReportConfig& settings, IReportPoster* poster, double now);

// The text whose checksum tells whether the ticket files' content changed.
std::string ticket_content_text(const TicketList& list);

}  // namespace lw
