#include "ui/window/after_first_paint.h"

#include <QEvent>
#include <QTimer>

#include <utility>

#include "ui/window/window_helpers.h"

namespace hubui {

AfterFirstPaint::AfterFirstPaint(QWidget* watched, int wait_ms, std::function<void()> then)
    : QObject(watched), watched_(watched), then_(std::move(then)) {
    if (watched_ != nullptr) watched_->installEventFilter(this);
    QTimer::singleShot(wait_ms, this, [this] { run(); });
}

void AfterFirstPaint::run() {
    if (done_) return;
    done_ = true;
    if (watched_ != nullptr) watched_->removeEventFilter(this);
    // Moved out first: what runs may ask for it again, which must find nothing left to do.
    std::function<void()> then = std::move(then_);
    then_ = nullptr;
    if (then) then();
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    // The window's own paint comes first in a frame, before its children's and before the frame is
    // flushed; a call queued now runs once the whole frame has gone to the screen.
    if (watched == watched_.data() && event->type() == QEvent::Paint && !posted_) {
        posted_ = true;
        post_queued(
            this, [this] { run(); }, Qt::QueuedConnection);
    }
    return false;
}

}  // namespace hubui
