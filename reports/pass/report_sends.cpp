/*
 * Turns the Hub's record of sent and refused items into a struct and back, and works out and
 * applies the marks that belong in a saved file's reports table. A pass reads the record, changes
 * its own copy, then saves through a three-way merge that needs the untouched starting copy as
 * well. Marking has two steps: a request is built from the table as first read, then applied to
 * the table as it stands later, with each condition tested again. Both steps take their facts from
 * the record, so a report sent by an earlier pass can still be marked now.
 */
#include "reports/pass/report_sends.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "core/json/json.h"
#include "core/store/store_edit_guard.h"
#include "core/store/store_merge.h"

namespace lw {
namespace {

// A stored number cut to a whole int; 0 for anything a cast could not hold.
int whole_int(const Value* value) {
    if (value == nullptr || !value->is_number()) return 0;
    const double x = value->as_number();
    // The bounds lie one beyond the int limits and are themselves excluded, because the cast drops
    // the fraction: 2147483647.9 still becomes 2147483647, while 2147483648 gives 0. Casting a
    // double outside that range would be undefined behaviour.
    if (!std::isfinite(x) || x <= static_cast<double>(std::numeric_limits<int>::min()) - 1 ||
        x >= static_cast<double>(std::numeric_limits<int>::max()) + 1) {
        return 0;
    }
    return static_cast<int>(x);
}

double number_or_zero(const Value* value) { return value != nullptr && value->is_number() ? value->as_number() : 0; }

// Adds to `out` without clearing it. A missing table adds nothing, and an entry with a wrong key
// or value type is passed over alone, so one bad entry does not cost the others.
void read_times(const Value& store, std::string_view key, std::map<std::string, double>& out) {
    const Value* table = table_field_table(store, key);
    if (table == nullptr) return;
    for (const Entry& entry : table->as_table()->entries) {
        if (entry.first.is_string() && entry.second.is_number())
            out[entry.first.to_string()] = entry.second.as_number();
    }
}

Value times_table(const std::map<std::string, double>& times) {
    Entries entries;
    for (const auto& [key, at] : times)
        entries.emplace_back(Value(key), Value(at));
    return value_from_table(std::move(entries));
}

bool flag_true(const Value& table, std::string_view key) { return json_flag_true(table, key); }

double whole_seconds(double t) { return std::floor(t); }

}  // namespace

ReportSends read_report_sends_entry(const Value& value) {
    ReportSends sends;
    read_times(value, "sent", sends.sent);
    read_times(value, "refused", sends.refused);
    read_times(value, "sentAt", sends.sent_at);
    if (const Value* errors = table_field_table(value, "errors")) {
        for (const Entry& entry : errors->as_table()->entries) {
            if (!entry.first.is_string() || !entry.second.is_table()) continue;
            const Table& fields = *entry.second.as_table();
            // A count or time that is missing or not a number becomes 0 and the entry is kept.
            // With time 0 it counts as very old, so expire_report_errors drops it once `now`
            // exceeds the memory span.
            sends.errors[entry.first.to_string()] =
                ErrorSend{number_or_zero(table_get(fields, "count")), number_or_zero(table_get(fields, "at"))};
        }
    }
    if (const Value* last = table_field_table(value, "last")) {
        const Table& fields = *last->as_table();
        sends.last_at = number_or_zero(table_get(fields, "at"));
        sends.last_status = whole_int(table_get(fields, "status"));
        sends.last_sent = whole_int(table_get(fields, "sent"));
        sends.last_error = string_field(*last, "error");
    }
    return sends;
}

// Writes the keys that read_report_sends_entry looks up, so the two must change together. An empty
// `sent_at` is left out, which reads back as an empty map.
Value report_sends_table(const ReportSends& sends) {
    Entries top;
    top.emplace_back(Value("sent"), times_table(sends.sent));
    top.emplace_back(Value("refused"), times_table(sends.refused));
    Entries errors;
    for (const auto& [key, send] : sends.errors) {
        Entries fields;
        fields.emplace_back(Value("count"), Value(send.count));
        fields.emplace_back(Value("at"), Value(send.at));
        errors.emplace_back(Value(key), value_from_table(std::move(fields)));
    }
    top.emplace_back(Value("errors"), value_from_table(std::move(errors)));
    Entries last;
    last.emplace_back(Value("at"), Value(sends.last_at));
    last.emplace_back(Value("status"), Value(sends.last_status));
    last.emplace_back(Value("sent"), Value(sends.last_sent));
    if (!sends.last_error.empty()) last.emplace_back(Value("error"), Value(sends.last_error));
    top.emplace_back(Value("last"), value_from_table(std::move(last)));
    if (!sends.sent_at.empty()) top.emplace_back(Value("sentAt"), times_table(sends.sent_at));
    return value_from_table(std::move(top));
}

StoreOutcome save_report_sends(const HubStore& store, const ReportSends& sends, bool absent) {
    return store.save(report_sends_store, report_sends_table(sends), absent);
}

ReportSends merge_report_sends(const ReportSends& at_start, const ReportSends& mine, const ReportSends& on_disk) {
    ReportSends merged;
    merged.sent = merge_map_changes(at_start.sent, mine.sent, on_disk.sent);
    merged.refused = merge_map_changes(at_start.refused, mine.refused, on_disk.refused);
    merged.errors = merge_map_changes(at_start.errors, mine.errors, on_disk.errors);
    merged.sent_at = merge_map_changes(at_start.sent_at, mine.sent_at, on_disk.sent_at);
    // The key-by-key merge alone could move a time backwards. If this pass recorded 500 for an
    // install and the other instance has already saved 700, 700 stays.
    for (auto& [install, latest] : merged.sent_at) {
        const auto there = on_disk.sent_at.find(install);
        if (there != on_disk.sent_at.end()) latest = std::max(latest, there->second);
    }
    // Joined into one value so that the merge picks all four from the same try; field by field,
    // one pass's status could end up beside another's error text. The order here must match the
    // std::tie below.
    const auto last_of = [](const ReportSends& s) {
        return std::make_tuple(s.last_at, s.last_status, s.last_error, s.last_sent);
    };
    std::tie(merged.last_at, merged.last_status, merged.last_error, merged.last_sent) =
        merge_value_change(last_of(at_start), last_of(mine), last_of(on_disk));
    return merged;
}

StoreOutcome save_report_sends_changes(const HubStore& store, const ReportSends& at_start, ReportSends& mine) {
    // Taken before the load and held until the return, so that load, merge and save form one step
    // for everyone who uses the guard.
    const StoreEditGuard guard(store, report_sends_store);
    const StoreRead now = store.load(report_sends_store);
    // Nothing can be merged with an unreadable list, so the save is called with `absent` false and
    // its outcome goes back to the caller. `mine` stays as it was.
    if (!is_read_ok_or_absent(now)) return save_report_sends(store, mine, false);
    ReportSends merged = merge_report_sends(at_start, mine, read_report_sends_entry(now.table));
    const StoreOutcome saved = save_report_sends(store, merged, now.code == store_missing);
    // After a failed save `mine` still holds just this pass's view, so the same `at_start` remains
    // the right base for another attempt.
    if (saved.code == 0) mine = std::move(merged);
    return saved;
}

void expire_report_errors(ReportSends& sends, double now) {
    // An entry exactly at the cut-off stays. The span is 400 days: with `now` at 100,000,000,
    // entries before 65,440,000 go. Sent and refused reports are not expired here.
    std::erase_if(sends.errors, [now](const auto& item) { return item.second.at < now - error_memory_seconds; });
}

MarkRequest build_mark_request(const Value& reports_table, const ReportSends& sends, std::string_view install_id,
                               bool sending_on) {
    MarkRequest request;
    request.sending_on = sending_on;
    // Starts from the install's own latest time and is raised by every recorded report found in
    // this table, including those already marked sent.
    double last = 0;
    if (const auto found = sends.sent_at.find(std::string(install_id)); found != sends.sent_at.end())
        last = found->second;
    if (const Value* reports = table_field_table(reports_table, "reports")) {
        for (const Entry& entry : reports->as_table()->entries) {
            const std::string id = string_field(entry.second, "id");
            if (id.empty()) continue;
            const auto sent = sends.sent.find(id);
            if (sent != sends.sent.end()) last = std::max(last, sent->second);
            // The sent list wins: an id in both lists is marked sent, not refused. A report
            // already flagged sent lands in neither set.
            if (sent != sends.sent.end() && !flag_true(entry.second, "sent")) {
                request.to_mark_sent.insert(id);
            } else if (sends.refused.count(id) != 0 && !flag_true(entry.second, "sent") &&
                       !flag_true(entry.second, "refused")) {
                request.to_mark_refused.insert(id);
            }
        }
    }
    request.last_sent = whole_seconds(last);
    // A trial run against the table as read; only whether an entry results matters. The entry
    // itself is built again when the marks are applied.
    request.hub_entry_wanted = sending_on && note_hub_in_reports_db(request.last_sent, reports_table).has_value();
    return request;
}

std::optional<Value> note_hub_in_reports_db(double last_sent, const Value& reports_table) {
    const Value* hub = table_field_table(reports_table, "hub");
    const bool installed = hub != nullptr && flag_true(*hub, "installed");
    const bool current = hub != nullptr && string_field(*hub, "version") == hub_entry_version;
    double stored_last = 0;
    if (hub != nullptr) stored_last = number_or_zero(table_get(*hub->as_table(), "lastSent"));
    // A stored time equal to or later than `last_sent` is good enough: stored 1000 against 900
    // needs no change, stored 900 against 1000 does.
    if (installed && current && !(stored_last < last_sent)) return std::nullopt;

    // Starts from the existing entry's fields, so those not set below survive.
    Value entry = value_from_table(hub != nullptr ? copy_table_entries(*hub->as_table()) : Entries{});
    Table& table = *entry.as_table();
    table_set(table, Value("installed"), Value(true));
    table_set(table, Value("version"), Value(hub_entry_version));
    // The stored time only moves forward. If just the version is out of date, with 1000 stored and
    // 900 given, the version is renewed and 1000 stays.
    if (stored_last < last_sent) table_set(table, Value("lastSent"), Value(last_sent));
    return entry;
}

// Edits copies at each level and leaves `table` as it was. `result`, when given, is filled on
// every path, including those that return none.
std::optional<Value> mark_reports_sent(const MarkRequest& request, const ReportSends& sends, const Value& table,
                                       MarkResult* result) {
    MarkResult counted;
    const Table* current = table.as_table();
    if (current == nullptr) {
        if (result != nullptr) *result = counted;
        return std::nullopt;
    }
    Value out = value_from_table(copy_table_entries(*current));
    Table& changed = *out.as_table();
    // Decided from the table in hand, not from `hub_entry_wanted`, which described the earlier
    // reading.
    if (request.sending_on) {
        if (std::optional<Value> hub = note_hub_in_reports_db(request.last_sent, table)) {
            table_set(changed, Value("hub"), std::move(*hub));
            counted.hub_changed = true;
        }
    }
    if (const Value* reports = table_field_table(table, "reports")) {
        Value marked = value_from_table(copy_table_entries(*reports->as_table()));
        for (Entry& entry : marked.as_table()->entries) {
            if (!entry.second.is_table()) continue;
            const std::string id = string_field(entry.second, "id");
            // The flags are tested again because the file may have gained the mark since the
            // request was built. Reports without an id do not match, as build_mark_request leaves
            // empty ids out.
            if (request.to_mark_sent.count(id) != 0 && !flag_true(entry.second, "sent")) {
                Value copy = value_from_table(copy_table_entries(*entry.second.as_table()));
                table_set(*copy.as_table(), Value("sent"), Value(true));
                const auto sent = sends.sent.find(id);
                table_set(*copy.as_table(), Value("sentAt"),
                          Value(whole_seconds(sent != sends.sent.end() ? sent->second : 0)));
                entry.second = std::move(copy);
                // Counts entries, not ids: two entries sharing one id give 2 marks, although
                // `marks_wanted` counted 1.
                ++counted.marks;
            } else if (request.to_mark_refused.count(id) != 0 && !flag_true(entry.second, "sent") &&
                       !flag_true(entry.second, "refused")) {
                Value copy = value_from_table(copy_table_entries(*entry.second.as_table()));
                table_set(*copy.as_table(), Value("refused"), Value(true));
                entry.second = std::move(copy);
                ++counted.marks;
            }
        }
        // Without a mark the copied list is dropped and the original "reports" value stays in the
        // output.
        if (counted.marks > 0) table_set(changed, Value("reports"), std::move(marked));
    }
    if (result != nullptr) *result = counted;
    if (counted.marks == 0 && !counted.hub_changed) return std::nullopt;
    return out;
}

}  // namespace lw
