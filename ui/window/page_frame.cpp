#include "ui/window/page_frame.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/theme/color_math.h"

namespace hubui {
namespace {

// Laying out a wrapped, selectable text is the costliest thing a page does, and the window asks
// its labels for their sizes many times while it is built, and while pages that are not on screen
// are filled. A label that is not visible answers with one line of its font; when it is shown it
// has its layout measure it again, so what is shown is always measured from the text.
class PageLabel final : public QLabel {
public:
    explicit PageLabel(QWidget* parent) : QLabel(parent) {}

    QSize sizeHint() const override { return isVisible() ? QLabel::sizeHint() : one_line(); }
    QSize minimumSizeHint() const override { return isVisible() ? QLabel::minimumSizeHint() : one_line(); }
    int heightForWidth(int width) const override {
        return isVisible() ? QLabel::heightForWidth(width) : one_line().height();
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
    QSize one_line() const {
        guessed_ = true;
        const QMargins margins = contentsMargins();
        return {margins.left() + margins.right(), fontMetrics().height() + margins.top() + margins.bottom()};
    }

    mutable bool guessed_ = false;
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
