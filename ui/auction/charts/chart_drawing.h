#pragma once

// What the price, depth and P&L charts draw alike: the card behind them, a legend entry, the text
// of an empty chart, and their font.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <Qt>

class QFontMetricsF;
class QPainter;

namespace hubui::auc {

struct LegendEntry {
    QColor colour;
    QString label;
    Qt::PenStyle style = Qt::SolidLine;
    bool boxed = false;  // a small box, as for candles, instead of a line
};

// Every chart text is the widget's font at 11 px.
QFont chart_font(const QFont& widget_font);

// The room an entry takes: its mark, the label and the gap to the next entry.
double legend_item_width(const QFontMetricsF& metrics, const QString& label);

// The rounded card the chart sits on, filling `rect`.
void draw_card(QPainter& painter, const QRectF& rect);

// Draws the entry with its mark starting at x and its label centred on y, unless it would pass
// `right`; returns where the next entry starts (x itself when nothing was drawn).
double draw_legend_item(QPainter& painter, double x, double y, double right, const QColor& colour, const QString& label,
                        Qt::PenStyle style, bool boxed);
double draw_legend_item(QPainter& painter, double x, double y, double right, const LegendEntry& entry);

// The sentence a chart shows instead of its data, wrapped and centred in the widget's rect.
void draw_empty_text(QPainter& painter, const QRectF& widget_rect, const QString& text);

}  // namespace hubui::auc
