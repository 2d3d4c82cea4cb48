/*
 * Builds small profit rows, hands them to a fresh model through set_rows and reads each cell back
 * by role, comparing text, tips, alignment, sort keys and colours with written-out values. One
 * helper makes the rows and varies just the result and the shown text, so a changed expectation
 * points to one column. The last test runs Qt's own model checker over filling and emptying.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include <optional>
#include <vector>

#include "tests/ui/auction/support/table_cells.h"
#include "ui/auction/models/item_roles.h"
#include "ui/auction/models/pnl_model.h"
#include "ui/theme/colors.h"

namespace hubui::auc {
namespace {

using auc_test::cell;
using auc_test::foreground;

// The item's own name stays "Black Lotus" whatever text is passed, so a row with another text
// shows that the model displays row.text. The result is stored, not worked out here; in the first
// test it does agree with the rest: 1'234'567 - 10'000 - 250 = 1'224'317.
PnlRow pnl(qint64 realized, QString text = QStringLiteral("Black Lotus")) {
    PnlRow row;
    row.item.item_id = 13468;
    row.item.name = "Black Lotus";
    row.item.units = 1200;
    row.item.revenue = 1'234'567;
    row.item.cost = 10'000;
    row.item.deposits_lost = 250;
    row.item.realized = realized;
    row.text = std::move(text);
    return row;
}

TEST(PnlModel, EveryCellOfARow) {
    PnlModel model(nullptr);
    model.set_rows({pnl(1'224'317)});
    // Amounts are in copper, 100 to a silver and 10'000 to a gold, and parts that are zero are
    // dropped: 10'000 is "1g" and 250 is "2s 50c".
    const char* const shown[6] = {"Black Lotus", "1,200", "123g 45s 67c", "1g", "2s 50c", "\u25B2 +122g 43s 17c"};
    const QVariant keys[6] = {QStringLiteral("black lotus"), 1200.0, 1234567.0, 10000.0, 250.0, 1224317.0};
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(cell(model, 0, column, Qt::DisplayRole), QVariant(QString::fromUtf8(shown[column]))) << column;
        EXPECT_EQ(cell(model, 0, column, Qt::ToolTipRole), QVariant(QString::fromUtf8(shown[column]))) << column;
        // 129 is left (1) and 130 is right (2), each joined with vertical centring (128).
        EXPECT_EQ(cell(model, 0, column, Qt::TextAlignmentRole), QVariant(column == 0 ? 129 : 130)) << column;
        EXPECT_EQ(cell(model, 0, column, SortKeyRole), keys[column]) << column;
        EXPECT_EQ(cell(model, 0, column, ItemIdRole), QVariant(qlonglong{13468})) << column;
        EXPECT_EQ(cell(model, 0, column, QualityRole), QVariant(1)) << column;
        if (column < 5) {
            EXPECT_FALSE(cell(model, 0, column, Qt::ForegroundRole).isValid()) << column;
        }
    }
}

TEST(PnlModel, TheResultIsColouredBySign) {
    struct Case {
        qint64 realized;
        const char* text;
        QColor color;
    };
    const Case cases[] = {{5, "\u25B2 +5c", theme::up}, {-5, "\u25BC -5c", theme::down}, {0, "0c", theme::inkSoft}};
    for (const Case& c : cases) {
        PnlModel model(nullptr);
        model.set_rows({pnl(c.realized)});
        EXPECT_EQ(cell(model, 0, 5, Qt::DisplayRole), QVariant(QString::fromUtf8(c.text)));
        EXPECT_EQ(foreground(cell(model, 0, 5, Qt::ForegroundRole)), std::optional<QColor>(c.color)) << c.realized;
    }
}

TEST(PnlModel, HeadersAndTheirTips) {
    PnlModel model(nullptr);
    QStringList titles;
    for (int i = 0; i < model.columnCount(); ++i)
        titles << model.headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Item", "Units", "Revenue", "Cost", "Deposits Lost", "Realized P&L"}));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::ToolTipRole),
              QVariant(QStringLiteral("Units you sold of this item in the period.")));
    EXPECT_FALSE(model.headerData(2, Qt::Horizontal, Qt::ToolTipRole).isValid());
    EXPECT_EQ(model.headerData(5, Qt::Horizontal, Qt::TextAlignmentRole), QVariant(130));
}

TEST(PnlModel, ANameFromTheSavedFilesShowsAsWrittenInItsTip) {
    PnlModel model(nullptr);
    model.set_rows({pnl(1, QStringLiteral("<img src=\"x\"> Lotus"))});
    EXPECT_EQ(auc_test::shown_tip(cell(model, 0, 0, Qt::ToolTipRole)), QStringLiteral("<img src=\"x\"> Lotus"));
}

TEST(PnlModel, PassesTheModelTester) {
    PnlModel model(nullptr);
    // Attached before the first rows, so it also watches both resets; in Fatal mode a broken model
    // rule ends the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.set_rows({pnl(1), pnl(-1), pnl(0, QString())});
    model.set_rows({});
}

}  // namespace
}  // namespace hubui::auc
