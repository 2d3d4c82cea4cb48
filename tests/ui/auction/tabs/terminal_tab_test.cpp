// The Item Terminal tab, on a page fed fixture snapshots: the item list and its search, the
// chosen item's header, stats and depth, the history's arrival, and the chart's buttons.

#include "ui/auction/tabs/terminal_tab.h"

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/auction/support/market_snapshot.h"
#include "tests/ui/auction/support/page_snapshots.h"
#include "tests/ui/auction/support/qt_print.h"
#include "tests/ui/auction/support/recorded_callbacks.h"
#include "tests/ui/auction/support/tab_widgets.h"
#include "tests/ui/auction/support/time_zone.h"
#include "ui/auction/charts/depth_chart.h"
#include "ui/auction/charts/price_chart.h"
#include "ui/auction/models/item_roles.h"
#include "ui/auction/page/auctions_page.h"
#include "ui/auction/widgets/elided_label.h"

namespace hubui::auc {
namespace {

using test::button_named;
using test::summary_market_snapshot;

// Drives the Item Terminal tab from outside: snapshots and histories go in through the page, and
// labels, list model and charts are read back. Applying a snapshot makes the page choose an item
// and ask for its history, which the recorder notes as "item <id>". The test then answers with
// show_history, whose result counts just while that item is still the chosen one. The tests share
// a fixture that looks up the tab's widgets once and keeps plain pointers to them, so they depend
// on object names, placeholders and layout positions.
const QString dash = QStringLiteral("\u2013");
// Stands under the chart whenever there is no error message to show, so several tests use it to
// prove that a message is gone or never came.
const QString default_note = QStringLiteral(
    "Blizzard's hourly listings, kept 30 days at most. Listed Supply is what is listed and Est. Turnover is an "
    "estimate: neither is sales.");

// The order of the members matters: zone, then recorded, then page. The page takes its callbacks
// from the recorder while being built, and it is destroyed before both. The widget pointers belong
// to the page's widget tree and must not be deleted here.
class TerminalTabTest : public ::testing::Test {
protected:
    // Clicks the second tab's button as a player would, then looks the widgets up under that tab's
    // root alone, so like-named widgets of other tabs can't be picked up. A lookup that finds
    // nothing leaves a null pointer, which the first test checks for the main ones.
    TerminalTabTest() : page(recorded.callbacks()) {
        page.resize(1400, 900);
        page.tab_buttons()->button(1)->click();
        page.show();
        root = test::tab_root(page, 1);
        list = root->findChild<QTableView*>(QStringLiteral("aucItemList"));
        search = test::box_with_placeholder(root, QStringLiteral("Find an item"));
        name = root->findChild<ElidedLabel*>(QStringLiteral("aucItemName"));
        price = root->findChild<QLabel*>(QStringLiteral("aucPrice"));
        chart = test::child_of_class<PriceChart>(root);
        depth = test::child_of_class<DepthChart>(root);
        stats = root->findChild<QWidget*>(QStringLiteral("aucCardBody"));
    }

    // The value label of a row of the stats card.
    QLabel* stat(int row) const {
        // The casts are unchecked: they rely on the card's body having a grid layout, with the
        // caption in column 0 and the value in column 1. A row past the last has no item, so the
        // call would dereference null.
        auto* grid = static_cast<QGridLayout*>(stats->layout());
        return static_cast<QLabel*>(grid->itemAtPosition(row, 1)->widget());
    }
    QString stat_caption(int row) const {
        auto* grid = static_cast<QGridLayout*>(stats->layout());
        return static_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget())->text();
    }
    // The header's labels, found in the header card by their looks.
    ElidedLabel* note_line() const { return name->parentWidget()->findChild<ElidedLabel*>(QStringLiteral("aucNote")); }
    // Searches by the start of the object name because the rest of it changes with the state, for
    // example aucStat, aucStatUp and aucStatDown. Gives the first match inside the price's parent
    // widget, or null.
    QLabel* header_label(const QString& prefix) const {
        for (QLabel* label : price->parentWidget()->findChildren<QLabel*>())
            if (label->objectName().startsWith(prefix)) return label;
        return nullptr;
    }
    QLabel* change() const { return header_label(QStringLiteral("aucStat")); }
    QLabel* badge() const { return header_label(QStringLiteral("aucBadge")); }
    QLabel* chart_note() const {
        // Direct children only, so that a note nested deeper in the pane isn't taken for the
        // chart's own.
        return chart->parentWidget()->findChild<QLabel*>(QStringLiteral("aucNote"), Qt::FindDirectChildrenOnly);
    }
    ElidedLabel* depth_note() const {
        return depth->parentWidget()->findChild<ElidedLabel*>(QStringLiteral("aucNote"), Qt::FindDirectChildrenOnly);
    }
    // Reads the names from the model the view uses, so the result is what the search leaves, in
    // the order shown.
    std::vector<QString> shown_items() const {
        std::vector<QString> out;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            out.push_back(list->model()->index(r, 0).data().toString());
        return out;
    }

