// "Your game" on the fixture home, and its game cards from scans made by hand.

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <filesystem>
#include <memory>

#include "tests/ui/support/window_fixture.h"
#include "ui/theme/colors.h"
#include "ui/window/page_frame.h"
#include "ui/window/pages/game_cards.h"
#include "ui/window/pages/home_page.h"

namespace hubui {
namespace {

using test::WindowTest;

// The labels directly inside one card, in layout order.
std::vector<QLabel*> card_labels(QFrame* card) {
    // Only direct layout items count, so labels[n] in the tests below is a position among the
    // card's labels. An item without a widget, or with one that is no label, gives a null cast and
    // is skipped.
    std::vector<QLabel*> labels;
    for (int i = 0; i < card->layout()->count(); ++i) {
        if (auto* label = qobject_cast<QLabel*>(card->layout()->itemAt(i)->widget())) labels.push_back(label);
    }
    return labels;
}

// The cards directly inside the content widget, top to bottom. The stretch at the end has no
// widget and drops out. QLabel derives from QFrame, so a label put straight into this layout would
// be counted as a card too.
std::vector<QFrame*> cards_of(QWidget* content) {
    std::vector<QFrame*> cards;
    for (int i = 0; i < content->layout()->count(); ++i) {
        if (auto* card = qobject_cast<QFrame*>(content->layout()->itemAt(i)->widget())) cards.push_back(card);
    }
    return cards;
}

TEST_F(WindowTest, YourGameShowsEveryVersionItsStateAndItsCharacters) {
    MainWindow& w = open_window();
    HomePage* page = w.home_page();
    EXPECT_EQ(page->widget()->findChild<QLabel*>("pageTitle")->text(), "Your game");
    EXPECT_EQ(page->lead()->objectName(), "pageLead");
    // The four are Brom on the Classic Era card and Oldtimer, the markup name and Aldra on the WoW
    // Forever card. ACC2 adds an account but no character.
    EXPECT_EQ(page->lead()->text(), "Found 2 game versions and 4 characters with Corvane Zovor data.");
    EXPECT_EQ(page->lead()->textFormat(), Qt::PlainText);
    auto* again = page->widget()->findChild<QPushButton*>("homeAgain");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), "Look again");
    auto* choose = page->widget()->findChild<QPushButton*>("quiet");
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->text(), "Choose the World of Warcraft folder...");
    EXPECT_TRUE(page->game_cards()->widgetResizable());

    QWidget* content = page->game_cards()->widget();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->objectName(), "content");
    const std::vector<QFrame*> cards = cards_of(content);
    // The size checks must be ASSERTs: the indexing that follows would read past the end if a card
    // or label were missing.
    ASSERT_EQ(cards.size(), 2u);

    const std::vector<QLabel*> classic = card_labels(cards[0]);
    // Title, path and state line, then one label for each account: 3 + 1 here, and 3 + 2 on the
    // card with ACC1 and ACC2.
    ASSERT_EQ(classic.size(), 4u);
    EXPECT_EQ(cards[0]->objectName(), "card");
    EXPECT_EQ(classic[0]->objectName(), "cardTitle");
    EXPECT_EQ(classic[0]->text(), "Classic Era");
    EXPECT_EQ(classic[1]->objectName(), "cardPath");
    EXPECT_EQ(classic[1]->text().toStdString(), flavour(lw::Flavor::classic_era));
    EXPECT_EQ(classic[2]->objectName(), "good");
    EXPECT_EQ(classic[2]->text(), "Corvane Zovor 1.0.0 is installed.");
    EXPECT_EQ(classic[3]->textFormat(), Qt::RichText);
    EXPECT_EQ(classic[3]->text(), "<b>Account ACC1</b><br>Brom <span style='color:#9aa5b2;'>(Stonereach)</span>");

    const std::vector<QLabel*> forever = card_labels(cards[1]);
    ASSERT_EQ(forever.size(), 5u);
    EXPECT_EQ(forever[0]->text(), "WoW Forever");
    // The rows run by realm and then by name: Ashbury comes before Mistvale, and within Mistvale
    // "<" sorts before "A". The note about old data follows the realm in a soft span of its own.
    EXPECT_EQ(forever[3]->text(),
              "<b>Account ACC1</b>"
              "<br>Oldtimer <span style='color:#9aa5b2;'>(Ashbury)</span> <span style='color:#9aa5b2;'>- old "
              "Lanternway data only</span>"
              "<br>&lt;img src=x&gt; <span style='color:#9aa5b2;'>(Mistvale)</span>"
              "<br>Aldra <span style='color:#9aa5b2;'>(Mistvale)</span>");
    EXPECT_EQ(forever[4]->text(), "<b>Account ACC2</b><br>No characters with saved data yet.");
}

