// The widths a text table gives its first three columns, measured from bounds of their texts:
// those that sizing the columns to every cell would give.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>

#include <algorithm>
#include <random>
#include <vector>

#include "ui/pages/common/advance_bound.h"
#include "ui/window/pages/text_table.h"
#include "ui/window/pages/text_table_model.h"

namespace hubui {
namespace {

// Times in the shape the archive shows, many of them alike.
QString time_text(std::mt19937& random) {
    if (random() % 50 == 0) return QStringLiteral("(no time saved)");
    return QStringLiteral("2026-%1-%2 %3:%4")
        .arg(1 + random() % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + random() % 28, 2, 10, QLatin1Char('0'))
        .arg(random() % 24, 2, 10, QLatin1Char('0'))
        .arg(random() % 60, 2, 10, QLatin1Char('0'));
}

// Names of letters that kern or join ("AV", "To", "ff"), accented ones, other scripts, a realm.
QString name_text(std::mt19937& random) {
    static const QStringList pieces = {"A", "V", "To", "Wa", "ff", "fi", "j",  "l", "ij", "W",  "M",
                                       "i", "é", "Å",  "ß",  "Ж",  "ω",  "漢", "y", "Ty", "LT", " "};
    QString text;
    const int length = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < length; ++i)
        text += pieces[static_cast<int>(random() % static_cast<unsigned>(pieces.size()))];
    return text + QStringLiteral(" (Ashbury)");
}

TEST(TextTable, ColumnsAreAsWideAsSizingThemToEveryCellWouldMakeThem) {
    std::mt19937 random(5);
    auto* model = new TextTableModel(
        {QStringLiteral("When"), QStringLiteral("Who"), QStringLiteral("Game"), QStringLiteral("What")});
    TextTable table(model);
    table.resize(1600, 500);
    table.show();
    for (const int rows : {3000, 40}) {
        SCOPED_TRACE(rows);
        std::vector<TextTableRow> shown;
        for (int r = 0; r < rows; ++r) {
            TextTableRow row;
            row.cells = {time_text(random), name_text(random),
                         r % 3 == 0 ? QStringLiteral("WoW Forever") : QStringLiteral("Classic Era"),
                         QStringLiteral("Died at level 11 in Elwynn Forest.")};
            shown.push_back(row);
        }
        // The widest name: a few wide letters; beside it, many narrow ones, with the larger bound.
        const QFontMetrics metrics(table.font());
        const AdvanceBound bound(metrics);
        const QString wide(30, QLatin1Char('W'));
        QString narrow;
        while (bound.of(narrow) <= bound.of(wide))
            narrow += QLatin1Char('i');
        ASSERT_LT(metrics.horizontalAdvance(narrow), metrics.horizontalAdvance(wide));
        shown[7].cells[1] = narrow;
        shown[9].cells[1] = wide;
        model->set_rows(std::move(shown));
        QApplication::processEvents();
        std::vector<int> ours;
        for (int column = 0; column < 3; ++column) {
            ours.push_back(table.full_width(column));
            EXPECT_LE(table.wrapped_width(column), table.full_width(column)) << column;
        }
        // The view's own size of each column over every row, or its heading's.
        table.verticalHeader()->setResizeContentsPrecision(-1);
        const QAbstractItemView& view = table;
        for (int column = 0; column < 3; ++column) {
            const int expected =
                std::max(view.sizeHintForColumn(column), table.horizontalHeader()->sectionSizeHint(column));
            EXPECT_EQ(ours[static_cast<std::size_t>(column)], expected) << column;
        }
    }
}

}  // namespace
}  // namespace hubui
