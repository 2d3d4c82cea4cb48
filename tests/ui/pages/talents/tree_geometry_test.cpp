// The tree view's grid from its size, the three letters a cell carries, and a typed plan name
// cut down to what a plan's title holds.

#include <gtest/gtest.h>

#include "tests/ui/auction/support/qt_print.h"
#include "ui/pages/talents/talent_send.h"
#include "ui/pages/talents/tree_geometry.h"

namespace hubui {
namespace {

TEST(TreeMetrics, CellsFollowTheSmallerOfRowAndQuarterWidthWithinTheirBounds) {
    const struct {
        int width, height, rows;
        TreeMetrics metrics;
    } cases[] = {
        // Narrow: the lower bound, and pitches no wider than a column.
        {100, 700, 7, {24, 25, 48, 0, 12}},
        // Narrower still: the grid hangs over both sides, its origin truncated toward zero.
        {60, 700, 7, {24, 15, 48, -4, 12}},
        // Roomy: the upper bound.
        {400, 700, 7, {54, 84, 78, 47, 12}},
        // The size hint: every column and row 68 px.
        {272, 476, 7, {54, 68, 68, 7, 7}},
        // In between: the row height decides.
        {272, 280, 7, {32, 62, 40, 27, 4}},
        // In between: the quarter width decides.
        {160, 476, 7, {32, 40, 56, 4, 12}},
        // The narrowest the page lets a view be.
        {136, 266, 7, {26, 34, 38, 4, 6}},
        // No rows counts as one.
        {272, 100, 0, {54, 68, 78, 7, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const TreeMetrics m = tree_metrics(c.width, c.height, c.rows);
        EXPECT_EQ(m.cell, c.metrics.cell);
        EXPECT_EQ(m.column_pitch, c.metrics.column_pitch);
        EXPECT_EQ(m.row_pitch, c.metrics.row_pitch);
        EXPECT_EQ(m.x_origin, c.metrics.x_origin);
        EXPECT_EQ(m.y_origin, c.metrics.y_origin);
    }
    const TreeMetrics m = tree_metrics(272, 476, 7);
    EXPECT_EQ(talent_cell_in(m, 0, 0), QRect(7, 7, 54, 54));
    EXPECT_EQ(talent_cell_in(m, 6, 3), QRect(7 + 3 * 68, 7 + 6 * 68, 54, 54));
}

TEST(TalentShortName, ThreeLettersFromTheWordsThatCount) {
    const struct {
        const char* name;
        const char* label;
    } cases[] = {
        {"Furor", "Fur"},
        {"Improved Nature's Grasp", "ING"},
        {"Nature's Grasp", "NG"},
        {"Heart of the Wild", "HW"},
        {"Faerie Fire (Feral)", "FFF"},
        {"Improved Mark of the Wild Extra", "IMW"},
        {"  Moonkin   Form ", "MF"},
        {"2nd wind", "2W"},
        // A short single word falls back to its first letter, upper-cased.
        {"ax", "A"},
        {"Ab", "A"},
        // Three characters but not all letters: the word's first letter.
        {"R2D", "R"},
        // Only words that do not count.
        {"of the and", "?"},
        {"a", "?"},
        {"", "?"},
        {"-- ...", "?"},
        // Letters beyond ASCII are letters too.
        {"\u00c9lan", "\u00c9la"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(talent_short_name(QString::fromUtf8(c.name)), QString::fromUtf8(c.label)) << c.name;
}

TEST(PlanTitle, TrimmedAndCutByWholeCharactersToTheTitleLimit) {
    const QString three_bytes(QChar(0x30A2));
    const QString four_bytes = QString::fromUtf8("\U0001F409");
    const struct {
        QString typed;
        std::string title;
    } cases[] = {
        {QStringLiteral("  Moonkin  "), "Moonkin"},
        {QStringLiteral(" \t "), ""},
        {three_bytes.repeated(40), three_bytes.repeated(40).toStdString()},
        {three_bytes.repeated(41), three_bytes.repeated(40).toStdString()},
        // 30 characters of four bytes each are the most that fit; the 31st goes whole.
        {four_bytes.repeated(31), four_bytes.repeated(30).toStdString()},
        {QStringLiteral("a") + four_bytes.repeated(30), ("a" + four_bytes.repeated(29)).toStdString()},
        {QString(130, QLatin1Char('x')), std::string(120, 'x')},
    };
    for (const auto& c : cases) {
        const std::string title = plan_title_text(c.typed);
        EXPECT_EQ(title, c.title) << c.typed.toStdString();
        EXPECT_LE(title.size(), plan_title_max_bytes);
        EXPECT_TRUE(QString::fromStdString(title).isValidUtf16());
    }
}

}  // namespace
}  // namespace hubui
