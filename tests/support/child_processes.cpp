#include "tests/support/child_processes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace lw::test {
namespace {

void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

int reap(pid_t pid) {
    int status = -1;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// A parent that dies (a test timeout) takes the child along.
void die_with(pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(2);
}

[[noreturn]] void finish(const std::function<bool()>& body) {
    bool ok = false;
    try {
        ok = body();
    } catch (...) {
    }
    ::_exit(ok ? 0 : 1);
}

}  // namespace

int run_in_child_processes(int count, const std::function<bool(int index)>& body) {
    int gate[2];
    if (::pipe(gate) != 0) return 0;
    const pid_t parent = ::getpid();
    std::vector<pid_t> children;
    for (int index = 0; index < count; ++index) {
        const pid_t pid = ::fork();
        if (pid < 0) break;
        if (pid == 0) {
            die_with(parent);
            ::close(gate[1]);
            // The gate opens when the parent closes its end: every child has been made by then.
            char byte = 0;
            while (::read(gate[0], &byte, 1) < 0 && errno == EINTR) {
            }
            finish([&] { return body(index); });
        }
        children.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    int succeeded = 0;
    for (const pid_t pid : children) {
        const int status = reap(pid);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++succeeded;
    }
    return static_cast<int>(children.size()) == count ? succeeded : 0;
}

HoldingChild::HoldingChild(const std::function<bool()>& body) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        die_with(parent);
        ::close(ready[0]);
        bool ok = false;
        try {
            ok = body();
        } catch (...) {
        }
        if (!ok) ::_exit(1);
        const char byte = 'r';
        while (::write(ready[1], &byte, 1) < 0 && errno == EINTR) {
        }
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    if (pid < 0) {
        ::close(ready[0]);
        return;
    }
    pid_ = pid;
    ready_fd_ = ready[0];
}

bool HoldingChild::wait_until_ready() {
    if (ready_fd_ < 0) return false;
    char byte = 0;
    ssize_t n;
    do {
        n = ::read(ready_fd_, &byte, 1);
    } while (n < 0 && errno == EINTR);
    return n == 1;
}

int locked_now(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return -1;
    const int held = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1;
    ::close(fd);
    return held;
}

void HoldingChild::stop() {
    close_fd(ready_fd_);
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    reap(pid_);
    pid_ = -1;
}

}  // namespace lw::test
