/*
 * Makes the widgets and style strings that page bodies are put together from. The functions keep
 * no state: they give widgets the object names that style rules select by and mostly leave placing
 * them to the caller, while add_stat_tile builds on make_card and puts the card into the given
 * layout itself. set_style_name switches such a name later, on a widget that may already be
 * styled.
 */
#include "ui/auction/widgets/page_widgets.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/auction/widgets/elided_label.h"
#include "ui/theme/color_math.h"
#include "ui/theme/digits.h"
#include "ui/theme/texts.h"

namespace hubui::auc {
namespace {

// The section titles' size in the style sheet; their digits are set a little smaller.
constexpr int section_title_px = 15;

}  // namespace

QFrame* make_card() {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("aucCard"));
    return card;
}

// Both returned labels are children of the card, so the pointers last only as long as the card
// does.
std::pair<QLabel*, ElidedLabel*> add_stat_tile(QLayout* layout, const QString& caption) {
    QFrame* card = make_card();
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(2);
    auto* caption_label = new ElidedLabel(card);
    caption_label->setObjectName(QStringLiteral("aucCaption"));
    caption_label->set_full_text(caption);
    column->addWidget(caption_label);
    auto* value = new QLabel(theme::dashText, card);
    value->setObjectName(QStringLiteral("aucValue"));
    value->setTextFormat(Qt::PlainText);
    column->addWidget(value);
    auto* note = new ElidedLabel(card);
    note->setObjectName(QStringLiteral("aucNote"));
    column->addWidget(note);
    layout->addWidget(card);
    return {value, note};
}

QLabel* plain_label(const QString& text, const QString& name) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* make_section_title(const QString& text) {
    auto* title = new QLabel;
    title->setObjectName(QStringLiteral("aucSection"));
    // Only a title with digits needs markup: "Top 10" goes through digits_html, while "Summary"
    // stays plain text and needs no escaping.
    if (theme::has_digit(text)) {
        title->setTextFormat(Qt::RichText);
        title->setText(theme::digits_html(text, section_title_px));
    } else {
        title->setTextFormat(Qt::PlainText);
        title->setText(text);
    }
    return title;
}

QPushButton* make_segment_button(const QString& text, bool checkable) {
    auto* button = new QPushButton(text);
    button->setObjectName(QStringLiteral("aucSeg"));
    button->setCursor(Qt::PointingHandCursor);
    button->setCheckable(checkable);
    return button;
}

QScrollArea* wrap_in_scroll(QWidget* widget) {
    widget->setMinimumWidth(tab_min_width);
    auto* area = new QScrollArea;
    // The area stretches the body to its viewport but not below its minimum: in a viewport 800
    // pixels wide the body stays at 916 and scrolls.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(widget);
    return area;
}

void set_style_name(QWidget* widget, const QString& name) {
    if (widget->objectName() == name) return;
    widget->setObjectName(name);
    // A new object name alone doesn't make Qt match the style rules again; unpolishing drops the
    // old look before polishing applies the new one.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

QString tile_style(const QColor& background, const QColor& border) {
    // The selector ties the colours to a QLabel named aucTile; a label with another name shows
    // neither of them.
    return QStringLiteral("QLabel#aucTile { background: ") + theme::css_color(background) +
           QStringLiteral("; border: 1px solid ") + theme::css_color(border) + QStringLiteral("; }");
}

}  // namespace hubui::auc
