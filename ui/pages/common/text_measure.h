#pragma once

// The sizes a QLabel gives a plain, wrapped, selectable text, worked out in a text document set up
// as QLabel sets up its own, each width laid out once. A WrappedLabel measures its text with one;
// text layout is reentrant, so another thread may measure a text a label is about to show, for
// the label to take the sizes over.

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
    // The document laid out `text_width` wide, as QLabel paints it.
    QTextDocument& laid_out_at(qreal text_width);

    // The widths measured so far, the newest last.
    const Sizes& sizes() const { return sizes_; }
    // Sizes measured elsewhere for the same inputs.
    void add_sizes(const Sizes& sizes);
    // How often the text was laid out (for tests).
    int layouts() const { return layouts_; }

private:
    QTextDocument& document();
    void lay_out_at(qreal text_width);
    // QTextDocument::adjustSize's steps.
    void adjust_size();
    void keep(int width, QSize size);

    Inputs inputs_;
    // Made when first laid out.
    std::unique_ptr<QTextDocument> document_;
    Sizes sizes_;
    int layouts_ = 0;
};

}  // namespace hubui
