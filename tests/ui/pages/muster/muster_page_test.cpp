// The muster page as a player first meets it: its widgets before the first read, the list, totals
// and pickers after it, what the pickers let through, the texts for no game and no character, and
// saved names that look like markup shown as they are.

#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>

#include <filesystem>

#include "hub/account/account_texts.h"
#include "tests/ui/pages/muster/muster_page_fixture.h"
#include "ui/pages/muster/gold_chart.h"

namespace hubui::mus {
namespace {

using test::MusterPageTest;

// The hub's texts are UTF-8 in std::string and the widgets hold QString. fromStdString decodes the
// UTF-8, so dashes and other non-ASCII characters compare correctly.
QString utf8(const std::string& text) { return QString::fromStdString(text); }

// Every column needs a header item, since horizontalHeaderItem() gives null for a section that has
// none.
QStringList headers_of(QTableWidget* table) {
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts << table->horizontalHeaderItem(c)->text();
    return texts;
}

// Uses page() and not shown_page(), which would show the page and wait for its read. Visibility is
// checked with isHidden(), because no child of a page that was never shown is visible.
TEST_F(MusterPageTest, BeforeTheFirstReadThePageSaysItIsReading) {
    MusterPage& p = page();
    EXPECT_EQ(p.objectName(), "musterPage");
    EXPECT_EQ(text_of("pageTitle"), "Muster");
    EXPECT_EQ(text_of("pageLead"),
              utf8(hub::muster_empty_text::muster_introduction() + " " + hub::muster_empty_text::newer_details_note()));
    EXPECT_EQ(child<QLabel>("musNothing")->text(), "Reading the saved files...");
    EXPECT_TRUE(child<QLabel>("musTotals")->isHidden());
    EXPECT_TRUE(child<QLabel>("musTotalLines")->isHidden());
    EXPECT_EQ(child<QLineEdit>("musSearch")->placeholderText(), utf8(hub::muster_empty_text::search_prompt()));
    EXPECT_EQ(child<QLineEdit>("musSearch")->minimumWidth(), 330);
    EXPECT_TRUE(child<QLineEdit>("musSearch")->isClearButtonEnabled());
    EXPECT_EQ(headers_of(list()),
              (QStringList{"Name", "Realm", "Game", "Class", "Level", "Faction", "Gold", "Played", "Last seen"}));
    EXPECT_EQ(headers_of(p.found_table()), (QStringList{"Character", "Game", "Bags", "Bank", "Worn", "Mail", "Total"}));
    QStringList tabs;
    // buttons() lists the tabs in the order they joined the group, whereas button(0) below looks
    // one up by its id.
    for (QAbstractButton* button : p.tab_buttons()->buttons())
        tabs << button->text();
    EXPECT_EQ(tabs, (QStringList{"Bags", "Bank", "Gear", "Gold", "Professions", "Other skills", "Reputation",
                                 "Played time", "Mail"}));
    EXPECT_TRUE(p.tab_buttons()->button(0)->isChecked());
    EXPECT_EQ(p.gold_chart()->objectName(), "musGoldChart");
    EXPECT_EQ(p.gold_chart()->width(), 260);
    auto* body = p.findChild<QSplitter*>("musBody");
    // Asserted here, because the lines after it use the pointer and a null one would crash the
    // whole test program.
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->orientation(), Qt::Vertical);
    EXPECT_EQ(body->handleWidth(), 8);
    EXPECT_FALSE(body->childrenCollapsible());
    // Built without reading anything; nothing is read before the page is shown.
    EXPECT_FALSE(p.reading());
    // The hub's scan ran on the same counting file system when page() built the hub, and the count
    // is not reset in between, so zero covers the scan as well as the page.
    EXPECT_EQ(fs.calls(lw::test::FsOp::stat), 0);
    // Labels never read saved texts as markup.
    for (QLabel* label : p.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}

// The page is shown by hand so that the state between show() and the end of the read can be
// checked. shown_page() would already have waited.
TEST_F(MusterPageTest, TheFirstShowReadsEveryAccountAndShowsTheList) {
    MusterPage& p = page();
    p.show();
    // The read runs on the page's runner; the page answers meanwhile.
    EXPECT_TRUE(p.reading());
    // This has to come before settled(), which runs the event loop until the read is over and its
    // result is shown.
    EXPECT_EQ(text_of("musStatus"), "Reading the saved files...");
    ASSERT_TRUE(settled());

    // Twelve characters over three account files of both games; the file cut short is left out
    // and the status line says so.
    EXPECT_EQ(p.data().characters.size(), 12u);
    EXPECT_EQ(text_of("musStatus"), "1 saved file could not be read and was left out.");
    EXPECT_EQ(list()->rowCount(), 12);
    // Index 0 is the view with the list. Index 1 is the one that tells why there is nothing to
    // list, as the test without characters checks.
    EXPECT_EQ(p.main_stack()->currentIndex(), 0);
    // WoW Forever first, by realm (none first), a realm's highest level first.
    EXPECT_EQ(column(list(), 0).mid(0, 4), (QStringList{"Fen", "Nameless-Realm", "Eve", "Alice"}));
    EXPECT_EQ(list()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(list()->selectionModel()->selectedRows().front().row(), 0);
    // A character without a realm is headed by the bare name, where others read like "Cara
    // (Ashbury)".
    EXPECT_EQ(text_of("musName"), "Fen");

    EXPECT_FALSE(child<QLabel>("musTotals")->isHidden());
    EXPECT_TRUE(text_of("musTotals").startsWith("Gold on all characters: ")) << text_of("musTotals").toStdString();
    const QString lines = text_of("musTotalLines");
    // Only the plain blanks between two lines allow a wrap. Within a line they are no-break spaces
    // (U+00A0), which is why the next search has to spell them out.
    EXPECT_TRUE(lines.contains(QStringLiteral("    "))) << "plain blanks between the lines";
    EXPECT_TRUE(lines.contains(QStringLiteral("Classic\u00A0\u00B7\u00A0Mistvale"))) << lines.toStdString();

    QComboBox* game = child<QComboBox>("musGame");
    // "Every game" and the two games that have characters.
    EXPECT_EQ(game->count(), 3);
    EXPECT_EQ(game->itemText(0), "Every game");
    EXPECT_EQ(child<QComboBox>("musRealm")->itemText(0), "Every realm");
    EXPECT_EQ(child<QComboBox>("musFaction")->itemText(0), "Every faction");
    for (const char* input : {"musGame", "musRealm", "musFaction", "musSearch"})
        EXPECT_TRUE(child<QWidget>(input)->isEnabled()) << input;
}

TEST_F(MusterPageTest, AReadSkippedBecauseNothingChangedStillSaysWhichFilesWereLeftOut) {
    MusterPage& p = shown_page();
    const QString left_out = "1 saved file could not be read and was left out.";
    ASSERT_EQ(text_of("musStatus"), left_out);
    // Hiding and showing the page starts another read, this time over unchanged files.
    p.hide();
    p.show();
    // Without this check the last one would prove little: the status line has to change first, so
    // that the note about the left out file is seen to be written again and not merely left
    // standing.
    EXPECT_EQ(text_of("musStatus"), "Reading the saved files...");
    ASSERT_TRUE(settled());
    EXPECT_EQ(text_of("musStatus"), left_out);
}

// The cases run in order on one page, and each choice adds to those before it. "Stone's Reach"
// narrows the Classic characters to Brom, "Every realm" brings Aldra back, and "Horde" applies
// once game and realm are both open again.
TEST_F(MusterPageTest, ThePickersChooseWhichCharactersTheListShows) {
    shown_page();
    const struct {
        const char* picker;
        QString label;
        // Left empty, the names are not compared after that choice. It does not mean that the list
        // should be empty.
        QStringList names;
    } cases[] = {
        {"musGame", "Classic", {"Brom", "Aldra"}},
        {"musRealm", "Stone's Reach", {"Brom"}},
        {"musRealm", "Every realm", {"Brom", "Aldra"}},
        {"musGame", "Every game", {}},
        {"musFaction", "Horde", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        choose(c.picker, c.label);
        if (!c.names.isEmpty()) {
            // Both sides are sorted, since this test is about who is listed and not in which
            // order.
            QStringList names = column(list(), 0);
            names.sort();
            QStringList expected = c.names;
            expected.sort();
            EXPECT_EQ(names, expected);
        }
    }
    // Every game, every realm, the Horde only.
    for (const QString& faction : column(list(), 5))
        EXPECT_EQ(faction, "Horde");
    // The count also keeps the loop above honest, as it would pass on an empty list.
    EXPECT_EQ(list()->rowCount(), 6);
}

TEST_F(MusterPageTest, APickerThatLeavesNobodyShowsTheNoMatchTextWithoutTabs) {
    MusterPage& p = shown_page();
    choose("musGame", "Classic");
    choose("musFaction", "Alliance");
    // choose() fails when the picker lacks the label, so this also needs the realm to stay on
    // offer after Alliance is chosen, although no Alliance character of Classic is on it.
    choose("musRealm", "Stone's Reach");
    EXPECT_EQ(list()->rowCount(), 0);
    EXPECT_EQ(text_of("musInfo"), utf8(hub::muster_empty_text::pickers_match_nothing()));
    EXPECT_TRUE(child<QLabel>("musName")->isHidden());
    // The page is on screen here, so isVisible() does tell whether the tabs were hidden.
    for (QAbstractButton* tab : p.tab_buttons()->buttons())
        EXPECT_FALSE(tab->isVisible());
    EXPECT_FALSE(p.section_table()->isVisible());
    // An empty name in the key stands for no selected character.
    EXPECT_TRUE(p.selected_key().name.empty());
}

// Each case builds its own folder, hub and page, because the fixture's hub stands on the filled
// account. The fixture's helpers child(), text_of() and settled() ask the fixture's own page and
// cannot be used here.
TEST_F(MusterPageTest, NoGameAndNoCharacterAreToldAndThePickersWait) {
    const struct {
        bool game;
        std::string text;
    } cases[] = {
        {false, hub::muster_empty_text::game_not_found()},
        {true, hub::muster_empty_text::no_characters()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        lw::test::TempFolder other;
        hub::HubSetup setup = hub::test::setup_in(other, &fs, &wow, &clock);
        if (c.game) {
            // A game folder whose flavours hold no saved files yet.
            setup.direct_root.clear();
            setup.game_folder = other.make_dir("World of Warcraft");
            other.make_dir("World of Warcraft/_classic_era_/Interface/AddOns");
            other.make_dir("World of Warcraft/_forever_/Interface/AddOns");
        }
        // Declared after the folder and before the page, so that the page goes first on the way
        // out, then the hub, then the files.
        hub::Hub empty_hub(setup);
        empty_hub.scan_games();
        MusterPage::Options options;
        options.now = [] { return hub::test::fixture_now; };
        MusterPage p(empty_hub, options);
        p.show();
        // has_data() has to become true even when the read finds no character. It tells that a
        // result has arrived, not that there is something in it.
        ASSERT_TRUE(test::settle_until([&p] { return !p.reading() && p.has_data(); }));
        EXPECT_EQ(p.findChild<QLabel*>("musNothing")->text(), utf8(c.text));
        EXPECT_EQ(p.main_stack()->currentIndex(), 1);
        EXPECT_TRUE(p.findChild<QLabel*>("musTotals")->isHidden());
        EXPECT_TRUE(p.findChild<QLabel*>("musTotalLines")->isHidden());
        for (const char* input : {"musGame", "musRealm", "musFaction", "musSearch"})
            EXPECT_FALSE(p.findChild<QWidget*>(input)->isEnabled()) << input;
        // The reading note must be gone as well, leaving the message in the middle as the only
        // text about the state.
        EXPECT_EQ(p.findChild<QLabel*>("musStatus")->text(), "");
    }
}

TEST_F(MusterPageTest, NamesAndItemsThatLookLikeMarkupAreShownAsTheyAre) {
    MusterPage& p = shown_page();
    // data() is passed without a length, which works only because the constant views a whole
    // string literal and so ends in a null character.
    const QString name = QString::fromUtf8(test::markup_name.data());
    select(test::markup_name);
    EXPECT_EQ(text_of("musName"), name + " (Ashbury)");
    EXPECT_EQ(child<QLabel>("musName")->textFormat(), Qt::PlainText);
    // The level and class come from the second account in the fixture, which saves level 44 and
    // the class Druid for this character.
    EXPECT_TRUE(text_of("musInfo").startsWith("Level 44 Druid")) << text_of("musInfo").toStdString();

    click_tab(hub::sheet_bags_number);
    ASSERT_EQ(p.section_table()->rowCount(), 1);
    EXPECT_EQ(p.section_table()->item(0, 0)->text(), QString::fromUtf8(test::markup_item.data()));

    // "Bold" stands between the tags of the saved name, so the search matches the raw text, and
    // the head must repeat it with its tags.
    child<QLineEdit>("musSearch")->setText("Bold");
    EXPECT_TRUE(text_of("musFoundHead").contains(QString::fromUtf8(test::markup_item.data())))
        << text_of("musFoundHead").toStdString();
    ASSERT_EQ(p.found_table()->rowCount(), 1);
    EXPECT_EQ(p.found_table()->item(0, 0)->text(), name + " (Ashbury)");
    // Item cells are drawn as text; no cell's tool tip carries a saved text that could be markup.
    for (QTableWidget* table : {list(), p.section_table(), p.found_table()}) {
        for (int r = 0; r < table->rowCount(); ++r) {
            for (int c = 0; c < table->columnCount(); ++c) {
                // item() gives null for a cell that was never filled.
                if (table->item(r, c) == nullptr) continue;
                const QString tip = table->item(r, c)->toolTip();
                EXPECT_TRUE(tip.isEmpty() || tip == "Not saved yet") << tip.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace hubui::mus
