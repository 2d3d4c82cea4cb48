/*
 * Keeps the whole text apart from the text QLabel paints and cuts it anew whenever the text, the
 * size or the font changes.
 */
#include "ui/auction/widgets/elided_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>

namespace hubui::auc {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // Ignored lets the layout go below the width hint, without which the text would seldom need
    // cutting.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

ElidedLabel::~ElidedLabel() = default;

QSize ElidedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    // Measures the whole text: measuring the cut one would keep the label narrow once it had
    // shrunk.
    const int width = fontMetrics().horizontalAdvance(full_text_) + 2 * margin() + margins.left() + margins.right() + 4;
    return {width, QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const { return {24, QLabel::minimumSizeHint().height()}; }

void ElidedLabel::set_full_text(const QString& text) {
    full_text_ = text;
    elide_to_width();
    updateGeometry();
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    elide_to_width();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) elide_to_width();
}

void ElidedLabel::elide_to_width() {
    const int available = std::max(0, contentsRect().width() - 2 * margin());
    const QString shown = fontMetrics().elidedText(full_text_, Qt::ElideRight, available);
    // Skipping equal text avoids a needless repaint and layout update.
    if (shown != text()) setText(shown);
    setToolTip(shown != full_text_ ? full_text_ : QString());
}

}  // namespace hubui::auc
