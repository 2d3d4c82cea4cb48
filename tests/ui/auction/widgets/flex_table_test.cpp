// The flexible columns of the item tables: each gets its base width and its weighted share of the
// width the other columns leave, and the last flexible column takes the rounding rest.

#include "ui/auction/widgets/flex_table.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>

#include <utility>
#include <vector>

#include "tests/ui/auction/support/qt_print.h"

namespace hubui::auc {
namespace {

// Drives the table through a fixture whose viewport width is known to the pixel, so that each
// expected column width can be worked out by hand. Flexible columns are set first and then fitted,
// either by a direct call, by a resize or by a model change. The later tests set a column to 10
// pixels by hand as a marker: if it is still 10, no fit has run since.
constexpr int fixed_width = 60;  // every column that is not flexible

// A table whose viewport is exactly `width` wide: no frame, header or scroll bar takes any of it.
struct Table {
    Table(int columns, int width) : model(0, columns) {
        view.setFrameShape(QFrame::NoFrame);
        view.verticalHeader()->hide();
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Without a minimum of 0 the header could refuse the 10 pixel width that later tests set.
        // Fixed mode stops only the user's dragging; resizeSection still works.
        view.horizontalHeader()->setMinimumSectionSize(0);
        view.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.setModel(&model);
        for (int column = 0; column < columns; ++column)
            view.horizontalHeader()->resizeSection(column, fixed_width);
        view.resize(width, 200);
        view.show();
        QApplication::processEvents();
    }
    int width_of(int column) const { return view.horizontalHeader()->sectionSize(column); }

    // Declared before the view, so it is built first and destroyed last: the view never outlives
    // the model it points to.
    QStandardItemModel model;
    FlexTable view;
};

struct FitCase {
    const char* what;
    int columns;
    int width;
    std::vector<int> hidden;
    // Pairs of column index and base width.
    std::vector<std::pair<int, int>> flexible;
    std::vector<int> weights;
    std::vector<int> expected;  // the flexible columns' widths, in list order
};

TEST(FlexTable, FlexibleColumnsShareTheSpareWidthByWeight) {
    // Spare width is the viewport less the visible fixed columns and the bases. In the second case
    // 310 - 60 - 150 leaves 100: weight 1 of 3 gives 33, the last column takes 67, so 133 and 117.
    // In the third, 251 - 120 - 30 leaves 101, split 50 and 51, so 60 and 71.
    const FitCase cases[] = {
        {"one column of weight 0 keeps its base", 3, 400, {}, {{0, 100}}, {0}, {100}},
        {"weights 1 and 2 share 100 spare pixels as 33 and 67",
         3,
         60 + 100 + 50 + 100,
         {},
         {{0, 100}, {2, 50}},
         {1, 2},
         {133, 117}},
        {"a missing weight counts 1; the last takes the rest",
         4,
         60 + 60 + 10 + 20 + 101,
         {},
         {{1, 10}, {3, 20}},
         {},
         {60, 71}},
        {"narrower than the fixed and base widths: bases only", 3, 150, {}, {{0, 100}, {1, 100}}, {1, 1}, {100, 100}},
        {"a hidden column leaves its width to the others", 3, 60 + 100 + 40, {2}, {{0, 100}}, {1}, {200 - 60}},
        {"a first column of weight 0 keeps its base, the other takes all",
         3,
         60 + 30 + 30 + 90,
         {},
         {{0, 30}, {1, 30}},
         {0, 3},
         {30, 120}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        Table table(c.columns, c.width);
        // The expected widths hold only for this exact viewport, so a mismatch ends the test here.
        ASSERT_EQ(table.view.viewport()->width(), c.width);
        for (int column : c.hidden)
            table.view.setColumnHidden(column, true);
        table.view.set_flexible_columns(c.flexible, c.weights);
        table.view.fit_columns();
        std::vector<int> widths;
        for (const auto& [column, base] : c.flexible)
            widths.push_back(table.width_of(column));
        EXPECT_EQ(widths, c.expected);
        EXPECT_FALSE(table.view.fitting());
    }
}

TEST(FlexTable, WeightsAreOnePerFlexibleColumn) {
    FlexTable view;
    // A short weight list is filled up with 1; below, a long one is cut and the new column list
    // replaces the old.
    view.set_flexible_columns({{0, 10}, {2, 20}, {3, 30}}, {4});
    EXPECT_EQ(view.weights(), (std::vector<int>{4, 1, 1}));
    view.set_flexible_columns({{0, 10}}, {4, 5});
    EXPECT_EQ(view.weights(), (std::vector<int>{4}));
    EXPECT_TRUE(view.is_flexible(0));
    EXPECT_FALSE(view.is_flexible(2));
}

TEST(FlexTable, ResizingTheTableFitsAgainAtOnce) {
    Table table(2, 300);
    table.view.set_flexible_columns({{1, 50}});
    table.view.fit_columns();
    EXPECT_EQ(table.width_of(1), 300 - fixed_width);
    // No call to fit_columns follows: the resize alone must take the column from 240 to 440.
    table.view.resize(500, 200);
    QApplication::processEvents();
    EXPECT_EQ(table.width_of(1), 500 - fixed_width);
}

TEST(FlexTable, ModelChangesFitOnTheNextTurnOfTheEventLoop) {
    Table table(2, 300);
    table.view.set_flexible_columns({{1, 50}});
    table.view.fit_columns();
    table.view.horizontalHeader()->resizeSection(1, 10);
    table.model.insertRow(0);
    EXPECT_EQ(table.width_of(1), 10) << "not inside the model's own notification";
    QApplication::processEvents();
    EXPECT_EQ(table.width_of(1), 300 - fixed_width);

    // A model replaced: the old one's changes no longer reach the table.
    QStandardItemModel other(0, 2);
    table.view.setModel(&other);
    table.view.horizontalHeader()->resizeSection(1, 10);
    // The 10 must outlast the event loop turn, so neither this insertion nor setModel above may
    // leave a fit pending.
    table.model.insertRow(0);
    QApplication::processEvents();
    EXPECT_EQ(table.width_of(1), 10);
    other.insertRow(0);
    QApplication::processEvents();
    // Column 0 is read back instead of taken as 60, as its width may change with the new model.
    EXPECT_EQ(table.width_of(1), 300 - table.width_of(0));
}

TEST(FlexTable, WithoutFlexibleColumnsOrModelNothingMoves) {
    Table table(2, 300);
    table.view.fit_columns();
    EXPECT_EQ(table.width_of(0), fixed_width);
    EXPECT_EQ(table.width_of(1), fixed_width);
    FlexTable empty;
    // Names a column that does not exist without a model; the fit must still return with fitting()
    // false.
    empty.set_flexible_columns({{0, 10}});
    empty.fit_columns();
    EXPECT_FALSE(empty.fitting());
}

}  // namespace
}  // namespace hubui::auc
