/*
 * Starts an Xvfb child process and learns through a pipe which display number it took. The
 * constructor blocks until the server has answered, ended or run out its wait, and leaves either a
 * display or an error text behind. The destructor ends the child and waits for it, so the server
 * lives as long as the object.
 */
#include "tests/ui/tray/x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace hubui::test {

XSession::XSession() {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) {
        error_ = "no pipe for Xvfb";
        return;
    }
    // Xvfb writes the display number it took into this descriptor once it accepts clients.
    const std::string fd = std::to_string(pipe_fds[1]);
    std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", "640x360x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int started = ::posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    // With the parent's write end closed next, a server that dies early ends the pipe, and the
    // read below stops the loop at once.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    if (started != 0) {
        pid_ = -1;
        ::close(pipe_fds[0]);
        error_ = "Xvfb is not installed (Debian's package xvfb)";
        return;
    }
    std::string number;
    for (;;) {
        pollfd p{pipe_fds[0], POLLIN, 0};
        // A generous bound: a server that does not come up is a fault, not a slow machine.
        if (::poll(&p, 1, 30000) <= 0) break;
        char c = 0;
        if (::read(pipe_fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    ::close(pipe_fds[0]);
    if (number.empty()) {
        error_ = "Xvfb did not come up";
        return;
    }
    // A reply of "99" and a line break becomes ":99".
    display_ = ":" + number;
}

XSession::~XSession() {
    // kill takes 0 or a negative number as a group of processes, so only a started child is
    // signalled.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

}  // namespace hubui::test
