#include "ui/pages/common/wrapped_label.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <utility>

namespace hubui {

WrappedLabel::WrappedLabel(QWidget* parent) : QLabel(parent) {}

WrappedLabel::~WrappedLabel() = default;

bool WrappedLabel::measures_document_text(const QString& text) const {
    // A selectable plain text and any rich text are what QLabel lays out in a text document of its
    // own (with a buddy it underlines the shortcut in it). Links are drawn as the pointer and the
    // focus move over them, which is QLabel's own.
    if (!wordWrap() || buddy() != nullptr) return false;
    if (textFormat() == Qt::RichText) return !text.contains(QLatin1String("<a"), Qt::CaseInsensitive);
    return textFormat() == Qt::PlainText &&
           (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard));
}

// Without a text QLabel has no document.
bool WrappedLabel::measures(const QString& text) const { return !text.isEmpty() && measures_document_text(text); }

TextMeasure::Inputs WrappedLabel::inputs_for(const QString& text) const {
    return TextMeasure::Inputs{text,        textFormat(), font(),   contentsMargins(), minimumSize(),
                               alignment(), frameWidth(), indent(), margin()};
}

TextMeasure& WrappedLabel::measure() const {
    TextMeasure::Inputs now = inputs_for(text());
    if (!measure_ || measure_->inputs() != now) measure_.emplace(std::move(now));
    return *measure_;
}

QSize WrappedLabel::sizeHint() const {
    if (!measures(text())) return QLabel::sizeHint();
    ensurePolished();
    return measure().size_for_width(-1);
}

QSize WrappedLabel::minimumSizeHint() const {
    if (!measures(text())) return QLabel::minimumSizeHint();
    ensurePolished();
    return measure().minimum_size();
}

int WrappedLabel::heightForWidth(int width) const {
    if (!measures(text())) return QLabel::heightForWidth(width);
    return measure().size_for_width(width).height();
}

WrappedLabel::Sizing WrappedLabel::sizing_for(const QString& text, int width) const {
    // The style sheet's font and margins, as the label will have them when shown.
    ensurePolished();
    Sizing sizing{inputs_for(text), {}};
    if (!measures_document_text(text)) return sizing;
    sizing.widths = {-1, 0, QWIDGETSIZE_MAX};
    if (measure_) {
        for (const auto& [asked, size] : measure_->sizes())
            sizing.widths.push_back(asked);
    }
    if (width >= 0) sizing.widths.push_back(width);
    std::sort(sizing.widths.begin(), sizing.widths.end());
    sizing.widths.erase(std::unique(sizing.widths.begin(), sizing.widths.end()), sizing.widths.end());
    return sizing;
}

TextMeasure::Sizes WrappedLabel::measure(const Sizing& sizing) {
    if (sizing.inputs.text.isEmpty()) return {};
    TextMeasure measure(sizing.inputs);
    for (const int width : sizing.widths)
        (void)measure.size_for_width(width);
    return measure.sizes();
}

void WrappedLabel::take_sizes(const TextMeasure::Inputs& inputs, const TextMeasure::Sizes& sizes) {
    if (!measures(text())) return;
    TextMeasure& current = measure();
    if (current.inputs() == inputs) current.add_sizes(sizes);
}

QRect WrappedLabel::text_area() const {
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int shift = indent();
    // Half an "x" here where the size takes a whole one: as QLabel does.
    if (shift < 0 && frameWidth() != 0) shift = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
    if (shift > 0) {
        const Qt::Alignment align = QStyle::visualAlignment(QTextOption().textDirection(), alignment());
        if (align & Qt::AlignLeft) area.setLeft(area.left() + shift);
        if (align & Qt::AlignRight) area.setRight(area.right() - shift);
        if (align & Qt::AlignTop) area.setTop(area.top() + shift);
        if (align & Qt::AlignBottom) area.setBottom(area.bottom() - shift);
    }
    return area;
}

void WrappedLabel::paintEvent(QPaintEvent* event) {
    if (!measures(text())) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = text_area();
    QTextDocument& document = measure().laid_out_at(area.width());
    // The text's own layout places it only across; down, the label's alignment does.
    const qreal text_height = document.size().height();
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
        selection.cursor = QTextCursor(&document);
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
    document.documentLayout()->draw(&painter, context);
}

}  // namespace hubui
