#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "tests/ui/window/pages/pages_hub.h"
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

std::vector<TableRow> rows_of(const QTableWidget* table) {
    std::vector<TableRow> rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        TableRow row;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem* item = table->item(r, c);
            if (item == nullptr) {
                row.cells.push_back("(no item)");
                continue;
            }
            row.cells.push_back(item->text().toStdString());
            EXPECT_FALSE(item->flags() & Qt::ItemIsEditable) << r << "," << c;
            if (c == 0) {
                row.tip = item->toolTip().toStdString();
            } else {
                EXPECT_EQ(item->toolTip().toStdString(), row.tip) << r << "," << c;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(ArchiveTables, MadeReadOnlyWithTheTextColumnStretching) {
    QTableWidget* table = make_archive_table();
    ASSERT_EQ(table->columnCount(), 4);
    const char* headers[] = {"When", "Who", "Game", "What"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(table->horizontalHeaderItem(c)->text(), headers[c]);
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(table->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(table->wordWrap());
    EXPECT_TRUE(table->verticalHeader()->isHidden());
    // Rows that come later take the height of their wrapped text.
    fill_sessions_table(table, {{"", "", "", "", ""}, {"", "", "", "", ""}});
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(table->verticalHeader()->sectionResizeMode(r), QHeaderView::ResizeToContents) << r;
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(table->horizontalHeader()->sectionResizeMode(c), QHeaderView::ResizeToContents) << c;
    EXPECT_EQ(table->horizontalHeader()->sectionResizeMode(3), QHeaderView::Stretch);
    delete table;
}

// In a window at its narrowest the text column keeps a readable width: the table scrolls sideways
// itself instead of breaking the text into fragments, and never makes the page wider.
TEST(ArchiveTables, TextColumnStaysReadableInANarrowPage) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    QTableWidget* table = make_archive_table(&page);
    layout->addWidget(table);
    fill_sessions_table(table, {{"2024-05-01 21:14", "Alice-Ashbury", "WoW Forever",
                                 "Died to Hogger at level 11 in Elwynn Forest while fleeing from the camp", ""}});
    page.resize(300, 400);
    page.show();
    QApplication::processEvents();
    QApplication::processEvents();
    const QHeaderView* header = table->horizontalHeader();
    int others = 0;
    for (int c = 0; c < 3; ++c) {
        EXPECT_GT(header->sectionSize(c), 0) << c;
        others += header->sectionSize(c);
    }
    EXPECT_GT(others + readable_column_width, table->viewport()->width());
    EXPECT_LE(table->width(), 300);
    EXPECT_GE(header->sectionSize(3), readable_column_width);
    EXPECT_GT(table->horizontalScrollBar()->maximum(), 0);
}

TEST(ArchiveTables, FillKeepsTheOrderAndShowsNamesAsText) {
    QTableWidget* table = make_archive_table();
    fill_sessions_table(table, {
                                   {"2024-05-01 18:07", "Aldra (Mistvale)", "Classic Era", "Died at level 12.", ""},
                                   {"", "<img src=x>", "WoW Forever", "a & b", "2026-01-02 03:04:05"},
                                   {"2023-01-01 00:00", "Whole account", "_retail_", "", "<b>then</b> \"now\""},
                               });
    EXPECT_EQ(rows_of(table),
              (std::vector<TableRow>{
                  {{"2024-05-01 18:07", "Aldra (Mistvale)", "Classic Era", "Died at level 12."}, ""},
                  {{"(no time saved)", "<img src=x>", "WoW Forever", "a & b"},
                   "<span>In Corvane Hub's archive since 2026-01-02 03:04:05</span>"},
                  {{"2023-01-01 00:00", "Whole account", "_retail_", ""},
                   "<span>In Corvane Hub's archive since &lt;b&gt;then&lt;/b&gt; &quot;now&quot;</span>"},
              }));

    // A shorter list leaves no row of the longer one behind, and an empty one empties the table.
    fill_sessions_table(table, {{"", "Bryn", "Classic Era", "x", ""}});
    EXPECT_EQ(rows_of(table), (std::vector<TableRow>{{{"(no time saved)", "Bryn", "Classic Era", "x"}, ""}}));
    fill_sessions_table(table, {});
    EXPECT_EQ(table->rowCount(), 0);
    delete table;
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
    EXPECT_EQ(w->findChild<QTableWidget*>("deathsTable"), page->deaths_table());
    EXPECT_EQ(w->findChild<QTableWidget*>("sessionsTable"), page->sessions_table());

    again->click();
    again->click();
    EXPECT_EQ(look_again_calls, 2);
}

// Before any look only the archive's own text shows; after one, its headline follows.
TEST_F(SessionsPageTest, EmptyArchiveShowsOnlyItsTextAndTheLastLookOnceMade) {
    make_page();
    page->refresh(QString());
    EXPECT_EQ(label(), nothing_yet);
    EXPECT_EQ(page->deaths_table()->rowCount(), 0);
    EXPECT_EQ(page->sessions_table()->rowCount(), 0);

    const hub::ArchiveLookOutcome look = fixture.hub().refresh_archive();
    page->refresh(QString::fromStdString(look.text.headline));
    EXPECT_EQ(label(), nothing_yet + last_look_open + look.text.headline + "</span>");
    EXPECT_EQ(page->deaths_table()->rowCount(), 0);
    EXPECT_EQ(page->sessions_table()->rowCount(), 0);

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

}  // namespace
}  // namespace hubui
