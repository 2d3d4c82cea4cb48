/*
 * Takes one round of ticket answers from the server to disk in stages: ask for the installs that
 * have open tickets, lay the answers over the stored list, then write the ticket file of each
 * flavour. The network calls come before the store's edit guard is taken, so a slow server does
 * not hold up another writer; the price is a merge against a fresh read of the list. The stamp is
 * renewed when it is empty or the content checksum differs, so unchanged tickets give the same
 * file text and no rewrite.
 */
#include "reports/tickets/ticket_poll.h"

#include <set>

#include "core/addon/plan_file.h"
#include "core/addon/plans_addon.h"
#include "core/net/address_rule.h"
#include "core/store/store_edit_guard.h"
#include "reports/tickets/ticket_answers.h"
#include "reports/tickets/tickets_file_writer.h"

namespace lw {
namespace {

bool lookup_due(const TicketList& list, const std::string& install, double now) {
    const auto polled = list.polls.find(install);
    if (polled == list.polls.end()) return true;
    // A lookup made at 1,000 makes the install due again from 22,600 on.
    if (now - polled->second >= ticket_lookup_interval) return true;
    // Without this, a clock set back by a day would keep the install waiting for that day and the
    // six hours on top.
    if (polled->second > now + ticket_clock_slack) return true;
    // This entry can only shorten the wait: it holds the time from which an early lookup may go
    // out, and the poll erases it when it asks.
    const auto soon = list.soon.find(install);
    return soon != list.soon.end() && now >= soon->second;
}

// Merges one answer for one install; gives the number of status changes.
int merge_answer(TicketList& list, const std::string& install, const std::vector<StatusItem>& items,
                 std::vector<TicketAnswer>& changes) {
    int status_changes = 0;
    for (const StatusItem& item : items) {
        for (auto& [report_id, ticket] : list.tickets) {
            if (ticket.install != install || ticket.ticket != item.ticket) continue;
            // A final status is frozen together with its fixed version, while a reply can still be
            // taken over afterwards.
            const bool status_changed =
                !is_final_status(ticket.status) && (ticket.status != item.status || ticket.fixed_in != item.fixed_in);
            // An empty reply never clears one the ticket has.
            const bool reply_changed = !item.reply.empty() && item.reply != ticket.reply;
            if (status_changed) {
                ticket.status = item.status;
                ticket.fixed_in = item.fixed_in;
                ++status_changes;
            }
            if (reply_changed) ticket.reply = item.reply;
            if (status_changed || reply_changed) {
                // An unchanged reply goes in as empty text, and the last field is true when only
                // the reply is new.
                changes.push_back(TicketAnswer{ticket.ticket, ticket.status, ticket.fixed_in, false,
                                               reply_changed ? ticket.reply : std::string(), !status_changed});
            }
        }
    }
    return status_changes;
}

}  // namespace

// The flavour names are part of the text, so a ticket that moves between flavours changes the
// checksum even if its row reads the same. The stamp is left out, as otherwise each new stamp
// would call for another.
std::string ticket_content_text(const TicketList& list) {
    std::string content;
    for (const char* flavor : {"era", "forever"}) {
        content += flavor;
        content += '\n';
        content += tickets_table_text(tickets_of_flavour(list, flavor));
        content += '\n';
    }
    return content;
}

TicketPoll poll_ticket_status(const TicketContext& context, const std::vector<WowFlavor>& flavours,
                              const ReportConfig& settings, IReportPoster* poster, double now) {
    TicketPoll poll;
    if (poster == nullptr || context.store == nullptr) return poll;
    TicketListRead read = load_ticket_list(*context.store);
    if (!read.ok) return poll;
    // Kept as the base of the merge below, which sets this poll's changes against what the store
    // holds by then.
    const TicketList at_start = read.list;
    TicketList& list = read.list;

    bool looked_up = false;
    // When this fails only the lookups are skipped; the stamp and the ticket files are still
    // brought up to date.
    if (settings.enabled && is_own_server_url(settings.endpoint)) {
        // A set, so two open tickets of one install cost one request.
        std::set<std::string> installs;
        for (const auto& [report_id, ticket] : list.tickets) {
            if (!is_final_status(ticket.status) && is_install_id(ticket.install)) installs.insert(ticket.install);
        }
        for (const std::string& install : installs) {
            if (!lookup_due(list, install, now)) continue;
            const std::optional<std::string> url = status_url(settings.endpoint, install);
            if (!url) continue;
            // Noted before the request goes out, so a failed or unusable answer also waits the
            // full interval before the next try.
            list.polls[install] = now;
            list.soon.erase(install);
            looked_up = true;
            ++poll.requests;
            const HttpResult answer = poster->get(*url);
            if (answer.status != 200) {
                poll.lines.push_back("The report server's status lookup did not answer; Corvane Hub asks again later.");
                continue;
            }
            const std::optional<std::vector<StatusItem>> items = parse_status_answer(answer.body);
            if (!items) {
                poll.lines.push_back("The report server's status answer was not usable and was ignored.");
                continue;
            }
            poll.status_changes += merge_answer(list, install, *items, poll.changes);
        }
    }

    {
        // The lookups took their time, and the other instance may have saved the list meanwhile:
        // this poll's answers are laid over the list as it is now, and the stamp follows what
        // that holds.
        const StoreEditGuard guard(*context.store, ticket_store);
        // In this block `now` is the store read and hides the time parameter. It has to be read
        // under the guard, or a save made just before would be overwritten.
        const StoreRead now = context.store->load(ticket_store);
        const bool readable = is_read_ok_or_absent(now);
        if (readable) list = merge_ticket_lists(at_start, list, ticket_list_from_value(now.table));
        const std::string sum = text_checksum(ticket_content_text(list));
        bool save = looked_up;
        // An empty list gets no stamp. A changed one is saved even when no lookup took place.
        if (!list.tickets.empty() && (list.stamp.empty() || sum != list.sum)) {
            list.stamp = context.clock != nullptr ? context.clock->stamp() : std::string();
            list.sum = sum;
            save = true;
        }
        std::string error;
        // A list that cannot be read now is left alone by the save.
        if (save && !save_ticket_list(*context.store, list, readable && now.code == store_missing, &error))
            poll.lines.push_back("Corvane Hub could not save its ticket list: " + error);
    }

    if (context.fs == nullptr) return poll;
    for (const WowFlavor& flavour : flavours) {
        const std::vector<TicketPair> tickets = tickets_of_flavour(list, flavor_key(flavour.flavor));
        if (tickets.empty()) continue;
        const AddonFileOutcome written = write_tickets_file(*context.fs, flavour, tickets, list.stamp);
        // Code 0 without `written` means the file already held this text.
        if (written.code == 0 && written.written) {
            ++poll.files_written;
        } else if (written.code == 5 || written.code == 6) {
            ++poll.file_failures;
            poll.lines.push_back("The ticket file for the game could not be written (" + written.message +
                                 "); Corvane Hub tries again later.");
        }
    }
    return poll;
}

}  // namespace lw