    // Declared first so that the time zone is fixed before the page is built and lasts until the
    // page is gone.
    const test::ScopedTimeZone zone{"UTC0"};
    // Must come before the page, whose constructor call uses it.
    test::RecordedCallbacks recorded;
    AuctionsPage page;
    QWidget* root = nullptr;
    QTableView* list = nullptr;
    QLineEdit* search = nullptr;
    ElidedLabel* name = nullptr;
    QLabel* price = nullptr;
    PriceChart* chart = nullptr;
    DepthChart* depth = nullptr;
    QWidget* stats = nullptr;
};

// Checks the pointers first, since the rest of this test and the other tests dereference them.
// Then it walks through the empty states: before any snapshot, after one with houses alone, and
// after a null one.
TEST_F(TerminalTabTest, IsBuiltWithItsPanesAndEmptyStates) {
    ASSERT_NE(list, nullptr);
    ASSERT_NE(search, nullptr);
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(depth, nullptr);
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stat_caption(0), QStringLiteral("Lowest (Blizzard)"));
    EXPECT_EQ(stat_caption(20), QStringLiteral("Near Lowest"));
    EXPECT_EQ(name->full_text(), QStringLiteral("Pick an item"));
    EXPECT_EQ(price->text(), dash);
    EXPECT_EQ(badge()->text(), QStringLiteral("Blizzard API"));
    // The card has 21 rows, 0 to 20; the two captions above pin its first and last.
    for (int r = 0; r < 21; ++r)
        EXPECT_EQ(stat(r)->text(), dash) << r;
    EXPECT_EQ(chart_note()->text(), default_note);
    EXPECT_EQ(depth_note()->full_text(), QStringLiteral("Units listed up to each price"));
    EXPECT_EQ(list->model()->rowCount(), 0);
    // 0 stands for no chosen item.
    EXPECT_EQ(page.chosen_item(), 0);

    // Houses without market data change the header's words and hide the badge, but give nothing to
    // choose, so no history is asked for.
    page.apply_snapshot(test::houses_only_snapshot());
    EXPECT_EQ(name->full_text(), QStringLiteral("No auction house data yet"));
    EXPECT_TRUE(badge()->isHidden());
    EXPECT_TRUE(recorded.calls.empty());
    // A null snapshot must leave the state as it was and not bring back "Pick an item".
    page.apply_snapshot(nullptr);
    EXPECT_EQ(name->full_text(), QStringLiteral("No auction house data yet"));
}

