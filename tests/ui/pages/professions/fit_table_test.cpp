/*
 * Checks how fit_table_height gives a table its row heights and its total height, and when
 * FitTable repeats that fit by itself. The tests put texts in a table with three kinds of column,
 * run the fit and compare the rows with a height worked out separately from the font's metrics.
 * The column widths decide the wrapping, so the expected height is measured after the fit, from
 * the widths the columns then have. The last two tests change a width and run the event loop
 * before they look again.
 */
#include "ui/pages/professions/fit_table.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidgetItem>

#include <algorithm>

#include "tests/ui/auction/support/qt_print.h"
#include "ui/pages/professions/plan_cells.h"

namespace hubui::prof {
namespace {

// Two columns that wrap (the first stretches, the second is the user's to size) and one that fits
// its contents.
struct Table {
    // The modes matter to the tests: column 0 follows the table's width, column 1 keeps the width
    // setColumnWidth gives it, and column 2 grows with its text.
    Table() {
        table.setColumnCount(3);
        table.setHorizontalHeaderLabels({QStringLiteral("What"), QStringLiteral("Where"), QStringLiteral("Cost")});
        table.horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        table.horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
        table.horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
        table.resize(400, 100);
        // Shown, the header gives the stretching column its real width.
        table.show();
        // Layout work that show() leaves queued is done here, so that columnWidth() in the tests
        // does not read a width from before the stretch.
        QApplication::processEvents();
    }
    // The part of the height that is not rows. The frame counts twice, at the top and at the
    // bottom: a header of 24 and a frame of 1 give 26.
    int frame_and_header() const {
        const QHeaderView* header = table.horizontalHeader();
        return std::max(header->sizeHint().height(), header->height()) + 2 * table.frameWidth();
    }
    // Adds rows as far as needed, so the rows can be set in order without a row count first.
    // setItem hands the new items to the table, which deletes them.
    void set_row(int row, const QString& what, const QString& where, const QString& cost) {
        if (table.rowCount() <= row) table.setRowCount(row + 1);
        table.setItem(row, 0, make_table_item(what, false));
        table.setItem(row, 1, make_table_item(where, false));
        table.setItem(row, 2, make_table_item(cost, true));
    }
    // What a row needs for that text in that column as it is now.
    int wrapped(int column, const QString& text) const {
        // The 22, the lower bound of 20 and the 16 below must agree with the fit's own numbers,
        // because the tests compare for equality. A column of 60 leaves 38 for the text, one of 50
        // leaves 28, and one of 30 is held at 20 instead of 8.
        const int width = std::max(table.columnWidth(column) - 22, 20);
        // The rectangle is far higher than the text can be, so only the width limits it and the
        // result is the full wrapped height.
        return QFontMetrics(table.font())
                   .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::AlignLeft, text)
                   .height() +
               16;
    }

    FitTable table;
};

const QString long_text = QStringLiteral(
    "Visit a trainer: learn Journeyman Tailoring (skill up to 150). Needs character level 10, and the trainer "
    "stands in the capital city of your side, beside the bank.");

TEST(FitTable, IsReadOnlyAndNeverScrollsByItself) {
    FitTable table;
    EXPECT_EQ(table.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_EQ(table.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(table.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(table.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(table.verticalHeader()->isHidden());
    EXPECT_FALSE(table.horizontalHeader()->sectionsClickable());
    EXPECT_EQ(table.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

TEST(FitTable, WithoutRowsItIsItsHeaderAndFrame) {
    Table t;
    fit_table_height(t.table);
    EXPECT_EQ(t.table.height(), t.frame_and_header());
    EXPECT_EQ(t.table.minimumHeight(), t.table.maximumHeight());
}

TEST(FitTable, RowsAreAtLeast32PixelsAndAsHighAsTheirLongestWrappedText) {
    Table t;
    // Row 0: nothing written; row 1: the long text only where the column fits its contents;
    // row 2: the long text where it wraps; row 3: a short text.
    t.set_row(0, QString(), QString(), QString());
    t.set_row(1, QString(), QString(), long_text);
    t.set_row(2, long_text, QStringLiteral("Vendor"), QStringLiteral("1g"));
    t.set_row(3, QStringLiteral("Make 5 x Bolt of Linen Cloth."), QString(), QString());
    fit_table_height(t.table);

    EXPECT_EQ(t.table.rowHeight(0), 32);
    EXPECT_EQ(t.table.rowHeight(1), 32);
    // Measured only now, with the widths the fit worked with; the empty third cell's neighbours,
    // "Vendor" and the long text, both compete for the highest value.
    const int expected = std::max({32, t.wrapped(0, long_text), t.wrapped(1, QStringLiteral("Vendor"))});
    EXPECT_GT(expected, 32 + 16) << "the text must wrap to test this";
    EXPECT_EQ(t.table.rowHeight(2), expected);
    const QString short_text = QStringLiteral("Make 5 x Bolt of Linen Cloth.");
    ASSERT_LT(t.wrapped(0, short_text), 32) << "one line must fit in 32 px";
    EXPECT_EQ(t.table.rowHeight(3), 32);
    // Rows 0, 1 and 3 are 32 each. With a header and frame of 26 and an expected row of 70 the
    // table is 26 + 96 + 70 = 192 high, with no space left over.
    EXPECT_EQ(t.table.height(), t.frame_and_header() + 32 * 3 + expected);
}

TEST(FitTable, ANarrowerTableFitsAgainAndAHeightChangeDoesNot) {
    Table t;
    t.set_row(0, long_text, QString(), QString());
    fit_table_height(t.table);
    const int wide = t.table.rowHeight(0);

    // The height is passed on unchanged, so the narrower width alone has to cause the new fit.
    t.table.resize(220, t.table.height());
    QApplication::processEvents();
    EXPECT_GT(t.table.rowHeight(0), wide);
    EXPECT_EQ(t.table.rowHeight(0), t.wrapped(0, long_text));

    // Rows set by hand stay while only the height changes.
    t.table.setRowHeight(0, 77);
    // The fit leaves the minimum and maximum height equal, so a plain resize() would be held at
    // the old height. setFixedHeight moves both limits and really changes it.
    t.table.setFixedHeight(t.table.height() + 10);
    QApplication::processEvents();
    EXPECT_EQ(t.table.rowHeight(0), 77);
}

TEST(FitTable, AColumnWidthChangeFitsOnceTheEventLoopRuns) {
    Table t;
    t.set_row(0, QString(), long_text, QString());
    fit_table_height(t.table);
    const int before = t.table.rowHeight(0);

    // Two changes in a row without the event loop between them: the row must end up right for 50,
    // the last width, and not for 60.
    t.table.setColumnWidth(1, 60);
    t.table.setColumnWidth(1, 50);
    EXPECT_EQ(t.table.rowHeight(0), before) << "the fit waits for the event loop";
    QApplication::processEvents();
    EXPECT_EQ(t.table.rowHeight(0), t.wrapped(1, long_text));
    EXPECT_GT(t.table.rowHeight(0), before);
}

}  // namespace
}  // namespace hubui::prof
