#include "ui/auction/icons/icon_worker.h"

#include <QMetaObject>

namespace hubui::auc {

IconWorker::IconWorker() : home_(std::make_unique<QObject>()) {
    // One thread, so the jobs run one after another in the order given.
    pool_.setMaxThreadCount(1);
}

IconWorker::~IconWorker() {
    stopping_ = true;
    pool_.waitForDone();
}

void IconWorker::finish(std::function<void()> work, std::function<void()> done) {
    start(false, std::move(work), std::move(done));
}

void IconWorker::start(bool skip_when_stopping, std::function<void()> work, std::function<void()> done) {
    ++outstanding_;
    pool_.start([this, skip_when_stopping, work = std::move(work), done = std::move(done)] {
        if (skip_when_stopping && stopping_) return;
        work();
        // The worker is alive here: its destructor waits for this job.
        QMetaObject::invokeMethod(
            home_.get(),
            [this, done] {
                --outstanding_;
                if (done) done();
            },
            Qt::QueuedConnection);
    });
}

}  // namespace hubui::auc
