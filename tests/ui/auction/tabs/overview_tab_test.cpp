// The Market Overview on a page fed the fixture snapshots: tiles, heat cells and movers before any
// snapshot, with a full house and with a house still building its history; the change columns of
// every market table of the page; a double-click on a mover opens it in the Item Terminal.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QButtonGroup>
#include <QImage>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>

#include <string>
#include <vector>

#include "tests/ui/auction/support/market_snapshots.h"
#include "tests/ui/auction/support/qt_print.h"
#include "tests/ui/auction/support/recorded_callbacks.h"
#include "tests/ui/auction/support/tab_widgets.h"
#include "tests/ui/auction/support/time_zone.h"
#include "ui/auction/models/item_roles.h"
#include "ui/auction/page/auctions_page.h"
#include "ui/auction/tabs/overview_texts.h"
#include "ui/auction/widgets/elided_label.h"
#include "ui/auction/widgets/flex_table.h"
#include "ui/auction/widgets/heat_frame.h"
#include "ui/theme/color_math.h"
#include "ui/theme/colors.h"

namespace hubui::auc {
namespace {

// Feeds snapshots to a real page and reads back what its first tab shows, as texts, item ids and
// style sheets. The fixture opens tab 0 while the page has no snapshot, so a test starts from the
// empty state and applies one or more snapshots in turn. The helpers search the widget tree afresh
// on each call, so their results reflect the snapshot applied last. User actions are checked
// through the recorder and the page's chosen item and tab.
const QString dash = QString::fromUtf8("\u2013");

class OverviewTabTest : public ::testing::Test {
protected:
    // The tab's widgets must exist before they can be searched, hence open_tab first. A table with
    // any other accessible name than the gainers' is taken as the losers', so a third FlexTable on
    // this tab could take that place.
    OverviewTabTest() : page(recorded.callbacks()) {
        tab = test::open_tab(page, 0);
        for (FlexTable* table : tab->findChildren<FlexTable*>())
            (table->accessibleName() == "Top Gainers (24h)" ? gainers : losers) = table;
    }

    // The Screener's table as it is shown once the Screener is opened, and the overview again.
    const QAbstractItemModel* screener_rows() {
        // Opening tab 2 makes the Screener's widgets if they don't exist yet. The model stays
        // reachable after the switch back, because the tab's widgets are kept.
        const QWidget* screener = test::open_tab(page, 2);
        test::open_tab(page, 0);
        return screener->findChild<FlexTable*>("aucScreenerTable")->model();
    }

    // Each tile's caption, value and note.
    std::vector<std::string> tiles() const {
        std::vector<std::string> out;
        for (const QFrame* card : tab->findChildren<QFrame*>("aucCard")) {
            const auto* caption = card->findChild<ElidedLabel*>("aucCaption");
            // The movers' cards share the object name aucCard but carry no caption, so they drop
            // out here and only the tiles remain.
            if (caption == nullptr) continue;
            out.push_back(caption->full_text().toStdString() + " | " +
                          card->findChild<QLabel*>("aucValue")->text().toStdString() + " | " +
                          card->findChild<ElidedLabel*>("aucNote")->full_text().toStdString());
        }
        return out;
    }
    // The first line of every heat cell, in cell order.
    std::vector<std::string> first_lines() const {
        std::vector<std::string> out;
        // The first heatSub label is the cell's first line. The at(0) needs each cell to have one,
        // even when its category is empty.
        for (const HeatFrame* cell : tab->findChildren<HeatFrame*>())
            out.push_back(cell->findChildren<ElidedLabel*>("heatSub").at(0)->full_text().toStdString());
        return out;
    }
    // The notes under the two movers tables. Tiles have an aucNote too, so a note counts only if
    // the card directly around it also holds a table.
    std::vector<ElidedLabel*> movers_notes() const {
        std::vector<ElidedLabel*> notes;
        for (ElidedLabel* note : tab->findChildren<ElidedLabel*>("aucNote"))
            if (note->parentWidget()->objectName() == "aucCard" &&
                note->parentWidget()->findChild<FlexTable*>() != nullptr)
                notes.push_back(note);
        return notes;
    }
    static std::vector<qint64> items(const QAbstractItemModel* model) {
        std::vector<qint64> ids;
        for (int row = 0; row < model->rowCount(); ++row)
            ids.push_back(model->index(row, 0).data(ItemIdRole).toLongLong());
        return ids;
    }
    // The 24h and 7d cells of a market table's first row (column ids 6 and 7).
    static QString change_cells(const QAbstractItemModel* model, int day_column, int week_column) {
        return model->index(0, day_column).data().toString() + " / " + model->index(0, week_column).data().toString();
    }

