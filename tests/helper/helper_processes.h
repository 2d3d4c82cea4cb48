#pragma once

// Real processes for the helper's tests: starting them, waiting for what they do, and looking at
// them through /proc. Every wait has a generous bound, so a fault fails the test instead of
// hanging it; no test asserts how long anything took.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/wait_until.h"

namespace helper::test {

using lw::test::wait_until;

// A process started by the test; killed and reaped when it goes, whatever the test did.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    // Starts `program` with argv and exactly the environment given; stderr into a file when a path
    // is given (stdout and stdin go nowhere).
    bool start(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
               const std::string& stderr_path = "") {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (!stderr_path.empty()) {
            posix_spawn_file_actions_addopen(&actions, 2, stderr_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        }
        const int started = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (started != 0) pid_ = -1;
        return started == 0;
    }
    pid_t pid() const { return pid_; }

    // The exit code once the process ended by itself; -1 when it did not end within the bound or
    // was ended by a signal.
    int wait_for_exit() {
        if (pid_ <= 0) return -1;
        int status = 0;
        const bool ended = wait_until([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; });
        if (!ended) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void stop(int signal = SIGKILL) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// The whole file, or what could be read of it: files under /proc may go away while they are read.
inline std::string read_file(const std::string& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

// The names in a folder; empty when it cannot be read (a process that has just ended).
inline std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// true while the process holds a process handle (pidfd) of `target`: the helper follows a game
// by holding one and waiting on it.
inline bool holds_handle_of(pid_t holder, pid_t target) {
    const std::string folder = "/proc/" + std::to_string(holder) + "/fdinfo/";
    const std::string wanted = "Pid:\t" + std::to_string(target) + "\n";
    for (const std::string& fd : names_in(folder)) {
        if (read_file(folder + fd).find(wanted) != std::string::npos) return true;
    }
    return false;
}

// The processes whose parent is `parent`, zombies included.
inline std::vector<pid_t> children_of(pid_t parent) {
    std::vector<pid_t> children;
    for (const std::string& name : names_in("/proc")) {
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = read_file("/proc/" + name + "/stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        long ppid = 0;
        if (rest >> state >> ppid && ppid == parent) children.push_back(std::stoi(name));
    }
    return children;
}

// A copy of a program under another name, executable.
inline void copy_program(const std::string& from, const std::string& to) {
    std::filesystem::create_directories(std::filesystem::path(to).parent_path());
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    ::chmod(to.c_str(), 0755);
}

// A stand-in for corvane-hub: appends one line, its program path and arguments, to `record`, and
// the timer slack it was started with to `record`.slack.
inline void write_stand_in_hub(const std::string& path, const std::string& record) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "#!/bin/sh\ncat /proc/$$/timerslack_ns >> '" << record << ".slack'\n"
                        << "line=\"$0\"\nfor a in \"$@\"; do line=\"$line $a\"; done\n"
                        << "printf '%s\\n' \"$line\" >> '" << record << "'\n";
    ::chmod(path.c_str(), 0755);
}

// The sanitizers' settings go on to the programs a test starts.
inline void pass_on_sanitizer_options(std::vector<std::string>& env) {
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    }
}

}  // namespace helper::test
