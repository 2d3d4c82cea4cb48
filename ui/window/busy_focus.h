#pragma once

// Where the keyboard's focus goes while the window is busy with a job. The busy window disables its
// navigation and its pages, and Qt then takes the focus from the control that started the job;
// once the question box has closed and the window is active again, Qt gives the focus to the
// first control it can find, the chat column's, where it stayed after the job. Meanwhile the
// window itself holds the focus, and when the job ends the control gets it back, unless the player
// has put it somewhere else in the meantime.

#include <QPointer>
#include <QWidget>

#include <initializer_list>

namespace hubui {

class BusyFocus {
public:
    // Before `window` disables the widgets `locked`: when the focus is inside one of them, the
    // control that has it is remembered and the window itself takes the focus. Nothing while it
    // holds the focus already, or when the focus is elsewhere (it stays there).
    void hold(QWidget* window, std::initializer_list<const QWidget*> locked);
    // After the window enabled them again: when the window still has the focus it took, the
    // remembered control gets it back, or `fallback` when that control cannot take it now (gone,
    // hidden, disabled). When the player moved the focus meanwhile, it stays where they put it.
    void give_back(QWidget* window, QWidget* fallback);

private:
    QPointer<QWidget> control_;
    bool holding_ = false;
};

}  // namespace hubui
