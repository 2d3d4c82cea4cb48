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

QScrollArea* wrap_in_scroll_area(QWidget* page, QWidget* parent) {
    auto* area = new PageScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    return area;
}

namespace {

// Watches one table: stretching while the room allows, a fixed readable width and the table's own
// sideways scroll bar when it does not.
class ReadableColumn final : public QObject {
public:
    ReadableColumn(QTableView* table, int column, int min_width)
        : QObject(table), table_(table), column_(column), min_width_(min_width) {
        table->viewport()->installEventFilter(this);
        // Every resize, the stretching column's own included: the other columns may have taken
        // their sizes from their contents without a signal of their own.
        connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { fit_soon(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) fit_soon();
        return QObject::eventFilter(watched, event);
    }

private:
    // After the header is done with its own resizing, never from inside it; once per turn of the
    // event loop however many sizes changed.
    void fit_soon() {
        if (pending_) return;
        pending_ = true;
        QMetaObject::invokeMethod(
            this, [this] { fit(); }, Qt::QueuedConnection);
    }

    void fit() {
        pending_ = false;
        // A table that is not shown has no room yet: it keeps the columns it was built with.
        if (!table_->isVisible()) return;
        QHeaderView* header = table_->horizontalHeader();
        int others = 0;
        for (int i = 0; i < header->count(); ++i) {
            if (i != column_ && !header->isSectionHidden(i)) others += header->sectionSize(i);
        }
        // Each change is made only when it changes something, so the resizes it causes settle.
        if (others + min_width_ <= table_->viewport()->width()) {
            if (header->sectionResizeMode(column_) != QHeaderView::Stretch)
                header->setSectionResizeMode(column_, QHeaderView::Stretch);
            if (table_->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
                table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            return;
        }
        if (header->sectionResizeMode(column_) != QHeaderView::Interactive)
            header->setSectionResizeMode(column_, QHeaderView::Interactive);
        if (header->sectionSize(column_) != min_width_) header->resizeSection(column_, min_width_);
        if (table_->horizontalScrollBarPolicy() != Qt::ScrollBarAsNeeded)
            table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }

    QTableView* table_;
    int column_;
    int min_width_;
    bool pending_ = false;
};

}  // namespace

void keep_column_readable(QTableView* table, int column, int min_width) {
    new ReadableColumn(table, column, min_width);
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
