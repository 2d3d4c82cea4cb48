// The item tables: how every table of the Auctions page is set up, its flexible columns fitted
// again after a manual resize of another column, and the market tables' item and trend cells.

#include "ui/auction/widgets/item_table.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>

#include "ui/auction/delegates/item_delegate.h"
#include "ui/auction/delegates/spark_delegate.h"
#include "ui/auction/models/market_columns.h"
#include "ui/auction/models/market_model.h"
#include "ui/auction/widgets/flex_table.h"

namespace hubui::auc {
namespace {

// Runs once with sorting off and once with it on. Only the sorting flag and the clickable header
// may differ between the two runs; everything else, the hidden sort arrow included, must come out
// the same.
TEST(ItemTable, IsSetUpForWholeRowPicksAndSortsOnlyWhenAsked) {
    for (const bool sortable : {false, true}) {
        SCOPED_TRACE(sortable);
        QStandardItemModel model(3, 3);
        // The table comes back without a parent, so the unique_ptr is its only owner. The model is
        // declared first and therefore outlives it.
        std::unique_ptr<FlexTable> table(make_item_table(&model, sortable));
        EXPECT_EQ(table->parent(), nullptr);
        EXPECT_EQ(table->model(), &model);
        EXPECT_EQ(table->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(table->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_TRUE(table->alternatingRowColors());
        EXPECT_FALSE(table->showGrid());
        EXPECT_FALSE(table->wordWrap());
        EXPECT_EQ(table->textElideMode(), Qt::ElideRight);
        EXPECT_FALSE(table->isCornerButtonEnabled());
        EXPECT_EQ(table->horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
        EXPECT_TRUE(table->verticalHeader()->isHidden());
        EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), 30);
        EXPECT_EQ(table->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        const QHeaderView* header = table->horizontalHeader();
        EXPECT_FALSE(header->highlightSections());
        EXPECT_EQ(header->resizeContentsPrecision(), 40);
        EXPECT_EQ(header->minimumSectionSize(), 48);
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(header->sectionResizeMode(column), QHeaderView::ResizeToContents);
        EXPECT_EQ(table->isSortingEnabled(), sortable);
        // Qt shows the sort arrow by itself when sorting is switched on, so a sortable table has
        // to hide it again afterwards. Headers of a table view are also clickable by default, so
        // the unsortable table must turn that off.
        EXPECT_FALSE(header->isSortIndicatorShown());
        EXPECT_EQ(header->sectionsClickable(), sortable);
    }
}

// A table of three columns whose viewport is `width` wide, shown.
struct ShownTable {
    explicit ShownTable(int width) : model(2, 3), table(make_item_table(&model, false)) {
        // A frame or a scroll bar would take pixels from the viewport, and the width sums in the
        // tests below, which start from the full `width`, would no longer add up.
        table->setFrameShape(QFrame::NoFrame);
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->resize(width, 200);
        table->show();
        // Delivers the pending show and resize events, so that the columns are laid out before a
        // test reads their widths.
        QApplication::processEvents();
    }
    int width_of(int column) const { return table->horizontalHeader()->sectionSize(column); }

    // Must stay above `table`: the constructor hands its address to make_item_table, and members
    // go in reverse order, so the table is destroyed before the model it shows.
    QStandardItemModel model;
    std::unique_ptr<FlexTable> table;
};

TEST(ItemTable, FlexibleColumnsAreFixedAndTakeTheSpareWidthAtOnce) {
    ShownTable shown(500);
    // Each pair is a column and its minimum width; the last list holds the weights by which the
    // two columns share what is left over.
    set_flex_columns(shown.table.get(), {{0, 100}, {2, 50}}, {1, 3});
    const QHeaderView* header = shown.table->horizontalHeader();
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::ResizeToContents);
    EXPECT_EQ(header->sectionResizeMode(2), QHeaderView::Fixed);
    // What remains after both minimums (100 + 50) and the content-sized column. If column 1 is 49
    // wide, 301 pixels are spare: column 0 gets 100 + 75 = 175 and column 2 gets 50 + 226 = 276,
    // which with the 49 fills the 500 exactly. The last flexible column takes the rounding
    // remainder, so no pixel is lost.
    const int spare = 500 - 150 - shown.width_of(1);
    EXPECT_EQ(shown.width_of(0), 100 + spare / 4);
    EXPECT_EQ(shown.width_of(2), 50 + spare - spare / 4);
}

TEST(ItemTable, ResizingAnotherColumnFitsTheFlexibleOnesAgain) {
    ShownTable shown(500);
    // A section sized to its contents can't be given a width from code, so column 1 is made
    // interactive for the resizeSection calls below.
    shown.table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
    // With no weights given, the single flexible column still takes all of the spare width.
    set_flex_columns(shown.table.get(), {{0, 100}}, {});
    shown.table->horizontalHeader()->resizeSection(1, 120);
    // Were column 2 48 wide, column 0 would get 332 here and 252 after the next resize.
    EXPECT_EQ(shown.width_of(0), 500 - 120 - shown.width_of(2));
    shown.table->horizontalHeader()->resizeSection(1, 200);
    EXPECT_EQ(shown.width_of(0), 500 - 200 - shown.width_of(2));

    // The flexible column's own resize is left alone until the next fit.
    shown.table->horizontalHeader()->resizeSection(0, 90);
    // 90 is below the column's minimum of 100, so a fit triggered by its own resize would show
    // here as a different width.
    EXPECT_EQ(shown.width_of(0), 90);
}

TEST(ItemTable, MarketTablesDrawTheItemAndTrendColumns) {
    struct Case {
        const char* what;
        std::vector<int> columns;
        // Positions in `columns`, not column ids. In the last case id 12 stands first and id 0
        // last, so the trend is at 0 and the item at 2, which shows that the setup looks the
        // columns up instead of assuming the item comes first.
        int item;
        int trend;  // -1 when the table has none
    };
    const Case cases[] = {
        {"the movers' columns", overview_columns, 0, 4},
        {"the terminal's list has no trend", terminal_columns, 0, -1},
        {"the screener's columns", screener_columns, 0, 11},
        {"a trend before the item", {12, 2, 0}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MarketModel model(c.columns, nullptr);
        ShownTable shown(700);
        // Replaces the plain model of ShownTable before the setup, so that the header already has
        // the market columns. The market model is declared before `shown` and so outlives the
        // table.
        shown.table->setModel(&model);
        setup_market_table(shown.table.get(), &model, 150);
        FlexTable& table = *shown.table;
        EXPECT_NE(dynamic_cast<ItemDelegate*>(table.itemDelegateForColumn(c.item)), nullptr);
        // A view does not take ownership of a column's delegate; being a child of the table is
        // what gets it deleted.
        EXPECT_EQ(table.itemDelegateForColumn(c.item)->parent(), &table);
        ASSERT_EQ(table.flexible_columns().size(), 1u);
        EXPECT_EQ(table.flexible_columns()[0], std::make_pair(c.item, 150));
        EXPECT_EQ(table.weights(), std::vector<int>{1});
        for (int column = 0; column < model.columnCount(); ++column) {
            if (column == c.item) continue;
            const bool trend = column == c.trend;
            // Checked both ways: the trend column must have the spark delegate and no other column
            // may. A trend of -1 matches no column, so there none may have it.
            EXPECT_EQ(dynamic_cast<SparkDelegate*>(table.itemDelegateForColumn(column)) != nullptr, trend) << column;
            if (trend) {
                EXPECT_EQ(table.itemDelegateForColumn(column)->parent(), &table);
                EXPECT_EQ(table.horizontalHeader()->sectionSize(column), 96);
                EXPECT_EQ(table.horizontalHeader()->sectionResizeMode(column), QHeaderView::Fixed);
            }
        }
    }
}

}  // namespace
}  // namespace hubui::auc
