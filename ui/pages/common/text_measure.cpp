#include "ui/pages/common/text_measure.h"

#include <QFontMetrics>
#include <QStyle>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextOption>
#include <QWidget>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hubui {
namespace {

// A window asks for a label's height at a few widths in turn (the page's own, the two its
// splitter tries), besides the hints' three; the oldest of the others goes first.
constexpr std::size_t kept_sizes = 12;

bool is_hint_width(int width) { return width == -1 || width == 0 || width == QWIDGETSIZE_MAX; }

int floor_sqrt(unsigned n) {
    auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
    while (root * root > n)
        --root;
    while ((root + 1) * (root + 1) <= n)
        ++root;
    return static_cast<int>(root);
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
        document_->setPlainText(inputs_.text);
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
}

QTextDocument& TextMeasure::laid_out_at(qreal text_width) {
    lay_out_at(text_width);
    return *document_;
}

// QTextDocument::adjustSize's steps (80 "x" wide, then narrower towards a golden shape, then as
// wide as the text is), with each width laid out once: it lays a long text out three times at
// the first width, whose shape it never narrows.
void TextMeasure::adjust_size() {
    const int widest = QFontMetrics(inputs_.font).horizontalAdvance(QLatin1Char('x')) * 80;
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
    if (w >= 0) {
        lay_out_at(std::max(w - hextra - margin_sizes.width(), 0));
    } else {
        document();
        adjust_size();
    }
    const QSizeF text_size = document_->size();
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
