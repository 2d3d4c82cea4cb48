/*
 * Keeps the list of ticket numbers: checks server text, converts the list to and from its store
 * table, and saves it when another instance may write too. Values are checked on the way in from
 * the store as well, so a damaged entry is dropped or falls back to defaults. A caller loads a
 * list, keeps an untouched copy as at_start, changes its own, and hands both to
 * save_ticket_list_changes, which merges with the list on disk under a guard. tickets_of_flavour
 * then picks what goes into a ticket file.
 */
#include "reports/tickets/ticket_list.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "core/base/utf8.h"
#include "core/store/store_edit_guard.h"
#include "core/store/store_merge.h"

namespace lw {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_ascii_alnum(char c) { return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Characters that would let a server's text break a line or turn the direction of what follows.
bool is_dropped_from_server_text(std::uint32_t c) {
    // Covers the control ranges, the line and paragraph separators, and the direction marks,
    // embeddings and isolates. Tab and line breaks are below 0x20 too, but clean_ticket_text turns
    // them into spaces before it asks here.
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

double whole_seconds(double t) { return std::floor(t); }

// Takes null so that a lookup result can be passed straight in; the caller may use the pointer
// only after this returned true. NaN and infinity are refused, so they never become stored times.
bool finite_number(const Value* value) {
    return value != nullptr && value->is_number() && std::isfinite(value->as_number());
}

}  // namespace

bool ticket_number_value(std::string_view text, std::int64_t* n) {
    // The length limits leave 4 to 9 digits after the prefix, so the value is at most 999999999
    // and cannot overflow. "CS-1042" builds up as 1, 10, 104, 1042.
    if (text.size() < 7 || text.size() > 12 || !text.starts_with("CS-")) return false;
    std::int64_t value = 0;
    for (const char c : text.substr(3)) {
        if (!is_digit(c)) return false;
        value = value * 10 + (c - '0');
    }
    // Written only after the whole text has passed, so a refused text leaves the caller's number
    // as it was.
    if (n != nullptr) *n = value;
    return true;
}

// The final words come from is_final_status, so a word added there is known here as well.
bool is_known_status(std::string_view status) {
    return status == "new" || status == "triaged" || status == "in_fix" || status == "fix_ready" ||
           is_final_status(status);
}

bool is_final_status(std::string_view status) {
    return status == "fixed" || status == "wont_fix" || status == "duplicate";
}

bool is_install_id(std::string_view id) {
    if (id.size() < 6 || id.size() > 32) return false;
    return std::all_of(id.begin(), id.end(), is_ascii_alnum);
}

bool is_fixed_version(std::string_view text) {
    if (text.empty() || text.size() > 20) return false;
    // Letters are refused: "1.4.2" passes and "v1.4" does not.
    return std::all_of(text.begin(), text.end(), [](char c) { return is_digit(c) || c == '.'; });
}

// Walks the text one UTF-8 sequence at a time and copies what it keeps. The result is stable:
// cleaning it again changes nothing, so text may be cleaned when it arrives, when it is loaded and
// when it is shown.
std::string clean_ticket_text(std::string_view text) {
    std::string out;
    std::size_t kept = 0;
    std::size_t i = 0;
    // The limit counts code points, not bytes, so a reply of 280 characters can take up to 1120
    // bytes and is never cut inside a character.
    while (i < text.size() && kept < ticket_reply_characters) {
        const std::size_t length = utf8_sequence_length(text, i);
        // Length 0 marks a byte that starts no valid sequence. Skipping just that byte lets
        // reading resume at the next one; without the step the loop would never end.
        if (length == 0) {
            ++i;
            continue;
        }
        const std::uint32_t c = utf8_code_point(text, i, length);
        if (c == '\t' || c == '\n' || c == '\r' || c == ' ') {
            // A blank is added only behind a kept character that is not a blank, which removes
            // leading blanks and folds runs: "\n a\t\tb" becomes "a b".
            if (!out.empty() && out.back() != ' ') {
                out += ' ';
                ++kept;
            }
        } else if (!is_dropped_from_server_text(c)) {
            out.append(text.substr(i, length));
            ++kept;
        }
        i += length;
    }
    // A blank can still be last, when the text ended in one or the limit was reached right after
    // it.
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Builds the table in map order, so equal lists give the same order of entries. Empty optional
// fields are left out, and times lose their fractions, so a reloaded time can be slightly earlier
// than the one in memory.
Value ticket_list_table(const TicketList& list) {
    Entries top;
    top.emplace_back(Value("format"), Value(1));
    if (!list.stamp.empty()) top.emplace_back(Value("stamp"), Value(list.stamp));
    if (!list.sum.empty()) top.emplace_back(Value("sum"), Value(list.sum));

    Entries tickets;
    for (const auto& [report_id, entry] : list.tickets) {
        Entries fields;
        fields.emplace_back(Value("ticket"), Value(entry.ticket));
        // A ticket number has at most nine digits, which a double holds exactly.
        fields.emplace_back(Value("n"), Value(static_cast<double>(entry.n)));
        fields.emplace_back(Value("status"), Value(entry.status));
        if (!entry.fixed_in.empty()) fields.emplace_back(Value("fixedIn"), Value(entry.fixed_in));
        if (!entry.reply.empty()) fields.emplace_back(Value("reply"), Value(entry.reply));
        fields.emplace_back(Value("install"), Value(entry.install));
        fields.emplace_back(Value("flavor"), Value(entry.flavor));
        fields.emplace_back(Value("at"), Value(whole_seconds(entry.at)));
        tickets.emplace_back(Value(report_id), value_from_table(std::move(fields)));
    }
    top.emplace_back(Value("tickets"), value_from_table(std::move(tickets)));

    // The keys are the union of both maps; the zeros are unused. An install with only a soon-time
    // must still get an entry, and one found in both maps must get a single entry with both
    // fields.
    std::map<std::string, int> install_ids;
    for (const auto& [id, at] : list.polls)
        install_ids[id] = 0;
    for (const auto& [id, at] : list.soon)
        install_ids[id] = 0;
    Entries polls;
    for (const auto& [id, unused] : install_ids) {
        Entries fields;
        if (const auto found = list.polls.find(id); found != list.polls.end())
            fields.emplace_back(Value("at"), Value(whole_seconds(found->second)));
        if (const auto found = list.soon.find(id); found != list.soon.end())
            fields.emplace_back(Value("soon"), Value(whole_seconds(found->second)));
        polls.emplace_back(Value(id), value_from_table(std::move(fields)));
    }
    top.emplace_back(Value("polls"), value_from_table(std::move(polls)));
    return value_from_table(std::move(top));
}

TicketList ticket_list_from_value(const Value& value) {
    TicketList list;
    list.stamp = string_field(value, "stamp");
    list.sum = string_field(value, "sum");
    if (const Value* tickets = table_field_table(value, "tickets")) {
        for (const Entry& item : tickets->as_table()->entries) {
            // The key is the report id, so an entry without a usable one could not be matched to
            // its report.
            if (!item.first.is_string() || item.first.as_string().empty() || !item.second.is_table()) continue;
            TicketListEntry entry;
            entry.ticket = string_field(item.second, "ticket");
            // The stored "n" is not trusted: the number is the ticket's own.
            if (!ticket_number_value(entry.ticket, &entry.n)) continue;
            const std::string status = string_field(item.second, "status");
            if (is_known_status(status)) entry.status = status;
            const std::string fixed_in = string_field(item.second, "fixedIn");
            if (is_fixed_version(fixed_in)) entry.fixed_in = fixed_in;
            entry.reply = clean_ticket_text(string_field(item.second, "reply"));
            entry.install = string_field(item.second, "install");
            const std::string flavor = string_field(item.second, "flavor");
            if (flavor == "era" || flavor == "forever") entry.flavor = flavor;
            const Value* at = table_get(*item.second.as_table(), "at");
            if (finite_number(at)) entry.at = at->as_number();
            list.tickets[item.first.to_string()] = std::move(entry);
        }
    }
    if (const Value* polls = table_field_table(value, "polls")) {
        for (const Entry& item : polls->as_table()->entries) {
            if (!item.first.is_string() || !item.second.is_table()) continue;
            const Table& fields = *item.second.as_table();
            // The two times are taken separately, so a bad "at" does not cost the install its
            // "soon", or the other way round.
            if (const Value* at = table_get(fields, "at"); finite_number(at))
                list.polls[item.first.to_string()] = at->as_number();
            if (const Value* soon = table_get(fields, "soon"); finite_number(soon))
                list.soon[item.first.to_string()] = soon->as_number();
        }
    }
    return list;
}

TicketListRead load_ticket_list(const HubStore& store) {
    TicketListRead read;
    const StoreRead loaded = store.load(ticket_store);
    // A missing store is a normal first start and gives ok with an empty list. Other failures
    // leave ok false, and callers must check it: the list is empty then too, and does not mean
    // that there are no tickets.
    if (loaded.code != store_read_ok && loaded.code != store_missing) {
        read.error =
            "Corvane Hub's own list of ticket numbers could not be read, so nothing is sent (it was left alone).";
        return read;
    }
    read.ok = true;
    read.absent = loaded.code == store_missing;
    if (loaded.code == store_read_ok) read.list = ticket_list_from_value(loaded.table);
    return read;
}

bool save_ticket_list(const HubStore& store, const TicketList& list, bool absent, std::string* error) {
    // The absent flag tells the store whether a file is expected, so it must come from the load
    // this list is based on.
    const StoreOutcome saved = store.save(ticket_store, ticket_list_table(list), absent);
    if (saved.code == 0) return true;
    if (error != nullptr) *error = saved.message;
    return false;
}

// A three-way merge: at_start shows which differences in mine are real changes. A ticket added in
// mine and another added on disk in the meantime both end up in the result.
TicketList merge_ticket_lists(const TicketList& at_start, const TicketList& mine, const TicketList& on_disk) {
    TicketList merged;
    merged.tickets = merge_map_changes(at_start.tickets, mine.tickets, on_disk.tickets);
    merged.polls = merge_map_changes(at_start.polls, mine.polls, on_disk.polls);
    merged.soon = merge_map_changes(at_start.soon, mine.soon, on_disk.soon);
    // The sum describes the content that carried the stamp, so the two are merged as one value.
    // Merged singly, a stamp from one side could end up beside the sum of the other.
    const auto stamp_of = [](const TicketList& list) { return std::make_pair(list.stamp, list.sum); };
    std::tie(merged.stamp, merged.sum) = merge_value_change(stamp_of(at_start), stamp_of(mine), stamp_of(on_disk));
    return merged;
}

bool save_ticket_list_changes(const HubStore& store, const TicketList& at_start, TicketList& mine, std::string* error) {
    // Held until the function returns, so that load, merge and save count as one step; a save by
    // the other instance between the load and the save would be lost.
    const StoreEditGuard guard(store, ticket_store);
    const StoreRead now = store.load(ticket_store);
    // With nothing readable to merge into, the store's own save decides the outcome and supplies
    // the message. Passing false for absent says that a file is there.
    if (!is_read_ok_or_absent(now)) return save_ticket_list(store, mine, false, error);
    TicketList merged = merge_ticket_lists(at_start, mine, ticket_list_from_value(now.table));
    if (!save_ticket_list(store, merged, now.code == store_missing, error)) return false;
    // Reached only after a successful save. On failure mine keeps the caller's changes, so they
    // can be tried again; on success it also holds what the other instance had saved.
    mine = std::move(merged);
    return true;
}

std::vector<TicketPair> tickets_of_flavour(const TicketList& list, std::string_view flavor) {
    // Pointers into the map avoid copying entries that the limit may drop; they stay valid because
    // the list is not changed here.
    std::vector<const std::pair<const std::string, TicketListEntry>*> chosen;
    for (const auto& item : list.tickets) {
        if (item.second.flavor == flavor) chosen.push_back(&item);
    }
    // The map gives report-id order, so a stable sort by number keeps that order for ties.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const auto* a, const auto* b) { return a->second.n > b->second.n; });
    // Cutting after the sort drops the lowest numbers: of 502 tickets, the two oldest are left
    // out.
    if (chosen.size() > tickets_per_flavour) chosen.resize(tickets_per_flavour);
    std::vector<TicketPair> out;
    out.reserve(chosen.size());
    // The cast copies just the TicketEntry part, so the install id, the flavour and the arrival
    // time stay out of the ticket file's data.
    for (const auto* item : chosen)
        out.emplace_back(item->first, static_cast<const TicketEntry&>(item->second));
    return out;
}

}  // namespace lw
