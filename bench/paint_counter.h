#pragma once

// Counts the paint events of the widgets it is installed on as an event filter: a benchmark step
// ends when the view has painted what the step changed.

#include <QEvent>
#include <QObject>

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};
