// The Backups page's journal table on its own: newest first, at most the journal's 2000 lines, an
// unchanged journal not shown again, and its columns fitted to the room with no sideways scroll.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "ui/window/pages/journal_table.h"
#include "ui/window/pages/text_table_model.h"
#include "ui/window/window_helpers.h"

namespace hubui {
namespace {

lw::JournalEntry entry(const std::string& stamp, const std::string& kind, const std::string& result,
                       const std::string& text) {
    return {stamp, kind, result, text};
}

// The cells of every row as shown, the stamp's break opportunity taken out.
std::vector<std::vector<std::string>> cells_of(const JournalTable& table) {
    const QAbstractItemModel* model = table.model();
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            EXPECT_FALSE(model->flags(index) & Qt::ItemIsEditable) << r << "," << c;
            EXPECT_FALSE(index.data(Qt::ToolTipRole).isValid()) << r << "," << c;
            row.push_back(index.data().toString().remove(QChar(0x200B)).toStdString());
        }
        rows.push_back(row);
    }
    return rows;
}

void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

TEST(JournalTable, ShowsTheNewestFirstAsPlainText) {
    JournalTable table;
    const char* headers[] = {"When", "What", "Result", "Details"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(table.model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
    EXPECT_EQ(table.horizontalHeader()->sectionResizeMode(3), QHeaderView::Stretch);

    EXPECT_TRUE(table.show_entries({
        entry("2026-01-01_10-00-00", "snapshot", "ok", "Backed up <b>WoW Forever</b> & more."),
        entry("2026-01-02_10-00-00", "install", "wow-running", ""),
        entry("", "", "", "a line written by hand"),
    }));
    EXPECT_EQ(cells_of(table), (std::vector<std::vector<std::string>>{
                                   {"", "", "", "a line written by hand"},
                                   {"2026-01-02_10-00-00", "install", "wow-running", ""},
                                   {"2026-01-01_10-00-00", "snapshot", "ok", "Backed up <b>WoW Forever</b> & more."},
                               }));
    // The stamp may break after its date and nowhere else; what it shows is unchanged.
    EXPECT_EQ(table.model()->index(1, 0).data().toString(), QStringLiteral("2026-01-02_\u200b10-00-00"));

    // A shorter journal leaves no row of the longer one behind; an empty one empties the table.
    EXPECT_TRUE(table.show_entries({entry("2026-01-03_10-00-00", "restore", "ok", "Put it back.")}));
    EXPECT_EQ(cells_of(table),
              (std::vector<std::vector<std::string>>{{"2026-01-03_10-00-00", "restore", "ok", "Put it back."}}));
    EXPECT_TRUE(table.show_entries({}));
    EXPECT_EQ(table.model()->rowCount(), 0);
}

// A journal longer than the program keeps (written by hand) shows its newest 2000 lines, in one
// reset; the same journal again is not shown again, so the table keeps its selection and place.
TEST(JournalTable, AtMostTheNewestTwoThousandInOneResetAndNotAgainWhenUnchanged) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* table = new JournalTable(&page);
    layout->addWidget(table);
    page.resize(900, 500);
    page.show();
    settle();

    std::vector<lw::JournalEntry> entries;
    for (int i = 1; i <= lw::journal_hub_limit + 3; ++i)
        entries.push_back(entry("2026-01-01_00-00-00", "snapshot", "ok", "line " + std::to_string(i)));
    QSignalSpy resets(table->model(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(table->model(), &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(table->show_entries(entries));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(changes.count(), 0);
    ASSERT_EQ(table->model()->rowCount(), lw::journal_hub_limit);
    EXPECT_EQ(table->model()->index(0, 3).data().toString(), "line 2003");
    EXPECT_EQ(table->model()->index(lw::journal_hub_limit - 1, 3).data().toString(), "line 4");

    table->selectRow(1200);
    table->verticalScrollBar()->setValue(1100);
    settle();
    EXPECT_FALSE(table->show_entries(entries));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(table->currentIndex().row(), 1200);
    EXPECT_EQ(table->verticalScrollBar()->value(), 1100);

    // One line more is a new journal.
    entries.push_back(entry("2026-01-02_00-00-00", "restore", "ok", "line new"));
    EXPECT_TRUE(table->show_entries(entries));
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(table->model()->index(0, 3).data().toString(), "line new");
}

TEST(JournalTable, TheModelPassesTheModelTester) {
    TextTableModel model(
        {QStringLiteral("When"), QStringLiteral("What"), QStringLiteral("Result"), QStringLiteral("Details")});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.set_rows({TextTableRow{{"a", "b", "c", "d"}, "<span>tip</span>"}, TextTableRow{}});
    model.set_rows({TextTableRow{{"a", "", "", ""}, ""}});
    model.set_rows({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_FALSE(model.headerData(4, Qt::Horizontal).isValid());
}

// In a narrow page the first three columns give up room down to their texts on two lines, broken
// where the text layout breaks them: the stamp after its date, a result word after its hyphen, a
// kind at its blank. None of them is ever cut; "Details" takes the rest, and the table never
// scrolls sideways.
TEST(JournalTable, TheFirstColumnsBreakWhereTheLayoutDoesAndDetailsTakeTheRest) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* table = new JournalTable(&page);
    layout->addWidget(table);
    table->show_entries({
        entry("2026-01-02_10-00-00", "Send problem reports", "backup-failed", "2 report(s) sent."),
        entry("2026-01-02_11-00-00", "Auction prices", "ok", "1 price file(s) written for WoW Forever."),
    });
    page.resize(1400, 400);
    page.show();
    settle();
    for (int column = 0; column < 3; ++column)
        EXPECT_LT(table->wrapped_width(column), table->full_width(column)) << column;

    int wrapped = 0;
    for (int column = 0; column < 3; ++column)
        wrapped += table->wrapped_width(column);
    const int frame = page.width() - table->viewport()->width();
    for (const int room : {wrapped + readable_column_width + 600, wrapped + readable_column_width / 2}) {
        SCOPED_TRACE(room);
        page.resize(room + frame, 400);
        settle();
        ASSERT_EQ(table->viewport()->width(), room);
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
        int others = 0;
        for (int column = 0; column < 3; ++column) {
            others += table->horizontalHeader()->sectionSize(column);
            for (int row = 0; row < 2; ++row)
                EXPECT_FALSE(table->text_is_cut(table->model()->index(row, column))) << row << "," << column;
        }
        EXPECT_EQ(table->horizontalHeader()->sectionSize(3), room - others);
    }
    EXPECT_EQ(table->shown_lines(), TextTable::narrow_text_lines);
}

// A line that needs more than its row's lines ends cut short; its tool tip gives the whole line,
// escaped. A line that fits has no tool tip.
TEST(JournalTable, ACutLineGivesItsWholeTextInTheToolTip) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* table = new JournalTable(&page);
    layout->addWidget(table);
    const std::string long_text =
        "Corvane Zovor 2.0.1 into _classic_era_ and _forever_ at /home/player/Games/<World of Warcraft>: installed "
        "and checked, every file read back the same (backup: /home/player/Documents/Lanternway Backups/install-1).";
    table->show_entries({entry("2026-01-02_10-00-00", "snapshot", "ok", "Backed up."),
                         entry("2026-01-02_11-00-00", "install", "ok", long_text)});
    page.resize(700, 400);
    page.show();
    settle();
    const QModelIndex cut = table->model()->index(0, 3);
    ASSERT_TRUE(table->text_is_cut(cut));
    EXPECT_EQ(table->tool_tip(cut).toStdString(),
              "<span>" + QString::fromStdString(long_text).toHtmlEscaped().toStdString() + "</span>");
    EXPECT_FALSE(table->text_is_cut(table->model()->index(1, 3)));
    EXPECT_EQ(table->tool_tip(table->model()->index(1, 3)), "");
    EXPECT_EQ(table->tool_tip(table->model()->index(0, 0)), "");
}

}  // namespace
}  // namespace hubui
