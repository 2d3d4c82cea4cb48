// The item tile's picture: the icon inside rounded corners and a one-pixel outline, at the
// screen's pixel ratio.

#include "ui/auction/widgets/framed_icon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace hubui::auc {
namespace {

QPixmap solid(int side, const QColor& colour) {
    QPixmap pixmap(side, side);
    pixmap.fill(colour);
    return pixmap;
}

TEST(FramedIcon, IsTheLogicalSizeAtThePixelRatioRoundedAwayFromZero) {
    struct Case {
        QSize size;
        double ratio;
        QSize pixels;
    };
    const Case cases[] = {
        {{40, 40}, 1.0, {40, 40}},
        {{40, 40}, 2.0, {80, 80}},
        {{41, 3}, 1.5, {62, 5}},  // 61.5 and 4.5 round up
        {{40, 20}, 1.25, {50, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        const QPixmap framed = framed_icon(solid(16, Qt::green), c.size, Qt::red, c.ratio);
        EXPECT_EQ(framed.size(), c.pixels);
        EXPECT_DOUBLE_EQ(framed.devicePixelRatio(), c.ratio);
    }
}

TEST(FramedIcon, ScalesTheIconIntoRoundedCornersWithAnOutline) {
    const QColor icon(10, 200, 30);
    const QColor outline(163, 54, 237);
    const QImage image = framed_icon(solid(16, icon), {40, 40}, outline, 1.0).toImage();
    // The whole icon fills the inside.
    EXPECT_EQ(image.pixelColor(20, 20), icon);
    EXPECT_EQ(image.pixelColor(2, 20), icon);
    EXPECT_EQ(image.pixelColor(37, 37 - 10), icon);
    // The outline's pen covers the outermost pixel rows and columns along the straight edges.
    EXPECT_EQ(image.pixelColor(20, 0), outline);
    EXPECT_EQ(image.pixelColor(0, 20), outline);
    EXPECT_EQ(image.pixelColor(39, 20), outline);
    EXPECT_EQ(image.pixelColor(20, 39), outline);
    // The corners are cut round and stay transparent.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(39, 39).alpha(), 0);
}

}  // namespace
}  // namespace hubui::auc
