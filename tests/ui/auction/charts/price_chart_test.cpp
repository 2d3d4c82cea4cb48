#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "tests/ui/auction/charts/chart_test_support.h"
#include "ui/auction/charts/chart_ticks.h"
#include "ui/auction/charts/price_chart.h"
#include "ui/theme/colors.h"

namespace hubui::auc {
namespace {

using test::blend;
using test::day;
using test::hour;
using test::march_4;
using test::near_colour;
using test::render_chart;
using test::ScopedZone;

constexpr double noon = march_4 + 12 * hour;
const QSize wide(640, 420);

lw::V2HourRow hour_row(double time, std::int64_t market, std::int64_t lowest, std::int64_t listed = 0,
                       std::int64_t turnover = 0) {
    lw::V2HourRow row;
    row.time = time;
    row.market = market;
    row.lowest = lowest;
    row.listed = listed;
    row.turnover = turnover;
    return row;
}

lw::V2DayRow day_row(double start, std::int64_t open, std::int64_t high, std::int64_t low, std::int64_t close) {
    lw::V2DayRow row;
    row.day = start;
    row.open = open;
    row.high = high;
    row.low = low;
    row.close = close;
    return row;
}

// What an empty chart of that size shows: its card and the sentence.
QImage empty_chart(const QWidget& chart, QSize size, const QString& text) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 255));
    QPainter painter(&image);
    draw_card(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.setFont(chart_font(chart.font()));
    draw_empty_text(painter, QRectF(QPointF(0, 0), QSizeF(size)), text);
    return image;
}

void move_mouse(QWidget& chart, QPointF at) {
    QMouseEvent move(QEvent::MouseMove, at, chart.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &move);
}

double column_of(const PriceChart& chart, const QRectF& rect, double t) {
    return std::round(time_x(rect, t, chart.data().range_start, chart.data().range_end));
}

double row_of(const PriceChart& chart, const QRectF& rect, double value) {
    return std::round(price_y(rect, value, chart.data().price_min, chart.data().price_max));
}

// The pixel rows and columns the grids of the price plot use.
struct GridLines {
    std::set<int> rows;
    std::set<int> columns;
};

GridLines grid_lines(const PriceChart& chart) {
    const PlotRects rects = chart.plot_rects();
    const PriceChartData& data = chart.data();
    GridLines lines;
    const int count = std::max(2, static_cast<int>(std::floor(rects.plot.height() / 46)));
    for (double value : nice_ticks(data.price_min, data.price_max, count))
        lines.rows.insert(static_cast<int>(row_of(chart, rects.plot, value)));
    for (const TimeTick& tick : time_ticks(data.range_start, data.range_end, rects.plot.width()))
        lines.columns.insert(static_cast<int>(column_of(chart, rects.plot, tick.time)));
    return lines;
}

// A pixel well inside `area` that no grid line crosses.
QPoint clear_pixel_in(const QRectF& area, const GridLines& lines) {
    for (int y = static_cast<int>(std::ceil(area.center().y())); y < area.bottom() - 1; ++y) {
        if (lines.rows.count(y) != 0) continue;
        for (int x = static_cast<int>(std::ceil(area.left() + 1)); x < area.right() - 1; ++x)
            if (lines.columns.count(x) == 0) return {x, y};
    }
    ADD_FAILURE() << "no clear pixel";
    return {};
}

class PriceChartTest : public testing::Test {
protected:
    ScopedZone zone_{"UTC"};
};