    // Members are built in this order and destroyed in reverse. The zone is set before the page
    // can format a time, and the recorder exists before the page receives its handlers and is
    // still there while the page is destroyed.
    const test::ScopedTimeZone zone{"UTC0"};
    test::RecordedCallbacks recorded;
    AuctionsPage page;
    QWidget* tab = nullptr;
    FlexTable* gainers = nullptr;
    FlexTable* losers = nullptr;
};

TEST_F(OverviewTabTest, BeforeAnySnapshotEverythingIsEmpty) {
    // The pointers are asserted, not just expected, because the lines below dereference them.
    ASSERT_NE(gainers, nullptr);
    ASSERT_NE(losers, nullptr);
    EXPECT_EQ(tab->objectName(), "aucOverview");
    EXPECT_EQ(tiles(),
              (std::vector<std::string>{
                  "ITEMS LISTED | \u2013 | No auction house data yet", "LISTED SUPPLY VALUE | \u2013 | ",
                  "EST. TURNOVER (24H) | \u2013 | Units. An estimate, not trades.", "BREADTH (24H) | \u2013 | "}));
    // Nine cells stand even without data, one for each category named further down.
    EXPECT_EQ(first_lines(), std::vector<std::string>(9, "Nothing listed"));
    std::vector<std::string> names;
    for (const HeatFrame* cell : tab->findChildren<HeatFrame*>()) {
        names.push_back(cell->findChild<ElidedLabel*>("heatName")->full_text().toStdString());
        EXPECT_EQ(cell->findChild<QLabel*>("heatChange")->text(), dash);
        EXPECT_EQ(cell->objectName(), "aucHeat");
        EXPECT_GE(cell->minimumSizeHint().height(), 86);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Herbs", "Ore & Bars", "Consumables", "Enchants", "Trade Goods",
                                               "Equipment (BoE)", "Recipes", "Containers", "Other"}));
    EXPECT_EQ(gainers->model()->rowCount(), 0);
    EXPECT_EQ(losers->model()->rowCount(), 0);
    // Without this count the loop below would pass on an empty list and prove nothing.
    ASSERT_EQ(movers_notes().size(), 2u);
    for (const ElidedLabel* note : movers_notes())
        EXPECT_TRUE(note->isHidden());
    // With sorting off, the movers keep the order in which the snapshot lists them.
    EXPECT_FALSE(gainers->isSortingEnabled());
}

