// The Hub's side of the problem reports: the card's view from a dry pass, and the report job.

#include <algorithm>

#include "hub/hub.h"
#include "hub/outcome_lines.h"
#include "hub/reports/report_journal.h"
#include "reports/pass/report_sender.h"
#include "reports/texts/report_texts.h"
#include "reports/tickets/ticket_poll.h"

namespace hub {
namespace {

// The card shows this many of the newest tickets.
constexpr std::size_t tickets_on_card = 5;

// The sender is given a pointer to the hub's store, so it must not outlive the hub. Both callers
// use it within a single statement.
lw::ReportSender report_sender(Hub& hub) {
    return lw::ReportSender{hub.setup.fs, hub.setup.wow, hub.saved_file_writer(), &hub.store};
}

}  // namespace

// Lists the saved files of all accounts in scan order, leaving out those of scope 1. The dry pass
// and the sending pass both take their files from here, so the card previews the same selection
// that the job works on.
std::vector<lw::SavedVarsFile> Hub::account_saved_files() const {
    std::vector<lw::SavedVarsFile> files;
    const std::shared_ptr<const GameScan> current = scan();
    for (const GameFolder& folder : current->games) {
        for (const GameRecord& record : folder.records) {
            for (const GameAccount& account : record.accounts) {
                for (const lw::SavedVarsFile& file : account.files) {
                    if (file.scope != 1) files.push_back(file);
                }
            }
        }
    }
    return files;
}

// Copies the pass's counts, then loads the ticket list from the store as it is at this moment.
// That is why send_reports calls it only after the poll has finished.
ReportsView Hub::make_reports_view(const lw::ReportPass& pass, const lw::ReportConfigRead& settings,
                                   std::vector<lw::TicketAnswer> changes) const {
    ReportsView view;
    view.ok = pass.state != lw::report_pass_not_started;
    view.state = pass.state;
    view.waiting = pass.waiting;
    view.already_sent = pass.already_sent;
    view.already_refused = pass.already_refused;
    view.to_mark = pass.to_mark;
    view.tables_read = pass.tables_read;
    view.sending_off_files = pass.sending_off_files;
    view.held_back = pass.held_back;
    view.kept_local = pass.kept_local;
    view.errors_waiting = pass.errors_waiting;
    view.items_sent = pass.items_sent;
    view.marked = pass.marked;

    const lw::TicketListRead read = lw::load_ticket_list(store);
    // A list that cannot be read leaves the tickets empty and the rest of the view intact.
    if (read.ok) {
        for (const auto& [report_id, ticket] : read.list.tickets)
            view.tickets.push_back(ticket);
        // Highest n first; the stable sort keeps list order between equal numbers.
        std::stable_sort(view.tickets.begin(), view.tickets.end(),
                         [](const lw::TicketListEntry& a, const lw::TicketListEntry& b) { return a.n > b.n; });
        if (view.tickets.size() > tickets_on_card) {
            // The surplus has to be counted before the resize: 8 tickets give 3 more and 5 kept.
            view.more_tickets = static_cast<int>(view.tickets.size() - tickets_on_card);
            view.tickets.resize(tickets_on_card);
        }
    }
    view.changes = std::move(changes);

    // Sending counts as on only if the settings were read and enable it. When they could not be
    // read, their reason is the note, not the "switched off" sentence.
    const bool sending_on = settings.ok && settings.config.enabled;
    std::string note;
    if (!settings.ok) {
        note = settings.reason;
    } else if (!settings.config.enabled) {
        note = "Sending is switched off in Corvane Hub's report settings.";
    }
    // Built last because it reads the tickets and changes already placed in the view; the changes
    // parameter has been moved from by now.
    view.page =
        lw::reports_page_text(pass, sending_on, note, lw::TicketBlock{view.tickets, view.more_tickets, view.changes});
    return view;
}

// Previews the pass with no poster, no ticket poll and no journal entry, hence the empty changes.
ReportsView Hub::reports_view(double now) {
    const lw::ReportConfigRead settings = lw::read_report_config(store);
    const lw::ReportPass pass = lw::preview_report_pass(report_sender(*this), account_saved_files(), now);
    return make_reports_view(pass, settings, {});
}

// Runs the sending pass, journals it, polls the tickets if the pass could start, and builds the
// view from both results.
ReportsView Hub::send_reports(lw::IReportPoster& poster, double now) {
    const lw::ReportConfigRead settings = lw::read_report_config(store);
    lw::ReportConfig config = settings.config;
    // Settings that could not be used switch sending off.
    config.enabled = settings.ok && settings.config.enabled;
    const lw::ReportPass pass = report_sender(*this).run(account_saved_files(), config, &poster, now);

    int journal_entries = 0;
    bool journal_failed = false;
    // A failed journal write does not stop the job. It only sets a flag, so two failures still add
    // a single line to the page.
    const auto journal = [&](const char* kind, const std::optional<ReportJournalEntry>& entry) {
        if (!entry) return;
        if (add_journal(kind, entry->first, entry->second)) {
            ++journal_entries;
        } else {
            journal_failed = true;
        }
    };
    // Journalled before the poll begins, so that what was sent is on record first.
    journal(send_reports_journal_kind, send_reports_journal_entry(pass));

    // A copy, because the pass's own list is still counted for the second journal entry.
    std::vector<lw::TicketAnswer> changes = pass.new_tickets;
    ReportsView view;
    // Without a started pass there is no poll, and the view's status counts stay 0.
    if (pass.state == lw::report_pass_not_started) {
        view = make_reports_view(pass, settings, std::move(changes));
    } else {
        std::vector<lw::WowFlavor> flavours;
        for (const GameFolder& folder : scan()->games) {
            for (const GameRecord& record : folder.records)
                flavours.push_back(lw::WowFlavor{record.flavor, record.flavor_folder});
        }
        const lw::TicketPoll poll =
            lw::poll_ticket_status(lw::TicketContext{setup.fs, &store, setup.clock}, flavours, config, &poster, now);
        changes.insert(changes.end(), poll.changes.begin(), poll.changes.end());
        journal(ticket_numbers_journal_kind,
                ticket_numbers_journal_entry(static_cast<int>(pass.new_tickets.size()), poll));
        view = make_reports_view(pass, settings, std::move(changes));
        view.status_requests = poll.requests;
        view.status_changes = poll.status_changes;
        view.ticket_files_written = poll.files_written;
    }
    view.journal_entries = journal_entries;
    // The page is replaced whenever a view is made, so this line can only be added afterwards.
    if (journal_failed) view.page.lines.push_back(journal_not_written_line);
    return view;
}

}  // namespace hub
