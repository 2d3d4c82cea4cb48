// How a tree view paints: the requirement arrows first, under the cells, then each cell in one
// of its four states with its short name and ranks.

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStaticText>

#include <algorithm>
#include <cmath>

#include "ui/pages/talents/talent_tree_view.h"
#include "ui/theme/colors.h"
#include "ui/theme/fonts.h"

namespace hubui {
namespace {

// The looks are filled by brace lists, so the field order matters.
struct CellLook {
    QColor border;
    qreal border_width = 1;
    QColor fill;
    QColor name;
    QColor ranks;
};

// Held ranks are tested before can_take, so a talent at 2 of 5 stays gold even while no further
// rank is allowed. Only a cell with no ranks can look takeable or locked.
CellLook cell_look(int ranks, int max_rank, bool can_take, bool hovered) {
    CellLook look;
    if (ranks >= max_rank) {
        look = {theme::goldBright, 2, theme::button, theme::heading, theme::goldBright};
    } else if (ranks > 0) {
        look = {theme::gold, 2, theme::button, theme::heading, theme::heading};
    } else if (can_take) {
        look = {theme::accentDark, 1, theme::button, theme::text, theme::inkSoft};
    } else {
        look = {theme::hairline, 1, theme::buttonDown, theme::dim, theme::dim};
    }
    // A locked cell does not light up: nothing happens when it is clicked.
    if (hovered && (ranks > 0 || can_take)) look.fill = theme::buttonHover;
    return look;
}

// Draws from the border of one cell to the border of the other along the line joining their
// centres; both cells are taken to be squares of the same size.
void paint_arrow(QPainter& painter, const QRectF& from, const QRectF& to, const QColor& color) {
    const QPointF start = from.center();
    const QPointF end = to.center();
    const QPointF delta = end - start;
    const qreal length = std::hypot(delta.x(), delta.y());
    // Coinciding centres give no direction, and the division below would be by zero.
    if (length < 1) return;
    const QPointF unit = delta / length;
    // The largest component reaches the square's border at half its side.
    const qreal reach = from.width() * 0.5 / std::max(std::abs(unit.x()), std::abs(unit.y()));
    // For a cell 40 wide, reach is 20 straight down and about 28.3 on a diagonal, which is the
    // corner.
    const QPointF line_start = start + reach * unit;
    const QPointF tip = end - reach * unit;
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // The line ends 5 short of the tip while the head's base lies 7 short, so the square cap is
    // hidden inside the head and doesn't blunt the point.
    painter.drawLine(line_start, tip - 5 * unit);
    const QPointF across(-unit.y(), unit.x());
    const QPointF base = tip - 7 * unit;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(QPolygonF({tip, base + 4 * across, base - 4 * across}));
}

// The text centred in the band, as drawText with Qt::AlignCenter places it.
void draw_centred(QPainter& painter, const QRectF& band, const QStaticText& text) {
    // The size is that of the prepared layout, so the text must have been prepared with the font
    // the painter now has.
    const QSizeF size = text.size();
    painter.drawStaticText(QPointF(band.center().x() - size.width() / 2, band.center().y() - size.height() / 2), text);
}

}  // namespace

// The font is not part of the key: the prefix keeps names and ranks apart, and paintEvent empties
// the cache when the cell size changes the fonts. Use the returned reference before the next call,
// since an insertion may move the hash's entries.
const QStaticText& TalentTreeView::cell_text(const QString& text, const QFont& font, bool name) {
    const QString key = (name ? QLatin1Char('n') : QLatin1Char('r')) + text;
    auto found = texts_.find(key);
    if (found == texts_.end()) {
        QStaticText laid_out(text);
        // Without this Qt guesses the format, and a name that looks like markup would be laid out
        // as rich text.
        laid_out.setTextFormat(Qt::PlainText);
        laid_out.prepare(QTransform(), font);
        found = texts_.insert(key, laid_out);
    }
    return found.value();
}

// The frame is drawn at cached_cell_ size, which the key leaves out, so paintEvent must update
// that size and empty the cache before calling this.
const QPixmap& TalentTreeView::cell_frame(const QColor& border, qreal border_width, const QColor& fill) {
    const QString key = border.name() + QString::number(border_width) + fill.name();
    auto found = frames_.find(key);
    if (found == frames_.end()) {
        const qreal ratio = devicePixelRatioF();
        // The pixmap holds device pixels while painting stays in logical ones: a 40 px cell at
        // ratio 2 gets an 80 by 80 pixmap.
        QPixmap frame(QSize(cached_cell_, cached_cell_) * ratio);
        frame.setDevicePixelRatio(ratio);
        // A new pixmap's contents are undefined; the corners outside the rounding must let the
        // background through.
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(border, border_width));
        painter.setBrush(fill);
        // Shrunk by half a pixel, so a one-pixel outline lies on whole pixels.
        painter.drawRoundedRect(QRectF(0, 0, cached_cell_, cached_cell_).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        found = frames_.insert(key, frame);
    }
    return found.value();
}

void TalentTreeView::paintEvent(QPaintEvent*) {
    const hub::TalentTree* shown = tree();
    if (shown == nullptr) return;
    // tree() returned a tree, so the build and its class are both set.
    const hub::TalentClass& talent_class = *build_->talent_class;
    const TreeMetrics m = metrics();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);

