#pragma once

// The 30-day trend column: a small line chart of the trend values, green when the last value is
// above the first, red when below, grey when level, with a dot on the last value.

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QStyledItemDelegate>
#include <QVariant>

#include <optional>

namespace hubui::auc {

// The trend role's values: a QList<double>, or a list of anything that converts to a number.
QList<double> trend_values(const QVariant& value);
// Where the line goes in a cell: inset 8 left, 6 top, 10 right, 6 bottom; none when that leaves
// less than 12 by 6 pixels.
std::optional<QRectF> spark_area(const QRect& cell);
// The line's points spread evenly across the area, the lowest value at the bottom and the
// highest at the top; all at the middle height when the values are level.
QList<QPointF> spark_points(const QList<double>& values, const QRectF& area);
// theme::up, theme::down or theme::inkSoft by the last value against the first.
QColor spark_color(const QList<double>& values);

class SparkDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~SparkDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace hubui::auc