// No click is made here: the page chooses the item by itself, and the header, the card and the
// list's current row must all agree on it.
TEST_F(TerminalTabTest, ASnapshotChoosesItsFirstItemAndShowsItsStats) {
    page.apply_snapshot(summary_market_snapshot());
    EXPECT_EQ(page.chosen_item(), 2840) << "Copper Bar has the largest listed value";
    // Choosing asks for the history once, not once per widget that shows the item.
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"item 2840"}));
    EXPECT_EQ(name->full_text(), QStringLiteral("Copper Bar"));
    EXPECT_EQ(note_line()->full_text(), QString::fromUtf8("Ore & Bars · Metal & Stone · Legendary · Item 2840"))
        << "a quality of 9 reads as the highest";
    EXPECT_EQ(price->text(), QStringLiteral("52s 66c"));
    EXPECT_EQ(change()->text(), QString::fromUtf8("▲ +12.3% 24h"));
    EXPECT_EQ(change()->objectName(), QStringLiteral("aucStatUp"));
    EXPECT_FALSE(badge()->isHidden());
    EXPECT_EQ(badge()->text(), QStringLiteral("Blizzard API, 1 h old"));
    EXPECT_EQ(badge()->objectName(), QStringLiteral("aucBadgeApi"));
    EXPECT_EQ(stat(0)->text(), QStringLiteral("52s 66c"));
    EXPECT_EQ(stat(6)->text(), QStringLiteral("12.3% under"));
    EXPECT_EQ(stat(6)->objectName(), QStringLiteral("aucStatUp"));
    EXPECT_EQ(stat(7)->text(), QStringLiteral("7.0% over"));
    // A deal over the average stays neutral; it isn't coloured as a fall.
    EXPECT_EQ(stat(7)->objectName(), QStringLiteral("aucStat"));
    EXPECT_EQ(stat(14)->text(), dash) << "no history, no averages";
    EXPECT_EQ(stat(20)->text(), dash);
    // The depth levels come with the history, so they're still empty.
    EXPECT_TRUE(depth->levels().empty());
    EXPECT_EQ(list->currentIndex().data(ItemIdRole).toLongLong(), 2840);
}

// A history for the chosen item fills the hourly chart rows, the averages and the depth in one
// call, and none of this makes the page ask again.
TEST_F(TerminalTabTest, TheHistoryFillsTheChartStatsAndDepth) {
    page.apply_snapshot(summary_market_snapshot());
    page.show_history(2840, test::copper_bar_history(), QString());
    EXPECT_EQ(chart_note()->text(), default_note);
    EXPECT_FALSE(chart->data().hourly_rows.empty());
    EXPECT_NE(stat(14)->text(), dash) << "SMA 24h";
    EXPECT_NE(stat(19)->text(), dash) << "Band (14d)";
    EXPECT_EQ(stat(20)->text(), QStringLiteral("800 units (50%)"));
    EXPECT_EQ(depth->levels().size(), 3u);
    EXPECT_EQ(depth_note()->full_text(), QStringLiteral("800 units within 10% of the lowest"));
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"item 2840"})) << "a new snapshot keeps the history";

    // A later snapshot of the same house with the same item must neither drop the history held nor
    // request it anew, or each refresh would blank the chart.
    page.apply_snapshot(summary_market_snapshot());
    EXPECT_EQ(recorded.calls.size(), 1u);
    EXPECT_EQ(stat(20)->text(), QStringLiteral("800 units (50%)"));
}

// Tells two kinds of nothing apart: without a history Near Lowest shows the dash, while a history
// whose depth is empty gives a true count of "0 units (0%)".
TEST_F(TerminalTabTest, AHistoryWithoutDepthShowsNoUnitsAndTheDefaultDepthNote) {
    page.apply_snapshot(summary_market_snapshot());
    // The shared fixture history is const, so the test changes a copy.
    auto history = std::make_shared<lw::V2ItemHistory>(*test::copper_bar_history());
    history->depth.clear();
    page.show_history(2840, history, QString());
    EXPECT_EQ(stat(20)->text(), QStringLiteral("0 units (0%)"));
    EXPECT_EQ(depth_note()->full_text(), QStringLiteral("Units listed up to each price"));
    EXPECT_TRUE(depth->levels().empty());
}

// A null history with a message means the request failed. The message takes the note's place, and
// the rows that need a history keep their dash.
TEST_F(TerminalTabTest, AFailedHistoryShowsItsMessageUnderTheChart) {
    page.apply_snapshot(summary_market_snapshot());
    page.show_history(2840, nullptr, QStringLiteral("No price history for this item yet."));
    EXPECT_EQ(chart_note()->text(), QStringLiteral("No price history for this item yet."));
    EXPECT_EQ(stat(20)->text(), dash);
    // An empty message puts the default note back, so an old failure doesn't stay on show.
    page.show_history(2840, nullptr, QString());
    EXPECT_EQ(chart_note()->text(), default_note);
}