    for (const int id : shown->talents) {
        const hub::Talent* talent = talent_class.find_talent(id);
        if (talent == nullptr) continue;
        for (const hub::TalentArrow& arrow : talent->arrows) {
            const hub::Talent* required = talent_class.find_talent(arrow.talent);
            // A requirement in another tree has no cell in this view to start from.
            if (required == nullptr || required->tree != tree_index_) continue;
            // Gold once the required talent holds the ranks this arrow asks for.
            const QColor color = build_->ranks_of(arrow.talent) >= arrow.points ? theme::gold : theme::slotLine;
            paint_arrow(painter, QRectF(talent_cell_in(m, required->row, required->column)),
                        QRectF(talent_cell_in(m, talent->row, talent->column)), color);
        }
    }

    // Both sizes are held in a readable range: a 26 px cell gives 10 and 9, a 54 px cell gives 15
    // and 12.
    const QFont name_font = theme::theme_font(theme::FontRole::label, std::clamp(m.cell / 3, 10, 15));
    const QFont rank_font = theme::theme_font(theme::FontRole::semi, std::clamp(m.cell / 4, 9, 12));
    // Must run before any cell is drawn. The first paint always gets in here, because cells are at
    // least 24 px and the cached size starts at 0.
    if (cached_cell_ != m.cell) {
        texts_.clear();
        frames_.clear();
        cached_cell_ = m.cell;
    }
    for (const int id : shown->talents) {
        const hub::Talent* talent = talent_class.find_talent(id);
        if (talent == nullptr) continue;
        const int ranks = build_->ranks_of(id);
        // The build is asked only about talents that still have a rank to give.
        const bool can_take = ranks < talent->max_rank && build_->check_add(id).code == 0;
        const CellLook look = cell_look(ranks, talent->max_rank, can_take, id == hovered_);
        const QRect cell = talent_cell_in(m, talent->row, talent->column);
        painter.drawPixmap(cell.topLeft(), cell_frame(look.border, look.border_width, look.fill));
        const QRectF square = QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5);

        painter.setFont(name_font);
        painter.setPen(look.name);
        // The two bands overlap slightly, but the centred texts stay apart: in a 54 px cell the
        // name centres about 17 px below the square's top and the ranks about 40.
        draw_centred(painter, QRectF(square.left(), square.top() + 2, square.width(), square.height() * 0.58),
                     cell_text(talent_short_name(QString::fromStdString(talent->name)), name_font, true));
        painter.setFont(rank_font);
        painter.setPen(look.ranks);
        draw_centred(
            painter,
            QRectF(square.left(), square.top() + square.height() * 0.56, square.width(), square.height() * 0.4),
            cell_text(QStringLiteral("%1/%2").arg(ranks).arg(talent->max_rank), rank_font, false));
    }
}

}  // namespace hubui
