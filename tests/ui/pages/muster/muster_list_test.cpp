// The character list: sorting by a header click (numbers by their values, names without regard to
// case, the arrows in the header texts), the selection across refills and refreshes, and rows
// whose character the data does not hold.

#include <QHeaderView>

#include <algorithm>
#include <vector>

#include "hub/sheets/character_sheet.h"
#include "tests/ui/pages/muster/muster_page_fixture.h"
#include "ui/pages/muster/muster_cells.h"
#include "ui/theme/colors.h"

namespace hubui::mus {
namespace {

using test::MusterPageTest;

constexpr int name_column = 0;
constexpr int gold_column = 6;

void click_header(QTableWidget* table, int column) {
    QHeaderView* header = table->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
}

QString header_text(QTableWidget* table, int column) { return table->horizontalHeaderItem(column)->text(); }

std::vector<double> numbers_in(QTableWidget* table, int column) {
    std::vector<double> numbers;
    for (int r = 0; r < table->rowCount(); ++r) {
        const auto* item = dynamic_cast<const SortItem*>(table->item(r, column));
        EXPECT_TRUE(item != nullptr && item->has_number()) << r;
        if (item != nullptr) numbers.push_back(item->number());
    }
    return numbers;
}

TEST_F(MusterPageTest, GoldSortsByCopperUpThenDownThenUpAgain) {
    shown_page();
    const struct {
        QString header;
        bool descending;
    } clicks[] = {{"Gold \u25B2", false}, {"Gold \u25BC", true}, {"Gold \u25B2", false}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.header.toStdString());
        click_header(list(), gold_column);
        EXPECT_EQ(header_text(list(), gold_column), click.header);
        EXPECT_EQ(header_text(list(), name_column), "Name");
        std::vector<double> copper = numbers_in(list(), gold_column);
        ASSERT_EQ(copper.size(), 12u);
        if (click.descending) std::reverse(copper.begin(), copper.end());
        EXPECT_TRUE(std::is_sorted(copper.begin(), copper.end()));
    }
    // By copper, not by text ("10c" would come after "1,000g" as text): characters without saved
    // gold ("\u2014", -1) first, then Mailer's 10c and Eve's 77c, Brom's 1,000g last.
    const QStringList gold = column(list(), gold_column);
    const QString dash = QString::fromUtf8("\u2014");
    EXPECT_EQ(gold.mid(0, 5), (QStringList{dash, dash, dash, "10c", "77c"}));
    EXPECT_EQ(gold.back(), "1,000g");
    EXPECT_EQ(list()->item(list()->rowCount() - 1, name_column)->text(), "Brom");

    // Another column starts up again, and the Gold header loses its arrow.
    click_header(list(), name_column);
    EXPECT_EQ(header_text(list(), name_column), "Name \u25B2");
    EXPECT_EQ(header_text(list(), gold_column), "Gold");
}

TEST_F(MusterPageTest, ASortShowsTheOrderARefillWouldWhateverTheSortBefore) {
    shown_page();
    // Realm ranks many rows equal: they keep the list's own order, not the order of the Gold
    // sort before.
    click_header(list(), gold_column);
    click_header(list(), gold_column);
    click_header(list(), 1);
    const QStringList sorted = column(list(), name_column);
    // A picker chosen and put back fills the list again, sorted by Realm.
    choose("musGame", "Classic");
    choose("musGame", "Every game");
    EXPECT_EQ(header_text(list(), 1), "Realm \u25B2");
    EXPECT_EQ(column(list(), name_column), sorted);
    click_header(list(), 1);
    const QStringList down = column(list(), name_column);
    choose("musGame", "Classic");
    choose("musGame", "Every game");
    EXPECT_EQ(header_text(list(), 1), "Realm \u25BC");
    EXPECT_EQ(column(list(), name_column), down);
}

TEST_F(MusterPageTest, NameSortsWithoutRegardToCase) {
    shown_page();
    click_header(list(), name_column);
    const QStringList names = column(list(), name_column);
    // "bob" between "Alice" and "Brom", where bytewise it would come after every capital.
    EXPECT_EQ(names.indexOf("bob"), names.indexOf("Alice") + 1);
    EXPECT_EQ(names.indexOf("Brom"), names.indexOf("bob") + 1);
    QStringList sorted = names;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, sorted);
}

