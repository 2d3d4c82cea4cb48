#pragma once

// One background job at a time for one owner (a window or page on the GUI thread). The work runs
// on a fresh worker thread; its completion is handed to the owner's post function, which queues
// it onto the owner's thread, and there the done function runs. There is no queue of jobs: a busy
// runner refuses, and each owner decides what to do then. The protocol needs no mutex: `busy` is
// exchanged to true by start and back to false by the completion, and a completion that finds the
// shared alive flag false (its runner is gone) touches nothing.

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace hub {

// What start did. Converts to true only when the job was started.
struct JobStart {
    enum Code {
        started,
        busy,    // a job is running or its completion has not run yet
        failed,  // no worker thread could be made; the runner is idle again
    };
    Code code = started;

    explicit operator bool() const { return code == started; }
};

class JobRunner {
public:
    // Takes a completion and arranges for it to run later on the owner's thread. It must never run
    // the completion directly (it is called on the worker) and must not drop it: a dropped
    // completion leaves the runner busy.
    using Poster = std::function<void(std::function<void()>)>;
    // Makes the worker thread; may throw std::system_error like std::thread does.
    using ThreadMaker = std::function<std::thread(std::function<void()>)>;

    explicit JobRunner(Poster poster);
    // With a thread maker of the caller's, so that a refused thread can be tested.
    JobRunner(Poster poster, ThreadMaker make_thread);
    // Waits for a running work to end; a completion still queued then does nothing.
    ~JobRunner();
    JobRunner(const JobRunner&) = delete;
    JobRunner& operator=(const JobRunner&) = delete;

    // On the owner's thread only. The work runs once on a worker, then the done function once on
    // the owner's thread; when the job is not started neither runs. The work must not throw.
    JobStart start(std::function<void()> work, std::function<void()> done);

    // True from an accepted start until that job's done function is about to run.
    bool busy() const { return busy_.load(); }

private:
    void run_job(std::function<void()>& work, std::function<void()>& done);
    static void complete(JobRunner* runner, const std::shared_ptr<std::atomic<bool>>& alive,
                         const std::function<void()>& done);

    Poster poster_;
    ThreadMaker make_thread_;
    std::shared_ptr<std::atomic<bool>> alive_;
    std::atomic<bool> busy_{false};
    std::thread worker_;
};

}  // namespace hub
