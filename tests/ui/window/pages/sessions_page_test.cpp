#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolTip>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "tests/ui/window/pages/pages_hub.h"
#include "ui/window/pages/archive_table_model.h"
#include "ui/window/pages/archive_tables.h"
#include "ui/window/pages/sessions_page.h"
#include "ui/window/window_helpers.h"

namespace hubui {
namespace {

// The four cell texts of every row, and the tool tip of each row's cells when they all agree.
struct TableRow {
    std::vector<std::string> cells;
    std::string tip;

    bool operator==(const TableRow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TableRow& row) {
    for (const std::string& cell : row.cells)
        out << '[' << cell << ']';
    return out << " tip [" << row.tip << ']';
}

std::vector<TableRow> rows_of(const ArchiveTable* table) {
    const QAbstractItemModel* model = table->model();
    std::vector<TableRow> rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        TableRow row;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            row.cells.push_back(index.data().toString().toStdString());
            EXPECT_FALSE(model->flags(index) & Qt::ItemIsEditable) << r << "," << c;
            const std::string tip = index.data(Qt::ToolTipRole).toString().toStdString();
            if (c == 0) {
                row.tip = tip;
            } else {
                EXPECT_EQ(tip, row.tip) << r << "," << c;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

hub::ArchiveRow archive_row(const std::string& when, const std::string& who, const std::string& details,
                            const std::string& since = "") {
    return {when, who, "WoW Forever", details, since};
}

TEST(ArchiveTables, MadeReadOnlyWithTheTextColumnStretching) {
    std::unique_ptr<ArchiveTable> table(make_archive_table());
    const QAbstractItemModel* model = table->model();
    ASSERT_EQ(model->columnCount(), 4);
    const char* headers[] = {"When", "Who", "Game", "What"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), headers[c]);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(table->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(table->wordWrap());
    EXPECT_TRUE(table->verticalHeader()->isHidden());
    EXPECT_EQ(table->horizontalHeader()->sectionResizeMode(3), QHeaderView::Stretch);

    // The first three columns hold their widest text, wherever it is, and their heading; measured
    // at every refill, not only when the table is first polished.
    table->ensurePolished();
    std::vector<hub::ArchiveRow> rows(300, archive_row("2024-05-01 21:14", "Bryn (Ashbury)", "Died."));
    rows[217] = {"", "Aldra-with-a-very-long-name (Mistvale of the Northern Reaches)", "_some_other_flavour_",
                 "Died at level 12.", ""};
    ASSERT_TRUE(fill_sessions_table(table.get(), rows));
    // What the view itself would make of its cells (QTableView keeps these two protected).
    const QAbstractItemView* view = table.get();
    for (int c = 0; c < 3; ++c) {
        const int widest = view->sizeHintForColumn(c);
        EXPECT_GE(table->columnWidth(c), widest) << c;
        EXPECT_GE(table->columnWidth(c), table->horizontalHeader()->sectionSizeHint(c)) << c;
        // Not much wider either: sized to the contents, not to a guess.
        EXPECT_LE(table->columnWidth(c), std::max(widest, table->horizontalHeader()->sectionSizeHint(c)) + 2) << c;
    }
    // Every row has the one height that holds two lines of text; rows are never measured one by one.
    EXPECT_EQ(table->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    const int height = table->row_height();
    ASSERT_TRUE(fill_sessions_table(
        table.get(), {archive_row("", "Bryn", "first line\nsecond line"), archive_row("", "Bryn", "one")}));
    EXPECT_GE(height, view->sizeHintForRow(0));
    EXPECT_LT(height, 2 * view->sizeHintForRow(1));
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(table->rowHeight(r), height) << r;
}

TEST(ArchiveTables, TheModelPassesTheModelTester) {
    ArchiveTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.set_rows({archive_row("2024-05-01 21:14", "Bryn", "Died.", "2026-01-02 03:04:05"), archive_row("", "A", "")});
    model.set_rows({archive_row("", "A", "x")});
    model.set_rows({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
}

// The table never scrolls sideways: the text column takes the room the first three leave. With
// room to spare they hold their texts on one line; in a narrower page they give up room in step,
// down to their texts in two lines, so that the text column keeps its readable width as long as it
// can; narrower still, the rows get a third line. Whatever the width, no text of the first three
// columns is cut and no column is out of view.
TEST(ArchiveTables, TheTextColumnTakesTheRoomTheOthersLeave) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    ArchiveTable* table = make_archive_table(&page);
    layout->addWidget(table);
    fill_sessions_table(table, {{"2024-05-01 21:14", "Alice (Ashbury)", "WoW Forever",
                                 "Died at level 11 in Elwynn Forest (Goldshire), inside a dungeon.", ""},
                                {"", "Brom (Stone's Reach)", "Classic Era", "Played 1 h 2 min. 1200 XP.", ""}});
    page.resize(1200, 400);
    page.show();
    QApplication::processEvents();
    int full = 0;
    int wrapped = 0;
    for (int column = 0; column < 3; ++column) {
        full += table->full_width(column);
        wrapped += table->wrapped_width(column);
    }
    ASSERT_LT(wrapped, full);
    // Two lines are the least the first three columns are given: "2024-05-01" over "21:14".
    const QFontMetrics metrics(table->font());
    EXPECT_LT(table->wrapped_width(0), table->full_width(0) - metrics.horizontalAdvance(QStringLiteral("21:14")) / 2);

    enum class Columns { full, between, wrapped };
    struct Case {
        int room;  // the table's viewport width
        Columns columns;
        int lines;
    };
    const Case cases[] = {
        {full + readable_column_width + 300, Columns::full, 2},
        {full + readable_column_width, Columns::full, 2},
        {wrapped + readable_column_width + (full - wrapped) / 2, Columns::between, 2},
        {wrapped + readable_column_width - 60, Columns::wrapped, 3},
        {full + readable_column_width + 300, Columns::full, 2},
    };
    const int frame = page.width() - table->viewport()->width();
    const QHeaderView* header = table->horizontalHeader();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        page.resize(c.room + frame, 400);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        ASSERT_EQ(table->viewport()->width(), c.room);
        EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(header->length(), c.room) << "every column in view, the text column to the right edge";
        int others = 0;
        for (int column = 0; column < 3; ++column) {
            const int width = header->sectionSize(column);
            others += width;
            switch (c.columns) {
                case Columns::full:
                    EXPECT_EQ(width, table->full_width(column)) << column;
                    break;
                case Columns::between:
                    EXPECT_GT(width, table->wrapped_width(column)) << column;
                    EXPECT_LT(width, table->full_width(column)) << column;
                    break;
                case Columns::wrapped:
                    EXPECT_EQ(width, table->wrapped_width(column)) << column;
                    break;
            }
            for (int row = 0; row < 2; ++row)
                EXPECT_FALSE(table->text_is_cut(table->model()->index(row, column))) << row << "," << column;
        }
        const int text = header->sectionSize(3);
        EXPECT_EQ(text, c.room - others);
        if (c.columns == Columns::wrapped) {
            EXPECT_LT(text, readable_column_width);
        } else {
            // Rounding of the columns' shares gives the text column a pixel or two more.
            EXPECT_GE(text, readable_column_width);
            EXPECT_LE(text, c.columns == Columns::between ? readable_column_width + 3 : c.room);
        }
        EXPECT_EQ(table->shown_lines(), c.lines);
        EXPECT_EQ(table->rowHeight(0), table->row_height());
    }
}

TEST(ArchiveTables, FillKeepsTheOrderAndShowsNamesAsText) {
    std::unique_ptr<ArchiveTable> table(make_archive_table());
    EXPECT_TRUE(fill_sessions_table(
        table.get(), {
                         {"2024-05-01 18:07", "Aldra (Mistvale)", "Classic Era", "Died at level 12.", ""},
                         {"", "<img src=x>", "WoW Forever", "a & b", "2026-01-02 03:04:05"},
                         {"2023-01-01 00:00", "Whole account", "_retail_", "", "<b>then</b> \"now\""},
                     }));
    EXPECT_EQ(rows_of(table.get()),
              (std::vector<TableRow>{
                  {{"2024-05-01 18:07", "Aldra (Mistvale)", "Classic Era", "Died at level 12."}, ""},
                  {{"(no time saved)", "<img src=x>", "WoW Forever", "a & b"},
                   "<span>In Corvane Hub's archive since 2026-01-02 03:04:05</span>"},
                  {{"2023-01-01 00:00", "Whole account", "_retail_", ""},
                   "<span>In Corvane Hub's archive since &lt;b&gt;then&lt;/b&gt; &quot;now&quot;</span>"},
              }));

    // A shorter list leaves no row of the longer one behind, and an empty one empties the table.
    EXPECT_TRUE(fill_sessions_table(table.get(), {{"", "Bryn", "Classic Era", "x", ""}}));
    EXPECT_EQ(rows_of(table.get()), (std::vector<TableRow>{{{"(no time saved)", "Bryn", "Classic Era", "x"}, ""}}));
    EXPECT_TRUE(fill_sessions_table(table.get(), {}));
    EXPECT_EQ(table->model()->rowCount(), 0);
}

// Thousands of rows reach the view in one reset, not one change per cell; the same rows again
// reach it not at all, so the view keeps its selection and its place.
TEST(ArchiveTables, ALargeArchiveIsShownInOneResetAndNotAgainWhenUnchanged) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    ArchiveTable* table = make_archive_table(&page);
    layout->addWidget(table);
    page.resize(900, 500);
    page.show();
    QApplication::processEvents();

    std::vector<hub::ArchiveRow> rows;
    for (int i = 0; i < 2500; ++i)
        rows.push_back(archive_row("2024-05-01 21:14", "Bryn", "Played " + std::to_string(i) + " min."));
    QSignalSpy resets(table->model(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(table->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserts(table->model(), &QAbstractItemModel::rowsInserted);
    ASSERT_TRUE(fill_sessions_table(table, rows));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(inserts.count(), 0);
    ASSERT_EQ(table->model()->rowCount(), 2500);
    EXPECT_EQ(rows_of(table).back().cells[3], "Played 2499 min.");

    table->selectRow(1200);
    table->verticalScrollBar()->setValue(1100);
    QApplication::processEvents();
    EXPECT_FALSE(fill_sessions_table(table, rows));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(table->currentIndex().row(), 1200);
    EXPECT_EQ(table->verticalScrollBar()->value(), 1100);

    // One row more is a new archive.
    rows.insert(rows.begin(), archive_row("2024-05-02 08:00", "Cara", "Died."));
    EXPECT_TRUE(fill_sessions_table(table, rows));
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(table->model()->rowCount(), 2501);
}

// A text that needs more than the row's two lines ends cut short; its tool tip then gives the
// whole text (escaped) before the archived-since line. A text that fits keeps the plain tip.
TEST(ArchiveTables, ACutTextGivesItsWholeTextInTheToolTip) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    ArchiveTable* table = make_archive_table(&page);
    layout->addWidget(table);
    page.resize(420, 400);
    page.show();
    QApplication::processEvents();
    const std::string long_text =
        "killer <Defias Pillager>, note fled through the camp towards the tower and was caught on the bridge, "
        "map 1429, x 0.412500, y 0.663100, zone Westfall, sub The Jansen Stead, level 14, ...";
    const std::string since = "<span>In Corvane Hub's archive since 2026-01-02 03:04:05</span>";
    fill_sessions_table(table, {archive_row("2024-05-01 21:14", "Bryn", long_text, "2026-01-02 03:04:05"),
                                archive_row("2024-05-01 21:14", "Bryn", "Died.", "2026-01-02 03:04:05"),
                                archive_row("2024-05-01 21:14", "Bryn", long_text), archive_row("", "Bryn", "Died.")});
    QApplication::processEvents();
    const QAbstractItemModel* model = table->model();
    const std::string whole = "<span>" + QString::fromStdString(long_text).toHtmlEscaped().toStdString() + "</span>";

    EXPECT_TRUE(table->text_is_cut(model->index(0, 3)));
    EXPECT_EQ(table->tool_tip(model->index(0, 3)).toStdString(), whole + "<br>" + since);
    EXPECT_FALSE(table->text_is_cut(model->index(0, 0)));
    EXPECT_EQ(table->tool_tip(model->index(0, 0)).toStdString(), since);
    EXPECT_FALSE(table->text_is_cut(model->index(1, 3)));
    EXPECT_EQ(table->tool_tip(model->index(1, 3)).toStdString(), since);
    EXPECT_EQ(table->tool_tip(model->index(2, 3)).toStdString(), whole);
    EXPECT_EQ(table->tool_tip(model->index(3, 3)).toStdString(), "");

    // Wide enough, the same text fits and the tip is the stamp alone.
    page.resize(4000, 400);
    QApplication::processEvents();
    EXPECT_FALSE(table->text_is_cut(model->index(0, 3)));
    EXPECT_EQ(table->tool_tip(model->index(0, 3)).toStdString(), since);

    // What the view shows when the pointer rests on a cell.
    page.resize(420, 400);
    QApplication::processEvents();
    const QPoint at = table->visualRect(model->index(0, 3)).center();
    QHelpEvent help(QEvent::ToolTip, at, table->viewport()->mapToGlobal(at));
    QApplication::sendEvent(table->viewport(), &help);
    EXPECT_EQ(QToolTip::text().toStdString(), whole + "<br>" + since);
    QToolTip::hideText();
}

const std::string nothing_yet =
    "<b>Nothing is archived yet.</b><br>Corvane Zovor saves your Death Log and your Session Summary when you log "
    "out. Corvane Hub copies them here while its window is open.<br>This is Corvane Hub's own copy. It only grows, "
    "and the game's files are only read.";

const std::string last_look_open = "<br><span style='color:#9aa5b2;'>Last look: ";

class SessionsPageTest : public ::testing::Test {
protected:
    std::string label() const { return page->archive_label()->text().toStdString(); }

    test::PagesHub fixture;
    int look_again_calls = 0;
    std::unique_ptr<SessionsPage> page;

    void make_page() {
        page = std::make_unique<SessionsPage>(fixture.make_hub(), [this] { ++look_again_calls; });
    }
};

TEST_F(SessionsPageTest, TextsAndObjectNames) {
    make_page();
    QWidget* w = page->widget();
    EXPECT_EQ(w->objectName(), "page");
    EXPECT_EQ(w->findChild<QLabel*>("pageTitle")->text(), "Sessions and deaths");
    EXPECT_EQ(w->findChild<QLabel*>("pageLead")->text(),
              "Corvane Hub keeps its own copy of your Death Log and your Session Summaries, so nothing is lost when "
              "the game trims its lists. It only reads what the game saved, and only while this window is open.");
    auto* again = w->findChild<QPushButton*>("archiveAgain");
    ASSERT_EQ(again, page->look_again_button());
    EXPECT_EQ(again->text(), "Look again");
    EXPECT_EQ(w->findChild<QLabel*>("result"), page->archive_label());
    EXPECT_EQ(page->archive_label()->textFormat(), Qt::RichText);
    EXPECT_EQ(page->archive_label()->text(), "");
    std::vector<std::string> titles;
    for (const QLabel* title : w->findChildren<QLabel*>("cardTitle"))
        titles.push_back(title->text().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"Deaths", "Sessions"}));
    EXPECT_EQ(w->findChild<ArchiveTable*>("deathsTable"), page->deaths_table());
    EXPECT_EQ(w->findChild<ArchiveTable*>("sessionsTable"), page->sessions_table());
    // Named for those who cannot see the headings above them.
    EXPECT_EQ(page->deaths_table()->accessibleName(), "Deaths");
    EXPECT_EQ(page->sessions_table()->accessibleName(), "Sessions");

    again->click();
    again->click();
    EXPECT_EQ(look_again_calls, 2);
}

// Before any look only the archive's own text shows; after one, its headline follows.
TEST_F(SessionsPageTest, EmptyArchiveShowsOnlyItsTextAndTheLastLookOnceMade) {
    make_page();
    page->refresh(QString());
    EXPECT_EQ(label(), nothing_yet);
    EXPECT_EQ(page->deaths_table()->model()->rowCount(), 0);
    EXPECT_EQ(page->sessions_table()->model()->rowCount(), 0);

    const hub::ArchiveLookOutcome look = fixture.hub().refresh_archive();
    page->refresh(QString::fromStdString(look.text.headline));
    EXPECT_EQ(label(), nothing_yet + last_look_open + look.text.headline + "</span>");
    EXPECT_EQ(page->deaths_table()->model()->rowCount(), 0);
    EXPECT_EQ(page->sessions_table()->model()->rowCount(), 0);

    // The headline is text, not markup.
    page->refresh(QStringLiteral("<img src=x> & <a href='y'>"));
    EXPECT_EQ(label(), nothing_yet + last_look_open + "&lt;img src=x&gt; &amp; &lt;a href='y'&gt;</span>");
}

TEST_F(SessionsPageTest, DeathsAndSessionsNewestFirst) {
    fixture.character_file("_classic_era_", "ACCT1", "Mistvale", "Aldra", R"(CorvaneSuiteCharDB = {
    ["deathLog"] = { ["list"] = {
        { ["t"] = 1714586853, ["level"] = 12, ["zone"] = "Elwynn" },
        { ["level"] = 30, ["zone"] = "Duskwood" },
    } },
    ["sessionLog"] = {
        { ["id"] = "s1", ["start"] = 1714500000, ["at"] = 1714503600, ["xp"] = 1200 },
    },
}
)");
    // A character folder named like markup: the name is shown as it is, never as markup.
    fixture.character_file("_forever_", "ACCT1", "Ashbury", "<img src=x>", R"(CorvaneSuiteCharDB = {
    ["deathLog"] = { ["list"] = { { ["t"] = 1714600000, ["level"] = 5, ["zone"] = "<b>Stonehaven</b>" } } },
}
)");
    make_page();
    const hub::ArchiveLookOutcome look = fixture.hub().refresh_archive();
    ASSERT_TRUE(look.ok) << look.text.headline;
    ASSERT_EQ(look.deaths_added, 3);
    page->refresh(QString::fromStdString(look.text.headline));

    const std::string since = "<span>In Corvane Hub's archive since 2026-01-02 03:04:05</span>";
    EXPECT_EQ(
        rows_of(page->deaths_table()),
        (std::vector<TableRow>{
            {{"2024-05-01 21:46", "<img src=x> (Ashbury)", "WoW Forever", "Died at level 5 in <b>Stonehaven</b>."},
             since},
            {{"2024-05-01 18:07", "Aldra (Mistvale)", "Classic Era", "Died at level 12 in Elwynn."}, since},
            {{"(no time saved)", "Aldra (Mistvale)", "Classic Era", "Died at level 30 in Duskwood."}, since},
        }));
    EXPECT_EQ(rows_of(page->sessions_table()),
              (std::vector<TableRow>{
                  {{"2024-04-30 18:00", "Aldra (Mistvale)", "Classic Era", "Played 1 h 0 min. 1200 XP."}, since},
              }));
    EXPECT_EQ(label().rfind("<b>3 deaths and 1 session are kept in Corvane Hub's archive.</b><br>", 0), 0u) << label();
    EXPECT_NE(label().find(last_look_open + look.text.headline + "</span>"), std::string::npos) << label();
}

// The page is refreshed after every look, every minute while it is shown: an archive that did not
// change leaves the tables alone, and one that grew shows its new row at once.
TEST_F(SessionsPageTest, AnUnchangedArchiveIsNotShownAgain) {
    fixture.character_file("_forever_", "ACCT1", "Ashbury", "Cara", R"(CorvaneSuiteCharDB = {
    ["deathLog"] = { ["list"] = { { ["t"] = 1714600000, ["level"] = 5, ["zone"] = "Stonehaven" } } },
}
)");
    make_page();
    ASSERT_EQ(fixture.hub().refresh_archive().deaths_added, 1);
    page->refresh(QString());
    ASSERT_EQ(page->deaths_table()->model()->rowCount(), 1);
    QSignalSpy deaths_reset(page->deaths_table()->model(), &QAbstractItemModel::modelReset);
    QSignalSpy sessions_reset(page->sessions_table()->model(), &QAbstractItemModel::modelReset);