TEST_F(OverviewTabTest, AFullHouseShowsItsTotalsCategoriesAndMovers) {
    page.apply_snapshot(test::market_snapshot());
    // The tiles show the snapshot's totals and don't add up the rows: the four rows hold 3 + 1 + 4
    // + 2 = 10 auctions, yet the tile says 1,234. The value of 5,000,000 copper divided by 10,000
    // gives 500g.
    EXPECT_EQ(tiles(), (std::vector<std::string>{"ITEMS LISTED | 4 | 1,234 auctions",
                                                 "LISTED SUPPLY VALUE | 500g | 140 units listed",
                                                 "EST. TURNOVER (24H) | 75 | Units. An estimate, not trades.",
                                                 "BREADTH (24H) | \u25B2 2   \u25BC 1 | 1 unchanged"}));
    const QList<HeatFrame*> cells = tab->findChildren<HeatFrame*>();
    // Herbs rose 5.0, so its cell takes the heat colour for 5.0. Consumables, at index 2, has no
    // items and gets the plain card fill, not the colour for a change of zero.
    EXPECT_EQ(cells.at(0)->styleSheet(), "QFrame#aucHeat { background: " + theme::css_color(heat_colour(5.0)) + "; }");
    EXPECT_EQ(cells.at(2)->styleSheet(), "QFrame#aucHeat { background: " + theme::css_color(theme::cardFill) + "; }");
    EXPECT_EQ(cells.at(1)->findChild<QLabel*>("heatChange")->text(), QString::fromUtf8("\u25BC -8.0%"));
    EXPECT_EQ(first_lines()[2], "Nothing listed");
    // The snapshot puts Beta (+6.0) before Alpha (+4.0), and Gamma is the sole loser.
    EXPECT_EQ(items(gainers->model()), (std::vector<qint64>{2, 1}));
    EXPECT_EQ(items(losers->model()), std::vector<qint64>{3});
    for (const ElidedLabel* note : movers_notes()) {
        EXPECT_TRUE(note->isHidden());
        EXPECT_EQ(note->full_text(), "");
    }

    // Then no snapshot at all: back to the empty state.
    page.apply_snapshot(nullptr);
    EXPECT_EQ(first_lines(), std::vector<std::string>(9, "Nothing listed"));
    EXPECT_EQ(gainers->model()->rowCount(), 0);
}

// Counts the style changes a widget is told of.
class StyleChanges : public QObject {
public:
    // Passing the event on to the base class, which returns false, lets it still reach the widget,
    // so counting doesn't alter what is counted. One object may watch many widgets, and the count
    // is their sum.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::StyleChange) ++count;
        return QObject::eventFilter(watched, event);
    }
    int count = 0;
};

TEST_F(OverviewTabTest, AHeatCellIsRestyledOnlyWhenItsColourChanges) {
    page.apply_snapshot(test::market_snapshot());
    // The filters go in after the first snapshot, so the first colouring isn't counted. They sit
    // on the cells alone, so style events of the labels inside are left out.
    StyleChanges changes;
    for (HeatFrame* cell : tab->findChildren<HeatFrame*>())
        cell->installEventFilter(&changes);
    // This is a new object with equal figures, so the page has to compare colours, not snapshot
    // pointers, to stay at zero.
    page.apply_snapshot(test::market_snapshot());
    EXPECT_EQ(changes.count, 0) << "the same figures, the same colours";

    auto warmer = test::market_snapshot();
    // Only Herbs moves, from 5.0 to 6.0, so exactly one of the nine cells may be restyled.
    warmer->categories[0].change_24h = 6.0;
    page.apply_snapshot(warmer);
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(tab->findChildren<HeatFrame*>().at(0)->styleSheet(),
              "QFrame#aucHeat { background: " + theme::css_color(heat_colour(6.0)) + "; }");
}

TEST_F(OverviewTabTest, AHouseBuildingItsHistorySaysSoEverywhere) {
    auto snap = test::market_snapshot();
    snap->totals.has_day_history = false;
    snap->totals.has_week_history = false;
    // History began five hours before the sync at 22:13:20 UTC on Nov 14, thus at 17:13:20. A full
    // day of it is reached 24 hours later, on Nov 15 at 5:13 PM, the time expected below. The
    // fixture's UTC zone keeps that text the same on any machine.
    snap->history_start = test::synced - 5 * 3600;
    snap->categories[0].top_gainer = 0;
    page.apply_snapshot(snap);
    const std::vector<std::string> shown = tiles();
    EXPECT_EQ(shown[2], "EST. TURNOVER (24H) | \u2013 | Building history");
    EXPECT_EQ(shown[3], "BREADTH (24H) | Building history | 24h numbers by about Nov 15, 5:13 PM");
    for (const HeatFrame* cell : tab->findChildren<HeatFrame*>())
        EXPECT_EQ(cell->findChild<QLabel*>("heatChange")->text(), dash);
    // In the Herbs cell, whose top_gainer was set to 0 above, the third sub line carries the
    // message in place of a mover.
    EXPECT_EQ(tab->findChildren<HeatFrame*>().at(0)->findChildren<ElidedLabel*>("heatSub").at(2)->full_text(),
              "Building history");
    for (const ElidedLabel* note : movers_notes()) {
        EXPECT_FALSE(note->isHidden());
        EXPECT_EQ(note->full_text(), "Building history. 24h numbers by about Nov 15, 5:13 PM.");
    }
}

