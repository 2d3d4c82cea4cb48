/*
 * Decides whether one anonymous count may be posted, posts it and records the outcome in a single
 * stored record. parse_install_ping_state and install_ping_state_table translate that record, and
 * the setters change it by loading, editing and saving under a StoreEditGuard. try_install_ping
 * takes the guard twice with the post in between. The stored "trying" flag covers that gap, so it
 * has to be saved before the post and cleared only once the result is known.
 */
#include "reports/install_count/install_ping.h"

#include <cmath>
#include <limits>

#include "core/net/address_rule.h"
#include "core/net/server_hosts.h"
#include "core/store/store_edit_guard.h"

namespace lw {
namespace {

constexpr std::string_view could_not_read = "Corvane Hub's install count file could not be read; it was left alone";

// A missing key or a value of another kind leaves `out` as it was, so the default of the struct
// field survives.
void take_bool(const Table& table, std::string_view key, bool& out) {
    const Value* value = table_get(table, key);
    if (value != nullptr && value->is_bool()) out = value->as_bool();
}

void take_number(const Table& table, std::string_view key, double& out) {
    const Value* value = table_get(table, key);
    if (value != nullptr && value->is_number()) out = value->as_number();
}

// Cut to a whole int; a number no int can hold leaves the default.
void take_int(const Table& table, std::string_view key, int& out) {
    const Value* value = table_get(table, key);
    if (value == nullptr || !value->is_number()) return;
    // The range test has to come before the cast, because converting a double that does not fit an
    // int is undefined. 2147483647.9 is cut to 2147483647 and kept; 2147483648 is passed over.
    const double x = std::trunc(value->as_number());
    if (!std::isfinite(x) || x < static_cast<double>(std::numeric_limits<int>::min()) ||
        x > static_cast<double>(std::numeric_limits<int>::max())) {
        return;
    }
    out = static_cast<int>(x);
}

InstallPingOutcome outcome(int code, std::string_view reason) { return {code, 0, 0, std::string(reason)}; }

StoreOutcome save_state(const HubStore& store, const InstallPingState& state, bool expect_absent) {
    return store.save(install_ping_store, install_ping_state_table(state), expect_absent);
}

// Reads, changes and saves; a store that was absent is saved only while it still is.
template <typename Change>
StoreOutcome change_state(const HubStore& store, Change change) {
    // Taken before the load, so that no other guarded edit can fall between the load and the save
    // and be overwritten.
    const StoreEditGuard guard(store, install_ping_store);
    const StoreRead read = store.load(install_ping_store);
    // Returning here keeps an unreadable store from being replaced by a record made of defaults.
    if (!is_read_ok_or_absent(read)) return {read.code, std::string(could_not_read)};
    InstallPingState state = parse_install_ping_state(read.table);
    change(state);
    return save_state(store, state, read.code == store_missing);
}

bool is_version_text(std::string_view version) {
    if (version.empty() || version.size() > 32) return false;
    for (const char c : version) {
        if (c != '.' && (c < '0' || c > '9')) return false;
    }
    return true;
}

}  // namespace

InstallPingState parse_install_ping_state(const Value& table) {
    InstallPingState state;
    const Table* fields = table.as_table();
    // The defaults have `send` on but the notice unanswered, so a record that is no table still
    // cannot lead to a post.
    if (fields == nullptr) return state;
    take_bool(*fields, "noticeDismissed", state.notice_dismissed);
    take_bool(*fields, "send", state.send);
    take_bool(*fields, "sent", state.sent);
    take_bool(*fields, "trying", state.trying);
    take_number(*fields, "sentAt", state.sent_at);
    take_number(*fields, "lastTry", state.last_try);
    take_int(*fields, "lastStatus", state.last_status);
    take_int(*fields, "tries", state.tries);
    return state;
}

Value install_ping_state_table(const InstallPingState& state) {
    Entries entries;
    entries.emplace_back(Value("noticeDismissed"), Value(state.notice_dismissed));
    entries.emplace_back(Value("send"), Value(state.send));
    entries.emplace_back(Value("sent"), Value(state.sent));
    entries.emplace_back(Value("trying"), Value(state.trying));
    // A time of 0 is left out, and parsing a record without the key gives 0 again, so the round
    // trip loses nothing.
    if (state.sent_at > 0) entries.emplace_back(Value("sentAt"), Value(state.sent_at));
    if (state.last_try > 0) entries.emplace_back(Value("lastTry"), Value(state.last_try));
    entries.emplace_back(Value("lastStatus"), Value(static_cast<double>(state.last_status)));
    entries.emplace_back(Value("tries"), Value(static_cast<double>(state.tries)));
    return value_from_table(std::move(entries));
}

InstallPingState read_install_ping_state(const HubStore& store, int* read_code) {
    const StoreRead read = store.load(install_ping_store);
    if (read_code != nullptr) *read_code = read.code;
    if (!is_read_ok_or_absent(read)) return {};
    return parse_install_ping_state(read.table);
}

bool install_notice_pending(const HubStore& store) {
    int code = 0;
    const InstallPingState state = read_install_ping_state(store, &code);
    // The code must be tested too: an unreadable store also yields the defaults, which look like
    // an unanswered notice.
    return code <= store_missing && !state.notice_dismissed;
}

StoreOutcome save_install_notice_answer(const HubStore& store, bool yes) {
    // Both fields go into one save, so the notice is never stored as answered with an older choice
    // beside it.
    return change_state(store, [yes](InstallPingState& state) {
        state.notice_dismissed = true;
        state.send = yes;
    });
}

StoreOutcome save_install_count_choice(const HubStore& store, bool on) {
    // The notice flag stays as it is, so switching the count on before the notice is answered
    // still ends in code 1.
    return change_state(store, [on](InstallPingState& state) { state.send = on; });
}

std::string install_ping_body(std::string_view version, std::string_view os) {
    if (!is_version_text(version) || (os != "mac" && os != "windows")) return {};
    // Neither text needs escaping: digits and dots, and one of two fixed words.
    std::string body = "{\"event\":\"install\",\"version\":\"";
    body += version;
    body += "\",\"os\":\"";
    body += os;
    body += "\"}";
    return body;
}

std::string_view install_ping_os() { return "linux"; }

bool install_count_sent_by_this_build() { return !install_ping_body(install_count_version, install_ping_os()).empty(); }

std::string install_count_endpoint() { return "https://" + std::string(install_count_host()) + "/v1/install"; }

InstallPingOutcome try_install_ping(const HubStore& store, IReportPoster* poster, double now, std::string_view url,
                                    std::string_view version, std::string_view os) {
    // Built early but tested only after the stored state, so the stored reasons win: a build
    // without a body whose user switched the count off gets code 2, not 4.
    const std::string body = install_ping_body(version, os);
    {
        // The look and the mark of the try are one step: two instances that both looked before
        // either marked would both send the count.
        const StoreEditGuard guard(store, install_ping_store);
        const StoreRead read = store.load(install_ping_store);
        if (!is_read_ok_or_absent(read)) return outcome(0, "the install count file could not be read");
        // Each return from here down to the mark leaves the store untouched, so a declined call
        // does not raise `tries`.
        InstallPingState state = parse_install_ping_state(read.table);
        if (state.sent) return outcome(3, "the install count was sent before");
        if (state.trying) return outcome(3, "an earlier try's outcome was never written down, so it counts as sent");
        if (!state.notice_dismissed) return outcome(1, "the notice has not been answered");
        if (!state.send) return outcome(2, "the install count is switched off");
        if (body.empty()) return outcome(4, "not a Mac or Windows build");
        if (!is_install_count_url(url)) return outcome(5, "the address is not the install count's server");
        if (poster == nullptr) return outcome(6, "nothing to send it with");

        // Written down before the post: should the program end during it, the count stays sent.
        state.trying = true;
        state.last_try = now;
        state.tries += 1;
        // Reaching this save needs an answered notice, which the defaults lack. The record was
        // therefore in the store, and the save does not expect an absent one.
        if (save_state(store, state, false).code != 0) {
            return outcome(7, "the install count file could not be written, so nothing was sent");
        }
    }

    // Not under the guard: the other instance's changes of the choice must not wait for the server.
    const HttpResult result = poster->post_anonymous(std::string(url), body);
    InstallPingOutcome done;
    done.posted = 1;
    done.status = result.status;
    // The stored record still has `trying` set when this is used, so the next call stops at code 3
    // instead of posting again. `posted` stays 1.
    const auto not_written_down = [&done] {
        done.code = 7;
        done.reason = "the outcome could not be written down, so it counts as sent";
        return done;
    };

    const StoreEditGuard guard(store, install_ping_store);
    // Loaded afresh because the user's choice may have changed during the post; saving the earlier
    // copy would undo that change.
    const StoreRead again = store.load(install_ping_store);
    if (again.code != store_read_ok) return not_written_down();
    InstallPingState state = parse_install_ping_state(again.table);
    // Cleared for a failed status as well: after a 503 neither `trying` nor `sent` is set, the
    // code is 8, and a later call may post again.
    state.trying = false;
    state.last_status = result.status;
    const bool took_it = result.status >= 200 && result.status <= 299;
    if (took_it) {
        state.sent = true;
        state.sent_at = now;
    }
    // Even an accepted count ends in code 7 when this save fails, since the store still says
    // `trying`.
    if (save_state(store, state, false).code != 0) return not_written_down();
    if (took_it) {
        done.code = 9;
        done.reason = "the install count was sent";
    } else {
        done.code = 8;
        done.reason = "no answer yet; tried again at a later launch";
    }
    return done;
}

}  // namespace lw
