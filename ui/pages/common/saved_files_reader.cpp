#include "ui/pages/common/saved_files_reader.h"

#include "hub/jobs/job_runner.h"
#include "hub/muster/muster_data.h"

namespace hubui {

// What one read hands from the worker to the page's thread.
struct SavedFilesReaderCore::Job {
    std::string signature;
    bool unchanged = false;
    std::shared_ptr<const void> result;
};

SavedFilesReaderCore::SavedFilesReaderCore(Done done) : done_(std::move(done)) {
    runner_ = std::make_unique<hub::JobRunner>([this](std::function<void()> completion) {
        // Called on the worker; the completion runs on the thread of the reader's context.
        QMetaObject::invokeMethod(&context_, std::move(completion), Qt::QueuedConnection);
    });
}

SavedFilesReaderCore::~SavedFilesReaderCore() { runner_.reset(); }

bool SavedFilesReaderCore::busy() const { return runner_->busy(); }

bool SavedFilesReaderCore::read_erased(lw::IFileSystem* fs, std::vector<lw::WowFlavor> flavours, Read read,
                                       bool forced) {
    if (can_read && !can_read()) return false;
    Request request{fs, std::move(flavours), std::move(read), forced};
    if (runner_->busy()) {
        // The newest request is what the page wants now; a forced one before it still counts.
        request.forced = request.forced || (waiting_ && waiting_->forced);
        waiting_ = std::move(request);
        return true;
    }
    start(std::move(request));
    return true;
}

void SavedFilesReaderCore::start(Request request) {
    auto job = std::make_shared<Job>();
    // Before the first read there is nothing on show that an unchanged signature could keep.
    std::optional<std::string> previous = request.forced ? std::nullopt : signature_;
    auto work = [job, fs = request.fs, flavours = std::move(request.flavours), read = std::move(request.read),
                 previous = std::move(previous)] {
        job->signature = hub::muster_files_signature(fs, flavours);
        if (previous && *previous == job->signature) {
            job->unchanged = true;
            return;
        }
        job->result = read();
    };
    const hub::JobStart started = runner_->start(work, [this, job] { finish(*job); });
    if (started) return;
    // No worker could be made: the page reads as it waits rather than showing nothing.
    work();
    finish(*job);
}

void SavedFilesReaderCore::finish(const Job& job) {
    if (!job.unchanged) {
        result_ = job.result;
        signature_ = job.signature;
    }
    if (done_) done_(!job.unchanged);
    if (!waiting_ || runner_->busy()) return;
    Request next = std::move(*waiting_);
    waiting_.reset();
    if (can_read && !can_read()) return;
    start(std::move(next));
}

}  // namespace hubui
