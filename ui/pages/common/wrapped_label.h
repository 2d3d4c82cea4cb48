#pragma once

// The label the pages show their wrapped texts in. A QLabel lays a wrapped text that it keeps in a
// text document (a selectable plain text, or rich text) out again each time it is asked for a
// size: twice for a height (at the width asked, then back at its own), and some ten times for its
// size hints (the widths it tries for its preferred shape). A window asks again at every layout
// request, at two or three widths in turn (the page's own, and the widths its splitter tries), so
// a long text is laid out over and over: the Muster page's gold lines of 1,246 characters on 104
// realms (14,000 characters) take 10 ms a layout, and opening the page stood the window still for
// 600 ms.
//
// This label measures its text with a TextMeasure, once per width for as long as the text, font
// and margins stay, and gives the sizes a QLabel gives. It paints the measure's document too, as
// QLabel paints its own (which it lays out anew three times after every resize, text or style
// change); selecting with the mouse is QLabel's. A page may have a long text measured on a worker
// before it shows it (sizing_for, measure, take_sizes).

#include <QLabel>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

#include "ui/pages/common/text_measure.h"

namespace hubui {

class WrappedLabel : public QLabel {
public:
    // What a text would be measured with in this label, and at which widths.
    struct Sizing {
        TextMeasure::Inputs inputs;
        std::vector<int> widths;
    };

    explicit WrappedLabel(QWidget* parent = nullptr);
    ~WrappedLabel() override;
    WrappedLabel(const WrappedLabel&) = delete;
    WrappedLabel& operator=(const WrappedLabel&) = delete;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

    // Its font, margins and alignment now, for `text`, and the widths worth measuring: those of
    // its hints, those it was asked for lately and `width` (-1: none). No widths when it would
    // leave its texts to QLabel.
    Sizing sizing_for(const QString& text, int width) const;
    // The sizes, on any thread; none for an empty text.
    static TextMeasure::Sizes measure(const Sizing& sizing);
    // Sizes measured for the text it shows now; dropped when it is no longer measured with those
    // inputs.
    void take_sizes(const TextMeasure::Inputs& inputs, const TextMeasure::Sizes& sizes);

    // How often the text was laid out to be measured or painted (for tests).
    int measure_layouts() const { return measure_ ? measure_->layouts() : 0; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Whether the label would measure `text`, or any text but an empty one: a wrapped text that
    // QLabel lays out in a text document (plain and selectable, or rich); anything else is left to
    // QLabel itself.
    bool measures_document_text(const QString& text) const;
    bool measures(const QString& text) const;
    TextMeasure::Inputs inputs_for(const QString& text) const;
    // The measure of what it shows now: a new one when anything it depends on changed.
    TextMeasure& measure() const;
    // Where QLabel draws its text: the contents less the margin and indent.
    QRect text_area() const;

    mutable std::optional<TextMeasure> measure_;
};

}  // namespace hubui