// Answers can arrive after the player has moved on. Both the history and its message are dropped
// when the id isn't the chosen one; otherwise Copper Ore would show Copper Bar's chart.
TEST_F(TerminalTabTest, AHistoryForAnItemLeftSinceChangesNothing) {
    page.apply_snapshot(summary_market_snapshot());
    test::click_row(list, 1);
    // If the click hadn't changed the choice, the history below would rightly be accepted and the
    // test would prove nothing.
    ASSERT_EQ(page.chosen_item(), 2770);
    page.show_history(2840, test::copper_bar_history(), QStringLiteral("late"));
    EXPECT_EQ(chart_note()->text(), default_note);
    EXPECT_EQ(stat(20)->text(), dash);
    EXPECT_TRUE(chart->data().hourly_rows.empty());
    EXPECT_EQ(name->full_text(), QStringLiteral("Copper Ore"));
}

// A click makes one more history request and switches the header to the new item, while the page
// stays on this tab.
TEST_F(TerminalTabTest, AClickInTheListChoosesTheItemWithoutLeavingTheTab) {
    page.apply_snapshot(summary_market_snapshot());
    ASSERT_EQ(shown_items().size(), 5u);
    test::click_row(list, 1);
    EXPECT_EQ(page.chosen_item(), 2770);
    EXPECT_EQ(name->full_text(), QStringLiteral("Copper Ore"));
    EXPECT_EQ(change()->text(), QString::fromUtf8("▼ -3.0% 24h"));
    EXPECT_EQ(change()->objectName(), QStringLiteral("aucStatDown"));
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"item 2840", "item 2770"}));
    EXPECT_EQ(page.tab_stack()->currentIndex(), 1);

    // The keyboard moves the current row only.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    // Moving by key must not choose, or holding the arrow down would ask for a history at each row
    // passed.
    EXPECT_EQ(page.chosen_item(), 2770);
}

// The typed text is trimmed and matched anywhere in the name without regard to case. Copper Bar
// isn't found by "ore" although its group is "Ore & Bars", so the group isn't searched.
TEST_F(TerminalTabTest, TheSearchFiltersTheListAndChoosesNothing) {
    page.apply_snapshot(summary_market_snapshot());
    test::type_into(search, QStringLiteral("  ore "));
    EXPECT_EQ(shown_items(), (std::vector<QString>{QStringLiteral("Copper Ore"), QStringLiteral("Tin Ore")}));
    // The chosen item is filtered out of the list here and still stays chosen, with no new
    // request.
    EXPECT_EQ(page.chosen_item(), 2840);
    EXPECT_EQ(name->full_text(), QStringLiteral("Copper Bar"));
    EXPECT_EQ(recorded.calls.size(), 1u);
    // An item the catalogue lacks is found by the "Item <id>" name shown for it.
    test::type_into(search, QStringLiteral("item 99"));
    EXPECT_EQ(shown_items(), (std::vector<QString>{QStringLiteral("Item 9999")}));
}

TEST_F(TerminalTabTest, NoteLinesOfItemsWithOddOrMissingCatalogueEntries) {
    page.apply_snapshot(summary_market_snapshot());
    const struct {
        int row;
        std::int64_t item;
        const char* note;
    } cases[] = {
        {2, 765, "Herbs · Common · Item 765"},
        {3, 2771, "Ore & Bars · Metal & Stone · Poor · Item 2771"},
        {4, 9999, "Other · Item 9999"},
    };
    for (const auto& c : cases) {
        // Finds the row by item id, so the test doesn't depend on how the list is sorted. -1 means
        // not listed, and the assertion below stops before a click on it.
        const int row = [&] {
            for (int r = 0; r < list->model()->rowCount(); ++r)
                if (list->model()->index(r, 0).data(ItemIdRole).toLongLong() == c.item) return r;
            return -1;
        }();
        ASSERT_GE(row, 0) << c.item;
        test::click_row(list, row);
        EXPECT_EQ(note_line()->full_text(), QString::fromUtf8(c.note)) << c.item;
    }
    // The last case clicked was the item without a catalogue entry, whose name is made from its
    // number.
    EXPECT_EQ(name->full_text(), QStringLiteral("Item 9999"));
}

