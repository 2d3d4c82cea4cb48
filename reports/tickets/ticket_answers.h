#pragma once

// The report server's two answers that carry ticket data, and the address of a status lookup.
// Answers come from the network: any size or shape is read without failing, and only what checks
// is taken.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

// Answers longer than this are not read at all.
inline constexpr std::size_t ticket_answer_max_bytes = 65'536;
// A status answer with more tickets than this is refused whole.
inline constexpr std::size_t status_answer_max_items = 200;

// One ticket of a status answer, checked: a ticket number, a known status, a fixed version of
// digits and dots or none, a cleaned reply.
struct StatusItem {
    std::string ticket;
    std::string status;
    std::string fixed_in;
    std::string reply;

    bool operator==(const StatusItem&) const = default;
};

// The answer to a report post: {"tickets": {report id: ticket number, ...}}. Only ids that were
// in the post and ticket numbers of the right form are taken; anything else gives nothing.
std::map<std::string, std::string> parse_ticket_answer(std::string_view body, const std::vector<std::string>& sent_ids);

// The answer to a status lookup: {"tickets": [{"ticket", "status", "fixedIn", "reply"}, ...]}.
// None when the answer as a whole cannot be used; elements that do not check are passed over.
std::optional<std::vector<StatusItem>> parse_status_answer(std::string_view body);

// The origin of the report address (own server, checked) + "/v1/status/" + the install id
// (checked); none when either does not check.
std::optional<std::string> status_url(std::string_view report_address, std::string_view install_id);

}  // namespace lw
