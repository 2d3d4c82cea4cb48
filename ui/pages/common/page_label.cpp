/*
 * Builds a text label, choosing WrappedLabel when the text is to wrap and QLabel otherwise; both
 * get the same settings and are returned without a parent.
 */
#include "ui/pages/common/page_label.h"

#include "ui/pages/common/wrapped_label.h"

namespace hubui {

QLabel* make_page_label(const QString& text, const QString& object_name, bool word_wrap) {
    QLabel* label = word_wrap ? new WrappedLabel : new QLabel;
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(word_wrap);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!object_name.isEmpty()) label->setObjectName(object_name);
    return label;
}

}  // namespace hubui
