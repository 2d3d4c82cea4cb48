#pragma once

// Small helpers of the main window that its flows, pages and the background runner share: a call
// queued onto the GUI thread, a delayed call that never runs early, the scroll area every page
// sits in, what item views show of a text cut short, and the saved-data value tree.

#include <qnamespace.h>
#include <QString>
#include <QtGlobal>

#include <functional>

#include "hub/account/saved_view.h"

class QAbstractItemView;
class QEvent;
class QModelIndex;
class QObject;
class QScrollArea;
class QStyleOptionViewItem;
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

// A frameless, resizable scroll area for a page, made a child of parent when one is given. A page
// made as a child of its viewport never moves into another widget tree: a page that moves is
// styled again with everything it holds.
QScrollArea* make_page_scroll_area(QWidget* parent = nullptr);

// The width below which the stretching text column of a table breaks its words into fragments:
// the other columns give up room before it gets narrower.
constexpr int readable_column_width = 200;

// True when the item's text needs more room than the view gives it: a line wider than the room, or
// more lines than fit (the view then shows it cut short). `option` is the view's own item option
// (initViewItemOption, which only the view itself may call); `wrap` is whether the view breaks the
// text into lines.
bool item_text_is_cut(const QAbstractItemView* view, const QModelIndex& index, QStyleOptionViewItem option, bool wrap);

// The answer to a tool-tip event of the view's viewport: tip_of's text for the item under the
// pointer, or no tip (a shown one is hidden) when that text is empty. Handles the event either way.
bool answer_item_tool_tip(QAbstractItemView* view, QEvent* event,
                          const std::function<QString(const QModelIndex&)>& tip_of);

// Adds one child to parent with the node's label and value text, and the node's children below it.
void fill_value_tree(QTreeWidgetItem* parent, const hub::SavedValueNode& node);

}  // namespace hubui
