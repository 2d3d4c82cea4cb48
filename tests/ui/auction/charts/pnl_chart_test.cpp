#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/auction/charts/chart_test_support.h"
#include "ui/auction/charts/chart_drawing.h"
#include "ui/auction/charts/pnl_chart.h"
#include "ui/theme/colors.h"

namespace hubui::auc {
namespace {

using test::day;
using test::march_4;
using test::render_chart;

// 640 x 240 puts the plot at (64, 30, 506, 184): its bottom edge is y = 214.
const QSize size(640, 240);

std::vector<lw::PnlDay> days_of(const std::vector<std::int64_t>& realized) {
    std::vector<lw::PnlDay> days;
    std::int64_t total = 0;
    for (std::size_t i = 0; i < realized.size(); ++i) {
        total += realized[i];
        days.push_back({march_4 + static_cast<double>(i) * day, realized[i], total});
    }
    return days;
}

bool is_bar(QRgb pixel) { return pixel == theme::up.rgb() || pixel == theme::down.rgb(); }

TEST(ValueScale, AlwaysHoldsZeroWithRoomBeyondTheData) {
    struct Case {
        const char* what;
        std::vector<double> values;
        ValueScale scale;
    };
    const std::vector<Case> cases = {
        {"only gains start exactly at 0", {100, 300}, {0, 324}},
        {"only losses end 8 % of the range above 0", {-100, -300}, {-324, 24}},
        {"both", {-100, 300}, {-132, 332}},
        {"all zero", {0, 0}, {0, 1.08}},
        {"nothing", {}, {0, 1.08}},
        {"one loss", {-50}, {-54, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ValueScale scale = value_scale(c.values);
        EXPECT_DOUBLE_EQ(scale.low, c.scale.low);
        EXPECT_DOUBLE_EQ(scale.high, c.scale.high);
    }
}

TEST(PnlChart, AWidgetWithoutData) {
    PnlChart chart;
    EXPECT_EQ(chart.sizeHint(), QSize(640, 240));
    EXPECT_EQ(chart.minimumSizeHint(), QSize(320, 150));
    EXPECT_EQ(chart.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_TRUE(chart.days().empty());
    EXPECT_EQ(PnlChart::plot_rect(640, 240), QRectF(64, 30, 506, 184));
    EXPECT_EQ(PnlChart::plot_rect(100, 40), QRectF(64, 30, 10, 10));

    QImage expected(size, QImage::Format_ARGB32);
    expected.fill(QColor(255, 0, 255));
    {
        QPainter painter(&expected);
        draw_card(painter, QRectF(0, 0, 640, 240));
        painter.setFont(chart_font(chart.font()));
        draw_empty_text(painter, QRectF(0, 0, 640, 240),
                        QStringLiteral("No sales or purchases in this time yet. Your ledger fills as Corvane Zovor "
                                       "records your auctions in the game."));
    }
    EXPECT_EQ(render_chart(chart, size), expected);
}

TEST(PnlChart, GainsAboveLossesBelowNothingForAnEvenDay) {
    PnlChart chart;
    // Daily scale -620 to 1120: zero at y = 148.4. Days centred at x = 148.3, 317 and 485.7; bars 22 px.
    chart.set_days(days_of({1000, 0, -500}));
    const QImage image = render_chart(chart, size);

    EXPECT_PIXEL(image, 148, 120, theme::up);
    EXPECT_PIXEL(image, 139, 120, theme::up);
    EXPECT_PIXEL(image, 157, 120, theme::up);
    EXPECT_PIXEL(image, 135, 120, theme::cardFill);
    EXPECT_PIXEL(image, 161, 120, theme::cardFill);
    EXPECT_PIXEL(image, 148, 40, theme::cardFill);  // a gain reaches up to y = 42.7

    EXPECT_PIXEL(image, 485, 170, theme::down);
    EXPECT_PIXEL(image, 485, 146, theme::cardFill);
    EXPECT_PIXEL(image, 485, 204, theme::cardFill);  // a loss reaches down to y = 201.3

    // Not even a sliver at the zero line for the even day.
    for (int y = 140; y <= 156; ++y)
        EXPECT_FALSE(is_bar(image.pixel(317, y))) << y;

    // The zero line, one pixel, between the bars.
    EXPECT_PIXEL(image, 230, 148, theme::chartAxis);
    EXPECT_PIXEL(image, 230, 147, theme::cardFill);
    EXPECT_PIXEL(image, 230, 149, theme::cardFill);
    // The grid of the daily scale: -500, 0, 500 and 1000 at rows 201, 148, 96 and 43.
    EXPECT_PIXEL(image, 230, 96, theme::chartGrid);
    EXPECT_PIXEL(image, 400, 201, theme::chartGrid);
    EXPECT_PIXEL(image, 400, 200, theme::cardFill);
}

TEST(PnlChart, WhereTheZeroLineLies) {
    struct Case {
        const char* what;
        std::vector<std::int64_t> realized;
        int zero_row;
    };
    const std::vector<Case> cases = {
        // Only gains: the scale starts at 0, so the line is the plot's bottom edge.
        {"only gains", {1000, 500}, 214},
        // Only losses: the scale ends 8 % of the range above 0: 214 - 184 × 1080 / 1160 = 42.7.
        {"only losses", {-1000, -500}, 43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PnlChart chart;
        chart.set_days(days_of(c.realized));
        const QImage image = render_chart(chart, size);
        // Two days: centres at x = 190.5 and 443.5; the middle is between the bars.
        EXPECT_PIXEL(image, 317, c.zero_row, theme::chartAxis);
        EXPECT_PIXEL(image, 317, c.zero_row - 1, theme::cardFill);
        EXPECT_PIXEL(image, 317, c.zero_row + 1, theme::cardFill);
        EXPECT_TRUE(is_bar(image.pixel(190, c.zero_row > 100 ? c.zero_row - 5 : c.zero_row + 5)));
    }
}

TEST(PnlChart, OneDayIsABarAndADot) {
    PnlChart chart;
    chart.set_days(days_of({1000}));
    const QImage image = render_chart(chart, size);
    // The day fills the plot's width: its bar is 22 px at x = 317, and the running total, on the
    // same scale, ends on the bar's top (y = 43.6) as a dot of radius 3.
    EXPECT_PIXEL(image, 317, 43, theme::chartTurnover);
    EXPECT_PIXEL(image, 317, 100, theme::up);
    EXPECT_PIXEL(image, 307, 100, theme::up);
    EXPECT_PIXEL(image, 326, 100, theme::up);
    EXPECT_PIXEL(image, 304, 100, theme::cardFill);
    EXPECT_PIXEL(image, 326, 40, theme::cardFill);
}

TEST(PnlChart, ManyDaysGetThinBars) {
    PnlChart chart;
    std::vector<std::int64_t> realized(400, 1000);
    chart.set_days(days_of(realized));
    const QImage image = render_chart(chart, size);
    // 506 px for 400 days: 1.27 px a day, so the bars, 2 px wide, overlap and cover the row but
    // where the running total crosses it. Bars 64 % of a day wide would leave one column in five.
    int up = 0;
    for (int x = 64; x < 570; ++x)
        up += image.pixel(x, 150) == theme::up.rgb() ? 1 : 0;
    EXPECT_GE(up, 490) << up;
}

}  // namespace
}  // namespace hubui::auc
