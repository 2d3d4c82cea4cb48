#include <gtest/gtest.h>

#include <vector>

#include "ui/auction/charts/price_chart_layout.h"

namespace hubui::auc {
namespace {

TEST(PlotRects, PanelsOfAChart) {
    struct Case {
        double width, height;
        int rows;
        QRectF plot, lower;
    };
    const std::vector<Case> cases = {
        // 70 % of what is left above the 24 px gap, the rest below it, 24 px for the time labels.
        {640, 420, 1, QRectF(12, 28, 562, 240), QRectF(12, 292, 562, 104)},
        // A second legend row moves both panels down by 16 px.
        {640, 420, 2, QRectF(12, 44, 562, 229), QRectF(12, 297, 562, 99)},
        {360, 240, 1, QRectF(12, 28, 282, 114), QRectF(12, 166, 282, 50)},
        // Never smaller than 10 px wide and 20 px high together.
        {50, 60, 1, QRectF(12, 28, 10, 14), QRectF(12, 66, 10, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.rows << " rows");
        const PlotRects rects = plot_rects(c.width, c.height, c.rows);
        EXPECT_EQ(rects.plot, c.plot);
        EXPECT_EQ(rects.lower, c.lower);
    }
}

TEST(LegendRows, SecondRowOnlyWhenTheEntriesDoNotFit) {
    struct Case {
        std::vector<double> widths;
        double width;
        int rows;
    };
    const std::vector<Case> cases = {
        {{100, 100}, 278, 1},                             // exactly the plot's width
        {{100, 101}, 278, 2}, {{}, 0, 1}, {{10}, 50, 1},  // the plot is at least 10 px wide
        {{11}, 50, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.widths.size() << " entries on " << c.width);
        EXPECT_EQ(legend_rows(c.widths, c.width), c.rows);
    }
}

TEST(PlotMapping, EndsMiddlesAndEmptyRanges) {
    const QRectF rect(12, 28, 500, 200);
    EXPECT_EQ(time_x(rect, 100, 100, 200), 12);
    EXPECT_EQ(time_x(rect, 200, 100, 200), 512);
    EXPECT_EQ(time_x(rect, 125, 100, 200), 137);
    EXPECT_EQ(time_x(rect, 150, 150, 150), 262);  // the middle when there is no range
    EXPECT_EQ(price_y(rect, 0, 0, 100), 228);
    EXPECT_EQ(price_y(rect, 100, 0, 100), 28);
    EXPECT_EQ(price_y(rect, 25, 0, 100), 178);
    EXPECT_EQ(price_y(rect, 50, 50, 50), 128);
}

}  // namespace
}  // namespace hubui::auc
