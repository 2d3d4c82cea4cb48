// "Who has it?": the search box over bags, bank, worn gear and mail, its holders' table, and the
// way back to a character's sheet.

#include <QPushButton>
#include <QStackedWidget>

#include "hub/account/account_texts.h"
#include "tests/ui/pages/muster/muster_page_fixture.h"
#include "ui/pages/muster/muster_cells.h"

namespace hubui::mus {
namespace {

using test::MusterPageTest;

int found_row(QTableWidget* table, const QString& label) {
    for (int r = 0; r < table->rowCount(); ++r) {
        if (table->item(r, 0)->text() == label) return r;
    }
    return -1;
}

// As a mouse does it: press, release, then the second press that the system reports as a double
// click, and its release.
void double_click(QTableWidget* table, int row, int column) {
    const QPoint at = table->visualItemRect(table->item(row, column)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, at);
}

QStringList row_texts(QTableWidget* table, int row) {
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts << table->item(row, c)->text();
    return texts;
}

TEST_F(MusterPageTest, BlanksInTheSearchBoxShowTheCharacter) {
    MusterPage& p = shown_page();
    search_for("   ");
    EXPECT_EQ(p.details_stack()->currentIndex(), 0);
    EXPECT_FALSE(child<QLabel>("musName")->isHidden());
}

TEST_F(MusterPageTest, AnItemIdListsEveryHolderWithTheirPlaces) {
    MusterPage& p = shown_page();
    // Stormcaller Blade: Alice keeps one in the bank and wears one; Mailer has two only in the mail.
    search_for("19019");
    EXPECT_EQ(p.details_stack()->currentIndex(), 1);
    EXPECT_EQ(text_of("musFoundHead"), "4 Stormcaller Blade on 2 characters");
    EXPECT_EQ(text_of("musFoundNote"), QString::fromStdString(hub::muster_empty_text::search_as_of_note()));
    EXPECT_FALSE(child<QLabel>("musFoundNote")->isHidden());
    QTableWidget* found = p.found_table();
    EXPECT_TRUE(found->isVisible());
    ASSERT_EQ(found->rowCount(), 2);
    const int mailer = found_row(found, "Mailer (Ashbury)");
    ASSERT_GE(mailer, 0);
    EXPECT_EQ(row_texts(found, mailer), (QStringList{"Mailer (Ashbury)", "WoW Forever", "", "", "", "2", "2"}));
    const int alice = found_row(found, "Alice (Ashbury)");
    ASSERT_GE(alice, 0);
    EXPECT_EQ(row_texts(found, alice), (QStringList{"Alice (Ashbury)", "WoW Forever", "", "1", "1", "", "2"}));
    // The holder's class colour on the name; every cell names the holder.
    EXPECT_EQ(found->item(alice, 0)->foreground().color(), QColor(64, 199, 235));
    for (int c = 0; c < found->columnCount(); ++c) {
        const std::uint64_t index = found->item(mailer, c)->data(character_index_role).toULongLong();
        ASSERT_LT(index, p.data().characters.size());
        EXPECT_EQ(p.data().characters[index].id.name, "Mailer");
    }
}

TEST_F(MusterPageTest, APartOfANameFindsSeveralItemsAndNamesThem) {
    MusterPage& p = shown_page();
    search_for("cloth");
    // The head names the items the search matched, in the order the search gives them.
    EXPECT_EQ(text_of("musFoundHead").toStdString(),
              "244 items matching \"cloth\" on 3 characters: Linen Cloth, Wool Cloth, Silk Cloth");
    EXPECT_EQ(p.found_table()->rowCount(), 3);
    search_for("2589");
    EXPECT_FALSE(text_of("musFoundHead").contains(":")) << "one item is named in the head itself";
}

TEST_F(MusterPageTest, ASearchThatFindsNothingShowsNoTable) {
    MusterPage& p = shown_page();
    search_for("Nothing Like This");
    EXPECT_EQ(p.details_stack()->currentIndex(), 1);
    EXPECT_EQ(text_of("musFoundHead"), QString::fromStdString(hub::no_holder_text("Nothing Like This")));
    EXPECT_FALSE(p.found_table()->isVisible());
    EXPECT_TRUE(child<QLabel>("musFoundNote")->isHidden());
}

TEST_F(MusterPageTest, DoubleClickingAHolderOpensThatCharactersSheet) {
    MusterPage& p = shown_page();
    choose("musGame", "Classic");
    choose("musFaction", "Horde");
    search_for("19019");
    // The table is laid out once the event loop has run.
    QCoreApplication::processEvents();
    QTableWidget* found = p.found_table();
    const int mailer = found_row(found, "Mailer (Ashbury)");
    ASSERT_GE(mailer, 0);
    double_click(found, mailer, 2);

    // The pickers back on every character, the list showing the holder selected, the search box
    // cleared and the sheet in view.
    for (const char* picker : {"musGame", "musRealm", "musFaction"})
        EXPECT_EQ(child<QComboBox>(picker)->currentIndex(), 0) << picker;
    EXPECT_EQ(list()->rowCount(), 12);
    EXPECT_EQ(p.selected_key().name, "Mailer");
    const int row = list()->selectionModel()->selectedRows().front().row();
    EXPECT_EQ(list()->item(row, 0)->text(), "Mailer");
    EXPECT_TRUE(p.search_box()->text().isEmpty());
    EXPECT_EQ(p.details_stack()->currentIndex(), 0);
    EXPECT_EQ(text_of("musName"), "Mailer (Ashbury)");
}

TEST_F(MusterPageTest, BackToTheCharacterClearsTheSearch) {
    MusterPage& p = shown_page();
    select("Cara");
    search_for("2589");
    ASSERT_EQ(p.details_stack()->currentIndex(), 1);
    auto* back = [&] {
        for (QPushButton* button : p.findChildren<QPushButton*>()) {
            if (button->text() == "Back to the character") return button;
        }
        return static_cast<QPushButton*>(nullptr);
    }();
    ASSERT_NE(back, nullptr);
    back->click();
    EXPECT_TRUE(p.search_box()->text().isEmpty());
    EXPECT_EQ(p.details_stack()->currentIndex(), 0);
    EXPECT_EQ(text_of("musName"), "Cara (Ashbury)");
}

TEST_F(MusterPageTest, AHolderTheDataDoesNotHoldOpensNothing) {
    MusterPage& p = shown_page();
    select("Cara");
    search_for("19019");
    QTableWidget* found = p.found_table();
    found->item(0, 0)->setData(character_index_role, QVariant::fromValue<qulonglong>(p.data().characters.size()));
    QCoreApplication::processEvents();
    double_click(found, 0, 1);
    EXPECT_EQ(p.selected_key().name, "Cara");
    EXPECT_EQ(p.search_box()->text(), "19019");
    EXPECT_EQ(p.details_stack()->currentIndex(), 1);
}

}  // namespace
}  // namespace hubui::mus
