// The price chart's painting: it only maps the prepared numbers to pixels.

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "auction/money/money_text.h"
#include "ui/auction/charts/chart_ticks.h"
#include "ui/auction/charts/price_chart.h"
#include "ui/theme/colors.h"

namespace hubui::auc {
namespace {

constexpr double day_seconds = 86'400;

QString qtext(const std::string& text) { return QString::fromStdString(text); }

// Grid lines and crosshairs sit on pixel centres, so that they stay one sharp pixel wide.
double pixel_centre(double at) { return std::round(at) + 0.5; }

// Joins the points in the order given, with a dot for a single one. The painter's pen and brush
// are restored afterwards, so the callers' settings survive.
void draw_line_series(QPainter& painter, const std::vector<QPointF>& points, const QColor& colour, double width,
                      Qt::PenStyle style) {
    if (points.empty()) return;
    painter.save();
    if (points.size() == 1) {
        // A single price has no line to draw; a dot still shows it.
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(points.front(), 2.5, 2.5);
    } else {
        // One path for the whole series lets a dash pattern run on across the points instead of
        // starting anew at each.
        QPainterPath path(points.front());
        for (std::size_t i = 1; i < points.size(); ++i)
            path.lineTo(points[i]);
        painter.setPen(QPen(colour, width, style, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    painter.restore();
}

}  // namespace

// Paints from back to front: grid, frames, volume bars, candles, price lines, legends and at last
// the hover read-out, which has to cover the rest. The helpers take their numbers from data_ and
// their panels from one plot_rects result, so the layers line up.
void PriceChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    draw_card(painter, QRectF(rect()));
    painter.setFont(chart_font(font()));
    // After this return there is at least one hourly or daily row. A null history_ means that no
    // item is chosen, which gets a different hint from an item without prices in the range.
    if (data_.hourly_rows.empty() && data_.daily_rows.empty()) {
        draw_empty_text(painter, QRectF(rect()),
                        history_ ? QStringLiteral("No prices in this range yet.")
                                 : QStringLiteral("Pick an item to see its price history."));
        return;
    }

    const PlotRects rects = plot_rects();
    // Straight one-pixel lines stay sharp without smoothing; it is switched on further down for
    // the slanted price lines.
    painter.setRenderHint(QPainter::Antialiasing, false);
    paint_price_grid(painter, rects);
    paint_time_grid(painter, rects);

    painter.setPen(QPen(theme::chartAxis, 1));
    painter.setBrush(Qt::NoBrush);
    // Moved in by half a pixel, so that the border lies on pixel centres just inside the panel.
    painter.drawRect(rects.plot.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.drawRect(rects.lower.adjusted(0.5, 0.5, -0.5, -0.5));

    paint_bars(painter, rects.lower);

    // The clip keeps candles and lines from spilling over the frame. It has to be undone before
    // the legends, which are drawn outside the plot.
    painter.save();
    painter.setClipRect(rects.plot);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (shown_.candles) paint_candles(painter, rects.plot);
    paint_lines(painter, rects.plot);
    painter.restore();

    paint_legends(painter, rects);
    paint_hover(painter, rects);
}

void PriceChart::paint_price_grid(QPainter& painter, const PlotRects& rects) const {
    const QRectF& plot = rects.plot;
    // About one tick for every 46 pixels but at least two: a plot 240 high asks for 5.
    const int count = std::max(2, static_cast<int>(std::floor(plot.height() / 46)));
    const std::vector<double> ticks = nice_ticks(data_.price_min, data_.price_max, count);
    const std::vector<QString> labels = money_axis_labels(ticks);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const double y = pixel_centre(price_y(plot, ticks[i], data_.price_min, data_.price_max));
        painter.setPen(QPen(theme::chartGrid, 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        // Labels run parallel to the ticks; an empty one still leaves its grid line.
        if (labels[i].isEmpty()) continue;
        painter.setPen(theme::chartLabel);
        painter.drawText(QRectF(plot.right() + 6, y - 8, 58, 16), Qt::AlignLeft | Qt::AlignVCenter, labels[i]);
    }
}

void PriceChart::paint_time_grid(QPainter& painter, const PlotRects& rects) const {
    const QRectF& plot = rects.plot;
    const QRectF& lower = rects.lower;
    const QFontMetricsF metrics(painter.font());
    // Far enough left that the first label passes the overlap test.
    double next_left = plot.left() - 100;
    for (const TimeTick& tick : time_ticks(data_.range_start, data_.range_end, plot.width())) {
        // The x is found once on the price panel and used for both, which works because plot_rects
        // gives them the same left edge and width.
        const double x = pixel_centre(time_x(plot, tick.time, data_.range_start, data_.range_end));
        painter.setPen(QPen(theme::chartGrid, 1));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.drawLine(QPointF(x, lower.top()), QPointF(x, lower.bottom()));

        const double w = metrics.horizontalAdvance(tick.label) + 4;
        // Keeps the outer labels inside the plot, so a label near an edge is no longer centred
        // under its line.
        const double left = std::max(plot.left(), std::min(x - w / 2, plot.right() - w));
        // The grid lines are already drawn at this point; only a label that would touch the one
        // before it is dropped.
        if (left < next_left) continue;
        painter.setPen(theme::chartLabel);
        painter.drawText(QRectF(left, lower.bottom() + 4, w, 16), Qt::AlignCenter, tick.label);
        next_left = left + w + 8;
    }
}

// Draws supply first and turnover over it in the same slot. Each is scaled to its own peak, so
// their heights cannot be compared with one another.
void PriceChart::paint_bars(QPainter& painter, const QRectF& lower) const {
    painter.save();
    painter.setClipRect(lower);
    painter.setPen(Qt::NoPen);
    for (const VolumeBar& bar : data_.bars) {
        const double a = time_x(lower, bar.start, data_.range_start, data_.range_end);
        const double b = time_x(lower, bar.end, data_.range_start, data_.range_end);
        // The 82 % leaves a gap between neighbours: 24 hours on a 562 pixel panel give slots of
        // about 23 pixels and bars of about 19. Very narrow slots still get one pixel.
        const double slot = std::max((b - a) * 0.82, 1.0);
        const double mid = (a + b) / 2;
        if (data_.peak_supply > 0 && bar.supply > 0) {
            // Four pixels stay free at the top, so in a panel 104 high the peak bar is 100 high,
            // and the peak turnover below reaches 60.
            const double h = (lower.height() - 4) * bar.supply / data_.peak_supply;
            painter.fillRect(QRectF(mid - slot / 2, lower.bottom() - h, slot, h), theme::chartSupply);
        }
        if (data_.peak_turnover > 0 && bar.turnover > 0) {
            // Narrower and lower, so that the supply bar behind it stays visible.
            const double h = (lower.height() - 4) * bar.turnover / data_.peak_turnover * 0.6;
            const double w = std::max(slot * 0.4, 1.0);
            painter.fillRect(QRectF(mid - w / 2, lower.bottom() - h, w, h), theme::chartTurnover);
        }
    }
    painter.restore();
}

// Draws a day as two wicks and a body, centred on the visible part of the day.
void PriceChart::paint_candles(QPainter& painter, const QRectF& plot) const {
    const auto x_of = [&](double t) { return time_x(plot, t, data_.range_start, data_.range_end); };
    const auto y_of = [&](double v) { return price_y(plot, v, data_.price_min, data_.price_max); };
    // Behind the hourly lines the days are only the background.
    const bool faded = !data_.hourly_rows.empty() && !daily_mode();
    for (const lw::V2DayRow& row : data_.daily_rows) {
        // A missing high or low would pull a wick down to price 0, which the axis range leaves out
        // of account.
        if (row.high <= 0 || row.low <= 0) continue;
        // Cut to the range, so that the first and last candles centre on what can be seen of their
        // day rather than falling outside the plot.
        const double x0 = std::max(row.day, data_.range_start);
        const double x1 = std::min(row.day + day_seconds, data_.range_end);
        const double cx = x_of((x0 + x1) / 2);
        // The body takes 56 % of the day's width within limits: 14 days on 562 pixels give about
        // 22, while 7 days would give 45 and are held at 26.
        const double body_width = std::clamp((x_of(x1) - x_of(x0)) * 0.56, 3.0, 26.0);
        QColor colour = row.close >= row.open ? theme::up : theme::down;
        // Set before the pen and brush are made, so outline, wicks and a filled body fade
        // together.
        if (faded) colour.setAlpha(150);

        const auto open = static_cast<double>(row.open);
        const auto close = static_cast<double>(row.close);
        // Y grows downwards, so the higher of open and close gives the top edge on rising and
        // falling days alike.
        const double body_top = y_of(std::max(open, close));
        const double body_bottom = y_of(std::min(open, close));
        painter.setPen(QPen(colour, 1.2));
        // The wicks stop at the body's edges, from the high down to the top and from the bottom
        // down to the low.
        painter.drawLine(QPointF(cx, y_of(static_cast<double>(row.high))), QPointF(cx, body_top));
        painter.drawLine(QPointF(cx, body_bottom), QPointF(cx, y_of(static_cast<double>(row.low))));
        // A rising day is hollow, a falling one filled.
        painter.setBrush(row.close < row.open ? colour : theme::cardFill);
        // A day that closes where it opened still gets a flat body of 1.5 pixels.
        painter.drawRect(QRectF(cx - body_width / 2, body_top, body_width, std::max(body_bottom - body_top, 1.5)));
    }
}

// The lowest price is drawn first and the market price over it, followed by the averages. Hours
// with a price of 0 are left out, so the line runs straight from the price before to the one after
// instead of dropping to the bottom.
void PriceChart::paint_lines(QPainter& painter, const QRectF& plot) const {
    const auto at = [&](double t, double v) {
        return QPointF(time_x(plot, t, data_.range_start, data_.range_end),
                       price_y(plot, v, data_.price_min, data_.price_max));
    };
    if (shown_.lowest) {
        std::vector<QPointF> points;
        for (const lw::V2HourRow& row : data_.hourly_rows)
            if (row.lowest > 0) points.push_back(at(row.time, static_cast<double>(row.lowest)));
        draw_line_series(painter, points, theme::chartLowest, 1.2, Qt::DashLine);
    }
    if (shown_.market) {
        std::vector<QPointF> points;
        for (const lw::V2HourRow& row : data_.hourly_rows)
            if (row.market > 0) points.push_back(at(row.time, static_cast<double>(row.market)));
        draw_line_series(painter, points, theme::chartMarket, 1.8, Qt::SolidLine);
    }
    // The averages were already filtered and shifted by points_in_range, so their points are
    // mapped as they are.
    const auto average = [&](const std::vector<lw::SeriesPoint>& series, const QColor& colour, Qt::PenStyle style) {
        std::vector<QPointF> points;
        for (const lw::SeriesPoint& point : series)
            points.push_back(at(point.time, point.value));
        draw_line_series(painter, points, colour, 1.4, style);
    };
    if (shown_.sma) average(data_.sma_points, theme::chartSma, Qt::SolidLine);
    if (shown_.ema) average(data_.ema_points, theme::chartEma, Qt::DotLine);
}

// Draws the price legend above the plot and the captions of the lower panel in the gap between the
// two.
void PriceChart::paint_legends(QPainter& painter, const PlotRects& rects) const {
    const QRectF& plot = rects.plot;
    const QFontMetricsF metrics(painter.font());
    const int rows = legend_rows();
    double x = plot.left();
    // Gives y 15 for the first row whether there are one or two: the plot's top is 28 or 44, and
    // the extra row takes off the same 16.
    double y = plot.top() - 13 - (rows - 1) * 16;
    int wraps = rows - 1;
    for (const LegendEntry& entry : legend_entries()) {
        // Wraps only into rows that plot_rects has reserved. Once these are used up, further
        // entries stay on the last row and rely on the right limit passed to draw_legend_item.
        if (x + legend_item_width(metrics, entry.label) > plot.right() && wraps > 0) {
            x = plot.left();
            y += 16;
            --wraps;
        }
        x = draw_legend_item(painter, x, y, plot.right(), entry);
    }

    const QRectF& lower = rects.lower;
    QString supply = QStringLiteral("Listed Supply (peak ") +
                     qtext(lw::group_digits(static_cast<std::int64_t>(data_.peak_supply))) + QStringLiteral(")");
    QString turnover = QStringLiteral("Est. Turnover (peak ") +
                       qtext(lw::group_digits(static_cast<std::int64_t>(data_.peak_turnover))) + QStringLiteral(")");
    // Both captions share one row, so when they do not fit together the peaks are dropped from
    // both.
    if (lower.left() + legend_item_width(metrics, supply) + legend_item_width(metrics, turnover) > plot.right()) {
        supply = QStringLiteral("Listed Supply");
        turnover = QStringLiteral("Est. Turnover");
    }
    const double lower_y = lower.top() - 11;
    x = draw_legend_item(painter, lower.left(), lower_y, plot.right(), theme::chartSupply, supply, Qt::SolidLine,
                         false);
    draw_legend_item(painter, x, lower_y, plot.right(), theme::chartTurnover, turnover, Qt::SolidLine, false);
}

// Draws the crosshair, a price tag and the read-out box. It searches the same rows as hover_lines,
// so the crosshair marks the row that the text describes.
void PriceChart::paint_hover(QPainter& painter, const PlotRects& rects) const {
    if (hover_ < 0) return;
    const QStringList lines = hover_lines();
    if (lines.isEmpty()) return;
    const QRectF& plot = rects.plot;
    const QRectF& lower = rects.lower;

    const double t = hover_time(data_, hover_);
    // The mouse's own time is only the starting value; the crosshair snaps to the row found below,
    // using the hour's market price or, without hourly rows, the day's middle and close.
    double time = t;
    double value = 0;
    if (const int h = nearest_hourly_row(t); h >= 0) {
        time = data_.hourly_rows[static_cast<std::size_t>(h)].time;
        value = static_cast<double>(data_.hourly_rows[static_cast<std::size_t>(h)].market);
    } else if (const int d = daily_row_at(t); d >= 0) {
        time = data_.daily_rows[static_cast<std::size_t>(d)].day + day_seconds / 2;
        value = static_cast<double>(data_.daily_rows[static_cast<std::size_t>(d)].close);
    }

    // The middle of a partly visible day can lie outside the range: a day that began 20 hours
    // before it has its middle 8 hours before it. The clamp keeps the crosshair on the panel's
    // edge.
    const double x =
        pixel_centre(std::clamp(time_x(plot, time, data_.range_start, data_.range_end), plot.left(), plot.right()));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(theme::chartCrosshair, 1, Qt::DashLine));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    painter.drawLine(QPointF(x, lower.top()), QPointF(x, lower.bottom()));

    const QFontMetricsF metrics(painter.font());
    // Without a price there is no level to mark, so only the vertical line and the box appear.
    if (value > 0) {
        // The market price can lie off the axis when its series is hidden, since the axis then
        // follows the other series. The line stops at the plot's edge while the tag still shows
        // the real price.
        const double y =
            pixel_centre(std::clamp(price_y(plot, value, data_.price_min, data_.price_max), plot.top(), plot.bottom()));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::accent);
        // Lies in the right margin over the axis labels: 2 pixels of gap and 62 of width fit into
        // its 66.
        const QRectF tag(plot.right() + 2, y - 9, 62, 18);
        painter.drawRoundedRect(tag, 4, 4);
        painter.setPen(theme::onAccent);
        painter.drawText(tag, Qt::AlignCenter, metrics.elidedText(qtext(lw::format_money(value)), Qt::ElideRight, 58));
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    double w = 0;
    for (const QString& line : lines)
        w = std::max(w, metrics.horizontalAdvance(line));
    const double box_width = w + 20;
    double left = x + 12;
    // The box moves to the left of the crosshair when the right side has no room. If it then
    // passes the plot's left edge, the next line pushes it back in, even over the crosshair.
    if (left + box_width > plot.right()) left = x - 12 - box_width;
    left = std::max(left, plot.left() + 2);
    const double top = plot.top() + 8;
    painter.setPen(QPen(theme::slotLine, 1));
    painter.setBrush(theme::chartTipFill);
    // Each line takes 16 pixels, plus 12 of padding: an hour with its day has 7 lines and a box
    // 124 high.
    painter.drawRoundedRect(QRectF(left, top, box_width, lines.size() * 16 + 12), 8, 8);
    for (qsizetype j = 0; j < lines.size(); ++j) {
        // The first line holds the time or date and stands out as the heading.
        painter.setPen(j == 0 ? theme::text : theme::chartLabel);
        painter.drawText(QRectF(left + 10, top + 6 + static_cast<double>(j) * 16, w + 2, 16),
                         Qt::AlignLeft | Qt::AlignVCenter, lines[j]);
    }
}

}  // namespace hubui::auc
