// The Screener tab on a page fed the fixture snapshots: its controls, the count line, the seven
// screens with their order, filters and screens kept across snapshots, the crafts in the
// snapshot's order, and a double-click opening the row's item in the Item Terminal.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <string>
#include <vector>

#include "tests/ui/auction/support/market_snapshots.h"
#include "tests/ui/auction/support/qt_print.h"
#include "tests/ui/auction/support/recorded_callbacks.h"
#include "tests/ui/auction/support/tab_widgets.h"
#include "tests/ui/auction/support/tied_rows.h"
#include "ui/auction/models/item_roles.h"
#include "ui/auction/models/market_columns.h"
#include "ui/auction/models/market_model.h"
#include "ui/auction/page/auctions_page.h"
#include "ui/auction/proxies/screener_presets.h"
#include "ui/auction/tabs/change_columns.h"
#include "ui/auction/widgets/flex_table.h"

namespace hubui::auc {
namespace {

// Tests the Screener tab through a real page: snapshots go in by apply_snapshot, and what a player
// would see is read back from the two tables, the count line and the controls. The constructor
// finds the widgets once, and the tests then set a screen, category, search or sort and compare
// the item ids from top to bottom. Tests that click inside a table or header first show the page
// at a fixed size, since cells need a real position to be hit. Calls the page makes to its owner
// land in the shared record, where tests check that an item is asked for at the right moment.
class ScreenerTabTest : public ::testing::Test {
protected:
    ScreenerTabTest() : page(recorded.callbacks()) {
        tab = test::open_tab(page, 2);
        market = tab->findChild<FlexTable*>("aucScreenerTable");
        crafts = tab->findChild<FlexTable*>("aucCraftTable");
        search = tab->findChild<QLineEdit*>();
        const QList<QComboBox*> boxes = tab->findChildren<QComboBox*>();
        // The tab has more than one combo box, so they are told apart by their accessible names
        // and not by their order.
        for (QComboBox* box : boxes) {
            if (box->accessibleName() == "Category") category = box;
            if (box->accessibleName() == "Show") preset = box;
        }
        for (QLabel* label : tab->findChildren<QLabel*>()) {
            // Other notes on the tab can share this object name; the count line is the one that
            // does not wrap.
            if (label->objectName() == "aucNote" && !label->wordWrap()) count = label;
        }
    }

    // The item ids the Screener shows, top to bottom.
    std::vector<qint64> shown_items(const FlexTable* table) const {
        std::vector<qint64> ids;
        // Reads the model the view is given, so the ids come out already filtered and sorted. The
        // id is a role on column 0, which makes the result independent of the texts in the cells.
        const QAbstractItemModel* model = table->model();
        for (int row = 0; row < model->rowCount(); ++row)
            ids.push_back(model->index(row, 0).data(ItemIdRole).toLongLong());
        return ids;
    }
    int sort_column() const { return market->horizontalHeader()->sortIndicatorSection(); }
    Qt::SortOrder sort_order() const { return market->horizontalHeader()->sortIndicatorOrder(); }
    // The view column of a market column id.
    // As the player does it: a click, then the second press that makes it a double-click.
    static void double_click(FlexTable* table, QPoint where) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, where);
    }
    // A market column's id is not its place on screen; the place is its index in screener_columns.
    // An id missing there gives -1, the same value a header reports when no column is sorted.
    static int column(int id) {
        for (std::size_t i = 0; i < screener_columns.size(); ++i)
            if (screener_columns[i] == id) return static_cast<int>(i);
        return -1;
    }

    // Declared before the page because the page's constructor takes callbacks made from it, and
    // members are built in this order.
    test::RecordedCallbacks recorded;
    AuctionsPage page;
    QWidget* tab = nullptr;
    FlexTable* market = nullptr;
    FlexTable* crafts = nullptr;
    QLineEdit* search = nullptr;
    QComboBox* category = nullptr;
    QComboBox* preset = nullptr;
    QLabel* count = nullptr;
};

