#pragma once

// Runs a function once, as soon as the first frame of a widget has been painted and handed to the
// screen, or after a wait when no frame comes by then (a window shown minimised is not painted).
// What the first frame does not show waits here, so that the window appears as early as it can.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QEvent;

namespace hubui {

class AfterFirstPaint : public QObject {
public:
    // A child of `watched`, so it goes with the widget; `then` runs on the widget's thread.
    AfterFirstPaint(QWidget* watched, int wait_ms, std::function<void()> then);

    // Runs the function now unless it ran already.
    void run();
    bool done() const { return done_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> watched_;
    std::function<void()> then_;
    bool done_ = false;
    bool posted_ = false;
};

}  // namespace hubui
