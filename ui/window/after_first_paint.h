#pragma once

// Runs a function once, as soon as the first frame of a widget has been painted and handed to the
// screen, or after a wait when no frame comes by then (a window shown minimised is not painted).
// What the first frame does not show waits here, so that the window appears as early as it can.
// A fill on show that waits for the first paint instead of the show.

#include <QWidget>

#include <functional>

#include "ui/window/fill_on_show.h"

class QEvent;

namespace hubui {

class AfterFirstPaint : public FillOnShow {
public:
    // A child of `watched`, so it goes with the widget; `then` runs on the widget's thread.
    AfterFirstPaint(QWidget* watched, int wait_ms, std::function<void()> then);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool posted_ = false;
};

}  // namespace hubui
