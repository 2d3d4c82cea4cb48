// The character sheet under the list: the name and info lines, the nine tabs with their tables
// as the character sheet builds them, item names in their quality's colour, share bars on the
// last cell, the gold chart, and the texts of sections without rows.

#include <QHeaderView>
#include <QStackedWidget>

#include "hub/account/account_texts.h"
#include "hub/sheets/character_sheet.h"
#include "tests/ui/pages/muster/muster_page_fixture.h"
#include "ui/pages/muster/gold_chart.h"
#include "ui/pages/muster/muster_cells.h"

namespace hubui::mus {
namespace {

using test::MusterPageTest;

QString utf8(const std::string& text) { return QString::fromStdString(text); }

// The sheet the page shows for the selected character, built again here.
hub::CharacterSheet sheet_of(const MusterPage& p) {
    for (std::size_t i = 0; i < p.data().characters.size(); ++i) {
        if (p.data().characters[i].id == p.selected_key())
            return hub::build_character_sheet(p.data(), i, hub::test::fixture_now);
    }
    return {};
}

TEST_F(MusterPageTest, EveryTabShowsItsSectionAsTheSheetBuildsIt) {
    MusterPage& p = shown_page();
    select("Alice");
    EXPECT_EQ(text_of("musName"), "Alice (Ashbury)");
    // The class colour of a mage, as the name label's own sheet.
    EXPECT_EQ(child<QLabel>("musName")->styleSheet(), "color: #40c7eb;");
    EXPECT_EQ(text_of("musInfo"),
              "Level 60 Human Mage \u00B7 Alliance \u00B7 WoW Forever. Last seen 1 day ago in Stonehaven, The Market.");
    const hub::CharacterSheet sheet = sheet_of(p);
    ASSERT_EQ(sheet.sections.size(), 9u);
    for (int tab = 0; tab < hub::sheet_section_count; ++tab) {
        const hub::SheetSection& section = sheet.sections[static_cast<std::size_t>(tab)];
        SCOPED_TRACE(section.title);
        click_tab(tab);
        EXPECT_EQ(p.current_tab(), tab);
        EXPECT_TRUE(p.tab_buttons()->button(tab)->isChecked());
        const QString fresh = utf8(section.note + (section.summary.empty() ? "" : " " + section.summary));
        EXPECT_EQ(text_of("musFresh"), fresh);
        EXPECT_EQ(child<QLabel>("musFresh")->isVisible(), !fresh.isEmpty());
        if (section.rows.empty()) {
            EXPECT_EQ(p.section_stack()->currentIndex(), 1);
            EXPECT_EQ(text_of("musEmpty"), utf8(section.empty_text));
            continue;
        }
        EXPECT_EQ(p.section_stack()->currentIndex(), 0);
        QTableWidget* table = p.section_table();
        ASSERT_EQ(table->columnCount(), static_cast<int>(section.columns.size()));
        ASSERT_EQ(table->rowCount(), static_cast<int>(section.rows.size()));
        for (std::size_t c = 0; c < section.columns.size(); ++c)
            EXPECT_EQ(table->horizontalHeaderItem(static_cast<int>(c))->text(), utf8(section.columns[c]));
        const int item_column = section.key == "gear" ? 1 : 0;
        for (std::size_t r = 0; r < section.rows.size(); ++r) {
            const hub::SheetRow& row = section.rows[r];
            for (std::size_t c = 0; c < section.columns.size(); ++c) {
                const QTableWidgetItem* item = table->item(static_cast<int>(r), static_cast<int>(c));
                ASSERT_NE(item, nullptr);
                EXPECT_EQ(item->text(), utf8(row.cells[c]));
                // The share only on the last cell, so the bar is drawn under that one.
                const double share = c + 1 == section.columns.size() ? row.fraction : -1.0;
                EXPECT_EQ(item->data(share_role).toDouble(), share);
            }
        }
        for (int c = 0; c < table->columnCount(); ++c) {
            EXPECT_EQ(table->horizontalHeader()->sectionResizeMode(c),
                      c == item_column ? QHeaderView::Stretch : QHeaderView::Fixed);
        }
        EXPECT_EQ(table->accessibleName(), utf8(section.title));
        EXPECT_EQ(p.gold_chart()->isVisible(), section.points.size() >= 2);
    }
}

TEST_F(MusterPageTest, ItemNamesTakeTheirQualitysColourInTheItemColumn) {
    MusterPage& p = shown_page();
    select("Alice");
    const struct {
        int tab;
        int row;
        int column;
        QString text;
        QColor colour;  // invalid: the table's own colour
    } cells[] = {
        {hub::sheet_bags_number, 0, 0, "Linen Cloth", QColor()},           // common
        {hub::sheet_bags_number, 1, 0, "Silk Cloth", QColor(31, 255, 0)},  // uncommon
        {hub::sheet_bags_number, 1, 1, "3", QColor()},
        {hub::sheet_bank_number, 1, 0, "Stormcaller Blade", QColor(163, 54, 237)},
        // Worn gear names its item in the second column; the slot keeps the plain colour.
        {hub::sheet_gear_number, 0, 0, "Head", QColor()},
        {hub::sheet_gear_number, 0, 1, "Stormcaller Blade", QColor(163, 54, 237)},
        {hub::sheet_gear_number, 1, 1, "Copper Band", QColor(31, 255, 0)},
        // A row that is no item is never coloured.
        {hub::sheet_gold_number, 0, 0, "today", QColor()},
    };
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.text.toStdString());
        click_tab(cell.tab);
        const QTableWidgetItem* item = p.section_table()->item(cell.row, cell.column);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), cell.text);
        const QVariant foreground = item->data(Qt::ForegroundRole);
        if (cell.colour.isValid()) {
            EXPECT_EQ(foreground.value<QBrush>().color(), cell.colour);
        } else {
            EXPECT_FALSE(foreground.isValid());
        }
    }
    // The markup-named druid's rare ring: blue.
    select(test::markup_name);
    click_tab(hub::sheet_bags_number);
    EXPECT_EQ(p.section_table()->item(0, 0)->foreground().color(), QColor(0, 112, 222));
}

