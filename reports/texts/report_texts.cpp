/*
 * Composes the sentences of the problem report card from counters, the result of the last try and
 * ticket data. reports_page_text picks one of three shapes: a pass that did not start, with just
 * its message; a card with nothing to send; or the full card with counts. The last two call
 * ticket_updates_text, which puts ticket news first and then the listed tickets that had none.
 * Lines are pushed in reading order, so moving a block moves its text. Replies go through
 * clean_ticket_text before they join a sentence.
 */
#include "reports/texts/report_texts.h"

#include <set>

#include "reports/texts/central_time.h"

namespace lw {
namespace {

std::string number(int n) { return std::to_string(n); }

// The line for reports the player chose to keep on this computer; empty when there are none.
std::string keep_line(int kept_local) {
    // The empty string is the signal to callers to push no line at all, so a zero count must not
    // produce a sentence.
    if (kept_local < 1) return {};
    return count_text_int(kept_local, "report stays", "reports stay") +
           " on this computer, as chosen in the game (\"Keep it on this computer\"). Corvane Hub never sends " +
           (kept_local == 1 ? "it." : "them.");
}

// Why waiting reports are still waiting, with sending on.
std::string waiting_line(const ReportPass& pass) {
    // Without an earlier try there is no time to quote: central_time_text gives an empty string
    // for 0 or less, which would leave empty brackets in the sentences below.
    if (pass.last_try <= 0)
        return "They go out the next time Corvane Hub sends (shortly after it opens, then once an hour while it is "
               "open).";
    const std::string when = central_time_text(pass.last_try);
    // Status 0 stands for a try that got no answer, so it must be handled before the last return,
    // which would otherwise report that the server answered 0.
    if (pass.last_status == 0)
        return "The report server could not be reached at the last try (" + when +
               "). They stay on this computer and Corvane Hub tries again within the hour.";
    // A success status means the last try did not fail, so what still waits is simply due at the
    // next sending and no time or status is shown.
    if (pass.last_status >= 200 && pass.last_status <= 299) return "They go out the next time Corvane Hub sends.";
    return "The report server answered " + number(pass.last_status) + " at the last try (" + when +
           "). Corvane Hub tries again within the hour.";
}

}  // namespace

std::string count_text_int(int n, const char* singular, const char* plural) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

// A caller can build a list from an empty string without treating the first item apart: adding "a"
// and then "b" gives "a, b".
void append_listed(std::string& list, std::string_view item) {
    if (!list.empty()) list += ", ";
    list += item;
}

std::string ticket_status_text(std::string_view status, std::string_view fixed_in) {
    if (status == "triaged") return "being looked at";
    if (status == "in_fix") return "being fixed";
    if (status == "fix_ready") return "fix ready for the next update";
    // The version is optional: with "1.4" this reads "fixed in 1.4", and with an empty one just
    // "fixed".
    if (status == "fixed") return fixed_in.empty() ? "fixed" : "fixed in " + std::string(fixed_in);
    if (status == "wont_fix") return "closed, no change planned";
    if (status == "duplicate") return "closed, the same as another report";
    // Catches "new" as well as any word not listed above, so a status this function does not know
    // still gives a readable text.
    return "received";
}

std::string ticket_line_text(const TicketEntry& ticket) {
    std::string line = ticket.ticket + " · " + ticket_status_text(ticket.status, ticket.fixed_in);
    // Cleaning comes before the emptiness test, so a reply made up only of dropped characters or
    // blanks adds no "Reply:" label with nothing behind it.
    const std::string reply = clean_ticket_text(ticket.reply);
    if (!reply.empty()) line += " · Reply: " + reply;
    return line;
}

std::string ticket_change_text(const TicketAnswer& change) {
    const std::string reply = clean_ticket_text(change.reply);
    // The order of the cases decides the sentence. A newly received ticket wins over its status
    // and reply, and news that is only a reply comes next; if that reply is empty after cleaning,
    // the code goes on to the status sentences.
    if (change.received) return "Report " + change.ticket + " received.";
    if (change.reply_only && !reply.empty()) return "New reply on " + change.ticket + ": " + reply;
    // A fix gets its own sentence with thanks, so the "fixed" wording of ticket_status_text is not
    // used for news; the other statuses share the general line at the end.
    if (change.status == "fixed") {
        std::string line = change.fixed_in.empty()
                               ? change.ticket + " was fixed. Thank you."
                               : change.ticket + " was fixed in " + change.fixed_in + ". Thank you.";
        if (!reply.empty()) line += " Reply: " + reply;
        return line;
    }
    std::string line = change.ticket + " · " + ticket_status_text(change.status, change.fixed_in);
    if (!reply.empty()) line += " · Reply: " + reply;
    return line;
}

void ticket_updates_text(TextBlock& text, const TicketBlock& block) {
    std::set<std::string> noted;
    for (std::size_t i = 0; i < block.changes.size(); ++i) {
        // Each changed ticket is noted, also past the fifth, so the loop over block.tickets below
        // does not list it a second time with the same status.
        noted.insert(block.changes[i].ticket);
        if (i < 5) text.lines.push_back(ticket_change_text(block.changes[i]));
    }
    // Five changes are spelled out and the rest are counted: seven changes give five sentences and
    // then "and 2 more updates."
    if (block.changes.size() > 5) {
        text.lines.push_back(
            "and " + count_text_int(static_cast<int>(block.changes.size()) - 5, "more update.", "more updates."));
    }
    for (const TicketListEntry& ticket : block.tickets) {
        if (noted.count(ticket.ticket) == 0) text.lines.push_back(ticket_line_text(ticket));
    }
    if (block.more_tickets > 0) {
        text.lines.push_back("and " + count_text_int(block.more_tickets, "more report", "more reports") +
                             " with a ticket number.");
    }
}

TextBlock reports_page_text(const ReportPass& pass, bool sending_on, std::string_view note, const TicketBlock& block) {
    TextBlock text;
    // A pass that did not start has no counts worth showing, so its own message replaces the rest
    // of the card, ticket news included.
    if (pass.state == report_pass_not_started) {
        text.headline = "Problem reports can't be sent right now.";
        text.lines.push_back(pass.message);
        return text;
    }
    // Built before the branches because both the empty card and the full card may show it.
    const std::string keep = keep_line(pass.kept_local);
    // kept_local is left out of the sum on purpose: a player with only locally kept reports sees
    // "No problem reports to send." followed by the keep line. The sum works as a test for "all
    // zero" because counts are not expected to be negative.
    if (pass.waiting + pass.already_sent + pass.already_refused + pass.held_back + pass.errors_waiting == 0) {
        text.headline = "No problem reports to send.";
        text.lines.push_back(
            "When you report a problem in the game (Report a Problem, then Send), Corvane Hub sends it from here.");
        if (!keep.empty()) text.lines.push_back(keep);
        ticket_updates_text(text, block);
        return text;
    }

    text.headline = "Problem reports: " + number(pass.waiting) + " waiting, " + number(pass.already_sent) + " sent.";
    if (pass.already_refused > 0) {
        text.lines.push_back(count_text_int(pass.already_refused, "report was", "reports were") +
                             " not accepted by the report server and will not be sent again.");
    }
    // Noted errors wait for the same sending as reports, so they alone are enough to explain the
    // wait.
    if (pass.waiting > 0 || pass.errors_waiting > 0) {
        if (!sending_on) {
            // A given note is the more exact reason and replaces the general sentence. Neither is
            // shown while sending is on.
            text.lines.push_back(!note.empty() ? std::string(note) : "Sending is switched off in Corvane Hub.");
        } else {
            text.lines.push_back(waiting_line(pass));
        }
    }
    // This must follow the block above, whose condition also covers errors_waiting: "Also waiting"
    // refers back to the sentence it pushed.
    if (pass.errors_waiting > 0) {
        text.lines.push_back("Also waiting: " + count_text_int(pass.errors_waiting, "noted Corvane Zovor problem.",
                                                               "noted Corvane Zovor problems."));
    }
    if (pass.to_mark > 0) {
        text.lines.push_back(count_text_int(pass.to_mark, "report shows its", "reports show their") +
                             " new status in the game once World of Warcraft is closed: Corvane Hub only changes the "
                             "game's saved file while the game is closed.");
    }
    // The two branches exclude each other. With held back reports the line says how many stay and
    // how to turn sending on; without them it explains that a report marked singly is still sent
    // from such an account.
    if (pass.sending_off_files > 0 && pass.held_back > 0) {
        text.lines.push_back("Sending is off in the game for " +
                             count_text_int(pass.sending_off_files, "account", "accounts") + ", so " +
                             count_text_int(pass.held_back, "report stays", "reports stay") +
                             " on this computer. Turn it on in the game's Reports and privacy settings.");
    } else if (pass.sending_off_files > 0) {
        text.lines.push_back("Sending is off in the game for " +
                             count_text_int(pass.sending_off_files, "account", "accounts") +
                             ". Only a report the player marked \"Send this one\" is sent from it.");
    }
    if (!keep.empty()) text.lines.push_back(keep);
    if (pass.mark_failures > 0) {
        text.lines.push_back(
            "A saved file could not be changed this time; it was left as it was, and Corvane Hub tries again later.");
    }
    ticket_updates_text(text, block);
    text.lines.push_back("Only what the game's \"Show what we'll send\" listed is sent.");
    return text;
}

}  // namespace lw
