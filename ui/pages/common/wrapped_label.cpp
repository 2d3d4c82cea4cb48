#include "ui/pages/common/wrapped_label.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextOption>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hubui {
namespace {

// A window asks for a label's height at a few widths in turn (the page's own, the two its
// splitter tries) and for the hints' extremes; more than these are never asked at once.
constexpr std::size_t kept_sizes = 8;

int floor_sqrt(unsigned n) {
    auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
    while (root * root > n)
        --root;
    while ((root + 1) * (root + 1) <= n)
        ++root;
    return static_cast<int>(root);
}

}  // namespace

WrappedLabel::WrappedLabel(QWidget* parent) : QLabel(parent) {}

WrappedLabel::~WrappedLabel() = default;

bool WrappedLabel::measured_here() const {
    // A selectable plain text is what QLabel lays out in a text document of its own (without a
    // text it has no document, with a buddy it underlines the shortcut in it).
    return textFormat() == Qt::PlainText && wordWrap() && !text().isEmpty() && buddy() == nullptr &&
           (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard));
}

void WrappedLabel::follow_inputs() const {
    Inputs now{text(), font(), contentsMargins(), minimumSize(), alignment(), frameWidth(), indent(), margin()};
    if (inputs_ && *inputs_ == now) return;
    // Set up as QLabel sets up its document: its font, the text, its alignment with word wrap, no
    // margin round the text (which a new text would put back).
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(now.font);
    document->setPlainText(now.text);
    QTextOption option = document->defaultTextOption();
    option.setAlignment(now.alignment);
    option.setWrapMode(QTextOption::WordWrap);
    document->setDefaultTextOption(option);
    QTextFrameFormat frame = document->rootFrame()->frameFormat();
    frame.setMargin(0);
    document->rootFrame()->setFrameFormat(frame);
    document_ = std::move(document);
    inputs_ = std::move(now);
    sizes_.clear();
}

void WrappedLabel::lay_out_at(qreal text_width) const {
    if (document_->textWidth() == text_width) return;
    document_->setTextWidth(text_width);
    ++layouts_;
}

// QTextDocument::adjustSize's steps (80 "x" wide, then narrower towards a golden shape, then as
// wide as the text is), with each width laid out once: it lays a long text out three times at
// the first width, whose shape it never narrows.
void WrappedLabel::adjust_size() const {
    const int widest = QFontMetrics(document_->defaultFont()).horizontalAdvance(QLatin1Char('x')) * 80;
    lay_out_at(widest);
    QSizeF size = document_->size();
    if (size.width() != 0) {
        int w = floor_sqrt(static_cast<unsigned>(5 * size.height() * size.width() / 3));
        lay_out_at(std::min(w, widest));
        size = document_->size();
        if (w * 3 < 5 * size.height()) {
            w = floor_sqrt(static_cast<unsigned>(2 * size.height() * size.width()));
            lay_out_at(std::min(w, widest));
        }
    }
    lay_out_at(document_->idealWidth());
}

QSize WrappedLabel::size_for_width(int width) const {
    for (const auto& [asked, size] : sizes_) {
        if (asked == width) return size;
    }
    // QLabel's own sums: the text's size at the width left once its margins, indent and frame
    // are taken off, or at the shape it prefers for -1.
    int w = minimumWidth() > 0 ? std::max(width, minimumWidth()) : width;
    const QMargins margins = contentsMargins();
    const QSize margin_sizes(margins.left() + margins.right(), margins.top() + margins.bottom());
    int hextra = 2 * margin();
    int vextra = hextra;
    int shift = indent();
    if (shift < 0 && frameWidth() != 0) shift = fontMetrics().horizontalAdvance(QLatin1Char('x')) - margin() * 2;
    if (shift > 0) {
        const Qt::Alignment align =
            QStyle::visualAlignment(document_->defaultTextOption().textDirection(), alignment());
        if (align & (Qt::AlignLeft | Qt::AlignRight)) hextra += shift;
        if (align & (Qt::AlignTop | Qt::AlignBottom)) vextra += shift;
    }
    if (w >= 0) {
        lay_out_at(std::max(w - hextra - margin_sizes.width(), 0));
    } else {
        adjust_size();
    }
    const QSizeF text_size = document_->size();
    const QSize size = (QSize(qCeil(text_size.width()) + hextra, qCeil(text_size.height()) + vextra) + margin_sizes)
                           .expandedTo(minimumSize());
    if (sizes_.size() == kept_sizes) sizes_.erase(sizes_.begin());
    sizes_.emplace_back(width, size);
    return size;
}

