// The Item Terminal's tile: empty while the shown house does not list the chosen item, the item's
// letter on a tint of its quality colour while its icon is missing, else the framed icon.

#include "ui/auction/page/item_tile.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <memory>
#include <optional>
#include <string>

#include "tests/support/temp_folder.h"
#include "tests/ui/auction/icons/icon_test_support.h"
#include "tests/ui/auction/support/page_snapshots.h"
#include "tests/ui/auction/support/qt_print.h"
#include "ui/auction/delegates/item_quality.h"
#include "ui/auction/widgets/page_widgets.h"
#include "ui/theme/color_math.h"
#include "ui/theme/colors.h"

namespace hubui::auc {
namespace {

// Drives tint_tile on bare labels and reads back their text, style sheet and pixmap. Snapshots are
// built so that the house lists two items while the catalogue knows one, which reaches the empty,
// letter and fallback looks. Icons come from a process-wide current cache, so the letter test
// needs it unset, and the icon test sets it only around the call that draws.
lw::V2SummaryItem summary_row(std::int64_t item) {
    lw::V2SummaryItem row;
    row.columns[0] = item;
    return row;
}

// The full fixture's house lists items 25 and 40; the catalogue knows 25 (quality `quality`,
// named `name`) only.
std::shared_ptr<hub::AuctionSnapshot> listing_snapshot(const std::string& name, int quality) {
    // Starts from the full fixture, which must hold at least one summary because the first one's
    // items are replaced.
    auto snap = test::full_snapshot();
    snap->summaries.front().items = {summary_row(25), summary_row(40)};
    lw::V2Catalog catalog;
    lw::V2CatalogItem entry;
    entry.id = 25;
    entry.name = name;
    entry.quality = quality;
    catalog.items = {entry};
    snap->catalog = catalog;
    return snap;
}

QString empty_style() { return tile_style(theme::button, theme::hairline); }

// The fill takes 18% of the quality colour over the card's fill, while the border has the colour
// in full.
QString letter_style(const QColor& quality) { return tile_style(theme::mix(theme::cardFill, quality, 0.18), quality); }

TEST(ItemTile, IsEmptyUnlessTheShownHouseListsTheChosenItem) {
    auto no_summary = listing_snapshot("Copper Ore", 1);
    // The summaries stay filled here, so the flag alone must empty the tile; the next snapshot
    // keeps the flag and drops the summaries instead.
    no_summary->has_house_summary = false;
    auto no_summaries = listing_snapshot("Copper Ore", 1);
    no_summaries->summaries.clear();
    const struct {
        const char* what;
        std::shared_ptr<const hub::AuctionSnapshot> snapshot;
        std::int64_t item;
    } cases[] = {
        {"no snapshot", nullptr, 25},
        {"no house summary", no_summary, 25},
        {"no summaries", no_summaries, 25},
        {"no chosen item", listing_snapshot("Copper Ore", 1), 0},
        {"an item the house does not list", listing_snapshot("Copper Ore", 1), 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The label starts with a text, so an empty one afterwards proves that tint_tile cleared
        // it.
        QLabel tile("X");
        tint_tile(&tile, c.snapshot.get(), c.item);
        EXPECT_EQ(tile.text(), "");
        EXPECT_EQ(tile.styleSheet(), empty_style());
    }
}

TEST(ItemTile, WithoutAnIconShowsTheNamesFirstLetterInTheQualityColour) {
    // A cache left set by another test could supply an icon for item 25 and hide the letter.
    ASSERT_EQ(current_icon_cache(), nullptr);
    // The letter is the first letter or digit of the name, in upper case: "[+3] Sword" gives 3. A
    // name with neither gives a middle dot. Quality is held to 0 through 5, and item 40, unknown
    // to the catalogue, is named by its id, hence the I.
    const struct {
        const char* what;
        std::int64_t item;
        std::string name;
        int quality;
        QString letter;
        QColor colour;
    } cases[] = {
        {"a rare item", 25, "copper Ore", 3, "C", item_quality_color(3)},
        {"punctuation first", 25, "[+3] Sword", 4, "3", item_quality_color(4)},
        {"no letter or digit", 25, "!?", 2, QString::fromUtf8("\u00b7"), item_quality_color(2)},
        {"a quality above 5 is drawn as 5", 25, "Orb", 7, "O", item_quality_color(5)},
        {"a negative quality is drawn as 0", 25, "Orb", -2, "O", item_quality_color(0)},
        {"no catalogue entry: quality 1 and the id's name", 40, "", 0, "I", item_quality_color(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto snap = listing_snapshot(c.name, c.quality);
        QLabel tile;
        tint_tile(&tile, snap.get(), c.item);
        EXPECT_EQ(tile.text(), c.letter);
        EXPECT_EQ(tile.styleSheet(), letter_style(c.colour));
    }
}

TEST(ItemTile, ShowsTheCachedIconFramedAndEmptiesAgainWhenTheItemGoes) {
    // The folder and clock are declared before the cache that uses them, so they outlive it.
    lw::test::TempFolder temp;
    test::TestClock clock;
    const std::unique_ptr<IconCache> made = test::cache_with_one_icon(temp, clock, 25, QColor(10, 200, 30));
    IconCache& cache = *made;
    ASSERT_TRUE(test::settle(cache));
    // The first request only starts the loading; the picture is there once the cache has settled
    // again.
    cache.icon_pixmap(25);
    ASSERT_TRUE(test::settle(cache));
    ASSERT_FALSE(cache.icon_pixmap(25).isNull());

    set_current_icon_cache(&cache);
    const auto snap = listing_snapshot("Copper Ore", 4);
    QLabel tile;
    tile.setFixedSize(40, 40);
    tint_tile(&tile, snap.get(), 25);
    // Unset straight after drawing, before any assertion can leave the test, so the global pointer
    // never outlives the cache.
    set_current_icon_cache(nullptr);

    // The frame is painted into the pixmap, so the style must not draw a second border around it.
    EXPECT_EQ(tile.styleSheet(), "QLabel#aucTile { background: transparent; border: none; }");
    const QImage picture = tile.pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(40, 40));
    // The centre pixel shows the icon's own colour, and the one at the middle of the top edge
    // shows the quality frame.
    EXPECT_EQ(picture.pixelColor(20, 20), QColor(10, 200, 30));
    EXPECT_EQ(picture.pixelColor(20, 0), item_quality_color(4));

    // The same label is used again, so the old pixmap has to be removed as well as the style
    // reset.
    tint_tile(&tile, snap.get(), 77);
    EXPECT_TRUE(tile.pixmap().isNull());
    EXPECT_EQ(tile.styleSheet(), empty_style());
}

}  // namespace
}  // namespace hubui::auc
