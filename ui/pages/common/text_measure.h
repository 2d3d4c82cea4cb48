#pragma once

// The sizes a QLabel gives a wrapped text it lays out in a text document (a selectable plain text,
// or rich text), worked out in a document set up as QLabel sets up its own, each width laid out
// once. A width that breaks the text into the lines of a layout already made is not laid out at
// all: its height is that layout's. A WrappedLabel measures its text with one; text layout is
// reentrant, so another thread may measure a text a label is about to show, for the label to take
// the sizes over.

#include <QFont>
#include <QMargins>
#include <QSize>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QTextDocument;

namespace hubui {

class TextMeasure {
public:
    // Everything a QLabel's size depends on for such a text.
    struct Inputs {
        QString text;
        // Qt::PlainText or Qt::RichText.
        Qt::TextFormat format = Qt::PlainText;
        QFont font;
        QMargins margins;
        QSize minimum;
        Qt::Alignment alignment;
        int frame_width = 0;
        int indent = 0;
        int margin = 0;
        bool operator==(const Inputs& other) const = default;
    };
    // (width asked, size).
    using Sizes = std::vector<std::pair<int, QSize>>;

    explicit TextMeasure(Inputs inputs);
    ~TextMeasure();
    TextMeasure(TextMeasure&&) noexcept;
    TextMeasure& operator=(TextMeasure&&) noexcept;

    const Inputs& inputs() const { return inputs_; }
    // As QLabel sizes the text for a width; -1 for the shape it prefers.
    QSize size_for_width(int width);
    // One line high at most, as wide as the widest word: as QLabel makes it.
    QSize minimum_size();
    // The document laid out `text_width` wide, as QLabel paints it, or laid out at a width that
    // draws the same lines in the same places.
    QTextDocument& laid_out_at(qreal text_width);

    // The widths measured so far, the newest last.
    const Sizes& sizes() const { return sizes_; }
    // Sizes measured elsewhere for the same inputs.
    void add_sizes(const Sizes& sizes);
    // How often the text was laid out (for tests).
    int layouts() const { return layouts_; }

private:
    // Text widths at which the document breaks into the lines of one layout: its height there and
    // the width of its widest line.
    struct Span {
        qreal from;
        qreal to;
        qreal height;
        qreal ideal;
    };

    QTextDocument& document();
    void lay_out_at(qreal text_width);
    // The document's size laid out `text_width` wide: from a layout that breaks it into the same
    // lines, else laid out anew; and the width of its widest line there.
    QSizeF size_at(qreal text_width, qreal* ideal = nullptr);
    // QTextDocument::adjustSize's steps; the size it leaves.
    QSizeF adjusted_size();
    void keep(int width, QSize size);

    Inputs inputs_;
    // Made when first laid out.
    std::unique_ptr<QTextDocument> document_;
    Sizes sizes_;
    std::vector<Span> spans_;
    // The widths that break the text into the lines of the layout it has now, and whether its
    // lines start at the left edge whatever the width.
    qreal same_from_ = 0;
    qreal same_to_ = -1;
    bool starts_left_ = false;
    int layouts_ = 0;
};

}  // namespace hubui
