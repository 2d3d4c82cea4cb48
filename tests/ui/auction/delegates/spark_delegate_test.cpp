/*
 * Checks the small trend line drawn in a table cell, first its geometry and then its pixels. The
 * geometry tests follow the steps of the drawing: the cell gives an area, the values become points
 * in it, and the first and last value choose the colour. The painting tests draw a one-cell table
 * and compare pixels with those expected from the same numbers, or whole images with that of a
 * cell without a trend.
 */
#include "ui/auction/delegates/spark_delegate.h"

#include <gtest/gtest.h>

#include <QStandardItem>

#include "tests/ui/auction/delegates/cell_painting.h"
#include "ui/auction/models/item_roles.h"
#include "ui/theme/colors.h"

namespace hubui::auc {
namespace {

// The area leaves out 8 pixels on the left, 10 on the right and 6 at top and bottom: 120 by 30
// gives 102 by 18. A cell of 30 by 18 is the smallest with an area; one pixel less either way
// gives none.
TEST(SparkGeometry, AreaIsTheCellInsetOrNone) {
    const struct {
        QRect cell;
        std::optional<QRectF> area;
    } cases[] = {
        {QRect(0, 0, 120, 30), QRectF(8, 6, 102, 18)},
        {QRect(10, 40, 30, 18), QRectF(18, 46, 12, 6)},
        {QRect(0, 0, 29, 30), std::nullopt},
        {QRect(0, 0, 120, 17), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spark_area(c.cell), c.area);
}

// Values are scaled between their own lowest and highest. For 4, 2, 3 the steps are 50 wide; 4
// lies at the top (6), 2 at the bottom (26) and 3 halfway (16). Equal values have no range to
// scale by and go to the middle, and a single value makes no line.
TEST(SparkGeometry, PointsSpanTheAreaLowestAtTheBottom) {
    const QRectF area(8, 6, 100, 20);
    const struct {
        QList<double> values;
        QList<QPointF> points;
    } cases[] = {
        {{1, 3}, {QPointF(8, 26), QPointF(108, 6)}},
        {{4, 2, 3}, {QPointF(8, 6), QPointF(58, 26), QPointF(108, 16)}},
        {{5, 5, 5}, {QPointF(8, 16), QPointF(58, 16), QPointF(108, 16)}},
        {{5}, {}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spark_points(c.values, area), c.points);
}

// Only the two ends count: 1, 5, 2 is up although it falls at the end, and 2, 9, 2 is level
// despite its peak.
TEST(SparkGeometry, ColourFollowsTheLastValueAgainstTheFirst) {
    const struct {
        QList<double> values;
        QColor color;
    } cases[] = {
        {{1, 5, 2}, theme::up},
        {{2, 0, 1}, theme::down},
        {{2, 9, 2}, theme::inkSoft},
        {{2}, theme::inkSoft},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spark_color(c.values), c.color);
}

TEST(SparkGeometry, TrendValuesComeAsDoublesOrAsAList) {
    EXPECT_EQ(trend_values(QVariant::fromValue(QList<double>{1.5, 2})), (QList<double>{1.5, 2}));
    EXPECT_EQ(trend_values(QVariantList{1, 2.5, QStringLiteral("3")}), (QList<double>{1, 2.5, 3}));
    EXPECT_TRUE(trend_values(QVariant()).isEmpty());
}

QImage paint_trend(const QVariant& trend, int width, int height) {
    QStandardItemModel model(1, 1);
    auto* item = new QStandardItem();
    // An invalid variant leaves the role unset, which gives the plain cell that other images are
    // compared with.
    if (trend.isValid()) item->setData(trend, TrendRole);
    model.setItem(0, 0, item);
    return test::paint_cell(model, 0, new SparkDelegate, width, height);
}

// The dot's height follows the scaling: in 3, 1, 2 the last value is halfway, so y is 6 + 18 / 2 =
// 15. A last value at the lowest lies on y 24, the border between rows 23 and 24, and is read from
// row 23.
TEST(SparkDelegate, TheDotOnTheLastValueHasTheTrendsColour) {
    // 120 by 30: the area runs from x 8 to 110 and from y 6 to 24.
    const struct {
        QList<double> values;
        QPoint last;
        QColor color;
    } cases[] = {
        {{1, 2, 3}, QPoint(110, 6), theme::up},
        {{3, 1, 2}, QPoint(110, 15), theme::down},
        {{3, 2, 1}, QPoint(110, 23), theme::down},
        {{2, 4, 2}, QPoint(110, 23), theme::inkSoft},
    };
    for (const auto& c : cases) {
        const QImage cell = paint_trend(QVariant::fromValue(c.values), 120, 30);
        EXPECT_EQ(cell.pixelColor(c.last), c.color) << c.values.size();
        // The diagonal neighbour must have the full colour too, so the dot is wider than the
        // line's end.
        EXPECT_EQ(cell.pixelColor(c.last - QPoint(1, 1)), c.color);
    }
}

TEST(SparkDelegate, ALevelTrendIsAFlatLineThroughTheMiddle) {
    const QImage cell = paint_trend(QVariant::fromValue(QList<double>(30, 7.0)), 120, 30);
    const QImage empty = paint_trend(QVariant(), 120, 30);
    const QColor background = empty.pixelColor(60, 15);
    // These columns stay clear of the dot at x 110.
    for (const int x : {20, 60, 100}) {
        // The 1.4-pixel line lies across rows 14 and 15 around y 15, and nowhere else.
        for (const int y : {14, 15}) {
            const std::optional<double> t = test::blend_towards(cell.pixelColor(x, y), background, theme::inkSoft);
            ASSERT_TRUE(t.has_value()) << x << "," << y;
            // The line reaches from y 14.3 to 15.7 and so covers 0.7 of each row, which leaves
            // room above the limit.
            EXPECT_GT(*t, 0.5);
        }
        EXPECT_EQ(cell.pixelColor(x, 12), background);
        EXPECT_EQ(cell.pixelColor(x, 17), background);
    }
}

// Each case misses one need of a drawing by the least amount: a second value, a width of 30 or a
// height of 18.
TEST(SparkDelegate, ShortTrendsAndSmallCellsShowOnlyTheBackground) {
    const struct {
        QVariant trend;
        int width;
        int height;
    } cases[] = {
        {QVariant::fromValue(QList<double>{4}), 120, 30},
        {QVariant::fromValue(QList<double>{1, 9}), 29, 30},
        {QVariant::fromValue(QList<double>{1, 9}), 120, 17},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paint_trend(c.trend, c.width, c.height), paint_trend(QVariant(), c.width, c.height))
            << c.width << "x" << c.height;
    }
    // The same cell with a trend does show one.
    EXPECT_NE(paint_trend(QVariant::fromValue(QList<double>{1, 9}), 30, 18), paint_trend(QVariant(), 30, 18));
}

TEST(SparkDelegate, SizeHintIsFixed) {
    SparkDelegate delegate;
    EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize(120, 30));
}

}  // namespace
}  // namespace hubui::auc
