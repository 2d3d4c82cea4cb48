#pragma once

// What leaves the machine of one problem report or error record. The in-game suite collects them
// in its reports table; before anything is posted each becomes a new table holding only the keys
// the report server takes, with the player reduced to faction and level, the credit line cleaned
// and shortened, and the account name masked in every string and key at every depth.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/saved/saved_vars_file.h"
#include "core/value/value.h"

namespace lw {

// An item whose JSON is longer than this is refused on the spot and never posted.
inline constexpr std::size_t report_item_max_bytes = 65'536;
// What replaces the account name wherever it appears.
inline constexpr std::string_view account_marker = "<account>";
// The sender named in every post body, and the poster's user agent.
inline constexpr std::string_view report_sender_name = "corvane-hub/0.9.0";

inline constexpr std::array<std::string_view, 20> allowed_report_keys = {
    "id",   "kind",   "schema", "created", "installId", "reason",   "reasonText", "note",     "credit",     "addon",
    "game", "player", "where",  "plan",    "step",      "questLog", "route",      "settings", "breadcrumb", "errors"};
inline constexpr std::array<std::string_view, 12> allowed_error_keys = {
    "sig", "kind", "count", "first", "last", "msg", "where", "stack", "crumbs", "version", "game", "flavor"};

struct ReportItem {
    bool is_report = true;
    // A report's id; for an error the install id, ":" and the signature.
    std::string key;
    // An error's count; 0 for a report.
    double count = 0;
    // The item's JSON text, exactly as it goes into the body.
    std::string json;
    // A report's install id; empty for an error.
    std::string install_id;
    // "era" or "forever" for a report; empty for an error.
    std::string flavor;
    // A report's id as the server sees it (masked like everything else), which its answer names.
    std::string sent_id;

    bool operator==(const ReportItem&) const = default;
};

// A new table with the entries of `source` (a table) whose string key is in `keys`, in the order
// of `keys`; nested tables are shared. Empty when nothing matches or the source is no table.
Value copy_allowed_keys(const Value& source, const std::string_view* keys, std::size_t count);
// {faction, level} of the report's "player" (each only when a string or number); none when
// neither is there or it is no table.
std::optional<Value> report_faction_fields(const Value& player);
// The credit line: invalid bytes, control characters and text-direction marks dropped, blanks
// trimmed, at most 40 characters; none when no string or nothing is left.
std::optional<std::string> utf8_clean_text(const Value& credit);
// Every occurrence of the account name replaced by "<account>", left to right, case-sensitive;
// names of 2 bytes or fewer mask nothing.
std::string mask_account_name(std::string_view text, std::string_view account);
// A copy with mask_account_name applied to every string, keys too, at every depth.
Value mask_account_names(const Value& value, std::string_view account);
// Removes every entry with that string key; number keys are never removed.
void erase_table_key(Table& table, std::string_view key);

// The item of one entry of the reports table (a table with a non-empty string "id").
ReportItem make_report_item(const Value& report, std::string_view file_install_id, const SavedVarsFile& file);
// The signature and count an error record is known by (no JSON made).
struct ErrorKey {
    std::string sig;
    double count = 1;
};
ErrorKey error_key_of(const Value& entry_key, const Value& record);
// The item of one entry of the errors table whose value is a table.
ReportItem make_error_item(const Value& entry_key, const Value& record, std::string_view file_install_id,
                           const SavedVarsFile& file);

// The JSON text of an item table: objects keep their entry order (a table keyed 1..n is an array),
// no whitespace. The report server reads the keys in the order they were chosen.
std::string item_json_text(const Value& value);

// {"schema":1,"sender":"corvane-hub/0.9.0","items":[...]} with the items' JSON in order.
std::string report_body(const std::vector<ReportItem>& items);
// The length report_body would give, without making it.
std::size_t report_body_size(std::size_t item_count, std::size_t json_bytes);

}  // namespace lw
