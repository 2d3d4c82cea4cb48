#pragma once

// The Hub's own list of the ticket numbers the report server gave for the reports it sent, kept in
// the Hub store "report-tickets": each ticket under the id of the report it answers, with its last
// known status, the version that fixed it, the reply written on it, and where it came from. The
// report pass adds tickets, the status poll updates them, and the ticket file of each game flavour
// is written from it. Everything the server sends is checked and cleaned before it is kept: the
// game runs the ticket file as Lua.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/addon/tickets_file.h"
#include "core/store/hub_store.h"
#include "core/value/value.h"

namespace lw {

inline constexpr std::string_view ticket_store = "report-tickets";
// The most tickets of one flavour that reach its ticket file.
inline constexpr std::size_t tickets_per_flavour = 500;
// A reply is kept and shown with at most this many characters.
inline constexpr std::size_t ticket_reply_characters = 280;

// One ticket of the list: the fields the game's ticket file shows, and what the list keeps for
// itself.
struct TicketListEntry : TicketEntry {
    TicketListEntry() { status = "new"; }

    // The install id of the suite install that sent the report.
    std::string install;
    // "era", "forever" or empty.
    std::string flavor;
    // Unix seconds at which the ticket number arrived; 0 when the store held no time.
    double at = 0;

    bool operator==(const TicketListEntry& other) const {
        return ticket == other.ticket && n == other.n && status == other.status && fixed_in == other.fixed_in &&
               reply == other.reply && install == other.install && flavor == other.flavor && at == other.at;
    }
};

struct TicketList {
    // Report id -> ticket, in byte order of the report id.
    std::map<std::string, TicketListEntry> tickets;
    // Install id -> time of the last status lookup for it.
    std::map<std::string, double> polls;
    // Install id -> time from which one extra lookup is due.
    std::map<std::string, double> soon;
    // The stamp written into the ticket files; renewed only when their content changes.
    std::string stamp;
    // text_checksum of the ticket content that carried the current stamp.
    std::string sum;

    bool operator==(const TicketList&) const = default;
};

struct TicketListRead {
    bool ok = false;
    // No store file existed.
    bool absent = false;
    TicketList list;
    // One sentence when not ok.
    std::string error;
};

// One piece of ticket news for the reports card and the journal.
struct TicketAnswer {
    std::string ticket;
    std::string status;
    std::string fixed_in;
    // A new ticket number arrived.
    bool received = false;
    // The new reply; empty when the reply did not change.
    std::string reply;
    // Only the reply changed, not the status.
    bool reply_only = false;

    bool operator==(const TicketAnswer&) const = default;
};

// "CS-" and 4 to 9 decimal digits; `n` (may be null) gets the number.
bool ticket_number_value(std::string_view text, std::int64_t* n);
// The report server's status words, byte for byte.
bool is_known_status(std::string_view status);
// "fixed", "wont_fix" and "duplicate": the poll never changes them.
bool is_final_status(std::string_view status);
// 6 to 32 ASCII letters or digits: the only install ids that reach a status address.
bool is_install_id(std::string_view id);
// 1 to 20 characters, each a digit or '.'.
bool is_fixed_version(std::string_view text);

// A text from the server made safe to keep and show: invalid UTF-8 bytes, control characters,
// line separators and text-direction marks dropped, blanks folded into single spaces, at most
// 280 characters, no blanks at either end.
std::string clean_ticket_text(std::string_view text);

// The store table: format, stamp and sum (when set), tickets and polls.
Value ticket_list_table(const TicketList& list);
// Reads such a table back; entries that do not check are passed over, never an error.
TicketList ticket_list_from_value(const Value& value);

TicketListRead load_ticket_list(const HubStore& store);
// Saves the whole list; `absent` comes from the load, so a store that appeared since is left
// alone. False with the store's message in `error` (when given) when it did not save.
bool save_ticket_list(const HubStore& store, const TicketList& list, bool absent, std::string* error);

// The report pass and the status poll ask the server between reading the list and saving it, and
// the other instance may save it meanwhile. What `mine` changed since `at_start` is laid over the
// list as it is on disk: tickets, lookups and soon-times key by key, the stamp and its sum together.
TicketList merge_ticket_lists(const TicketList& at_start, const TicketList& mine, const TicketList& on_disk);
// Under the store's guard: loads the list as it is now, merges into it and saves; on success `mine`
// is the saved list. A list that cannot be read now is left alone. False with the store's message
// in `error` (when given) when it did not save.
bool save_ticket_list_changes(const HubStore& store, const TicketList& at_start, TicketList& mine, std::string* error);

// The tickets of one flavour ("era", "forever", or "" for those without one), newest first (ties
// by report id), at most 500: what goes into that flavour's ticket file.
std::vector<TicketPair> tickets_of_flavour(const TicketList& list, std::string_view flavor);

}  // namespace lw
