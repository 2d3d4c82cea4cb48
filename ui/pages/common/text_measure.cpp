#include "ui/pages/common/text_measure.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextLayout>
#include <QTextOption>
#include <QWidget>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace hubui {
namespace {

// A window asks for a label's height at a few widths in turn (the page's own, the two its
// splitter tries), besides the hints' three; the oldest of the others goes first.
constexpr std::size_t kept_sizes = 12;

// Layouts whose lines a later width may take over; the oldest goes first.
constexpr std::size_t kept_spans = 12;

bool is_hint_width(int width) { return width == -1 || width == 0 || width == QWIDGETSIZE_MAX; }

int floor_sqrt(unsigned n) {
    auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
    while (root * root > n)
        --root;
    while ((root + 1) * (root + 1) <= n)
        ++root;
    return static_cast<int>(root);
}

// Whether a line of the document ends where its text had no room left, rather than at the end of
// its paragraph or at a line break of the text.
bool wrapped_a_line(const QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (layout == nullptr) continue;
        const QString text = block.text();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int end = line.textStart() + line.textLength();
            if (end >= text.size()) continue;
            if ((end > 0 && text.at(end - 1) == QChar::LineSeparator) || text.at(end) == QChar::LineSeparator) continue;
            return true;
        }
    }
    return false;
}

// Whether every line starts at the left edge whatever the width: left to right, aligned left in
// every paragraph.
bool lines_start_left(const QTextDocument& document, Qt::Alignment alignment) {
    const Qt::Alignment across = QStyle::visualAlignment(Qt::LeftToRight, alignment) & Qt::AlignHorizontal_Mask;
    if (across != Qt::AlignLeft) return false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().hasProperty(QTextFormat::BlockAlignment) || block.textDirection() != Qt::LeftToRight)
            return false;
    }
    return true;
}

}  // namespace

TextMeasure::TextMeasure(Inputs inputs) : inputs_(std::move(inputs)) {}

TextMeasure::~TextMeasure() = default;

TextMeasure::TextMeasure(TextMeasure&&) noexcept = default;

TextMeasure& TextMeasure::operator=(TextMeasure&&) noexcept = default;

QTextDocument& TextMeasure::document() {
    if (!document_) {
        // Set up as QLabel sets up its document: its font, the text, its alignment with word
        // wrap, no margin round the text (which a new text would put back).
        document_ = std::make_unique<QTextDocument>();
        document_->setUndoRedoEnabled(false);
        document_->setDefaultFont(inputs_.font);
        if (inputs_.format == Qt::RichText) {
            document_->setHtml(inputs_.text);
        } else {
            document_->setPlainText(inputs_.text);
        }
        QTextOption option = document_->defaultTextOption();
        option.setAlignment(inputs_.alignment);
        option.setWrapMode(QTextOption::WordWrap);
        document_->setDefaultTextOption(option);
        QTextFrameFormat frame = document_->rootFrame()->frameFormat();
        frame.setMargin(0);
        document_->rootFrame()->setFrameFormat(frame);
    }
    return *document_;
}

void TextMeasure::lay_out_at(qreal text_width) {
    QTextDocument& text = document();
    if (text.textWidth() == text_width) return;
    text.setTextWidth(text_width);
    ++layouts_;
    same_from_ = 0;
    same_to_ = -1;
    starts_left_ = false;
    // A table's cells share out the width otherwise.
    if (text_width < 0 || !text.rootFrame()->childFrames().isEmpty()) return;
    // Laid out at any width from its widest line (with room for a glyph that reaches past its
    // advance) up to this one, the text breaks into the same lines: each line still fits, and the
    // word that did not fit after one still does not. Where no line was broken for want of room,
    // every wider width breaks them the same way too.
    const qreal ideal = text.idealWidth();
    same_from_ = ideal + QFontMetricsF(inputs_.font).height();
    same_to_ = wrapped_a_line(text) ? text_width : std::numeric_limits<qreal>::max();
    starts_left_ = lines_start_left(text, inputs_.alignment);
    if (same_from_ > same_to_) return;
    if (spans_.size() >= kept_spans) spans_.erase(spans_.begin());
    spans_.push_back(Span{same_from_, same_to_, text.documentLayout()->documentSize().height(), ideal});
}

