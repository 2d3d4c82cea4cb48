/*
 * Reads the report server's two JSON answers and builds the address for a status lookup. Both
 * parsers limit the body size before parsing, fetch the "tickets" table through tickets_member,
 * and then check members one at a time. They fail differently: parse_ticket_answer returns an
 * empty map, while parse_status_answer returns none for an unusable answer, so that an empty list
 * stays a valid result. status_url checks its inputs and its own result.
 */
#include "reports/tickets/ticket_answers.h"

#include "core/json/json.h"
#include "core/net/address_rule.h"
#include "reports/tickets/ticket_list.h"

namespace lw {
namespace {

// The "tickets" member of a JSON object answer, or null.
const Value* tickets_member(const std::optional<Value>& answer) {
    // The returned pointer leads into the parsed answer, so callers keep the optional in a named
    // variable for as long as they read from it.
    if (!answer || !answer->is_table()) return nullptr;
    const Value* tickets = table_get(*answer->as_table(), "tickets");
    return tickets != nullptr && tickets->is_table() ? tickets : nullptr;
}

}  // namespace

std::map<std::string, std::string> parse_ticket_answer(std::string_view body,
                                                       const std::vector<std::string>& sent_ids) {
    std::map<std::string, std::string> out;
    if (body.empty() || body.size() > ticket_answer_max_bytes) return out;
    const std::optional<Value> answer = parse_json(body);
    const Value* tickets = tickets_member(answer);
    if (tickets == nullptr) return out;
    for (const Entry& member : tickets->as_table()->entries) {
        // One bad member is skipped without losing the others. An array in place of the object has
        // number keys, so its elements are passed over here.
        if (!member.first.is_string() || !member.second.is_string()) continue;
        const std::string_view id = member.first.as_string();
        bool sent = false;
        for (const std::string& sent_id : sent_ids) {
            if (sent_id == id) {
                sent = true;
                break;
            }
        }
        // The id must be one that was sent, so an answer cannot add tickets for other reports. The
        // null argument asks for a check of the form alone.
        if (!sent || !ticket_number_value(member.second.as_string(), nullptr)) continue;
        out[std::string(id)] = member.second.to_string();
    }
    return out;
}

std::optional<std::vector<StatusItem>> parse_status_answer(std::string_view body) {
    if (body.empty() || body.size() > ticket_answer_max_bytes) return std::nullopt;
    const std::optional<Value> answer = parse_json(body);
    const Value* tickets = tickets_member(answer);
    if (tickets == nullptr) return std::nullopt;
    const Entries& elements = tickets->as_table()->entries;
    // Too many elements refuse the answer as a whole; nothing is cut down to the first 200.
    if (elements.size() > status_answer_max_items) return std::nullopt;
    // An object with named members in place of the array refuses the whole answer.
    for (const Entry& element : elements) {
        // Arrays and objects both parse to tables, and array elements are the ones with number
        // keys. This runs as a separate loop so that no item is taken before the shape is known to
        // be right.
        if (!element.first.is_number()) return std::nullopt;
    }
    std::vector<StatusItem> items;
    for (const Entry& element : elements) {
        if (!element.second.is_table()) continue;
        StatusItem item;
        item.ticket = string_field(element.second, "ticket");
        item.status = string_field(element.second, "status");
        if (!ticket_number_value(item.ticket, nullptr) || !is_known_status(item.status)) continue;
        // A missing "fixedIn" is fine and leaves the field empty, but one that is present with the
        // wrong type or form drops the element, status and reply included.
        if (const Value* fixed_in = table_get(*element.second.as_table(), "fixedIn")) {
            if (!fixed_in->is_string() || !is_fixed_version(fixed_in->as_string())) continue;
            item.fixed_in = fixed_in->to_string();
        }
        item.reply = clean_ticket_text(string_field(element.second, "reply"));
        items.push_back(std::move(item));
    }
    return items;
}

std::optional<std::string> status_url(std::string_view report_address, std::string_view install_id) {
    // An install id holds only letters and digits, so it cannot add a slash, a query or a fragment
    // to the path built below.
    if (!is_own_server_url(report_address) || !is_install_id(install_id)) return std::nullopt;
    std::string_view origin = report_address;
    const std::size_t scheme = report_address.find("://");
    // The search for the end of the host must start behind the scheme's own slashes. With a
    // five-letter scheme, "://" is found at 5 and the search starts at 8. If no "/", "?" or "#"
    // follows, the address is used whole as the origin.
    const std::size_t from = scheme == std::string_view::npos ? 2 : scheme + 3;
    if (report_address.size() >= 3 && from < report_address.size()) {
        const std::size_t cut = report_address.find_first_of("/?#", from);
        if (cut != std::string_view::npos) origin = report_address.substr(0, cut);
    }
    std::string url = std::string(origin) + "/v1/status/" + std::string(install_id);
    // The joined text is checked again as one address, because the first check covered only the
    // report address it was cut from.
    if (!is_own_server_url(url)) return std::nullopt;
    return url;
}

}  // namespace lw
