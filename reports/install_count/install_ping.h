#pragma once

// The one anonymous install count: whether it may be sent, the post itself, and what is kept of it
// in the Hub store "install-ping". It is sent at most once per data folder and only after the user
// agreed; a try whose outcome could not be written down counts as sent, so a count never goes out
// twice. Nothing here is shown: the window reads the state for its Settings line.

#include <string>
#include <string_view>

#include "core/store/hub_store.h"
#include "core/value/value.h"
#include "reports/net/report_poster.h"

namespace lw {

inline constexpr std::string_view install_ping_store = "install-ping";
// The version text the count carries.
inline constexpr std::string_view install_count_version = "0.9.9.7";

// The stored record, in the store's key order.
struct InstallPingState {
    bool notice_dismissed = false;  // "noticeDismissed": the notice was answered
    bool send = true;               // "send": the user agreed (or switched it on later)
    bool sent = false;              // "sent": the server took it; final
    bool trying = false;            // "trying": a post may have reached the server
    double sent_at = 0;             // "sentAt", Unix seconds; kept only when above 0
    double last_try = 0;            // "lastTry", Unix seconds; kept only when above 0
    int last_status = 0;            // "lastStatus": the HTTP status of the last post
    int tries = 0;                  // "tries": posts made so far

    bool operator==(const InstallPingState&) const = default;
};

struct InstallPingOutcome {
    // 0 unreadable, 1 not answered, 2 switched off, 3 sent before, 4 no body for this build,
    // 5 address refused, 6 no poster, 7 not written down, 8 no answer yet, 9 sent.
    int code = 0;
    int posted = 0;  // 1 once the post was made
    int status = 0;  // the post's HTTP status; 0 when none
    std::string reason;
};

// Each field from its key when the key holds a value of its kind; the default otherwise.
InstallPingState parse_install_ping_state(const Value& table);
Value install_ping_state_table(const InstallPingState& state);

// The stored state, or the defaults when the store is absent or cannot be read; the load's code
// (0 read, 1 absent, 2 or above unreadable) goes to `read_code` when given.
InstallPingState read_install_ping_state(const HubStore& store, int* read_code = nullptr);

// True when the store is readable (or absent) and the notice was not answered yet.
bool install_notice_pending(const HubStore& store);

// The notice's answer: answered, and sent or not as the user chose. An unreadable store is left
// alone and its read code comes back.
StoreOutcome save_install_notice_answer(const HubStore& store, bool yes);
// The Settings switch: only whether to send changes.
StoreOutcome save_install_count_choice(const HubStore& store, bool on);

// {"event":"install","version":<version>,"os":<os>} without whitespace; empty unless the version
// is 1 to 32 digits and dots and the system is "mac" or "windows".
std::string install_ping_body(std::string_view version, std::string_view os);

// The system this build runs on, as the count would name it. This build runs on Linux, and the
// count never names a system it does not run on: "linux" has no body, so nothing is sent.
std::string_view install_ping_os();

// True when this build would send a count at all (its system is one the count may name).
bool install_count_sent_by_this_build();

// "https://" + the install-count server + "/v1/install".
std::string install_count_endpoint();

// Decides, records the try, posts and records the result; see InstallPingOutcome for the codes.
// Runs on a worker; the poster may be null.
InstallPingOutcome try_install_ping(const HubStore& store, IReportPoster* poster, double now, std::string_view url,
                                    std::string_view version, std::string_view os);

}  // namespace lw
