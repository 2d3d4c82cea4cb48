// The item terminal's stats texts as tables: deals, qualities, the note line and the card's rows.

#include "ui/auction/tabs/terminal_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "tests/ui/auction/support/market_snapshot.h"
#include "tests/ui/auction/support/qt_print.h"

namespace hubui::auc {
namespace {

// Feeds hand-made figures to the plain text functions of the item terminal and compares the
// finished strings, with no widget involved. Single values come first: deals, qualities, note
// lines and styles. Then stat_texts turns a summary row, its chart indicators and the market
// totals into the card's rows, whose order the tests fix by index. The totals' history flags and
// the history argument decide whether a row shows a number, a dash or "Building".
const QString dash = QStringLiteral("\u2013");

// A positive deal means under the average. The value is rounded to one decimal, and what rounds to
// 0.0 counts as at average: 0.04 does so from either side, while 0.06 already reads as 0.1%.
TEST(TerminalStats, DealTexts) {
    const struct {
        // In percent; an empty optional stands for an item without an average and gives the dash.
        std::optional<double> deal;
        const char* text;
    } cases[] = {
        {12.34, "12.3% under"}, {-7.0, "7.0% over"},  {0.04, "at average"}, {-0.04, "at average"},
        {0.0, "at average"},    {0.06, "0.1% under"}, {-0.06, "0.1% over"}, {std::nullopt, "\u2013"},
    };
    // The -999 is just the number printed in the failure message for the empty optional.
    for (const auto& c : cases)
        EXPECT_EQ(deal_text(c.deal), QString::fromUtf8(c.text)) << (c.deal ? *c.deal : -999);
}

// A quality outside 0 to 5 takes the nearest end, so -1 reads as 0 and 9 reads as 5, and a bad
// number can't index past the names.
TEST(TerminalStats, QualityNamesAreClamped) {
    const struct {
        int quality;
        const char* name;
    } cases[] = {{-1, "Poor"}, {0, "Poor"}, {1, "Common"},    {2, "Uncommon"},
                 {3, "Rare"},  {4, "Epic"}, {5, "Legendary"}, {9, "Legendary"}};
    for (const auto& c : cases)
        EXPECT_EQ(quality_name(c.quality), QString::fromUtf8(c.name)) << c.quality;
}

TEST(TerminalStats, NoteLines) {
    // The empty subcategory must vanish together with its separator.
    const lw::V2CatalogItem herb = test::catalog_item(765, "Silverleaf", "Herbs", "", 1);
    const lw::V2CatalogItem odd = test::catalog_item(2841, "Bronze Bar", "Mystery", "Metal & Stone", 2);
    EXPECT_EQ(item_note_line(&herb, 765), QString::fromUtf8("Herbs · Common · Item 765"));
    EXPECT_EQ(item_note_line(&odd, 2841), QString::fromUtf8("Other · Metal & Stone · Uncommon · Item 2841"))
        << "a category outside the nine groups";
    // Without a catalogue entry there is no quality to tell, so just the group and the number
    // remain.
    EXPECT_EQ(item_note_line(nullptr, 9999), QString::fromUtf8("Other · Item 9999"));
}

TEST(TerminalStats, ChangeStylesFollowTheSign) {
    EXPECT_EQ(change_style(0.01), QStringLiteral("aucStatUp"));
    EXPECT_EQ(change_style(-0.01), QStringLiteral("aucStatDown"));
    EXPECT_EQ(change_style(0), QStringLiteral("aucStat"));
}

// The row's order is a contract: the tab's tests address the same rows by number, such as 9 for
// the 24h change and 20 for Near Lowest.
TEST(TerminalStats, TheCardsRowsWithoutAndWithHistory) {
    const lw::V2SummaryItem row = test::copper_bar_row();
    hub::AuctionSnapshot::MarketTotals totals;
    // With both flags set, the row's 30-day change of exactly 0 is a real "0.0%"; without them it
    // would read "Building".
    totals.has_day_history = true;
    totals.has_week_history = true;
    const std::vector<StatText> without =
        stat_texts(lw::summary_figures(row), lw::chart_indicators(row, nullptr), false, totals);
    // A deal under the average is coloured, one over it keeps the neutral style. From SMA 24h on,
    // the rows need a history and show the dash.
    const std::vector<StatText> expected = {
        {QStringLiteral("Lowest (Blizzard)"), QStringLiteral("52s 66c"), QStringLiteral("aucStat")},
        {QStringLiteral("Market"), QStringLiteral("55s"), QStringLiteral("aucStat")},
        {QStringLiteral("Middle Half"), QStringLiteral("53s to 61s"), QStringLiteral("aucStat")},
        {QStringLiteral("Listed Supply"), QStringLiteral("1,234,567"), QStringLiteral("aucStat")},
        {QStringLiteral("Auctions"), QStringLiteral("321"), QStringLiteral("aucStat")},
        {QStringLiteral("Est. Turnover (24h)"), QStringLiteral("4,321"), QStringLiteral("aucStat")},
        {QStringLiteral("Deal vs 14d Avg"), QStringLiteral("12.3% under"), QStringLiteral("aucStatUp")},
        {QStringLiteral("Deal vs 30d Avg"), QStringLiteral("7.0% over"), QStringLiteral("aucStat")},
        {QStringLiteral("Spread"), QStringLiteral("15.2%"), QStringLiteral("aucStat")},
        {QStringLiteral("Change 24h"), QString::fromUtf8("▲ +12.3%"), QStringLiteral("aucStatUp")},
        {QStringLiteral("Change 7d"), QString::fromUtf8("▼ -2.5%"), QStringLiteral("aucStatDown")},
        {QStringLiteral("Change 30d"), QStringLiteral("0.0%"), QStringLiteral("aucStat")},
        {QStringLiteral("Volatility (30d)"), QStringLiteral("8.8%"), QStringLiteral("aucStat")},
        {QStringLiteral("30d Range"), QStringLiteral("40s to 70s"), QStringLiteral("aucStat")},
        {QStringLiteral("SMA 24h"), dash, QStringLiteral("aucStat")},
        {QStringLiteral("SMA 7d"), dash, QStringLiteral("aucStat")},
        {QStringLiteral("SMA 14d"), dash, QStringLiteral("aucStat")},
        {QStringLiteral("EMA 7d"), dash, QStringLiteral("aucStat")},
        {QStringLiteral("EMA 14d"), dash, QStringLiteral("aucStat")},
        {QStringLiteral("Band (14d)"), dash, QStringLiteral("aucStat")},
        {QStringLiteral("Near Lowest"), dash, QStringLiteral("aucStat")},
    };
    // Fatal on purpose, since the loop below indexes both lists.
    ASSERT_EQ(without.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(without[i], expected[i]) << i;

    const std::shared_ptr<const lw::V2ItemHistory> history = test::copper_bar_history();
    const std::vector<StatText> with =
        stat_texts(lw::summary_figures(row), lw::chart_indicators(row, history.get()), true, totals);
    // Hourly markets 5501..5524 over the last day; daily closes 5010..5070 over the last week.
    EXPECT_EQ(with[14].text, QStringLiteral("55s 13c")) << "5512.5 rounds away from zero";
    // The middle of 5010 and 5070 is 5040 copper, which is 50s 40c at 100 copper to the silver.
    EXPECT_EQ(with[15].text, QStringLiteral("50s 40c"));
    EXPECT_EQ(with[20].text, QStringLiteral("800 units (50%)"));
    EXPECT_NE(with[19].text, dash);
}

TEST(TerminalStats, ChangesBuildUntilTheHouseHasHistory) {
    lw::V2SummaryItem row = test::copper_bar_row();
    // Left with its default flags: the row does carry a 24h change of +12.3%, yet it must not
    // show.
    hub::AuctionSnapshot::MarketTotals totals;
    std::vector<StatText> rows =
        stat_texts(lw::summary_figures(row), lw::chart_indicators(row, nullptr), false, totals);
    EXPECT_EQ(rows[9].text, QStringLiteral("Building"));
    EXPECT_EQ(rows[9].style, QStringLiteral("aucStat"));
    EXPECT_EQ(rows[10].text, QStringLiteral("Building"));
    EXPECT_EQ(rows[11].text, QStringLiteral("Building")) << "a 30-day change of exactly 0";

    // The column holds hundredths of a percent: -1234 is -12.34% and shows as -12.3%. Being other
    // than 0, it is shown despite the unset flags.
    row.columns[9] = -1234;
    rows = stat_texts(lw::summary_figures(row), lw::chart_indicators(row, nullptr), false, totals);
    EXPECT_EQ(rows[11].text, QString::fromUtf8("▼ -12.3%")) << "a 30-day change the server knows";
    EXPECT_EQ(rows[11].style, QStringLiteral("aucStatDown"));
}

}  // namespace
}  // namespace hubui::auc
