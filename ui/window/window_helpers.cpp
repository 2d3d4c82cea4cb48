#include "ui/window/window_helpers.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMetaObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidgetItem>

#include <algorithm>
#include <chrono>
#include <utility>

namespace hubui {

void post_queued(QObject* target, std::function<void()> fn, Qt::ConnectionType type) {
    QMetaObject::invokeMethod(target, std::move(fn), type);
}

LaterClock real_later_clock() {
    LaterClock clock;
    clock.now_ms = [] {
        return static_cast<qint64>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    };
    clock.single_shot = [](QObject* owner, int ms, std::function<void()> shot) {
        QTimer::singleShot(ms, owner, std::move(shot));
    };
    return clock;
}

void run_later(QObject* owner, int ms, std::function<void()> fn) {
    run_later(owner, ms, std::move(fn), real_later_clock());
}

void run_later(QObject* owner, int ms, std::function<void()> fn, const LaterClock& clock) {
    const qint64 start = clock.now_ms();
    // Coarse timers may fire a little early: what is missing is waited for again.
    clock.single_shot(owner, ms, [owner, ms, start, clock, fn = std::move(fn)]() mutable {
        const qint64 remaining = ms - (clock.now_ms() - start);
        if (remaining <= 0) {
            fn();
        } else {
            run_later(owner, static_cast<int>(remaining), std::move(fn), clock);
        }
    });
}

namespace {

// A page's scroll area fits the page to its width again at every style change and layout request,
// which lays out every wrapped text on the page once or twice. While the area is not on screen
// that work is put off until it is shown, so that building and filling the pages that are not
// shown costs no text layout.
class PageScrollArea final : public QScrollArea {
public:
    explicit PageScrollArea(QWidget* parent) : QScrollArea(parent) {}

protected:
    bool event(QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::StyleChange || type == QEvent::LayoutRequest) && !isVisible()) {
            fit_when_shown_ = true;
            return QAbstractScrollArea::event(event);
        }
        if (type == QEvent::Show && fit_when_shown_) {
            fit_when_shown_ = false;
            QEvent request(QEvent::LayoutRequest);
            QScrollArea::event(&request);
        }
        return QScrollArea::event(event);
    }

private:
    bool fit_when_shown_ = false;
};

}  // namespace

QScrollArea* make_page_scroll_area(QWidget* parent) {
    auto* area = new PageScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    return area;
}

bool item_text_is_cut(const QAbstractItemView* view, const QModelIndex& index, QStyleOptionViewItem option, bool wrap) {
    if (!index.isValid()) return false;
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.rect = view->visualRect(index);
    option.index = index;
    option.text = index.data(Qt::DisplayRole).toString();
    if (option.text.isEmpty()) return false;
    // Where the style draws the text, and the lines it needs there (the style lays out text the
    // same way, and elides the last line that fits when more would follow).
    const QStyle* style = view->style();
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
    QTextLayout layout(option.text, option.font);
    QTextOption text_option;
    text_option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(text_option);
    qreal height = 0;
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return height > room.height() + 0.5 || widest > room.width() + 0.5;
}

bool answer_item_tool_tip(QAbstractItemView* view, QEvent* event,
                          const std::function<QString(const QModelIndex&)>& tip_of) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = view->indexAt(help->pos());
    const QString tip = index.isValid() ? tip_of(index) : QString();
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, view->viewport(), view->visualRect(index));
    }
    return true;
}

void fill_value_tree(QTreeWidgetItem* parent, const hub::SavedValueNode& node) {
    auto* item =
        new QTreeWidgetItem(parent, {QString::fromStdString(node.label), QString::fromStdString(node.value_text)});
    for (const hub::SavedValueNode& child : node.children)
        fill_value_tree(item, child);
}

}  // namespace hubui
