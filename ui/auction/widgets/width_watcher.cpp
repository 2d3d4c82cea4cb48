/*
 * Hands the width carried by a resize event to the callback before the watched widget handles that
 * event, so the widget's own layout may still be the old one.
 */
#include "ui/auction/widgets/width_watcher.h"

#include <QEvent>
#include <QResizeEvent>

namespace hubui::auc {

WidthWatcher::WidthWatcher(std::function<void(int)> on_width, QObject* parent)
    : QObject(parent), on_width_(std::move(on_width)) {}

WidthWatcher::~WidthWatcher() = default;

bool WidthWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && on_width_) on_width_(static_cast<QResizeEvent*>(event)->size().width());
    return QObject::eventFilter(watched, event);
}

}  // namespace hubui::auc
