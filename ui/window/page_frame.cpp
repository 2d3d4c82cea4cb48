#include "ui/window/page_frame.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <vector>

#include "ui/theme/color_math.h"

namespace hubui {
namespace {

// Laying out a wrapped, selectable text is the costliest thing a page does: Qt lays the whole
// text out again at every question for its height, even at a width it was asked for a moment
// ago, and the window's layouts and scroll areas ask each label many times while they settle on
// sizes (at the first show, some 30 times per label). A label that is not visible answers with
// one line of its font; when it is shown it has its layout measure it again, so what is shown is
// always measured from the text. A visible label keeps the heights of the last few widths it was
// asked for, as long as what the height depends on stays the same.
class PageLabel final : public QLabel {
public:
    explicit PageLabel(QWidget* parent) : QLabel(parent) {}

    QSize sizeHint() const override { return isVisible() ? QLabel::sizeHint() : one_line(); }
    QSize minimumSizeHint() const override { return isVisible() ? QLabel::minimumSizeHint() : one_line(); }
    int heightForWidth(int width) const override {
        if (!isVisible()) return one_line().height();
        const Shape shape = current_shape();
        if (!(shape == shape_)) {
            shape_ = shape;
            heights_.clear();
        }
        for (const Height& known : heights_) {
            if (known.width == width) return known.height;
        }
        const int height = QLabel::heightForWidth(width);
        if (heights_.size() == kept_heights) heights_.erase(heights_.begin());
        heights_.push_back(Height{width, height});
        return height;
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Show && guessed_) {
            guessed_ = false;
            updateGeometry();
        }
        return QLabel::event(event);
    }

private:
    // Everything a height for a width depends on: the text as it is set, and the font and room
    // the style sheet and the page give it.
    struct Shape {
        QString text;
        Qt::TextFormat format = Qt::PlainText;
        bool wrap = false;
        QFont font;
        Qt::TextInteractionFlags interaction;
        QMargins insets;  // the frame's and the style sheet's room around the text
        int margin = 0;
        int indent = -1;
        bool operator==(const Shape& other) const {
            return format == other.format && wrap == other.wrap && interaction == other.interaction &&
                   margin == other.margin && indent == other.indent && insets == other.insets && text == other.text &&
                   font == other.font;
        }
    };
    struct Height {
        int width;
        int height;
    };
    static constexpr std::size_t kept_heights = 4;

    Shape current_shape() const {
        const QRect inner = contentsRect();
        const QMargins insets(inner.left(), inner.top(), width() - inner.right() - 1, height() - inner.bottom() - 1);
        return Shape{text(), textFormat(), wordWrap(), font(), textInteractionFlags(), insets, margin(), indent()};
    }

    QSize one_line() const {
        guessed_ = true;
        const QMargins margins = contentsMargins();
        return {margins.left() + margins.right(), fontMetrics().height() + margins.top() + margins.bottom()};
    }

    mutable bool guessed_ = false;
    mutable Shape shape_;
    mutable std::vector<Height> heights_;
};

}  // namespace

QVBoxLayout* make_page(QWidget* page, const QString& title, const QString& lead) {
    page->setObjectName(QStringLiteral("page"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(28, 24, 28, 24);
    layout->setSpacing(12);
    QLabel* title_label = make_label(title, page);
    title_label->setObjectName(QStringLiteral("pageTitle"));
    layout->addWidget(title_label);
    if (!lead.isEmpty()) {
        QLabel* lead_label = make_label(lead, page);
        lead_label->setObjectName(QStringLiteral("pageLead"));
        layout->addWidget(lead_label);
    }
    return layout;
}

QString color_span(const QColor& color, bool small) {
    QString span = QStringLiteral("<span style='color:") + theme::css_color(color);
    if (small) span += QStringLiteral("; font-size:11px");
    span += QStringLiteral(";'>");
    return span;
}

QString result_html(const lw::TextBlock& text) {
    QString html =
        QStringLiteral("<b>") + QString::fromStdString(text.headline).toHtmlEscaped() + QStringLiteral("</b>");
    for (const std::string& line : text.lines)
        html += QStringLiteral("<br>") + QString::fromStdString(line).toHtmlEscaped();
    return html;
}

QString whole_text_tip(const QString& text) {
    if (text.isEmpty()) return {};
    return QStringLiteral("<span>") + text.toHtmlEscaped() + QStringLiteral("</span>");
}

QLabel* make_label(const QString& text, QWidget* parent) {
    auto* label = new PageLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setText(text);
    return label;
}

QLabel* make_rich_label(const QString& text, QWidget* parent) {
    QLabel* label = make_label(QString(), parent);
    label->setTextFormat(Qt::RichText);
    label->setText(text);
    return label;
}

}  // namespace hubui
