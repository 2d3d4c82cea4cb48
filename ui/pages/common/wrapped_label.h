#pragma once

// The label the pages show their wrapped texts in. A QLabel lays a wrapped, selectable text out
// again each time it is asked for a size: twice for a height (at the width asked, then back at its
// own), and some ten times for its size hints (the widths it tries for its preferred shape). A
// window asks again at every layout request, at two or three widths in turn (the page's own, and
// the widths its splitter tries), so a long text is laid out over and over: the Muster page's gold
// lines of 1,246 characters on 104 realms (14,000 characters) take 10 ms a layout, and opening
// the page stood the window still for 600 ms.
//
// This label measures its text in a document of its own, set up as QLabel sets up its own, once
// per width for as long as the text, font and margins stay, and gives the sizes a QLabel gives.
// It paints that document too, as QLabel paints its own (which it lays out anew three times
// after every resize, text or style change); selecting with the mouse is QLabel's.

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QTextDocument;

namespace hubui {

class WrappedLabel : public QLabel {
public:
    explicit WrappedLabel(QWidget* parent = nullptr);
    ~WrappedLabel() override;
    WrappedLabel(const WrappedLabel&) = delete;
    WrappedLabel& operator=(const WrappedLabel&) = delete;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

    // How often the text was laid out to be measured or painted (for tests).
    int measure_layouts() const { return layouts_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Everything a QLabel's size depends on for a plain, wrapped, selectable text.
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

    // A plain, wrapped text that QLabel lays out in a text document; anything else is left to
    // QLabel itself.
    bool measured_here() const;
    // Drops what was measured when anything it depends on changed.
    void follow_inputs() const;
    // As QLabel sizes its text for a width, -1 for the shape it prefers; each width is measured
    // once while the inputs stay.
    QSize size_for_width(int width) const;
    void lay_out_at(qreal text_width) const;
    // Lays the text out in the shape QLabel prefers.
    void adjust_size() const;
    // Where QLabel draws its text: the contents less the margin and indent.
    QRect text_area() const;

    mutable std::unique_ptr<QTextDocument> document_;
    mutable std::optional<Inputs> inputs_;
    // (width asked, size), the newest last.
    mutable std::vector<std::pair<int, QSize>> sizes_;
    mutable int layouts_ = 0;
};

}  // namespace hubui