TEST_F(OverviewTabTest, TheChangeColumnsOfEveryMarketTableFollowTheHousesHistory) {
    auto snap = test::market_snapshot();
    // The day and week flags act separately: here the 24h cells keep their figures and only the 7d
    // cells turn into a dash.
    snap->totals.has_week_history = false;
    page.apply_snapshot(snap);
    // The movers show Item, Lowest, 24h, 7d; the Screener Item, Lowest, Market, Supply, Deal, 24h, 7d.
    const QString beta_movers = change_cells(gainers->model(), 2, 3);
    EXPECT_EQ(beta_movers, QString::fromUtf8("\u25B2 +6.0% / \u2013"));
    EXPECT_EQ(change_cells(losers->model(), 2, 3), QString::fromUtf8("\u25BC -8.0% / \u2013"));
    // The Screener is first opened here, after the snapshot was applied, so it must pick up the
    // flags when it is made. The later calls check that the existing table follows a change. The
    // +4.0% is Alpha's.
    EXPECT_EQ(change_cells(screener_rows(), 5, 6), QString::fromUtf8("\u25B2 +4.0% / \u2013"));

    snap = test::market_snapshot();
    snap->totals.has_day_history = false;
    snap->totals.has_week_history = true;
    page.apply_snapshot(snap);
    // The rows are built without a 7d change, so that column reads 0.0%, a real figure as opposed
    // to the dash of a withheld one.
    EXPECT_EQ(change_cells(gainers->model(), 2, 3), QString::fromUtf8("\u2013 / 0.0%"));
    EXPECT_EQ(change_cells(screener_rows(), 5, 6), QString::fromUtf8("\u2013 / 0.0%"));

    // Without a house summary the figures are not held back: there are none to hold.
    snap->has_house_summary = false;
    page.apply_snapshot(snap);
    EXPECT_EQ(change_cells(screener_rows(), 5, 6), QString::fromUtf8("\u25B2 +4.0% / 0.0%"));
}

TEST_F(OverviewTabTest, ADoubleClickOnAMoverOpensItInTheTerminal) {
    page.apply_snapshot(test::market_snapshot());
    // Clears whatever was recorded so far, so that the comparisons below see only what the clicks
    // report.
    recorded.calls.clear();
    page.resize(1200, 900);
    page.show();
    // The layout has to be settled before visualRect gives a usable position. The assertion after
    // it makes sure the click lands on a visible row.
    QApplication::processEvents();
    const QRect cell = losers->visualRect(losers->model()->index(0, 0));
    ASSERT_TRUE(losers->viewport()->rect().contains(cell.center()));
    QTest::mouseClick(losers->viewport(), Qt::LeftButton, {}, cell.center());
    // A single click must neither leave the overview nor report an item.
    EXPECT_EQ(page.tab_stack()->currentIndex(), 0);
    EXPECT_TRUE(recorded.calls.empty());
    QTest::mouseDClick(losers->viewport(), Qt::LeftButton, {}, cell.center());
    // The first loser is Gamma, id 3. The double-click must choose it, switch to tab 1 with its
    // button checked, and report the item exactly once.
    EXPECT_EQ(page.chosen_item(), 3);
    EXPECT_EQ(page.tab_stack()->currentIndex(), 1);
    EXPECT_TRUE(page.tab_buttons()->button(1)->isChecked());
    EXPECT_EQ(recorded.calls, std::vector<std::string>{"item 3"});
}

}  // namespace
}  // namespace hubui::auc
