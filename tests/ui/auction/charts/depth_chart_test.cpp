#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/auction/charts/chart_test_support.h"
#include "ui/auction/charts/chart_drawing.h"
#include "ui/auction/charts/depth_chart.h"
#include "ui/theme/colors.h"

namespace hubui::auc {
namespace {

using test::blend;
using test::near_colour;
using test::render_chart;

// 280 x 170 puts the plot at (46, 12, 220, 134): its bottom edge is y = 146, and units rise over
// 128 px (the top 6 px stay free).
const QSize size(280, 170);

lw::V2DepthRow level(std::int64_t price, std::int64_t units, std::int64_t cumulative) {
    return {price, units, cumulative};
}

QColor fill_colour() { return blend(theme::accent, 48, theme::cardFill); }

bool near_fill(QRgb got) { return near_colour(got, fill_colour(), 2); }

bool has_ink(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != theme::cardFill.rgb()) return true;
    return false;
}

TEST(DepthChart, AWidgetWithoutData) {
    DepthChart chart;
    EXPECT_EQ(chart.sizeHint(), QSize(280, 170));
    EXPECT_EQ(chart.minimumSizeHint(), QSize(200, 120));
    EXPECT_EQ(chart.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_TRUE(chart.levels().empty());
    EXPECT_EQ(DepthChart::plot_rect(280, 170), QRectF(46, 12, 220, 134));
    EXPECT_EQ(DepthChart::plot_rect(50, 30), QRectF(46, 12, 10, 10));

    QImage expected(size, QImage::Format_ARGB32);
    expected.fill(QColor(255, 0, 255));
    {
        QPainter painter(&expected);
        draw_card(painter, QRectF(0, 0, 280, 170));
        painter.setFont(chart_font(chart.font()));
        draw_empty_text(painter, QRectF(0, 0, 280, 170), QStringLiteral("No listings to show the depth of."));
    }
    EXPECT_EQ(render_chart(chart, size), expected);
}

TEST(DepthChart, StepsGridAndBaseLine) {
    DepthChart chart;
    // Prices 100 to 300 span 216 copper: 100 copper is 101.85 px. Units up to 40: grid at 0, 20, 40.
    chart.set_levels({level(100, 5, 5), level(200, 10, 15), level(300, 25, 40)});
    const QImage image = render_chart(chart, size);

    // The grid line at 20 units (row 82) runs clear above the first two steps.
    EXPECT_PIXEL(image, 100, 82, theme::chartGrid);
    EXPECT_PIXEL(image, 100, 81, theme::cardFill);
    EXPECT_PIXEL(image, 100, 83, theme::cardFill);
    // The first step is 5 units high (y = 130); below it the fill, above it the card.
    EXPECT_TRUE(near_fill(image.pixel(100, 140)));
    EXPECT_PIXEL(image, 100, 120, theme::cardFill);
    EXPECT_TRUE(near_colour(image.pixel(100, 129), theme::accent, 40));
    // The last price sits at 1/1.08 of the width (x = 249.7), then its step runs to the right edge.
    EXPECT_PIXEL(image, 245, 50, theme::cardFill);
    EXPECT_TRUE(near_fill(image.pixel(255, 50)));
    EXPECT_TRUE(near_fill(image.pixel(264, 50)));
    // The base line lies just under the plot, over the fill.
    EXPECT_PIXEL(image, 100, 146, theme::chartAxis);
    EXPECT_PIXEL(image, 255, 146, theme::chartAxis);
    // Both ends of the price range are labelled.
    EXPECT_TRUE(has_ink(image, QRect(160, 150, 100, 16)));
}

TEST(DepthChart, OneLevelRunsToTheRightEdge) {
    DepthChart chart;
    chart.set_levels({level(1000, 50, 50)});
    const QImage image = render_chart(chart, size);
    // All 50 units stand at the top; the step spans the whole plot.
    EXPECT_TRUE(near_fill(image.pixel(50, 80)));
    EXPECT_TRUE(near_fill(image.pixel(150, 80)));
    EXPECT_TRUE(near_fill(image.pixel(264, 80)));
    EXPECT_PIXEL(image, 150, 14, theme::cardFill);
    // One price, one label, on the left.
    EXPECT_TRUE(has_ink(image, QRect(46, 150, 100, 16)));
    EXPECT_FALSE(has_ink(image, QRect(160, 150, 100, 16)));
}

TEST(DepthChart, NoOrOneUnitUsesOneAsTheScale) {
    {
        DepthChart chart;
        chart.set_levels({level(100, 0, 0), level(200, 0, 0)});
        const QImage image = render_chart(chart, size);
        // Grid at 0, 0.5 and 1 unit: rows 146, 82 and 18.
        EXPECT_PIXEL(image, 100, 82, theme::chartGrid);
        EXPECT_PIXEL(image, 100, 18, theme::chartGrid);
        EXPECT_PIXEL(image, 100, 50, theme::cardFill);
    }
    {
        DepthChart chart;
        chart.set_levels({level(100, 1, 1)});
        const QImage image = render_chart(chart, size);
        // One unit fills the plot up to its top 6 px.
        EXPECT_TRUE(near_fill(image.pixel(150, 50)));
        EXPECT_PIXEL(image, 150, 14, theme::cardFill);
    }
}

}  // namespace
}  // namespace hubui::auc
