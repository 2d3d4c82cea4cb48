#include "helper/start/launch_hub.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "helper/run/wakeup_slack.h"
#include "helper/start/pid_text.h"

extern char** environ;

namespace helper {

bool launch_hub(const std::string& own_program, std::int32_t pid) {
    char pid_text[32];
    if (pid_to_text(pid, pid_text, sizeof pid_text) != 0) return false;
    const std::size_t slash = own_program.rfind('/');
    if (own_program.empty() || slash == std::string::npos) return false;
    const std::string hub = own_program.substr(0, slash + 1) + kHubProgramName;
    struct stat st {};
    if (::stat(hub.c_str(), &st) != 0) return false;

    // Everything the go-between needs is made before it exists: it only starts the hub and ends.
    char background[] = "--background";
    char wow_pid[] = "--wow-pid";
    char* argv[] = {const_cast<char*>(hub.c_str()), background, wow_pid, pid_text, nullptr};
    posix_spawnattr_t attributes;
    if (::posix_spawnattr_init(&attributes) != 0) return false;
    // Its own session: a terminal the helper was started from neither stops nor hangs up the hub.
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    const pid_t go_between = ::fork();
    if (go_between == 0) {
        restore_wakeup_slack();
        pid_t hub_pid = 0;
        const int started = ::posix_spawn(&hub_pid, hub.c_str(), nullptr, &attributes, argv, environ);
        ::_exit(started == 0 ? 0 : 1);
    }
    ::posix_spawnattr_destroy(&attributes);
    if (go_between < 0) return false;
    int status = 0;
    while (::waitpid(go_between, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace helper
