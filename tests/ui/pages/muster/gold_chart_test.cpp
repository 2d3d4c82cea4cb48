// The gold chart painted into an image: the card, nothing more for fewer than two points, a flat
// line through the middle when the gold never changed, two points at one time on the left edge,
// and a rise drawn from the bottom left to the top right.

#include <gtest/gtest.h>

#include <QImage>

#include "ui/pages/muster/gold_chart.h"
#include "ui/theme/colors.h"

namespace hubui::mus {
namespace {

// The chart at its fixed width and smallest height: card 0.5..259.5 x 0.5..83.5, plot area 12 px
// inside it (12.5..247.5 x 12.5..71.5, centre row 42).
QImage painted(std::vector<GoldChart::Point> points) {
    GoldChart chart;
    chart.resize(260, 84);
    chart.set_points(std::move(points));
    QImage image(260, 84, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Without the window background a top-level widget would get: the card's corners stay clear.
    chart.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

int pixels_of(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour ? 1 : 0;
    }
    return n;
}

TEST(GoldChart, FewerThanTwoPointsShowTheEmptyCard) {
    for (const std::vector<GoldChart::Point>& points :
         {std::vector<GoldChart::Point>{}, std::vector<GoldChart::Point>{{1700000000, 5000}}}) {
        const QImage image = painted(points);
        EXPECT_EQ(image.pixelColor(130, 42), theme::cardFill);
        EXPECT_EQ(image.pixelColor(130, 71), theme::cardFill) << "no base line";
        // The outline along the top and the left; the rounded corner leaves the very corner clear.
        EXPECT_EQ(image.pixelColor(130, 0), theme::hairline);
        EXPECT_EQ(image.pixelColor(0, 42), theme::hairline);
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(pixels_of(image, theme::highlight), 0);
    }
}

TEST(GoldChart, AnUnchangedAmountIsAFlatLineThroughTheMiddle) {
    const QImage image = painted({{1700000000, 5000}, {1700086400, 5000}, {1700172800, 5000}});
    for (int x : {20, 130, 240}) {
        EXPECT_EQ(image.pixelColor(x, 41), theme::highlight) << x;
        EXPECT_EQ(image.pixelColor(x, 42), theme::highlight) << x;
        EXPECT_EQ(image.pixelColor(x, 30), theme::cardFill) << x;
        EXPECT_EQ(image.pixelColor(x, 71), theme::chartGrid) << x << ": the base line";
    }
}

TEST(GoldChart, TwoPointsAtOneTimeBothLieOnTheLeftEdge) {
    const QImage image = painted({{1700000000, 100}, {1700000000, 900}});
    // A vertical line at x 12.5 from the bottom to the top of the plot area.
    for (int y : {20, 42, 65})
        EXPECT_EQ(image.pixelColor(12, y), theme::highlight) << y;
    EXPECT_EQ(image.pixelColor(130, 42), theme::cardFill);
    EXPECT_EQ(image.pixelColor(240, 42), theme::cardFill);
}

TEST(GoldChart, ARiseGoesFromTheBottomLeftToTheTopRight) {
    const QImage image = painted({{0, 0}, {1000, 1000}});
    // The line's middle lies at the plot's centre: (130, 42).
    EXPECT_NE(image.pixelColor(130, 42), theme::cardFill);
    EXPECT_EQ(image.pixelColor(130, 20), theme::cardFill);
    EXPECT_EQ(image.pixelColor(130, 65), theme::cardFill);
    // Near its ends: y = 71.5 - 59 * (x - 12.5) / 235.
    EXPECT_NE(image.pixelColor(20, 69), theme::cardFill);
    EXPECT_NE(image.pixelColor(240, 14), theme::cardFill);
}

}  // namespace
}  // namespace hubui::mus
