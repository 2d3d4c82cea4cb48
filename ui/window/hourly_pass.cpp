/*
 * Runs the pass or queues itself again with one try fewer, handing both functions on.
 */
#include "ui/window/hourly_pass.h"

#include <utility>

#include "ui/window/window_helpers.h"

namespace hubui {

void hourly_pass(QObject* owner, int tries, int retry_ms, std::function<bool()> must_wait, std::function<void()> run) {
    if (!must_wait || !must_wait()) {
        if (run) run();
        return;
    }
    // With tries at 2, must_wait is asked at most three times: now and after each of two waits.
    if (tries <= 0) return;
    run_later(owner, retry_ms,
              [owner, tries, retry_ms, must_wait = std::move(must_wait), run = std::move(run)]() mutable {
                  hourly_pass(owner, tries - 1, retry_ms, std::move(must_wait), std::move(run));
              });
}

}  // namespace hubui
