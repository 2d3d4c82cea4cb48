#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "tests/ui/auction/charts/chart_test_support.h"
#include "ui/auction/charts/chart_drawing.h"
#include "ui/theme/colors.h"

namespace hubui::auc {
namespace {

QImage blank(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 255));
    return image;
}

bool has_colour(const QImage& image, const QRect& area, const QColor& colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == colour.rgb()) return true;
    return false;
}

TEST(DrawCard, RoundedCardWithAHairline) {
    QImage image = blank(100, 60);
    {
        QPainter painter(&image);
        draw_card(painter, QRectF(0, 0, 100, 60));
    }
    // The border runs on the outermost pixels along straight edges; inside is the card's fill.
    EXPECT_PIXEL(image, 50, 0, theme::hairline);
    EXPECT_PIXEL(image, 50, 59, theme::hairline);
    EXPECT_PIXEL(image, 0, 30, theme::hairline);
    EXPECT_PIXEL(image, 99, 30, theme::hairline);
    EXPECT_PIXEL(image, 50, 1, theme::cardFill);
    EXPECT_PIXEL(image, 50, 30, theme::cardFill);
    // The corners are rounded, so the very corner stays unpainted.
    EXPECT_PIXEL(image, 0, 0, QColor(255, 0, 255));
}

TEST(DrawLegendItem, DrawsOnlyWhenItFits) {
    QImage image = blank(300, 30);
    QPainter painter(&image);
    painter.setFont(chart_font(QFont()));
    const QString label = QStringLiteral("Market");
    const double advance = QFontMetricsF(painter.font()).horizontalAdvance(label);
    const double needed = advance + 18 + 14;

    // Exactly enough room: drawn, and the next entry starts after the gap.
    EXPECT_DOUBLE_EQ(draw_legend_item(painter, 10, 15, 10 + needed, theme::chartMarket, label, Qt::SolidLine, false),
                     10 + needed);
    EXPECT_TRUE(has_colour(image, QRect(10, 13, 14, 4), theme::chartMarket));

    // One pixel short: nothing drawn, the position is unchanged.
    const QImage before = image;
    EXPECT_DOUBLE_EQ(draw_legend_item(painter, 150, 15, 150 + needed - 1, theme::up, label, Qt::SolidLine, true), 150);
    painter.end();
    EXPECT_EQ(image, before);
}

TEST(DrawLegendItem, BoxOrLineMark) {
    QImage image = blank(300, 30);
    {
        QPainter painter(&image);
        painter.setFont(chart_font(QFont()));
        draw_legend_item(painter, 10, 15, 300, theme::up, QStringLiteral("Daily OHLC"), Qt::SolidLine, true);
        draw_legend_item(painter, 150, 15, 300, theme::chartLowest, QStringLiteral("Lowest"), Qt::DashLine, false);
    }
    // The box is hollow: its middle keeps the background.
    EXPECT_TRUE(has_colour(image, QRect(13, 10, 8, 11), theme::up));
    EXPECT_PIXEL(image, 16, 15, QColor(255, 0, 255));
    // The line stays on its row, nothing above or below it.
    EXPECT_TRUE(has_colour(image, QRect(150, 14, 14, 2), theme::chartLowest));
    EXPECT_FALSE(has_colour(image, QRect(150, 10, 14, 3), theme::chartLowest));
    EXPECT_FALSE(has_colour(image, QRect(150, 18, 14, 3), theme::chartLowest));
}

TEST(ChartFont, ElevenPixels) {
    QFont font;
    font.setPointSize(20);
    font.setBold(true);
    const QFont chart = chart_font(font);
    EXPECT_EQ(chart.pixelSize(), 11);
    EXPECT_TRUE(chart.bold());
}

}  // namespace
}  // namespace hubui::auc
