#pragma once

// Small helpers of the main window that its flows, pages and the background runner share: a call
// queued onto the GUI thread, a delayed call that never runs early, the scroll area every page
// sits in, and the saved-data value tree.

#include <qnamespace.h>
#include <QtGlobal>

#include <functional>

#include "hub/account/saved_view.h"

class QObject;
class QScrollArea;
class QTreeWidgetItem;
class QWidget;

namespace hubui {

// Runs fn on the target's thread with that connection type; a queued call is dropped when the
// target is destroyed first. Safe to call from any thread.
void post_queued(QObject* target, std::function<void()> fn, Qt::ConnectionType type);

// What run_later measures and waits with: a monotonic clock in milliseconds and a single shot
// with the owner as context. Tests give their own to make a timer fire early.
struct LaterClock {
    std::function<qint64()> now_ms;
    std::function<void(QObject* owner, int ms, std::function<void()> shot)> single_shot;
};
// The steady clock and QTimer::singleShot.
LaterClock real_later_clock();

// Runs fn on the owner's thread once at least ms milliseconds have passed: a shot that fires early
// waits again for what is missing. Nothing runs once the owner is destroyed.
void run_later(QObject* owner, int ms, std::function<void()> fn);
void run_later(QObject* owner, int ms, std::function<void()> fn, const LaterClock& clock);

// A frameless, resizable scroll area holding the page, made a child of parent when one is given:
// the page then moves into its final widget tree once.
QScrollArea* wrap_in_scroll_area(QWidget* page, QWidget* parent = nullptr);

// The width below which the stretching text column of a table breaks its words into fragments:
// the other columns give up room before it gets narrower.
constexpr int readable_column_width = 200;

// Adds one child to parent with the node's label and value text, and the node's children below it.
void fill_value_tree(QTreeWidgetItem* parent, const hub::SavedValueNode& node);

}  // namespace hubui
