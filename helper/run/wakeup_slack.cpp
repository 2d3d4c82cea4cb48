#include "helper/run/wakeup_slack.h"

#include <sys/prctl.h>

namespace helper {
namespace {

// The slack before the helper changed it; 0 while unchanged.
long g_started_with = 0;

}  // namespace

void allow_late_wakeups(int ms) {
    if (ms <= 0) return;
    if (g_started_with == 0) {
        const int now = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
        if (now <= 0) return;
        g_started_with = now;
    }
    ::prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(ms) * 1000000UL, 0, 0, 0);
}

void restore_wakeup_slack() {
    // Not 0: that resets to the "default" a child takes from its parent's current slack, which is
    // the helper's long one.
    if (g_started_with > 0) ::prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(g_started_with), 0, 0, 0);
}

}  // namespace helper
