#pragma once

// The helper's waits may end late by a tolerable delay, so that the kernel can wake the machine for
// several timers at once. The hub it starts must not inherit that slack.

namespace helper {

// Lets this thread's timed waits end up to `ms` late (nothing for 0 or less). The slack the helper
// started with is kept for restore_wakeup_slack.
void allow_late_wakeups(int ms);
// Puts back the slack the helper started with; called in a new process before it starts the hub.
void restore_wakeup_slack();

}  // namespace helper