// A name read from a folder is shown as text: the markup never reaches the label as markup.
TEST_F(WindowTest, ACharacterNamedLikeMarkupShowsAsText) {
    MainWindow& w = open_window();
    // Without this flag the test would also pass if the loop met no labels, or if the name were
    // dropped instead of escaped.
    bool seen = false;
    for (QLabel* label : w.home_page()->game_cards()->widget()->findChildren<QLabel*>()) {
        EXPECT_FALSE(label->text().contains("<img")) << label->text().toStdString();
        seen = seen || label->text().contains("&lt;img src=x&gt;");
    }
    EXPECT_TRUE(seen);
}

TEST_F(WindowTest, LookAgainFindsWhatChangedOnDisk) {
    MainWindow& w = open_window();
    // Written after the window has opened, so the text shown so far cannot include Cara. The new
    // folder sits under an account and a version that are already there: characters go from 4 to
    // 5, versions stay at 2.
    temp.write(std::string("home/") + test::game_below_home +
                   "/_classic_era_/WTF/Account/ACC1/Stonereach/Cara/"
                   "SavedVariables/CorvaneSuite.lua",
               "CorvaneSuiteCharDB = {}\n");
    // Nothing waits for a job here, so the new scan and the new text must both be done when
    // click() returns.
    w.home_page()->widget()->findChild<QPushButton*>("homeAgain")->click();
    EXPECT_EQ(w.home_page()->lead()->text(), "Found 2 game versions and 5 characters with Corvane Zovor data.");
}

TEST_F(WindowTest, WithoutAGameTheCardAreaIsEmpty) {
    // Must come before open_window(), which already fills the page from what is on disk.
    std::filesystem::remove_all(game());
    MainWindow& w = open_window();
    QWidget* content = w.home_page()->game_cards()->widget();
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(cards_of(content).empty());
    EXPECT_EQ(content->layout()->count(), 1);  // the stretch
    // The page still has to say something when no game is found; the wording is left open here.
    EXPECT_FALSE(w.home_page()->lead()->text().isEmpty());
}

TEST(GameCards, StatesLinesAndEmptyFlavours) {
    hub::GameScan scan;
    hub::GameRecord record;
    record.flavor_name = "WoW Forever";
    record.flavor_folder = "/g/_forever_";
    record.install_state = lw::suite_partly_installed;
    record.state_text = {"Corvane Zovor is only partly installed.", {"CorvaneSuite_Plans is missing.", "<b>x</b>"}};
    scan.games.push_back(hub::GameFolder{"/g", {record}});
    // The content widget comes back without a parent, so the test owns it. Cards and labels are
    // its children, and the raw pointers to them below are valid only while it lives.
    std::unique_ptr<QWidget> content(make_game_cards(scan));
    const std::vector<QFrame*> cards = cards_of(content.get());
    ASSERT_EQ(cards.size(), 1u);
    const std::vector<QLabel*> labels = card_labels(cards[0]);
    // Title, path, headline, the two state lines, and one closing sentence that stands in for the
    // account labels because the record has no accounts.
    ASSERT_EQ(labels.size(), 6u);
    EXPECT_EQ(labels[2]->objectName(), "attention");
    EXPECT_EQ(labels[3]->text(), "CorvaneSuite_Plans is missing.");
    // State lines escape nothing and rely on the plain text format to show tags as typed. Account
    // labels are rich text, so there the names are escaped instead.
    EXPECT_EQ(labels[4]->textFormat(), Qt::PlainText);
    EXPECT_EQ(labels[4]->text(), "<b>x</b>");
    EXPECT_EQ(labels[5]->text(),
              "No Corvane Zovor saved data here yet. It appears after you log in with the add-on turned on and log out "
              "again.");
    auto* layout = qobject_cast<QVBoxLayout*>(cards[0]->layout());
    EXPECT_EQ(layout->contentsMargins(), QMargins(18, 14, 18, 14));
    EXPECT_EQ(layout->spacing(), 6);
    EXPECT_EQ(content->layout()->contentsMargins(), QMargins(0, 0, 8, 0));
    EXPECT_EQ(content->layout()->spacing(), 12);
}

