/*
 * Checks how an item cell of the auction tables looks: its quality colour, the badge letter, the
 * badge or cached icon, and the size hint. The colour and letter helpers are tested with plain
 * tables of cases. The painting tests put one item into a model, draw it through a real table view
 * and read single pixels from the image. The delegate finds icons through the process-wide current
 * icon cache, so the badge test needs none set and the icon test has to clear the one it sets.
 */
#include "ui/auction/delegates/item_delegate.h"

#include <gtest/gtest.h>

#include <memory>

#include <QStandardItem>

#include "tests/support/temp_folder.h"
#include "tests/ui/auction/delegates/cell_painting.h"
#include "tests/ui/auction/icons/icon_test_support.h"
#include "ui/auction/delegates/item_quality.h"
#include "ui/auction/models/item_roles.h"
#include "ui/theme/color_math.h"
#include "ui/theme/colors.h"

namespace hubui::auc {
namespace {

// Qualities outside the known range, here 6 and -1, fall back to white, the same colour as quality
// 1.
TEST(ItemQualityColor, GivesTheGamesColours) {
    const struct {
        int quality;
        QColor color;
    } cases[] = {
        {0, QColor(158, 158, 158)}, {1, QColor(255, 255, 255)}, {2, QColor(31, 255, 0)},    {3, QColor(0, 112, 222)},
        {4, QColor(163, 54, 237)},  {5, QColor(255, 128, 0)},   {6, QColor(255, 255, 255)}, {-1, QColor(255, 255, 255)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(item_quality_color(c.quality), c.color) << c.quality;
        EXPECT_EQ(item_quality_color(c.quality).alpha(), 255);
    }
}

TEST(BadgeLetter, IsTheFirstLetterOrDigitInCapitals) {
    const struct {
        QString name;
        QString letter;
    } cases[] = {
        {"copper ore", "C"},       {"\"Lucky\" charm", "L"}, {"...7th Legion", "7"}, {"  (epic) sword", "E"},
        {"\u00e9toffe", "\u00c9"}, {"!?-", "\u00b7"},        {"", "\u00b7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(badge_letter(c.name), c.letter) << c.name.toStdString();
}

// One row: the item's name with its quality and id, as the auction tables give them.
void set_item(QStandardItemModel& model, const QString& name, int quality, qint64 item_id) {
    auto* item = new QStandardItem(name);
    item->setData(quality, QualityRole);
    item->setData(static_cast<qlonglong>(item_id), ItemIdRole);
    model.setItem(0, 0, item);
}

// The cell is 200 by 30: the icon square is 22 pixels from x 8, y 3.5; its left edge at x 8.
constexpr int edge_row = 14;

TEST(ItemDelegate, WithoutAnIconPaintsABadgeOutlinedInTheQualityColour) {
    // A cache left set by another test could put an icon where this test expects the badge.
    ASSERT_EQ(current_icon_cache(), nullptr);
    for (const int quality : {0, 1, 2, 3, 4, 5, 9}) {
        SCOPED_TRACE(quality);
        QStandardItemModel model(1, 1);
        set_item(model, "Copper Ore", quality, 25);
        // The delegate needs no owner here: paint_cell makes it a child of its view, which deletes
        // it.
        const QImage cell = test::paint_cell(model, 0, new ItemDelegate, 200, 30);
        ASSERT_EQ(cell.size(), QSize(200, 30));
        const QColor quality_color = item_quality_color(quality);
        // A pixel in the far top right corner, clear of both badge and name.
        const QColor background = cell.pixelColor(199, 1);
        const QColor fill = theme::mix(theme::cardFill, quality_color, 0.18);
        // Inside the square, beside the letter: the badge's fill.
        EXPECT_EQ(cell.pixelColor(10, edge_row), fill);
        EXPECT_EQ(cell.pixelColor(10, 8), fill);
        // Outside: the cell's own background.
        EXPECT_EQ(cell.pixelColor(5, edge_row), background);
        // The outline, half over the background and half over the fill.
        const std::optional<double> outside =
            test::blend_towards(cell.pixelColor(7, edge_row), background, quality_color);
        ASSERT_TRUE(outside.has_value());
        // The line is centred on x 8, so it covers only part of pixels 7 and 8. The limit of 0.3
        // asks for a clear share of the outline without fixing the exact antialiasing.
        EXPECT_GT(*outside, 0.3);
        const std::optional<double> inside = test::blend_towards(cell.pixelColor(8, edge_row), fill, quality_color);
        ASSERT_TRUE(inside.has_value());
        EXPECT_GT(*inside, 0.3);
    }
}

TEST(ItemDelegate, PaintsTheCachedIconInsideTheOutline) {
    lw::test::TempFolder temp;
    test::TestClock clock;
    const std::unique_ptr<IconCache> made = test::cache_with_one_icon(temp, clock, 25, QColor(10, 200, 30));
    IconCache& cache = *made;
    ASSERT_TRUE(test::settle(cache));
    // The first call only asks for the icon; it is there once the cache has settled again.
    cache.icon_pixmap(25);
    ASSERT_TRUE(test::settle(cache));
    ASSERT_FALSE(cache.icon_pixmap(25).isNull());

    set_current_icon_cache(&cache);
    QStandardItemModel model(1, 1);
    set_item(model, "Copper Ore", 4, 25);
    const QImage cell = test::paint_cell(model, 0, new ItemDelegate, 200, 30);
    // Cleared before any check on the image, so a failing one cannot leave a pointer to a
    // destroyed cache for later tests.
    set_current_icon_cache(nullptr);

    // The middle of the square, 8 + 11, where a badge would have its letter.
    EXPECT_EQ(cell.pixelColor(19, edge_row), QColor(10, 200, 30));
    EXPECT_EQ(cell.pixelColor(10, edge_row), QColor(10, 200, 30));
    const std::optional<double> outline =
        test::blend_towards(cell.pixelColor(8, edge_row), QColor(10, 200, 30), item_quality_color(4));
    ASSERT_TRUE(outline.has_value());
    EXPECT_GT(*outline, 0.3);
}

TEST(ItemDelegate, SizeHintIsTheNameAndRoomForTheIcon) {
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem("Copper Ore"));
    ItemDelegate delegate;
    QStyleOptionViewItem option;
    const QSize hint = delegate.sizeHint(option, model.index(0, 0));
    // Of the 50 extra pixels, 30 are the icon's: 8 before it and its width of 22.
    EXPECT_EQ(hint, QSize(QFontMetrics(option.font).horizontalAdvance("Copper Ore") + 50, 30));
}

}  // namespace
}  // namespace hubui::auc