TEST_F(ScreenerTabTest, IsBuiltWithItsControlsAndEmptyTablesBeforeAnySnapshot) {
    ASSERT_NE(market, nullptr);
    ASSERT_NE(crafts, nullptr);
    ASSERT_NE(search, nullptr);
    ASSERT_NE(category, nullptr);
    ASSERT_NE(preset, nullptr);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(tab->objectName(), "aucScreener");
    EXPECT_EQ(search->placeholderText(), "Find an item");
    EXPECT_TRUE(search->isClearButtonEnabled());
    // The line is blank until a first snapshot is applied, even a null one, which then reads "0
    // items".
    EXPECT_EQ(count->text(), "");

    std::vector<std::pair<QString, QString>> categories;
    for (int i = 0; i < category->count(); ++i)
        categories.emplace_back(category->itemText(i), category->itemData(i).toString());
    const std::vector<std::pair<QString, QString>> expected_categories = {{"All categories", ""},
                                                                          {"Herbs", "Herbs"},
                                                                          {"Ore & Bars", "Ore & Bars"},
                                                                          {"Consumables", "Consumables"},
                                                                          {"Enchants", "Enchants"},
                                                                          {"Trade Goods", "Trade Goods"},
                                                                          {"Equipment (BoE)", "Equipment (BoE)"},
                                                                          {"Recipes", "Recipes"},
                                                                          {"Containers", "Containers"},
                                                                          {"Other", "Other"}};
    EXPECT_EQ(categories, expected_categories);
    // An assert, so that a wrong count ends the test before the loop asks for entries that are not
    // there.
    ASSERT_EQ(preset->count(), screener_preset_count);
    for (int p = 0; p < screener_preset_count; ++p) {
        EXPECT_EQ(preset->itemText(p), screener_preset_name(p));
        // Each entry's data equals its index, which lets the tests below choose a screen by index.
        EXPECT_EQ(preset->itemData(p).toInt(), p);
    }

    std::vector<QString> views;
    for (QPushButton* button : tab->findChildren<QPushButton*>())
        if (button->objectName() == "aucSeg") views.push_back(button->text() + (button->isChecked() ? " *" : ""));
    EXPECT_EQ(views, (std::vector<QString>{"Screener *", "Crafting Margins"}));
    EXPECT_EQ(sort_column(), column(market_column::supply));
    EXPECT_EQ(sort_order(), Qt::DescendingOrder);
    // The crafts start with no sorted column, which is what keeps them in the snapshot's order
    // until a header is clicked.
    EXPECT_EQ(crafts->horizontalHeader()->sortIndicatorSection(), -1);
    EXPECT_EQ(market->model()->rowCount(), 0);
    EXPECT_EQ(crafts->model()->rowCount(), 0);
}

// The line names the total alone when nothing is filtered out, and "shown of total" otherwise. The
// singular is used just for a bare "1 item"; the longer form says "items" even for a total of one.
TEST_F(ScreenerTabTest, TheCountLineSaysHowManyItemsAreShownOfHowMany) {
    page.apply_snapshot(nullptr);
    EXPECT_EQ(count->text(), "0 items");

    auto one = test::market_snapshot();
    one->item_rows.resize(1);
    page.apply_snapshot(one);
    EXPECT_EQ(count->text(), "1 item");

    auto two = test::market_snapshot();
    two->item_rows.resize(2);
    page.apply_snapshot(two);
    EXPECT_EQ(count->text(), "2 items");
    // The blanks around the word and its small first letter must not matter: this still finds
    // "Beta".
    search->setText("  beta ");
    EXPECT_EQ(shown_items(market), std::vector<qint64>{2});
    EXPECT_EQ(count->text(), "1 of 2 items");
    // Drops Beta from the snapshot while the search for it stays in place, so the one row left is
    // filtered out and the line reads "0 of 1 items".
    two->item_rows.resize(1);
    page.apply_snapshot(two);
    EXPECT_EQ(count->text(), "0 of 1 items");

    auto many = test::market_snapshot();
    many->item_rows.assign(1234, many->item_rows.front());
    page.apply_snapshot(many);
    search->clear();
    EXPECT_EQ(count->text(), "1,234 items");
}

