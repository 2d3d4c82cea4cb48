/*
 * Checks how theme colours are written as style sheet text, how two colours are blended, and what
 * the chart colours come to. Each test walks a local table of cases and compares literal numbers
 * with what css_color, mix or a theme constant gives. Because the expected numbers are written out
 * instead of computed, changing a base colour such as panel also fails the blends derived from it.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QString>

#include <limits>

#include "ui/theme/color_math.h"
#include "ui/theme/colors.h"

namespace hubui::theme {
namespace {

struct Rgb {
    int red;
    int green;
    int blue;
};

// Components are compared one by one, so a failure shows which of them differs, and what names the
// case. Alpha must be 255, so a blend that lets translucency through fails even when its red,
// green and blue are right.
void expect_opaque_rgb(const QColor& color, Rgb want, const char* what) {
    EXPECT_EQ(color.red(), want.red) << what;
    EXPECT_EQ(color.green(), want.green) << what;
    EXPECT_EQ(color.blue(), want.blue) << what;
    EXPECT_EQ(color.alpha(), 255) << what;
}

TEST(CssColor, OpaqueAndTranslucentSpellings) {
    struct Case {
        QColor color;
        const char* want;
    };
    const Case cases[] = {
        {text, "#e6e4de"},
        {bgDeep, "#0b1017"},  // leading zeros kept
        {QColor(0, 0, 0), "#000000"},
        {QColor(255, 255, 255), "#ffffff"},  // lower-case digits
        {chartTipFill, "rgba(30, 40, 52, 0.95)"},
        {with_alpha(gold, 0.75), "rgba(184, 149, 90, 0.75)"},
        {with_alpha(dim, 0.18), "rgba(111, 122, 135, 0.18)"},
        {with_alpha(button, 0.95), "rgba(30, 40, 52, 0.95)"},
        {with_alpha(QColor(1, 2, 3), 0.0), "rgba(1, 2, 3, 0.00)"},
        // 254 of 255 is not opaque: it is written as a fraction, not as six digits.
        {QColor(10, 20, 30, 254), "rgba(10, 20, 30, 1.00)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(css_color(c.color), QString::fromLatin1(c.want)) << c.want;
}

TEST(Mix, DerivedThemeColours) {
    struct Case {
        const char* what;
        QColor got;
        Rgb want;
    };
    // Each component moves from the first colour towards the second by the given share. For
    // cardFill, red goes from 21 in panel towards 14 in card: 21 + (14 - 21) * 0.7 = 16.1, kept as
    // 16. Green gives 29 - 6.3 = 22.7, kept as 23.
    const Case cases[] = {
        {"cardFill", mix(panel, card, 0.7), {16, 23, 31}},
        {"rowSelected", mix(cardFill, accent, 0.1), {24, 40, 49}},
        {"disabledFill", mix(panel, button, 0.6), {26, 36, 47}},
        {"chartSupply", mix(cardFill, accentSteel, 0.6), {73, 105, 132}},
        {"liveFill", mix(cardFill, up, 0.16), {32, 51, 49}},
        {"liveLine", mix(cardFill, up, 0.45), {61, 103, 81}},
        {"apiFill", mix(cardFill, accentSteel, 0.16), {31, 45, 58}},
        {"apiLine", mix(cardFill, accentSteel, 0.45), {59, 84, 107}},
    };
    for (const Case& c : cases)
        expect_opaque_rgb(c.got, c.want, c.what);
}

TEST(Mix, RoundsHalfUpAndIsAlwaysOpaque) {
    struct Case {
        const char* what;
        QColor a;
        QColor b;
        double t;
        Rgb want;
    };
    // For t = 3, red is 100 + 100 * 3 = 400, held at 255, and green is 100 - 300 = -200, held at
    // 0.
    const Case cases[] = {
        {"half way up rounds up", QColor(0, 0, 0), QColor(1, 3, 5), 0.5, {1, 2, 3}},
        {"half way down rounds up", QColor(1, 3, 5), QColor(0, 0, 0), 0.5, {1, 2, 3}},
        {"just under a half truncates", QColor(0, 0, 0), QColor(10, 10, 10), 0.049, {0, 0, 0}},
        {"with itself", QColor(12, 34, 56), QColor(12, 34, 56), 0.37, {12, 34, 56}},
        {"t = 0 drops the first colour's alpha", QColor(200, 100, 50, 40), QColor(0, 0, 0), 0.0, {200, 100, 50}},
        {"t = 1 gives the second", QColor(200, 100, 50), QColor(1, 2, 3, 9), 1.0, {1, 2, 3}},
        // Outside 0..1 the components stay within what a colour can hold.
        {"t above 1", QColor(100, 100, 100), QColor(200, 0, 250), 3.0, {255, 0, 255}},
        {"t below 0", QColor(100, 100, 100), QColor(200, 0, 250), -3.0, {0, 255, 0}},
        {"t not a number",
         QColor(100, 100, 100),
         QColor(200, 0, 250),
         std::numeric_limits<double>::quiet_NaN(),
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const QColor got = mix(c.a, c.b, c.t);
        // An invalid QColor also reads as opaque black, so without this check the not-a-number row
        // would pass on a colour that was never set.
        EXPECT_TRUE(got.isValid()) << c.what;
        expect_opaque_rgb(got, c.want, c.what);
    }
}

TEST(ThemeColours, ChartColoursAndTheirSources) {
    struct Case {
        const char* what;
        const QColor& got;
        Rgb want;
    };
    const Case cases[] = {
        {"chartGrid", chartGrid, {38, 49, 64}},
        {"chartAxis", chartAxis, {56, 68, 83}},
        {"chartLabel", chartLabel, {154, 165, 178}},
        {"chartMarket", chartMarket, {91, 188, 208}},
        {"chartLowest", chartLowest, {111, 159, 200}},
        {"chartSma", chartSma, {220, 183, 102}},
        {"chartEma", chartEma, {230, 228, 222}},
        {"chartSupply", chartSupply, {73, 105, 132}},
        {"chartTurnover", chartTurnover, {220, 183, 102}},
        {"chartCrosshair", chartCrosshair, {154, 165, 178}},
    };
    for (const Case& c : cases)
        expect_opaque_rgb(c.got, c.want, c.what);
    // rgb() reports alpha as 255 whatever the colour holds, so this compares red, green and blue
    // only; the translucency is checked next.
    EXPECT_EQ(chartTipFill.rgb(), button.rgb());
    EXPECT_LT(chartTipFill.alpha(), 255);
}

}  // namespace
}  // namespace hubui::theme
