#include "ui/window/busy_focus.h"

namespace hubui {
namespace {

bool takes_focus(const QWidget* widget, const QWidget* window) {
    return widget != nullptr && window->isAncestorOf(widget) && widget->isVisibleTo(window) && widget->isEnabled() &&
           widget->focusPolicy() != Qt::NoFocus;
}

}  // namespace

void BusyFocus::hold(QWidget* window, std::initializer_list<const QWidget*> locked) {
    if (holding_) return;
    QWidget* focus = window->focusWidget();
    if (focus == nullptr || focus == window) return;
    bool inside = false;
    for (const QWidget* widget : locked)
        inside = inside || widget == focus || widget->isAncestorOf(focus);
    if (!inside) return;
    control_ = focus;
    holding_ = true;
    // The window takes the focus before the control is disabled: a window that has it keeps it
    // when it is activated again, and shows no focus of its own.
    window->setFocus(Qt::OtherFocusReason);
}

void BusyFocus::give_back(QWidget* window, QWidget* fallback) {
    if (!holding_) return;
    holding_ = false;
    QPointer<QWidget> control = control_;
    control_.clear();
    // A Tab or a click during the job moved the focus away from the window: the player's choice.
    if (window->focusWidget() != window) return;
    QWidget* target = takes_focus(control, window) ? control.data() : fallback;
    if (takes_focus(target, window)) target->setFocus(Qt::OtherFocusReason);
}

}  // namespace hubui