// Each case gives a screen, the column it sorts by, and the ids it keeps in order. Screen 0 drops
// nothing and shows the supply order 1, 4, 2, 3; the others keep two or three of the four items.
TEST_F(ScreenerTabTest, EachScreenKeepsItsRowsAndSortsDescendingByItsColumn) {
    page.apply_snapshot(test::market_snapshot());
    const struct {
        int preset;
        int column_id;
        std::vector<qint64> items;
        QString count;
    } cases[] = {
        {0, market_column::supply, {1, 4, 2, 3}, "4 items"},
        {1, market_column::deal, {2, 1}, "2 of 4 items"},
        {2, market_column::house_gap, {3, 2}, "2 of 4 items"},
        {3, market_column::vendor_flip, {4, 3}, "2 of 4 items"},
        {4, market_column::change_24h, {1, 3}, "2 of 4 items"},
        {5, market_column::volatility, {3, 1, 4}, "3 of 4 items"},
        {6, market_column::turnover, {3, 4, 1}, "3 of 4 items"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        // The player sorted by another column first: the screen brings its own order back.
        market->sortByColumn(column(market_column::item), Qt::AscendingOrder);
        // Goes by way of the next screen because a combo box does not signal a change when set to
        // the entry it already has. Screen 0 is current at the start, so it is left for 1 and then
        // chosen again; the remainder takes the last screen round to 0.
        preset->setCurrentIndex((c.preset + 1) % screener_preset_count);
        preset->setCurrentIndex(c.preset);
        EXPECT_EQ(sort_column(), column(c.column_id));
        EXPECT_EQ(sort_order(), Qt::DescendingOrder);
        EXPECT_EQ(shown_items(market), c.items);
        EXPECT_EQ(count->text(), c.count);
    }
}

// Unlike choosing a screen, narrowing the rows leaves the sorted column and its direction alone.
// By name the order is Alpha, Beta, Delta, Gamma, or ids 1, 2, 4, 3, and each filtered list is a
// part of it.
TEST_F(ScreenerTabTest, SearchAndCategoryKeepThePlayersSort) {
    page.apply_snapshot(test::market_snapshot());
    market->sortByColumn(column(market_column::item), Qt::AscendingOrder);
    EXPECT_EQ(shown_items(market), (std::vector<qint64>{1, 2, 4, 3}));
    category->setCurrentIndex(1);  // Herbs
    EXPECT_EQ(shown_items(market), (std::vector<qint64>{1, 2}));
    EXPECT_EQ(count->text(), "2 of 4 items");
    // Works on top of the category, and capitals do not matter: "ALP" finds Alpha among the two
    // herbs.
    search->setText("ALP");
    EXPECT_EQ(shown_items(market), std::vector<qint64>{1});
    EXPECT_EQ(sort_column(), column(market_column::item));
    EXPECT_EQ(sort_order(), Qt::AscendingOrder);
    category->setCurrentIndex(0);
    search->clear();
    EXPECT_EQ(shown_items(market), (std::vector<qint64>{1, 2, 4, 3}));
}

TEST_F(ScreenerTabTest, ANewSnapshotKeepsTheScreenCategoryAndSearch) {
    page.apply_snapshot(test::market_snapshot());
    preset->setCurrentIndex(5);  // most volatile: 3, 1, 4
    category->setCurrentIndex(1);
    // Each filter matters here: the screen keeps 3, 1 and 4, so Beta is out although it is a herb
    // with an "a", and the category then leaves Alpha alone.
    search->setText("a");
    EXPECT_EQ(shown_items(market), std::vector<qint64>{1});

    auto next = test::market_snapshot();
    // Basil passes all three filters and ranks above Alpha by volatility. Sage passes the search
    // but is no herb, so the count grows to 6 items while just two are shown.
    next->item_rows.push_back(test::market_row({5, "Basil", "Herbs", 5, {}, {}, 0, 1, 0, 20.0, 0}));
    next->item_rows.push_back(test::market_row({6, "Sage", "Other", 5, {}, {}, 0, 1, 0, 30.0, 0}));
    page.apply_snapshot(next);
    EXPECT_EQ(preset->currentIndex(), 5);
    EXPECT_EQ(category->currentIndex(), 1);
    EXPECT_EQ(search->text(), "a");
    EXPECT_EQ(shown_items(market), (std::vector<qint64>{5, 1}));
    EXPECT_EQ(count->text(), "2 of 6 items");
    EXPECT_EQ(sort_column(), column(market_column::volatility));
}

// Compares the tab with a plain sort of the same rows for each column in both directions, twice
// each. The seed goes up with each snapshot, so no two share their rows and a failure can be
// repeated.
TEST_F(ScreenerTabTest, EverySnapshotIsShownInAPlainSortByTheSortedColumnWhateverTheColumnAndOrder) {
    // Many equal keys in every column: they are listed in the snapshot's order.
    std::uint32_t seed = 0;
    for (std::size_t c = 0; c < screener_columns.size(); ++c) {
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            const int id = screener_columns[c];
            SCOPED_TRACE(testing::Message() << "column id " << id << ", order " << order);
            // Sorting before the snapshots arrive means the order must be applied to the new rows
            // as they come in, not by a later click.
            market->sortByColumn(static_cast<int>(c), order);
            for (int snapshots = 0; snapshots < 2; ++snapshots) {
                auto next = test::market_snapshot();
                // The first snapshot has 90 rows and the second 97, so the tab also has to deal
                // with a list that changes its length.
                next->item_rows = test::tied_rows(90 + 7 * snapshots, ++seed);
                // Each third seed has no day history. This has to be set before the change columns
                // are worked out below, since they depend on it.
                next->totals.has_day_history = seed % 3 != 0;
                const ChangeColumns shown = shown_change_columns(next.get());
                // Every other one as the controller hands it over, its texts and ranks made ahead.
                if (seed % 2 == 0) {
                    // Points at the rows inside the snapshot while sharing ownership of it, so the
                    // rows are not copied and live as long as something uses them.
                    const MarketModel::SharedRows rows(next, &next->item_rows);
                    // Must come before the snapshot is applied, or the tab would have nothing
                    // prepared to find.
                    keep_rows_ahead(rows, make_rows_ahead(*rows, shown));
                }
                page.apply_snapshot(next);
                EXPECT_EQ(shown_items(market), test::plainly_sorted(next->item_rows, id, order, shown));
                // A category keeps the same sort of fewer rows.
                category->setCurrentIndex(2);  // Ore & Bars
                std::vector<lw::MarketRow> ores;
                for (const lw::MarketRow& row : next->item_rows)
                    if (row.category == "Ore & Bars") ores.push_back(row);
                EXPECT_EQ(shown_items(market), test::plainly_sorted(ores, id, order, shown));
                // Back to all categories, as the next round expects the full list right after its
                // snapshot is applied.
                category->setCurrentIndex(0);
            }
        }
    }
}

