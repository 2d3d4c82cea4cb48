#pragma once

// The Hub's own record of what it sent to the report server or the server refused, so that nothing
// is sent twice even while the game's saved file cannot be marked ("report-sends" in the Hub store),
// and the marks written back into the suite's reports table.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/store/hub_store.h"
#include "core/value/value.h"

namespace lw {

inline constexpr std::string_view report_sends_store = "report-sends";
// The version the hub entry of a reports table names, compared byte for byte.
inline constexpr std::string_view hub_entry_version = "0.9.9.7";
// Error records not sent again for this long are forgotten.
inline constexpr double error_memory_seconds = 34'560'000;

struct ErrorSend {
    double count = 0;
    double at = 0;

    bool operator==(const ErrorSend&) const = default;
};

struct ReportSends {
    // Report id -> time the server took it.
    std::map<std::string, double> sent;
    // Report id -> time it was refused for good.
    std::map<std::string, double> refused;
    // Error key (install id, ":", signature) -> the count last sent and when.
    std::map<std::string, ErrorSend> errors;
    double last_at = 0;
    int last_status = 0;
    std::string last_error;
    int last_sent = 0;
    // Install id -> time of the latest item the server took for it.
    std::map<std::string, double> sent_at;

    bool operator==(const ReportSends&) const = default;
};

// Never fails: parts that do not check are passed over.
ReportSends read_report_sends_entry(const Value& value);
Value report_sends_table(const ReportSends& sends);
StoreOutcome save_report_sends(const HubStore& store, const ReportSends& sends, bool absent);

// A pass posts for minutes between reading the list and saving it, and the other instance's pass
// may save it meanwhile. What this pass changed since `at_start` is laid over the list as it is on
// disk: sent, refused and error records key by key, the latest time sent per install as the later
// of both, and the last try's four fields together.
ReportSends merge_report_sends(const ReportSends& at_start, const ReportSends& mine, const ReportSends& on_disk);
// Under the store's guard: loads the list as it is now, merges into it, saves, and on success gives
// the saved list back in `mine`. A list that cannot be read now is left alone (the save's code 3).
StoreOutcome save_report_sends_changes(const HubStore& store, const ReportSends& at_start, ReportSends& mine);

// Removes error entries older than the memory.
void expire_report_errors(ReportSends& sends, double now);

// What the marking of one saved file's reports table wants, from the table as the pass read it.
struct MarkRequest {
    std::set<std::string> to_mark_sent;
    std::set<std::string> to_mark_refused;
    // Whole seconds.
    double last_sent = 0;
    // The pass may write the hub entry (sending is on).
    bool sending_on = false;
    bool hub_entry_wanted = false;

    std::size_t marks_wanted() const { return to_mark_sent.size() + to_mark_refused.size(); }
    bool wants_anything() const { return marks_wanted() > 0 || hub_entry_wanted; }
};

MarkRequest build_mark_request(const Value& reports_table, const ReportSends& sends, std::string_view install_id,
                               bool sending_on);

// The new "hub" entry of a reports table, or none when the one there says enough already.
std::optional<Value> note_hub_in_reports_db(double last_sent, const Value& reports_table);

struct MarkResult {
    int marks = 0;
    bool hub_changed = false;
};

// The reports table with its marks, or none when nothing changes. Runs on the table as it stands
// in the file now, which may differ from what the pass read.
std::optional<Value> mark_reports_sent(const MarkRequest& request, const ReportSends& sends, const Value& table,
                                       MarkResult* result);

}  // namespace lw