    const hub::ArchiveLookOutcome nothing_new = fixture.hub().refresh_archive();
    page->refresh(QString::fromStdString(nothing_new.text.headline));
    EXPECT_EQ(deaths_reset.count(), 0);
    EXPECT_EQ(sessions_reset.count(), 0);
    EXPECT_NE(label().find(nothing_new.text.headline), std::string::npos) << "the label follows every look";

    fixture.character_file("_forever_", "ACCT1", "Ashbury", "Cara", R"(CorvaneSuiteCharDB = {
    ["deathLog"] = { ["list"] = {
        { ["t"] = 1714600000, ["level"] = 5, ["zone"] = "Stonehaven" },
        { ["t"] = 1714700000, ["level"] = 6, ["zone"] = "Mistfen Marsh" },
    } },
}
)");
    ASSERT_EQ(fixture.hub().refresh_archive().deaths_added, 1);
    page->refresh(QString());
    EXPECT_EQ(deaths_reset.count(), 1);
    EXPECT_EQ(sessions_reset.count(), 0);
    ASSERT_EQ(page->deaths_table()->model()->rowCount(), 2);
    EXPECT_EQ(page->deaths_table()->model()->index(0, 3).data().toString(), "Died at level 6 in Mistfen Marsh.");
}

}  // namespace
}  // namespace hubui