// Two kinds of order meet here. A header click sorts the rows as they stand, so ties keep the
// order seen before; a search or a new snapshot starts again from the snapshot's order, so ties
// fall back to that.
TEST_F(ScreenerTabTest, AClickOnAHeaderSortsWhatIsShownAndTheNextSnapshotComesInThePlainSort) {
    auto first = test::market_snapshot();
    first->item_rows = test::tied_rows(120, 41);
    page.apply_snapshot(first);
    market->sortByColumn(column(market_column::item), Qt::AscendingOrder);
    std::vector<lw::MarketRow> by_name;
    for (const qint64 item : shown_items(market))
        by_name.push_back(first->item_rows[static_cast<std::size_t>(item - 1000)]);
    // Equal supplies stay in the order of the names, as they always did after a click.
    market->sortByColumn(column(market_column::supply), Qt::DescendingOrder);
    EXPECT_EQ(shown_items(market), test::plainly_sorted(by_name, market_column::supply, Qt::DescendingOrder));
    // A search lists them again as a new snapshot does.
    search->setText("o");
    std::vector<lw::MarketRow> found;
    // Finds by hand what the search should keep. A row without a name is searched by the text
    // shown for it, "Item" and its id, and capitals do not matter.
    for (const lw::MarketRow& row : first->item_rows)
        if (QString::fromStdString(row.name.empty() ? "Item " + std::to_string(row.item_id) : row.name)
                .contains("o", Qt::CaseInsensitive))
            found.push_back(row);
    EXPECT_EQ(shown_items(market), test::plainly_sorted(found, market_column::supply, Qt::DescendingOrder));
    search->clear();

    auto next = test::market_snapshot();
    next->item_rows = test::tied_rows(120, 42);
    page.apply_snapshot(next);
    // The sort by supply chosen with the header carries over to the new snapshot, but nothing of
    // the earlier order by name is left among equal supplies.
    EXPECT_EQ(shown_items(market), test::plainly_sorted(next->item_rows, market_column::supply, Qt::DescendingOrder));
}

TEST_F(ScreenerTabTest, CraftsKeepTheSnapshotsOrderUntilAHeaderIsClicked) {
    page.apply_snapshot(test::market_snapshot());
    EXPECT_EQ(shown_items(crafts), (std::vector<qint64>{2841, 2842, 2843}));
    EXPECT_TRUE(crafts->model()->index(0, 0).data().toString().contains("Zinc Bar"));

    // A hidden page has no settled layout. It is resized, shown and given its events first, so
    // that the buttons and header sections have the places the clicks are aimed at.
    page.resize(1200, 800);
    page.show();
    page.tab_buttons()->button(2)->click();
    QApplication::processEvents();
    // Switching to the crafts hides the market table, as checked below; without it the header to
    // be clicked would not be on screen.
    for (QPushButton* button : tab->findChildren<QPushButton*>())
        if (button->text() == "Crafting Margins") QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(crafts->isVisible());
    EXPECT_FALSE(market->isVisible());
    // The index of the profit column in the crafts table.
    const int profit = 5;
    // The section's rectangle in the header's own viewport, where the click is sent. Its position
    // there already takes sideways scrolling into account.
    const QRect header = QRect(crafts->horizontalHeader()->sectionViewportPosition(profit), 0,
                               crafts->horizontalHeader()->sectionSize(profit), crafts->horizontalHeader()->height());
    QTest::mouseClick(crafts->horizontalHeader()->viewport(), Qt::LeftButton, {}, header.center());
    EXPECT_EQ(crafts->horizontalHeader()->sortIndicatorSection(), profit);
    // Which direction a first click gives is left open; the rows just have to agree with the
    // arrow. The three profits differ, so one order is the exact reverse of the other.
    const bool ascending = crafts->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder;
    const std::vector<qint64> by_profit =
        ascending ? std::vector<qint64>{2843, 2841, 2842} : std::vector<qint64>{2842, 2841, 2843};
    EXPECT_EQ(shown_items(crafts), by_profit);
}