TEST_F(MusterPageTest, TheSortAndTheSelectionSurviveAPickerChoice) {
    MusterPage& p = shown_page();
    click_header(list(), gold_column);
    click_header(list(), gold_column);
    select("Aldra");
    // Both games have an Aldra on Mistvale; the selected one is the Classic character.
    const lw::CharacterId chosen = p.selected_key();
    ASSERT_EQ(chosen.name, "Aldra");
    choose("musFaction", "Alliance");
    EXPECT_EQ(header_text(list(), gold_column), "Gold \u25BC");
    std::vector<double> copper = numbers_in(list(), gold_column);
    EXPECT_TRUE(std::is_sorted(copper.rbegin(), copper.rend()));
    EXPECT_EQ(p.selected_key(), chosen);
    const int row = list()->selectionModel()->selectedRows().front().row();
    EXPECT_EQ(list()->item(row, name_column)->text(), "Aldra");
    EXPECT_EQ(list()->item(row, 2)->text(), chosen.flavor == "_classic_era_" ? "Classic" : "WoW Forever");

    // A choice that leaves the selected character out selects the first row.
    choose("musFaction", "Horde");
    EXPECT_EQ(list()->selectionModel()->selectedRows().front().row(), 0);
    EXPECT_EQ(p.selected_key().name, list()->item(0, name_column)->text().toStdString());
}

TEST_F(MusterPageTest, CellsCarryTheCharacterAndMarkWhatWasNeverSaved) {
    MusterPage& p = shown_page();
    const int dax = row_named("Dax");
    ASSERT_GE(dax, 0);
    for (int c = 0; c < list()->columnCount(); ++c) {
        const std::uint64_t index = list()->item(dax, c)->data(character_index_role).toULongLong();
        ASSERT_LT(index, p.data().characters.size());
        EXPECT_EQ(p.data().characters[index].id.name, "Dax");
    }
    // Dax saved no level, gold or played time: the cells say so in the soft colour.
    for (const int c : {4, 6, 7}) {
        QTableWidgetItem* item = list()->item(dax, c);
        EXPECT_EQ(item->text(), QString::fromUtf8("\u2014")) << c;
        EXPECT_EQ(item->toolTip(), "Not saved yet");
        EXPECT_EQ(item->foreground().color(), theme::inkSoft);
    }
    // The class cell in the class's colour: a priest's white.
    EXPECT_EQ(list()->item(dax, 3)->foreground().color(), QColor(255, 255, 255));
    EXPECT_EQ(list()->item(row_named("Alice"), 3)->foreground().color(), QColor(64, 199, 235));
}

// The widths the page measures once per fill are those of a header that sizes every section to
// its contents.
void expect_widths_as_contents(QTableWidget* table, int stretched) {
    SCOPED_TRACE(table->objectName().toStdString());
    ASSERT_GT(table->rowCount(), 0);
    QHeaderView* header = table->horizontalHeader();
    const int last = table->columnCount() - 1;
    std::vector<int> measured;
    for (int c = 0; c < table->columnCount(); ++c) {
        EXPECT_EQ(header->sectionResizeMode(c), c == stretched ? QHeaderView::Stretch : QHeaderView::Fixed) << c;
        measured.push_back(header->sectionSize(c));
    }
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int c = 0; c < table->columnCount(); ++c) {
        if (c == stretched || (c == last && header->stretchLastSection())) continue;
        EXPECT_EQ(measured[static_cast<std::size_t>(c)], header->sectionSize(c)) << c;
    }
}

TEST_F(MusterPageTest, EachFillSizesTheColumnsToTheirContents) {
    MusterPage& p = shown_page();
    // Sorted, so the header's own text carries an arrow.
    QTest::mouseClick(list()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(list()->horizontalHeader()->sectionViewportPosition(gold_column) + 4, 5));
    expect_widths_as_contents(list(), -1);
    select("Alice");
    click_tab(hub::sheet_gear_number);
    expect_widths_as_contents(p.section_table(), 1);
    click_tab(hub::sheet_professions_number);
    expect_widths_as_contents(p.section_table(), 0);
    search_for("cloth");
    expect_widths_as_contents(p.found_table(), 0);
}

TEST_F(MusterPageTest, ARowNamingACharacterTheDataDoesNotHoldShowsNoSheet) {
    MusterPage& p = shown_page();
    select("Alice");
    ASSERT_EQ(p.selected_key().name, "Alice");
    const int row = row_named("Brom");
    list()->item(row, name_column)->setData(character_index_role, QVariant::fromValue<qulonglong>(999));
    list()->selectRow(row);
    EXPECT_TRUE(p.selected_key().name.empty());
    EXPECT_TRUE(child<QLabel>("musName")->isHidden());
    EXPECT_FALSE(p.section_table()->isVisible());
}

}  // namespace
}  // namespace hubui::mus
