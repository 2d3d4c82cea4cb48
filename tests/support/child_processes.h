#pragma once

// Several processes doing the same thing at once, the way the window and the background instance
// of the program meet over one data folder. Each child is forked from the test, waits until all
// of them exist, runs `body` with its own index and ends by _exit: 0 when `body` gave true. The
// children die with the parent (PR_SET_PDEATHSIG), and none outlives the call.

#include <functional>
#include <string>

namespace lw::test {

// The number of children whose body gave true (every one of `count` when all went well).
int run_in_child_processes(int count, const std::function<bool(int index)>& body);

// One child that runs `body` and then waits to be killed; the parent kills and reaps it with
// stop(), or the destructor does.
class HoldingChild {
public:
    explicit HoldingChild(const std::function<bool()>& body);
    ~HoldingChild() { stop(); }
    HoldingChild(const HoldingChild&) = delete;
    HoldingChild& operator=(const HoldingChild&) = delete;

    // Waits until the body is done; false when it failed or the child ended.
    bool wait_until_ready();
    // SIGKILL and reap.
    void stop();

private:
    int pid_ = -1;
    int ready_fd_ = -1;
};

// 1 when the flock lock of the file at `path` is held, by this process or another; 0 when it is
// free; -1 when there is no file to lock. A lock belongs to an open file, so the second open made
// here meets a lock of this process as another process's lock.
int locked_now(const std::string& path);

}  // namespace lw::test
