#include "ui/window/fill_on_show.h"

#include <QEvent>

#include <utility>

namespace hubui {

FillOnShow::FillOnShow(QWidget* watched, QObject* owner, std::function<void()> fill)
    : QObject(owner), watched_(watched), fill_(std::move(fill)) {
    if (watched_ != nullptr) watched_->installEventFilter(this);
}

void FillOnShow::run() {
    if (done_) return;
    done_ = true;
    if (watched_ != nullptr) watched_->removeEventFilter(this);
    // Moved out first: the fill may ask for the text again, which must find nothing left to do.
    std::function<void()> fill = std::move(fill_);
    fill_ = nullptr;
    if (fill) fill();
}

bool FillOnShow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watched_.data() && event->type() == QEvent::Show) run();
    return false;
}

}  // namespace hubui
