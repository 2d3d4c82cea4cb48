#pragma once

// A timed pass that waits while the window is held: tried at once, and while it must wait, again
// every retry_ms milliseconds at most `tries` more times; then dropped until its next trigger.

#include <functional>

class QObject;

namespace hubui {

// Nothing runs once the owner is gone.
void hourly_pass(QObject* owner, int tries, int retry_ms, std::function<bool()> must_wait, std::function<void()> run);

}  // namespace hubui