// Every state but "installed" asks for attention, however harmless its text reads.
TEST(GameCards, OnlyInstalledIsGood) {
    for (const int state : {lw::suite_not_installed, lw::suite_installed, lw::suite_partly_installed,
                            lw::suite_mixed_versions, lw::suite_only_old_addon}) {
        hub::GameScan scan;
        hub::GameRecord record;
        record.install_state = state;
        // The same headline for each state, so the label's object name can only follow from
        // install_state.
        record.state_text.headline = "Fine.";
        scan.games.push_back(hub::GameFolder{"/g", {record}});
        std::unique_ptr<QWidget> content(make_game_cards(scan));
        const std::vector<QLabel*> labels = card_labels(cards_of(content.get())[0]);
        EXPECT_EQ(labels[2]->objectName(), state == lw::suite_installed ? "good" : "attention") << state;
    }
}

TEST(GameCards, AccountTexts) {
    // Builds a character with one saved file for each entry in legacy, true meaning a file of the
    // old add-on. The note about old data needs all of them to be old: {true, true} gets it,
    // {false, true} does not.
    auto character = [](std::string name, std::string shown_realm, std::vector<bool> legacy) {
        hub::GameCharacter c;
        c.name = std::move(name);
        c.shown_realm = std::move(shown_realm);
        for (const bool old : legacy) {
            lw::SavedVarsFile file;
            file.legacy = old;
            c.files.push_back(file);
        }
        return c;
    };
    // The opening tag comes from the same helper and theme colour, so a new soft colour needs no
    // change in this table. The fixture test above spells the colour out and would need one.
    const QString soft = color_span(theme::inkSoft, false);
    const struct {
        hub::GameAccount account;
        QString html;
    } cases[] = {
        {{"A&B", {}, {}}, "<b>Account A&amp;B</b><br>No characters with saved data yet."},
        // No realm span where the scan shows no realm (the name carries it, or it is only digits).
        {{"ACC", {}, {character("Fen-123", "", {false})}}, "<b>Account ACC</b><br>Fen-123"},
        {{"ACC", {}, {character("Ann", "Stone's Reach", {false, true})}},
         "<b>Account ACC</b><br>Ann " + soft + "(Stone&#x27;s Reach)</span>"},
        {{"ACC", {}, {character("Old", "", {true, true})}},
         "<b>Account ACC</b><br>Old " + soft + "- old Lanternway data only</span>"},
    };
    for (const auto& c : cases) {
        // The table is const, so the replacement works on a copy. In cases without an apostrophe
        // it changes nothing.
        QString expected = c.html;
        // Qt escapes the apostrophe only in newer versions; compare with what this Qt does.
        expected.replace("&#x27;", QString("'").toHtmlEscaped());
        EXPECT_EQ(account_html(c.account), expected);
    }
}

TEST_F(WindowTest, OtherCardsGoAboveTheGameCards) {
    MainWindow& w = open_window();
    auto* first = new QFrame;
    auto* second = new QFrame;
    w.home_page()->add_card(first);
    w.home_page()->add_card(second);
    auto* layout = qobject_cast<QVBoxLayout*>(w.home_page()->widget()->layout());
    // Looked up after both calls, since each added card pushes the card area down by one. The
    // first card ends up two places above it and the second directly above, so cards keep the
    // order in which they were added.
    const int cards_at = layout->indexOf(w.home_page()->game_cards());
    EXPECT_EQ(layout->indexOf(first), cards_at - 2);
    EXPECT_EQ(layout->indexOf(second), cards_at - 1);
    // The frames were made without a parent. Adding them hands them to the page's widget, which
    // then deletes them.
    EXPECT_EQ(first->parentWidget(), w.home_page()->widget());
}

}  // namespace
}  // namespace hubui
