// What the Market Overview writes from a snapshot: its tiles, a category's tint and lines, and the
// note on when a new house's 24-hour figures will be there.

#include "ui/auction/tabs/overview_texts.h"

#include <gtest/gtest.h>

#include "tests/ui/auction/support/market_snapshots.h"
#include "tests/ui/auction/support/qt_print.h"
#include "tests/ui/auction/support/time_zone.h"
#include "ui/theme/color_math.h"
#include "ui/theme/colors.h"

namespace hubui::auc {
namespace {

// Checks the text and colour builders behind the Market Overview by comparing whole results with
// hand-written ones, without building a widget. Apart from the colour test, each test takes a
// fixture snapshot, changes a few fields where a case needs it, and hands it to a function that
// returns finished texts. Three states run through these tests: a snapshot with full history, one
// whose history is still too short, and none at all. The shared dash is the text for a figure that
// cannot be given.
const QString dash = QString::fromUtf8("\u2013");

// A house whose summary is 5 hours into its history.
std::shared_ptr<hub::AuctionSnapshot> building_snapshot() {
    auto snap = test::market_snapshot();
    snap->totals.has_day_history = false;
    snap->totals.has_week_history = false;
    // The flags above say which figures are missing; this time says when they will come. The sync
    // is at 22:13:20, so the history starts at 17:13:20 and its first 24 hours end at 5:13 PM the
    // next day.
    snap->history_start = test::synced - 5 * 3600;
    return snap;
}

TEST(OverviewTiles, ShowTheTotalsOrWhatIsMissing) {
    // The note contains a clock time, so the zone is fixed before any text is made. In another
    // zone the expected 5:13 PM would not match.
    const test::ScopedTimeZone zone("UTC0");
    auto no_summary = test::market_snapshot();
    // The totals stay in this snapshot, yet the tiles must read as they do for a null one: the
    // flag decides, not the numbers.
    no_summary->has_house_summary = false;
    const std::array<TileText, 4> empty = {TileText{dash, "No auction house data yet"}, TileText{dash, ""},
                                           TileText{dash, "Units. An estimate, not trades."}, TileText{dash, ""}};
    EXPECT_EQ(overview_tiles(nullptr), empty);
    EXPECT_EQ(overview_tiles(no_summary.get()), empty);

    const auto full = test::market_snapshot();
    const std::array<TileText, 4> shown = {TileText{"4", "1,234 auctions"}, TileText{"500g", "140 units listed"},
                                           TileText{"75", "Units. An estimate, not trades."},
                                           TileText{QString::fromUtf8("\u25B2 2   \u25BC 1"), "1 unchanged"}};
    EXPECT_EQ(overview_tiles(full.get()), shown);

    // The first two tiles need no history and keep their figures. The estimate turns into a dash,
    // and the last tile carries the note on when the 24-hour numbers are due.
    const auto building = building_snapshot();
    const std::array<TileText, 4> waiting = {TileText{"4", "1,234 auctions"}, TileText{"500g", "140 units listed"},
                                             TileText{dash, "Building history"},
                                             TileText{"Building history", "24h numbers by about Nov 15, 5:13 PM"}};
    EXPECT_EQ(overview_tiles(building.get()), waiting);
}

TEST(OverviewTiles, WithoutAKnownHistoryStartTheNoteCountsFromThePrices) {
    const test::ScopedTimeZone zone("UTC0");
    auto snap = building_snapshot();
    // Zero means the start is unknown. The 24 hours are then added to the time of the prices,
    // which gives 9:13 PM, four hours later than with the known start above.
    snap->history_start = 0;
    // The summary was made an hour before the sync, at 21:13:20.
    EXPECT_EQ(history_note(*snap), "24h numbers by about Nov 15, 9:13 PM");
    EXPECT_TRUE(building_history(snap.get()));
    EXPECT_FALSE(building_history(test::market_snapshot().get()));
    // Without a snapshot there is no history being built, so a null pointer answers false instead
    // of being read.
    EXPECT_FALSE(building_history(nullptr));
}

// The weight of the tint is 0.08 plus 0.32 times the change's size over 6, held at 0.40 from 6%
// on. A change of 3% gives 0.08 + 0.5 * 0.32 = 0.24. Zero stays the plain card fill, while even
// -0.01% gets the 0.08 step, so a tiny move can still be told from none.
TEST(HeatColour, TintsTowardUpOrDownUpToSixPercent) {
    const struct {
        double change;
        QColor colour;
    } cases[] = {
        {0.0, theme::cardFill},
        {3.0, theme::mix(theme::cardFill, theme::up, 0.08 + 0.5 * 0.32)},
        {-3.0, theme::mix(theme::cardFill, theme::down, 0.08 + 0.5 * 0.32)},
        {6.0, theme::mix(theme::cardFill, theme::up, 0.40)},
        {12.0, theme::mix(theme::cardFill, theme::up, 0.40)},
        {-0.01, theme::mix(theme::cardFill, theme::down, 0.08 + 0.01 / 6 * 0.32)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        EXPECT_EQ(heat_colour(c.change), c.colour);
    }
    // The table builds its colours with the same mix function, so it would also pass if the weight
    // had no effect. This line shows that two weights really give two colours.
    EXPECT_NE(heat_colour(3.0), heat_colour(6.0));
}

// The tint follows the category's change even while history is building: category 0 keeps the
// colour of +5.0% although its text is a dash. A zero change is written without an arrow or a
// sign.
TEST(HeatTexts, WriteACategorysChangeCountValueAndMover) {
    const auto full = test::market_snapshot();
    const auto building = building_snapshot();
    auto single = test::market_snapshot();
    single->categories[6].item_count = 1;
    // One shared expectation for an empty category, an index without a record and a null snapshot,
    // so the three cannot drift apart.
    const HeatTexts nothing{theme::cardFill, dash, {"Nothing listed", "", ""}};
    const struct {
        const char* what;
        const hub::AuctionSnapshot* snapshot;
        std::size_t index;
        HeatTexts texts;
    } cases[] = {
        {"a top gainer",
         full.get(),
         0,
         {heat_colour(5.0),
          QString::fromUtf8("\u25B2 +5.0%"),
          {QString::fromUtf8("7d \u25B2 +2.5% \u00B7 2 items"), "Listed value 300g",
           QString::fromUtf8("Top: Beta \u25B2 +6.0%")}}},
        {"a weakest item",
         full.get(),
         1,
         {heat_colour(-8.0),
          QString::fromUtf8("\u25BC -8.0%"),
          {QString::fromUtf8("7d \u25BC -1.0% \u00B7 1 item"), "Listed value 150g",
           QString::fromUtf8("Weakest: Gamma \u25BC -8.0%")}}},
        {"no movers, one item",
         single.get(),
         6,
         {theme::cardFill,
          "0.0%",
          {QString::fromUtf8("7d 0.0% \u00B7 1 item"), "Listed value 150g", "No movers in 24h"}}},
        {"building: no day change, no week, movers still named",
         building.get(),
         0,
         {heat_colour(5.0),
          dash,
          {QString::fromUtf8("7d \u2013 \u00B7 2 items"), "Listed value 300g",
           QString::fromUtf8("Top: Beta \u25B2 +6.0%")}}},
        {"building without movers",
         building.get(),
         6,
         {theme::cardFill,
          dash,
          {QString::fromUtf8("7d \u2013 \u00B7 1 item"), "Listed value 150g", "Building history"}}},
        {"an empty category looks like one without data", full.get(), 2, nothing},
        {"no record", full.get(), 9, nothing},
        {"no snapshot", nullptr, 0, nothing},
    };
    // Fields are compared one at a time, so a failure names the case and the line of text that
    // differs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HeatTexts texts = heat_texts(c.snapshot, c.index);
        EXPECT_EQ(texts.colour, c.texts.colour);
        EXPECT_EQ(texts.change, c.texts.change);
        for (std::size_t line = 0; line < 3; ++line)
            EXPECT_EQ(texts.lines[line], c.texts.lines[line]) << line;
    }
}

}  // namespace
}  // namespace hubui::auc
