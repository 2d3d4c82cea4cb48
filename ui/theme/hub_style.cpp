/*
 * Paints combo boxes and check indicators by hand and passes all other drawing to Fusion. For a
 * combo box several overrides work on the same geometry: sizeFromContents asks for extra width,
 * subControlRect moves the edit field off the border, drawComplexControl paints the frame and
 * arrow, and drawControl writes the text cut to that field. Colours follow from the state flags in
 * the option; the style keeps no state of its own, so one object can serve every widget.
 */
#include "ui/theme/hub_style.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QScrollArea>
#include <QStyleOption>

#include <algorithm>

#include "ui/theme/colors.h"

namespace hubui::theme {
namespace {

bool is_enabled(const QStyleOption& option) { return option.state.testFlag(QStyle::State_Enabled); }

// The width of the focus ring, the style sheet's "ring" token.
constexpr double ring_width = 2.0;

// A disabled control gets no ring, even if its option still carries the focus flag.
bool has_focus(const QStyleOption& option) {
    return is_enabled(option) && option.state.testFlag(QStyle::State_HasFocus);
}

void draw_check_indicator(const QStyleOption& option, QPainter& painter) {
    const bool enabled = is_enabled(option);
    const bool hovered = enabled && option.state.testFlag(QStyle::State_MouseOver);
    // The box of a focused check box carries the focus ring, as a focused field does.
    const bool focused = has_focus(option);
    const double pen = focused ? ring_width : 1.0;
    // A pen straddles its path, so the path is moved in by half the pen to keep the stroke inside
    // the option's rectangle: a 16 px box has a path 15 px wide at rest and 14 px with the ring.
    const QRectF box = QRectF(option.rect).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);

    // Focus wins over hover, and hover over the resting line.
    painter.setPen(QPen(focused ? accent : hovered ? goldDark : slotLine, pen, Qt::SolidLine));
    painter.setBrush(slotBottom);
    painter.drawRoundedRect(box, 3.0, 3.0, Qt::AbsoluteSize);

    const bool checked = option.state.testFlag(QStyle::State_On);
    // The half-set state of a three-state box; it draws a dash, and neither flag leaves the box
    // empty.
    const bool partly = option.state.testFlag(QStyle::State_NoChange);
    if (!checked && !partly) return;
    const QPen mark(enabled ? text : dim, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(mark);
    painter.setBrush(Qt::NoBrush);
    // The mark is laid out in fractions of the inset box, so it shrinks slightly with the ring:
    // with a 14 px path starting at 1, the tick begins at x = 1 + 0.24 * 14 = 4.36.
    const double x = box.left();
    const double y = box.top();
    const double w = box.width();
    const double h = box.height();
    if (checked) {
        const QPointF tick[] = {
            {x + 0.24 * w, y + 0.52 * h}, {x + 0.43 * w, y + 0.72 * h}, {x + 0.78 * w, y + 0.30 * h}};
        painter.drawPolyline(tick, 3);
    } else {
        painter.drawLine(QPointF(x + 0.28 * w, y + 0.5 * h), QPointF(x + 0.72 * w, y + 0.5 * h));
    }
}

// Tests in the same order as has_focus, so the wide pen in drawComplexControl goes only with the
// accent colour.
QColor combo_border(const QStyleOption& option) {
    if (!is_enabled(option)) return hairline;
    if (option.state.testFlag(QStyle::State_HasFocus)) return accent;
    if (option.state.testFlag(QStyle::State_MouseOver)) return goldDark;
    return hairline;
}

}  // namespace

HubStyle::HubStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

HubStyle::~HubStyle() = default;

void HubStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    if (element != PE_IndicatorCheckBox || option == nullptr || painter == nullptr) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    draw_check_indicator(*option, *painter);
    painter->restore();
}

void HubStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const {
    // The cast gives null for a null option as well as for one of another type, so the test below
    // covers both.
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (element != CE_ComboBoxLabel || combo == nullptr || painter == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Asks proxy() and not this object, so that a style wrapped around this one has its say in the
    // field's size. The caller's option stays as it was; the shortened text is in the copy.
    const QStyleOptionComboBox elided = combo_label_option(*combo, proxy(), widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QProxyStyle::drawControl(element, &elided, painter, widget);
    painter->restore();
}

void HubStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                  const QWidget* widget) const {
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control != CC_ComboBox || combo == nullptr || painter == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Pen, brush and render hint are put back at the end, as the caller goes on drawing with the
    // same painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const double pen = has_focus(*combo) ? ring_width : 1.0;
    painter->setPen(QPen(combo_border(*combo), pen, Qt::SolidLine));
    painter->setBrush(card);
    painter->drawRoundedRect(QRectF(combo->rect).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), 6.0, 6.0);

    // The rectangle is turned into floating point before its centre is taken, so an even width is
    // not rounded to a whole pixel. Around a centre of (100, 12) the triangle runs from (96, 10)
    // to (104, 10) and down to (100, 15).
    const QRectF arrow = proxy()->subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget);
    const QPointF centre = arrow.center();
    QPainterPath triangle;
    triangle.setFillRule(Qt::OddEvenFill);
    triangle.moveTo(centre.x() - 4, centre.y() - 2);
    triangle.lineTo(centre.x() + 4, centre.y() - 2);
    triangle.lineTo(centre.x(), centre.y() + 3);
    triangle.closeSubpath();
    painter->setPen(Qt::NoPen);
    painter->setBrush(is_enabled(*combo) ? inkSoft : dim);
    painter->drawPath(triangle);
    painter->restore();
}

QRect HubStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub_control,
                               const QWidget* widget) const {
    // Only the left edge moves, so the field gets 4 px narrower; combo_label_option measures this
    // reduced field.
    QRect rect = QProxyStyle::subControlRect(control, option, sub_control, widget);
    // Room between the rounded border and the text.
    if (control == CC_ComboBox && sub_control == SC_ComboBoxEditField) rect.setLeft(rect.left() + 4);
    return rect;
}

QSize HubStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents_size,
                                 const QWidget* widget) const {
    QSize size = QProxyStyle::sizeFromContents(type, option, contents_size, widget);
    // The 4 px the edit field gives up, on both sides.
    if (type == CT_ComboBox) size.rwidth() += 8;
    return size;
}

void HubStyle::polish(QWidget* widget) {
    // The base goes first so that the settings below have the last word.
    QProxyStyle::polish(widget);
    if (widget == nullptr) return;
    // Qt's tables move from cell to cell on Tab and let it go only after the last cell: with a
    // journal of hundreds of rows the keyboard never got past it.
    if (auto* view = qobject_cast<QAbstractItemView*>(widget)) view->setTabKeyNavigation(false);
    // Qt makes every scroll area a Tab stop of its own. It draws no focus and does nothing with
    // Space or Enter, so it was a stop where the keyboard seemed lost.
    if (qobject_cast<QScrollArea*>(widget) != nullptr) widget->setFocusPolicy(Qt::NoFocus);
}

QStyleOptionComboBox combo_label_option(const QStyleOptionComboBox& option, const QStyle* style,
                                        const QWidget* widget) {
    QStyleOptionComboBox copy = option;
    const QRect field = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, widget);
    // Without an icon 2 px are kept free; a 16 px icon takes 22, which leaves 78 of a 100 px field
    // for the text.
    const int icon_room = option.currentIcon.isNull() ? 2 : option.iconSize.width() + 6;
    // A field narrower than the icon would give a negative width, so it is held at 0.
    const int width = std::max(0, field.width() - icon_room);
    copy.currentText = option.fontMetrics.elidedText(option.currentText, Qt::ElideMiddle, width);
    return copy;
}

}  // namespace hubui::theme
