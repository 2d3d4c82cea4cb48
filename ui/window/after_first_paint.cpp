#include "ui/window/after_first_paint.h"

#include <QEvent>
#include <QTimer>

#include <utility>

#include "ui/window/window_helpers.h"

namespace hubui {

AfterFirstPaint::AfterFirstPaint(QWidget* watched, int wait_ms, std::function<void()> then)
    : FillOnShow(watched, watched, std::move(then)) {
    QTimer::singleShot(wait_ms, this, [this] { run(); });
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    // The window's own paint comes first in a frame, before its children's and before the frame is
    // flushed; a call queued now runs once the whole frame has gone to the screen.
    if (watched == parent() && event->type() == QEvent::Paint && !posted_) {
        posted_ = true;
        post_queued(
            this, [this] { run(); }, Qt::QueuedConnection);
    }
    return false;
}

}  // namespace hubui