QSizeF TextMeasure::size_at(qreal text_width, qreal* ideal) {
    if (text_width >= 0 && document().textWidth() != text_width) {
        for (const Span& span : spans_) {
            if (span.from <= text_width && text_width <= span.to) {
                if (ideal != nullptr) *ideal = span.ideal;
                return {text_width, span.height};
            }
        }
    }
    lay_out_at(text_width);
    if (ideal != nullptr) *ideal = document_->idealWidth();
    return document_->size();
}

QTextDocument& TextMeasure::laid_out_at(qreal text_width) {
    QTextDocument& text = document();
    // Lines that start at the left edge are drawn where they are at any width that breaks the
    // text into the same lines.
    const bool same_lines = starts_left_ && same_from_ <= text_width && text_width <= same_to_;
    if (!same_lines) lay_out_at(text_width);
    return text;
}

// QTextDocument::adjustSize's steps (80 "x" wide, then narrower towards a golden shape, then as
// wide as the text is), with each width laid out once: it lays a long text out three times at
// the first width, whose shape it never narrows.
QSizeF TextMeasure::adjusted_size() {
    const int widest = QFontMetrics(inputs_.font).horizontalAdvance(QLatin1Char('x')) * 80;
    qreal ideal = 0;
    QSizeF size = size_at(widest, &ideal);
    if (size.width() != 0) {
        int w = floor_sqrt(static_cast<unsigned>(5 * size.height() * size.width() / 3));
        size = size_at(std::min(w, widest), &ideal);
        if (w * 3 < 5 * size.height()) {
            w = floor_sqrt(static_cast<unsigned>(2 * size.height() * size.width()));
            size = size_at(std::min(w, widest), &ideal);
        }
    }
    // As wide as the widest line of the last width's lines.
    return size_at(ideal);
}

void TextMeasure::keep(int width, QSize size) {
    if (sizes_.size() >= kept_sizes) {
        const auto oldest = std::find_if(sizes_.begin(), sizes_.end(),
                                         [](const std::pair<int, QSize>& kept) { return !is_hint_width(kept.first); });
        if (oldest != sizes_.end()) sizes_.erase(oldest);
    }
    sizes_.emplace_back(width, size);
}

void TextMeasure::add_sizes(const Sizes& sizes) {
    for (const auto& [width, size] : sizes) {
        const bool known =
            std::any_of(sizes_.begin(), sizes_.end(),
                        [width = width](const std::pair<int, QSize>& kept) { return kept.first == width; });
        if (!known) keep(width, size);
    }
}

QSize TextMeasure::size_for_width(int width) {
    for (const auto& [asked, size] : sizes_) {
        if (asked == width) return size;
    }
    // QLabel's own sums: the text's size at the width left once its margins, indent and frame
    // are taken off, or at the shape it prefers for -1.
    const int w = inputs_.minimum.width() > 0 ? std::max(width, inputs_.minimum.width()) : width;
    const QSize margin_sizes(inputs_.margins.left() + inputs_.margins.right(),
                             inputs_.margins.top() + inputs_.margins.bottom());
    int hextra = 2 * inputs_.margin;
    int vextra = hextra;
    int shift = inputs_.indent;
    if (shift < 0 && inputs_.frame_width != 0)
        shift = QFontMetrics(inputs_.font).horizontalAdvance(QLatin1Char('x')) - inputs_.margin * 2;
    if (shift > 0) {
        const Qt::Alignment align = QStyle::visualAlignment(QTextOption().textDirection(), inputs_.alignment);
        if (align & (Qt::AlignLeft | Qt::AlignRight)) hextra += shift;
        if (align & (Qt::AlignTop | Qt::AlignBottom)) vextra += shift;
    }
    document();
    const QSizeF text_size = w >= 0 ? size_at(std::max(w - hextra - margin_sizes.width(), 0)) : adjusted_size();
    const QSize size = (QSize(qCeil(text_size.width()) + hextra, qCeil(text_size.height()) + vextra) + margin_sizes)
                           .expandedTo(inputs_.minimum);
    keep(width, size);
    return size;
}

QSize TextMeasure::minimum_size() {
    const QSize hint = size_for_width(-1);
    QSize minimum(size_for_width(0).width(), size_for_width(QWIDGETSIZE_MAX).height());
    if (hint.height() < minimum.height()) minimum.setHeight(hint.height());
    return minimum;
}

}  // namespace hubui
