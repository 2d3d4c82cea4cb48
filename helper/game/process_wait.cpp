#include "helper/game/process_wait.h"

#include <poll.h>

#include <cerrno>
#include <climits>

namespace helper {

int wait_for_process(std::int64_t handle) {
    if (handle < 0 || handle > INT_MAX) return -1;
    pollfd p{static_cast<int>(handle), POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&p, 1, -1);
        if (ready < 0 && errno == EINTR) continue;
        // A process handle becomes readable when the process ends; anything else is a failed wait.
        return ready == 1 && (p.revents & POLLIN) != 0 ? 0 : -1;
    }
}

}  // namespace helper