QSize WrappedLabel::sizeHint() const {
    if (!measured_here()) return QLabel::sizeHint();
    ensurePolished();
    follow_inputs();
    return size_for_width(-1);
}

QSize WrappedLabel::minimumSizeHint() const {
    if (!measured_here()) return QLabel::minimumSizeHint();
    ensurePolished();
    follow_inputs();
    // One line high at most, as wide as the widest word: as QLabel makes it.
    const QSize hint = size_for_width(-1);
    QSize minimum(size_for_width(0).width(), size_for_width(QWIDGETSIZE_MAX).height());
    if (hint.height() < minimum.height()) minimum.setHeight(hint.height());
    return minimum;
}

QRect WrappedLabel::text_area() const {
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int shift = indent();
    // Half an "x" here where the size takes a whole one: as QLabel does.
    if (shift < 0 && frameWidth() != 0) shift = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
    if (shift > 0) {
        const Qt::Alignment align =
            QStyle::visualAlignment(document_->defaultTextOption().textDirection(), alignment());
        if (align & Qt::AlignLeft) area.setLeft(area.left() + shift);
        if (align & Qt::AlignRight) area.setRight(area.right() - shift);
        if (align & Qt::AlignTop) area.setTop(area.top() + shift);
        if (align & Qt::AlignBottom) area.setBottom(area.bottom() - shift);
    }
    return area;
}

void WrappedLabel::paintEvent(QPaintEvent* event) {
    if (!measured_here()) {
        QLabel::paintEvent(event);
        return;
    }
    follow_inputs();
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = text_area();
    lay_out_at(area.width());
    // The text's own layout places it only across; down, the label's alignment does.
    const qreal text_height = document_->size().height();
    qreal top = 0;
    if (alignment() & Qt::AlignVCenter) {
        top = std::max((area.height() - text_height) / 2, qreal(0));
    } else if (alignment() & Qt::AlignBottom) {
        top = std::max(area.height() - text_height, qreal(0));
    }
    const QRect shown = QRectF(area.x(), area.y() + top, area.width(), area.height()).toAlignedRect();

    QStyleOption option;
    option.initFrom(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = option.palette;
    if (foregroundRole() != QPalette::Text && isEnabled())
        context.palette.setColor(QPalette::Text, context.palette.color(foregroundRole()));
    // The mouse selects in QLabel's own document, which holds the same text.
    if (hasSelectedText()) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = QTextCursor(document_.get());
        selection.cursor.setPosition(selectionStart());
        selection.cursor.setPosition(selectionStart() + static_cast<int>(selectedText().size()),
                                     QTextCursor::KeepAnchor);
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        selection.format.setBackground(context.palette.brush(group, QPalette::Highlight));
        selection.format.setForeground(context.palette.brush(group, QPalette::HighlightedText));
        if (style()->styleHint(QStyle::SH_RichText_FullWidthSelection, &option, this))
            selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        context.selections.append(selection);
    }
    painter.translate(shown.topLeft());
    painter.setClipRect(shown.translated(-shown.topLeft()));
    // Only the lines the paint reaches: a long text is mostly out of sight, or not changed.
    context.clip = QRectF(event->rect().translated(-shown.topLeft()));
    document_->documentLayout()->draw(&painter, context);
}

int WrappedLabel::heightForWidth(int width) const {
    if (!measured_here()) return QLabel::heightForWidth(width);
    follow_inputs();
    return size_for_width(width).height();
}

}  // namespace hubui