TEST_F(MusterPageTest, TheGoldTabDrawsTheHistoryInDaysAsSeconds) {
    MusterPage& p = shown_page();
    select("Alice");
    click_tab(hub::sheet_gold_number);
    EXPECT_TRUE(p.gold_chart()->isVisible());
    EXPECT_EQ(p.gold_chart()->points(),
              (std::vector<GoldChart::Point>{
                  {19675LL * 86400, 1000000}, {19676LL * 86400, 1200000}, {19677LL * 86400, 1234567}}));
    // Bob's gold was saved, his history not: the section's own text, and no chart.
    select("bob");
    EXPECT_EQ(p.current_tab(), hub::sheet_gold_number) << "the tab stays as the character changes";
    EXPECT_EQ(p.section_stack()->currentIndex(), 1);
    EXPECT_EQ(text_of("musEmpty"), utf8(hub::muster_empty_text::no_gold_history()));
}

TEST_F(MusterPageTest, SectionsWithoutRowsShowTheirOwnText) {
    MusterPage& p = shown_page();
    const struct {
        std::string_view name;
        int tab;
        std::string text;
    } cases[] = {
        {"Cara", hub::sheet_bank_number, hub::muster_empty_text::bank_never_seen()},
        {"Eve", hub::sheet_bags_number, hub::muster_empty_text::bags_never_saved()},
        {"Eve", hub::sheet_mail_number, hub::muster_empty_text::mail_never_saved()},
        {"Nameless-Realm", hub::sheet_gear_number, hub::muster_empty_text::character_without_details()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        select(c.name);
        click_tab(c.tab);
        EXPECT_EQ(p.section_stack()->currentIndex(), 1);
        EXPECT_EQ(text_of("musEmpty"), utf8(c.text));
        EXPECT_FALSE(p.gold_chart()->isVisible());
    }
}

}  // namespace
}  // namespace hubui::mus