TEST_F(ScreenerTabTest, ADoubleClickOpensTheItemInTheTerminal) {
    page.apply_snapshot(test::market_snapshot());
    // Applying a snapshot chooses an item for the terminal and may ask for it. Clearing the record
    // leaves just what the clicks cause.
    recorded.calls.clear();
    // A click only selects the row.
    page.resize(1200, 800);
    page.show();
    page.tab_buttons()->button(2)->click();
    QApplication::processEvents();
    // The snapshot chose the terminal's first item; the row clicked holds another.
    const std::int64_t chosen = page.chosen_item();
    // If the terminal already held item 4, the checks after the double-click would pass without
    // anything having happened.
    ASSERT_NE(chosen, 4);
    // The second row under the default sort by supply, whose order is 1, 4, 2, 3, so this cell
    // belongs to item 4.
    const QRect cell = market->visualRect(market->model()->index(1, 0));
    QTest::mouseClick(market->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(page.tab_stack()->currentIndex(), 2);
    EXPECT_EQ(page.chosen_item(), chosen);
    EXPECT_TRUE(recorded.calls.empty());

    // Opening the row does three things at once: it chooses the item, moves the stack and the
    // checked button to tab 1, and asks for the item one time.
    double_click(market, cell.center());
    EXPECT_EQ(page.chosen_item(), 4);  // Delta, second by supply
    EXPECT_EQ(page.tab_stack()->currentIndex(), 1);
    EXPECT_TRUE(page.tab_buttons()->button(1)->isChecked());
    EXPECT_EQ(recorded.calls, std::vector<std::string>{"item 4"});
}

// A craft row stands for the item it makes, so its output's id is what opens. The second half
// follows what the page does with a history it already holds.
TEST_F(ScreenerTabTest, ADoubleClickOnACraftOpensItsOutputAndAHeldHistoryIsNotAskedAgain) {
    page.apply_snapshot(test::market_snapshot());
    recorded.calls.clear();
    page.resize(1200, 800);
    page.show();
    page.tab_buttons()->button(2)->click();
    for (QPushButton* button : tab->findChildren<QPushButton*>())
        if (button->text() == "Crafting Margins") button->click();
    QApplication::processEvents();
    ASSERT_TRUE(crafts->isVisible());
    const QRect bronze = crafts->visualRect(crafts->model()->index(1, 0));
    // A click outside the viewport would hit no row and fail later in a confusing way, so this
    // stops first and prints where the row is.
    ASSERT_TRUE(crafts->viewport()->rect().contains(bronze.center())) << bronze.x() << "," << bronze.y();
    double_click(crafts, bronze.center());
    EXPECT_EQ(page.chosen_item(), 2842);
    EXPECT_EQ(page.tab_stack()->currentIndex(), 1);
    EXPECT_EQ(recorded.calls, std::vector<std::string>{"item 2842"});

    // Its history arrives; opening the same item again keeps it and asks for nothing.
    auto history = std::make_shared<lw::V2ItemHistory>();
    page.show_history(2842, history, QString());
    // Opening an item leaves the Screener, so the tab is chosen again before the next row can be
    // clicked. The crafts are still the table shown, and the row's rectangle from before still
    // fits.
    page.tab_buttons()->button(2)->click();
    double_click(crafts, bronze.center());
    EXPECT_EQ(page.tab_stack()->currentIndex(), 1);
    EXPECT_EQ(page.held_history(), history);
    EXPECT_EQ(recorded.calls, std::vector<std::string>{"item 2842"});

    // Another item drops it.
    page.tab_buttons()->button(2)->click();
    const QRect zinc = crafts->visualRect(crafts->model()->index(0, 0));
    double_click(crafts, zinc.center());
    EXPECT_EQ(page.held_history(), nullptr);
    // One request for each item opened: the second visit to 2842 added none, and 2841 comes after
    // it.
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"item 2842", "item 2841"}));
}

}  // namespace
}  // namespace hubui::auc