TEST_F(PriceChartTest, AWidgetThatFollowsTheMouse) {
    PriceChart chart;
    EXPECT_TRUE(chart.hasMouseTracking());
    EXPECT_EQ(chart.sizeHint(), QSize(640, 420));
    EXPECT_EQ(chart.minimumSizeHint(), QSize(360, 240));
    EXPECT_EQ(chart.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(chart.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(chart.chart_window(), 1);
    EXPECT_EQ(chart.hover(), -1.0);
}

TEST_F(PriceChartTest, EmptyTexts) {
    PriceChart chart;
    const QSize size(400, 260);
    const QString pick = QStringLiteral("Pick an item to see its price history.");
    const QString none = QStringLiteral("No prices in this range yet.");
    EXPECT_EQ(render_chart(chart, size), empty_chart(chart, size, pick));

    // Rows older than thirty days are never in range.
    auto stale = std::make_shared<lw::V2ItemHistory>();
    stale->hourly.push_back(hour_row(noon - 31 * day, 1000, 900));
    stale->daily.push_back(day_row(march_4 - 32 * day, 1000, 1100, 900, 1000));
    chart.set_history(stale, noon);
    EXPECT_EQ(render_chart(chart, size), empty_chart(chart, size, none));
    EXPECT_NE(render_chart(chart, size), empty_chart(chart, size, pick));

    chart.set_history(nullptr, noon);
    EXPECT_EQ(render_chart(chart, size), empty_chart(chart, size, pick));
}

TEST_F(PriceChartTest, SettersRebuild) {
    auto history = std::make_shared<lw::V2ItemHistory>();
    history->hourly.push_back(hour_row(noon - 2 * hour, 1000, 500));
    history->hourly.push_back(hour_row(noon - hour, 1100, 600));
    PriceChart chart;
    chart.set_history(history, noon);
    EXPECT_EQ(chart.data().range_start, noon - hour - 7 * day);
    chart.set_window(0);
    EXPECT_EQ(chart.chart_window(), 0);
    EXPECT_EQ(chart.data().range_start, noon - hour - day);
    EXPECT_DOUBLE_EQ(chart.data().price_min, 500 - 48);
    chart.set_series(true, true, false, true, true);
    EXPECT_DOUBLE_EQ(chart.data().price_min, 1000 - 8);
}

// A day of hours with every series hidden: only the grids, the frames and the bars are drawn.
// The hour at midday lists twice as much as the others and is the only one with turnover.
std::shared_ptr<lw::V2ItemHistory> day_of_hours() {
    auto history = std::make_shared<lw::V2ItemHistory>();
    for (int i = 0; i <= 24; ++i)
        history->hourly.push_back(
            hour_row(noon - (24 - i) * hour, 1000 + 10 * i, 0, i == 12 ? 100 : 50, i == 12 ? 40 : 0));
    return history;
}

TEST_F(PriceChartTest, GridsAndFramesAreSharpLines) {
    PriceChart chart;
    chart.set_history(day_of_hours(), noon);
    chart.set_window(0);
    chart.set_series(false, false, false, false, false);
    const QImage image = render_chart(chart, wide);
    const PlotRects rects = chart.plot_rects();
    ASSERT_EQ(rects.plot, QRectF(12, 28, 562, 240));
    ASSERT_EQ(rects.lower, QRectF(12, 292, 562, 104));
    const GridLines lines = grid_lines(chart);
    ASSERT_GE(lines.rows.size(), 3u);
    ASSERT_EQ(lines.columns, (std::set<int>{12, 153, 293, 434, 574}));  // every six hours, halves rounded up

    // A column and a row that no grid line crosses.
    const int x = 47;
    const QPoint clear = clear_pixel_in(rects.plot, lines);
    EXPECT_PIXEL(image, clear.x(), clear.y(), theme::cardFill);

    for (int y : lines.rows) {
        if (y <= 28 || y >= 267) continue;  // under the frame
        SCOPED_TRACE(y);
        EXPECT_PIXEL(image, x, y, theme::chartGrid);
        if (lines.rows.count(y - 1) == 0) {
            EXPECT_PIXEL(image, x, y - 1, theme::cardFill);
        }
        if (lines.rows.count(y + 1) == 0) {
            EXPECT_PIXEL(image, x, y + 1, theme::cardFill);
        }
    }
    for (int column : {153, 293, 434}) {
        SCOPED_TRACE(column);
        EXPECT_PIXEL(image, column, clear.y(), theme::chartGrid);
        EXPECT_PIXEL(image, column + 1, clear.y(), theme::cardFill);
        // Over the lower panel too, above the bars.
        EXPECT_PIXEL(image, column, 294, theme::chartGrid);
    }

    // Both panels are framed on their outermost pixels.
    for (const QRectF& panel : {rects.plot, rects.lower}) {
        const int top = static_cast<int>(panel.top());
        const int bottom = static_cast<int>(panel.bottom()) - 1;
        const int middle = static_cast<int>(panel.center().y());
        SCOPED_TRACE(top);
        EXPECT_PIXEL(image, x, top, theme::chartAxis);
        EXPECT_PIXEL(image, 12, middle, theme::chartAxis);
        EXPECT_PIXEL(image, 573, middle, theme::chartAxis);
        EXPECT_PIXEL(image, 13, top + 2, theme::cardFill);
        // The lower panel's bottom row lies under the bars.
        if (panel == rects.plot) {
            EXPECT_PIXEL(image, x, bottom, theme::chartAxis);
        }
    }
}

TEST_F(PriceChartTest, SupplyAndTurnoverBars) {
    PriceChart chart;
    chart.set_history(day_of_hours(), noon);
    chart.set_window(0);
    chart.set_series(false, false, false, false, false);
    const QImage image = render_chart(chart, wide);
    // The lower panel is rows 292 to 395. The midday hour's slot is 281.3 to 304.7 px, its supply bar
    // 82 % of that (283.4 to 302.6), its turnover bar 40 % of the supply bar's width (289.2 to 296.8).
    // The peak fills the panel's height but 4 px; turnover reaches 60 % of that.
    EXPECT_PIXEL(image, 285, 297, theme::chartSupply);
    EXPECT_PIXEL(image, 285, 294, theme::cardFill);
    EXPECT_PIXEL(image, 301, 380, theme::chartSupply);
    EXPECT_PIXEL(image, 291, 337, theme::chartTurnover);
    EXPECT_PIXEL(image, 291, 334, theme::chartSupply);
    EXPECT_PIXEL(image, 287, 380, theme::chartSupply);
    // Between two slots the card shows.
    EXPECT_PIXEL(image, 281, 390, theme::cardFill);
    // The next hour lists half as much: its bar is half as high.
    EXPECT_PIXEL(image, 310, 347, theme::chartSupply);
    EXPECT_PIXEL(image, 310, 344, theme::cardFill);
}

struct CandleCase {
    const char* what;
    bool with_hours;
    int window;
    bool faded;
};

TEST_F(PriceChartTest, CandlesAreFadedOnlyBehindHourlyLines) {
    const std::vector<CandleCase> cases = {
        {"days only in the 24h window", false, 0, false},
        {"days and hours in the 24h window", true, 0, true},
        {"days and hours in the 14d window", true, 2, false},
    };
    for (const CandleCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto history = std::make_shared<lw::V2ItemHistory>();
        history->daily.push_back(day_row(march_4 - day, 1000, 2100, 900, 2000));
        // A falling day, drawn filled.
        history->daily.push_back(day_row(march_4, 2000, 2100, 900, 1000));
        if (c.with_hours)
            for (int h = 10; h >= 1; --h)
                history->hourly.push_back(hour_row(noon - h * hour, 5000, 4900));

        PriceChart chart;
        chart.set_history(history, noon);
        chart.set_window(c.window);
        const QImage image = render_chart(chart, wide);
        const QRectF plot = chart.plot_rects().plot;
        const double x0 = march_4;
        const double x1 = std::min(march_4 + day, chart.data().range_end);
        const double cx = time_x(plot, (x0 + x1) / 2, chart.data().range_start, chart.data().range_end);
        // The middle of the body, clear of the wicks and of the edges.
        const double top = row_of(chart, plot, 2000);
        const QRectF body(cx - 4, top + 2, 8, row_of(chart, plot, 1000) - top - 4);
        const QPoint at = clear_pixel_in(body, grid_lines(chart));
        if (c.faded)
            EXPECT_TRUE(near_colour(image.pixel(at), blend(theme::down, 150, theme::cardFill), 2))
                << test::colour_text(image.pixel(at)).toStdString();
        else
            EXPECT_PIXEL(image, at.x(), at.y(), theme::down);
    }
}

TEST_F(PriceChartTest, OnePointIsADot) {
    auto history = std::make_shared<lw::V2ItemHistory>();
    history->hourly.push_back(hour_row(noon - hour, 1000, 0));
    PriceChart chart;
    chart.set_history(history, noon);
    chart.set_window(0);
    chart.set_series(false, true, false, false, false);
    const QImage image = render_chart(chart, wide);
    // The only hour is the newest, at the plot's right edge, with the price in the middle (row 148).
    EXPECT_PIXEL(image, 572, 147, theme::chartMarket);
    EXPECT_PIXEL(image, 572, 151, theme::cardFill);
    EXPECT_PIXEL(image, 568, 147, theme::cardFill);
}

TEST_F(PriceChartTest, AWideLegendTakesASecondRow) {
    auto history = std::make_shared<lw::V2ItemHistory>();
    history->daily.push_back(day_row(march_4 - day, 1000, 2100, 900, 2000));
    for (int h = 48; h >= 1; --h)
        history->hourly.push_back(hour_row(noon - h * hour, 5000 + h, 4900));
    PriceChart chart;
    chart.set_history(history, noon);
    chart.set_window(0);
    ASSERT_EQ(chart.legend_entries().size(), 5u);

    chart.resize(wide);
    EXPECT_EQ(chart.legend_rows(), 1);
    EXPECT_EQ(chart.plot_rects().plot.top(), 28);
    chart.resize(360, 240);
    EXPECT_EQ(chart.legend_rows(), 2);
    EXPECT_EQ(chart.plot_rects().plot.top(), 44);
    // Without the averages and the lowest price the legend fits again.
    chart.set_series(true, true, false, false, false);
    EXPECT_EQ(chart.legend_rows(), 1);
}

TEST_F(PriceChartTest, MouseOverThePanelsAndTheGapBetweenThem) {
    auto history = std::make_shared<lw::V2ItemHistory>();
    history->hourly.push_back(hour_row(noon - 2 * hour, 1000, 900));
    history->hourly.push_back(hour_row(noon - hour, 1000, 900));
    PriceChart chart;
    chart.set_history(history, noon);
    chart.resize(wide);
    ASSERT_EQ(chart.plot_rects().plot, QRectF(12, 28, 562, 240));
    ASSERT_EQ(chart.plot_rects().lower, QRectF(12, 292, 562, 104));

    struct Case {
        const char* what;
        QPointF at;
        double hover;
    };
    const std::vector<Case> cases = {
        {"a quarter into the plot", {12 + 562 / 4.0, 100}, 0.25},
        {"the left edge", {12, 100}, 0},
        {"the right edge", {574, 100}, 1},
        {"the top edge", {293, 28}, 0.5},
        {"the gap between the panels", {293, 280}, 0.5},
        {"the lower panel's bottom edge", {293, 396}, 0.5},
        {"under the lower panel", {293, 397}, -1},
        {"above the plot", {293, 27}, -1},
        {"left of the plot", {11, 100}, -1},
        {"right of the plot, over the price labels", {575, 100}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        move_mouse(chart, c.at);
        EXPECT_DOUBLE_EQ(chart.hover(), c.hover);
    }
    move_mouse(chart, {293, 100});
    ASSERT_EQ(chart.hover(), 0.5);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&chart, &leave);
    EXPECT_EQ(chart.hover(), -1);
    EXPECT_TRUE(chart.hover_lines().isEmpty());
}

bool column_has(const QImage& image, int x, int top, int bottom, const QColor& colour) {
    for (int y = top; y <= bottom; ++y)
        if (image.pixel(x, y) == colour.rgb()) return true;
    return false;
}

TEST_F(PriceChartTest, HoverOverDaysMarksTheDaysMiddle) {
    // Days only, in the 24h window: now is 6 PM, so the chart runs from 6 PM yesterday.
    auto history = std::make_shared<lw::V2ItemHistory>();
    for (int d = 3; d >= 0; --d)
        history->daily.push_back(day_row(march_4 - d * day, 2000, 2100, 900, 1000));
    PriceChart chart;
    const double now = march_4 + 18 * hour;
    chart.set_history(history, now);
    chart.set_window(0);
    const QImage before = render_chart(chart, wide);
    const PlotRects rects = chart.plot_rects();
    ASSERT_EQ(rects.lower, QRectF(12, 292, 562, 104));

    // The mouse at 3 AM today marks today's noon, 18 of the range's 24 hours in: x = 433.5.
    move_mouse(chart, {12 + 562 * 9 / 24.0, 150});
    const QImage image = render_chart(chart, wide);
    EXPECT_EQ(chart.hover_lines().value(0), QStringLiteral("Mar 4 (UTC day)"));
    const int x = 434;
    // The lower panel is empty but for the grid, so the dashed line is easy to find there.
    EXPECT_TRUE(column_has(image, x, 293, 394, theme::chartCrosshair));
    EXPECT_FALSE(column_has(before, x, 293, 394, theme::chartCrosshair));
    EXPECT_FALSE(column_has(image, x - 4, 293, 394, theme::chartCrosshair));
    EXPECT_FALSE(column_has(image, x + 4, 293, 394, theme::chartCrosshair));
    // The day's close gets a price tag beside the plot.
    const int y = static_cast<int>(row_of(chart, rects.plot, 1000));
    EXPECT_PIXEL(image, 578, y, theme::accent);
    EXPECT_PIXEL(before, 578, y, theme::cardFill);
}

}  // namespace
}  // namespace hubui::auc