// Goes through the two fallbacks in turn: the chosen item leaves the market and the first one
// replaces it, then the market is empty and the choice goes back to 0.
TEST_F(TerminalTabTest, ASnapshotWithoutTheChosenItemChoosesItsFirstAndAnEmptyOneNone) {
    page.apply_snapshot(summary_market_snapshot());
    test::click_row(list, 1);
    ASSERT_EQ(page.chosen_item(), 2770);

    auto without = summary_market_snapshot();
    // Index 1 is Copper Ore in the summary's own order, which is not the list's: Copper Bar heads
    // the list but is at index 3 here.
    without->summaries.front().items.erase(without->summaries.front().items.begin() + 1);
    // The tables derived from the summaries have to be filled again after the edit, so that the
    // item is gone from them too.
    without->fill_snapshot_tables();
    page.apply_snapshot(without);
    EXPECT_EQ(page.chosen_item(), 2840);
    EXPECT_EQ(name->full_text(), QStringLiteral("Copper Bar"));

    auto empty = summary_market_snapshot();
    empty->summaries.front().items.clear();
    empty->fill_snapshot_tables();
    page.apply_snapshot(empty);
    EXPECT_EQ(page.chosen_item(), 0);
    EXPECT_EQ(name->full_text(), QStringLiteral("Pick an item"));
    // The old item's figures must be cleared along with its name.
    EXPECT_EQ(stat(0)->text(), dash);
    EXPECT_TRUE(badge()->isHidden());
}

// The tables aren't refilled here, so they still hold the item rows and the choice survives, while
// the header has no summary to read and must say so.
TEST_F(TerminalTabTest, WithoutTheShownHousesSummaryThereIsNoData) {
    page.apply_snapshot(summary_market_snapshot());
    ASSERT_EQ(page.chosen_item(), 2840);
    auto no_summary = summary_market_snapshot();
    // The flag and the summary go together, so that the snapshot doesn't contradict itself.
    no_summary->has_house_summary = false;
    no_summary->summaries.erase(no_summary->summaries.begin());
    page.apply_snapshot(no_summary);
    EXPECT_EQ(page.chosen_item(), 2840) << "the item rows are still the old house's";
    EXPECT_EQ(name->full_text(), QStringLiteral("No auction house data yet"));
    EXPECT_EQ(price->text(), dash);
}

// Covers the sources of the header's price in turn: a scan newer than the summary, then a row with
// no price at all.
TEST_F(TerminalTabTest, TheHeaderPriceFallsBackToTheLowestAndAFresherScanIsLive) {
    auto scanned = summary_market_snapshot();
    lw::RealmScan scan;
    scan.key = "Stormrage-Horde";
    // 600 seconds before the sync, which the badge gives as 10 min and which is newer than the
    // summary of 1 h ago.
    scan.time = test::synced - 600;
    lw::RealmScanItem seen;
    seen.item_id = 2840;
    // 5100 copper, shown as 51s in place of the summary's 52s 66c.
    seen.lowest = 5100;
    seen.time = scan.time;
    scan.items[2840] = seen;
    scanned->scan = scan;
    page.apply_snapshot(scanned);
    EXPECT_EQ(price->text(), QStringLiteral("51s"));
    EXPECT_EQ(badge()->text(), QStringLiteral("Live In-Game Scan, 10 min old"));
    EXPECT_EQ(badge()->objectName(), QStringLiteral("aucBadgeLive"));

    // A summary row without a price gives no source price: the row's lowest shows.
    auto unpriced = summary_market_snapshot();
    // Index 3 is Copper Bar in the summary's order. With both columns at 0 the lowest is 0 as
    // well, hence "0c" below. This snapshot has no scan, so the live price from before must not
    // linger.
    unpriced->summaries.front().items[3].columns[1] = 0;
    unpriced->summaries.front().items[3].columns[2] = 0;
    page.apply_snapshot(unpriced);
    EXPECT_EQ(badge()->text(), QStringLiteral("No price yet"));
    EXPECT_EQ(badge()->objectName(), QStringLiteral("aucBadgeApi"));
    EXPECT_EQ(price->text(), QStringLiteral("0c"));
}

TEST_F(TerminalTabTest, WithoutADayOfHistoryChangesAreStillBuilding) {
    auto young = summary_market_snapshot();
    // One hour of history, less than the day a 24h change needs.
    young->history_start = young->summaries.front().updated - 3600;
    // The history flags in the totals are worked out here, so the new start has to be set first.
    young->fill_snapshot_tables();
    // Guards the premise: with the flag set, the labels would show numbers.
    ASSERT_FALSE(young->totals.has_day_history);
    page.apply_snapshot(young);
    EXPECT_EQ(change()->text(), QStringLiteral("Building history"));
    EXPECT_EQ(change()->objectName(), QStringLiteral("aucStatUp")) << "the style still follows the sign";
    // Rows 9 and 10 are the changes over 24h and 7d; an hour of history is too short for both.
    EXPECT_EQ(stat(9)->text(), QStringLiteral("Building"));
    EXPECT_EQ(stat(10)->text(), QStringLiteral("Building"));
}

