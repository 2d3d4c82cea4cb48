/*
 * Draws an item cell in layers: the style's background, then an icon or lettered badge, then the
 * name. paint takes the name, quality, item id and text colour from the index's roles, and asks
 * the current icon cache for the picture; a null cache or a null pixmap leads to the badge. Its
 * margins and icon size also decide the width sizeHint has to ask for.
 */
#include "ui/auction/delegates/item_delegate.h"

#include <QBrush>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>

#include "ui/auction/delegates/cell_background.h"
#include "ui/auction/delegates/item_quality.h"
#include "ui/auction/icons/icon_cache.h"
#include "ui/auction/models/item_roles.h"
#include "ui/theme/color_math.h"
#include "ui/theme/colors.h"
#include "ui/theme/fonts.h"

namespace hubui::auc {
namespace {

constexpr int side_margin = 8;
constexpr int max_icon_side = 22;
constexpr double corner_radius = 6.0;

}  // namespace

QString badge_letter(const QString& name) {
    // Goes by code point, not by QChar, so a letter stored as a surrogate pair is tested and
    // returned whole. "[50] Ore" gives "5".
    for (const char32_t code : name.toUcs4()) {
        if (QChar::isLetter(code) || QChar::isDigit(code)) return QString::fromUcs4(&code, 1).toUpper();
    }
    return QString(QChar(0x00B7));
}

ItemDelegate::~ItemDelegate() = default;

void ItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    paint_cell_background(painter, opt);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QColor quality = item_quality_color(index.data(QualityRole).toInt());

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRect r = opt.rect.adjusted(side_margin, 0, -side_margin, 0);
    // A 30-pixel row gives min(24, 22) = 22; a row of 6 pixels or less gives zero or below, which
    // skips the icon.
    const int side = qMin(r.height() - 6, max_icon_side);
    // A row too low for any icon still shows its name.
    if (side > 0) {
        // In a 30-pixel row at y 0 the integer centre is 14, so a 22-pixel square runs from 3.5 to
        // 25.5.
        const QRectF square(r.left(), r.center().y() - side * 0.5 + 0.5, side, side);
        QPixmap pixmap;
        if (IconCache* cache = current_icon_cache()) pixmap = cache->icon_pixmap(index.data(ItemIdRole).toLongLong());
        const QPen outline(quality, 1.0, Qt::SolidLine);
        if (!pixmap.isNull()) {
            // The inner save and restore end the rounded clip before the outline is drawn; under
            // it the outer half of the line would be cut off.
            painter->save();
            QPainterPath clip;
            clip.addRoundedRect(square, corner_radius, corner_radius);
            painter->setClipPath(clip, Qt::IntersectClip);
            painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter->drawPixmap(square, pixmap, QRectF(pixmap.rect()));
            painter->restore();
            painter->setPen(outline);
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(square, corner_radius, corner_radius);
        } else {
            painter->setPen(outline);
            painter->setBrush(theme::mix(theme::cardFill, quality, 0.18));
            painter->drawRoundedRect(square, corner_radius, corner_radius);
            painter->setFont(theme::theme_font(theme::FontRole::label, 12));
            painter->setPen(theme::text);
            painter->drawText(square, Qt::AlignCenter, badge_letter(text));
        }
    }

    // The badge branch leaves its own font and pen on the painter, so both are set again for the
    // name.
    painter->setFont(opt.font);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    const QColor ink = foreground.canConvert<QBrush>() ? foreground.value<QBrush>().color() : theme::text;
    const QRect text_rect = r.adjusted(qMax(side, 0) + side_margin, 0, 0, 0);
    const QString shown = QFontMetrics(opt.font).elidedText(text, Qt::ElideRight, text_rect.width());
    painter->setPen(ink);
    painter->drawText(text_rect, Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter->restore();
}

QSize ItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // paint takes 8 + 22 + 8 pixels left of the name and 8 right of it, 46 in all; 50 leaves 4 to
    // spare before the name is elided.
    return QSize(QFontMetrics(option.font).horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 50, 30);
}

}  // namespace hubui::auc
