/*
 * Turns the trend role's value into a small line chart. paint draws the background first, so a
 * cell with too few values or too little room still shows selection and hover, then runs the value
 * through trend_values, spark_area and spark_points and strokes the result. The helpers keep no
 * state and need no painter.
 */
#include "ui/auction/delegates/spark_delegate.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

#include "ui/auction/delegates/cell_background.h"
#include "ui/auction/models/item_roles.h"
#include "ui/theme/colors.h"

namespace hubui::auc {

QList<double> trend_values(const QVariant& value) {
    // An exact QList<double> is taken as it is; other lists are converted entry by entry, and an
    // entry that is no number becomes 0.
    if (value.metaType() == QMetaType::fromType<QList<double>>()) return value.value<QList<double>>();
    QList<double> values;
    if (!value.canConvert<QVariantList>()) return values;
    const QVariantList list = value.toList();
    values.reserve(list.size());
    for (const QVariant& entry : list)
        values.push_back(entry.toDouble());
    return values;
}

std::optional<QRectF> spark_area(const QRect& cell) {
    // The insets take 18 pixels of width and 12 of height, so the smallest cell with a line is 30
    // by 18.
    const QRectF area = QRectF(cell).adjusted(8, 6, -10, -6);
    if (area.width() < 12 || area.height() < 6) return std::nullopt;
    return area;
}

QList<QPointF> spark_points(const QList<double>& values, const QRectF& area) {
    QList<QPointF> points;
    const qsizetype n = values.size();
    // Fewer than two points make no line, and n - 1 below would be zero for a single value.
    if (n < 2) return points;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const double min = *low;
    const double max = *high;
    points.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const double x = area.left() + area.width() * static_cast<double>(i) / static_cast<double>(n - 1);
        // For a 120 by 30 cell at the origin the area runs from (8, 6) to (110, 24), so the values
        // 2, 4, 3 give (8, 24), (59, 6) and (110, 15). Level values take the centre, as max - min
        // would divide by zero.
        const double y =
            max > min ? area.bottom() - area.height() * (values[i] - min) / (max - min) : area.center().y();
        points.push_back(QPointF(x, y));
    }
    return points;
}

QColor spark_color(const QList<double>& values) {
    if (values.size() >= 2) {
        if (values.back() > values.front()) return theme::up;
        if (values.back() < values.front()) return theme::down;
    }
    return theme::inkSoft;
}

SparkDelegate::~SparkDelegate() = default;

void SparkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    paint_cell_background(painter, opt);
    const QList<double> values = trend_values(index.data(TrendRole));
    // This check must stay ahead of points.front() and points.back(): spark_points returns an
    // empty list for fewer than two values.
    if (values.size() < 2) return;
    const std::optional<QRectF> area = spark_area(opt.rect);
    if (!area) return;
    const QList<QPointF> points = spark_points(values, *area);
    QPainterPath path(points.front());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QColor color = spark_color(values);
    painter->setPen(QPen(color, 1.4, Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
    // Without a pen the dot keeps its radius of 2.2; the 1.4 line would widen it.
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->drawEllipse(points.back(), 2.2, 2.2);
    painter->restore();
}

QSize SparkDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return QSize(120, 30); }

}  // namespace hubui::auc