// The window buttons exclude one another and each sets an index on the chart, while a series
// button such as Market switches its own line on and off.
TEST_F(TerminalTabTest, TheWindowAndSeriesButtonsDriveTheChart) {
    page.apply_snapshot(summary_market_snapshot());
    page.show_history(2840, test::copper_bar_history(), QString());
    EXPECT_EQ(chart->chart_window(), 1);
    EXPECT_TRUE(button_named(root, QStringLiteral("7d"))->isChecked());
    // The indexes run from the shortest window to the longest. The order of the cases makes each
    // click a real change: from 1 to 3, 0, 2 and back to 1.
    const struct {
        const char* button;
        int window;
    } windows[] = {{"30d", 3}, {"24h", 0}, {"14d", 2}, {"7d", 1}};
    for (const auto& w : windows) {
        QTest::mouseClick(button_named(root, QString::fromLatin1(w.button)), Qt::LeftButton);
        EXPECT_EQ(chart->chart_window(), w.window) << w.button;
        EXPECT_TRUE(button_named(root, QString::fromLatin1(w.button))->isChecked());
    }

    // Reads the legend afresh at each call, since a series button changes its entries.
    const auto labels = [this] {
        QStringList out;
        for (const LegendEntry& entry : chart->legend_entries())
            out << entry.label;
        return out;
    };
    // The series must be on at the start, or the click below would switch it on.
    ASSERT_TRUE(labels().join(QLatin1Char('|')).contains(QStringLiteral("Market")));
    QTest::mouseClick(button_named(root, QStringLiteral("Market")), Qt::LeftButton);
    EXPECT_FALSE(labels().join(QLatin1Char('|')).contains(QStringLiteral("Market")))
        << labels().join(QLatin1Char('|')).toStdString();
    QTest::mouseClick(button_named(root, QStringLiteral("Market")), Qt::LeftButton);
    EXPECT_TRUE(labels().join(QLatin1Char('|')).contains(QStringLiteral("Market")));
}

TEST_F(TerminalTabTest, TheChartControlsStackOnANarrowMiddlePane) {
    QWidget* pane = chart->parentWidget();
    // The second item of the pane's layout has to be the row of controls. The assertion after it
    // catches an item that holds no layout.
    auto* controls = static_cast<QBoxLayout*>(pane->layout()->itemAt(1)->layout());
    ASSERT_NE(controls, nullptr);
    // The limit is 530 pixels: 529 still stacks and 530 is one row. The pane is resized directly,
    // so the page's other panes don't enter into it.
    pane->resize(529, pane->height());
    EXPECT_EQ(controls->direction(), QBoxLayout::TopToBottom);
    pane->resize(400, pane->height());
    EXPECT_EQ(controls->direction(), QBoxLayout::TopToBottom);
    // Widening again proves that the controls return to one row and don't stay stacked.
    pane->resize(530, pane->height());
    EXPECT_EQ(controls->direction(), QBoxLayout::LeftToRight);
}

// The same item in another house has other prices, so its history must not be carried over.
TEST_F(TerminalTabTest, APlaceChangeClearsTheChart) {
    page.apply_snapshot(summary_market_snapshot());
    page.show_history(2840, test::copper_bar_history(), QString());
    ASSERT_FALSE(chart->data().hourly_rows.empty());
    auto other = summary_market_snapshot();
    // Nothing but the house differs from the first snapshot, so the clearing can have no other
    // cause.
    other->house_id = "4372-alliance";
    page.apply_snapshot(other);
    // The page must let go of the history as well; clearing the chart alone would leave it to be
    // drawn later.
    EXPECT_EQ(page.held_history(), nullptr);
    EXPECT_TRUE(chart->data().hourly_rows.empty());
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"item 2840", "item 2840"})) << "asked again for the new house";
}

}  // namespace
}  // namespace hubui::auc
