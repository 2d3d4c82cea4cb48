#include "ui/window/page_frame.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/pages/common/wrapped_label.h"
#include "ui/theme/color_math.h"

namespace hubui {
namespace {

// The window's layouts and scroll areas ask each label many times for its size while a page that
// is not shown yet is built and filled. A label that is not visible answers with one line of its
// font; when it is shown it has its layout measure it again, so what is shown is always measured
// from the text. Shown, it measures as a WrappedLabel: each width once while its text stays.
class PageLabel final : public WrappedLabel {
public:
    explicit PageLabel(QWidget* parent) : WrappedLabel(parent) {}

    QSize sizeHint() const override { return isVisible() ? WrappedLabel::sizeHint() : one_line(); }
    QSize minimumSizeHint() const override { return isVisible() ? WrappedLabel::minimumSizeHint() : one_line(); }
    int heightForWidth(int width) const override {
        return isVisible() ? WrappedLabel::heightForWidth(width) : one_line().height();
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Show && guessed_) {
            guessed_ = false;
            updateGeometry();
        }
        return WrappedLabel::event(event);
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
