// The send page's pickers over real account files: the games and characters it offers, what it
// keeps when the window hands it the installs again, the guides, the had-text and the summary.

#include "ui/window/pages/send_page.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <thread>

#include "planners/plans/leveling_guides.h"
#include "tests/ui/window/pages/send_world.h"
#include "ui/window/pages/send_targets.h"

namespace hubui {
namespace {

using test::choose_character;
using test::choose_text;
using test::item_texts;
using test::SendWorld;

// Runs the page over account files that each test writes for itself into a temporary game folder.
// A test hands the installs to the page, waits until its worker has read the characters, sets
// pickers and compares the texts, lists and buttons that follow from them. Pages are local to the
// tests, so they are gone before the fixture's world, whose file system and clock they point to.
// Tests that look at the time before the characters are in make the page and start the read by
// hand.
class SendPageTest : public ::testing::Test {
protected:
    // Returns once the worker's read is over, so the character list is already filled and a test
    // need not wait.
    std::unique_ptr<SendPage> make_page(std::vector<lw::WowInstall> installs) {
        auto page = std::make_unique<SendPage>(world.fs.get(), world.data, &world.clock);
        test::set_installs_and_read(*page, std::move(installs));
        return page;
    }

    SendWorld world;
};

TEST_F(SendPageTest, WithoutAGameOnlyTheAttentionShows) {
    // Made directly, because this is about the page before it has been handed any installs.
    SendPage page(world.fs.get(), world.data, &world.clock);
    EXPECT_EQ(page.objectName(), "page");
    EXPECT_FALSE(page.attention_label()->isHidden());
    EXPECT_EQ(page.attention_label()->objectName(), "attention");
    EXPECT_EQ(page.attention_label()->text(),
              "Corvane Hub has not found Classic or WoW Forever on this computer. Choose your World of Warcraft "
              "folder on the Your game page, then come back.");
    // isHidden works here although the page is never shown: it tells whether the card itself was
    // hidden, not whether it is on the screen.
    EXPECT_TRUE(page.send_card()->isHidden());
    EXPECT_TRUE(page.plans_card()->isHidden());
    EXPECT_EQ(page.game_picker()->count(), 0);
    EXPECT_EQ(page.character_picker()->count(), 0);

    // The installs come and go again.
    test::set_installs_and_read(page, {world.game_with_characters()});
    EXPECT_TRUE(page.attention_label()->isHidden());
    EXPECT_FALSE(page.send_card()->isHidden());
    EXPECT_FALSE(page.plans_card()->isHidden());
    // No wait is needed: without installs there is nothing to read, and the page has to empty
    // itself at once.
    page.set_installs({});
    EXPECT_FALSE(page.attention_label()->isHidden());
    EXPECT_TRUE(page.send_card()->isHidden());
    EXPECT_TRUE(page.plans_card()->isHidden());
    EXPECT_EQ(page.character_picker()->count(), 0);
    // An editable picker keeps its text apart from its items, so an empty list alone would not
    // prove that the old name is gone.
    EXPECT_EQ(page.character_picker()->currentText(), "");
}

TEST_F(SendPageTest, PickersAndFixedTexts) {
    const auto page = make_page({world.game_with_characters()});
    // Collects the texts of the labels that share an object name, for labels the page has no
    // accessor for.
    const auto texts_of = [&page](const char* object_name) {
        QStringList texts;
        for (const QLabel* label : page->findChildren<QLabel*>())
            if (label->objectName() == QLatin1String(object_name)) texts.append(label->text());
        return texts;
    };
    EXPECT_EQ(texts_of("pageTitle"), QStringList{"Send to game"});
    EXPECT_EQ(texts_of("cardTitle"), (QStringList{"Send a plan", "In the game now"}));
    EXPECT_TRUE(texts_of("pageLead").contains("Pick one of your characters, or type a name (Name, or Name-Realm)."));
    EXPECT_TRUE(texts_of("pageLead").contains("Plans show up in the game the next time you log in or type /reload."));
    EXPECT_TRUE(texts_of("pageLead")
                    .contains("Send a plan from Corvane Hub into the game. Plans show up in the game the next time you "
                              "log in or type "
                              "/reload."));
    // Every label on the page is plain text.
    for (const QLabel* label : page->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();

    QComboBox* character = page->character_picker();
    EXPECT_EQ(character->objectName(), "sendCharacter");
    EXPECT_TRUE(character->isEditable());
    // With Qt's default policy, pressing Enter would add the typed text to the list as if it were
    // a saved character.
    EXPECT_EQ(character->insertPolicy(), QComboBox::NoInsert);
    // No limit of the field's own: a long "Name (Realm)" picked from the list stays whole.
    EXPECT_EQ(character->lineEdit()->maxLength(), QLineEdit().maxLength());
    EXPECT_EQ(character->lineEdit()->placeholderText(), "Name or Name-Realm");
    // Found by type and not one by one, so a new picker has to follow the same size rules.
    for (QComboBox* picker : page->findChildren<QComboBox*>()) {
        EXPECT_EQ(picker->minimumContentsLength(), 14) << picker->objectName().toStdString();
        EXPECT_EQ(picker->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        EXPECT_EQ(picker->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }
    EXPECT_EQ(page->game_picker()->objectName(), "sendGame");
    EXPECT_EQ(page->kind_picker()->objectName(), "sendType");
    EXPECT_EQ(item_texts(page->kind_picker()), (QStringList{"Leveling plan", "Talent plan", "Profession plan"}));
    EXPECT_EQ(page->guide_picker()->objectName(), "sendGuide");
    EXPECT_EQ(page->guide_picker()->maxVisibleItems(), 18);
    EXPECT_EQ(page->profession_picker()->objectName(), "sendProfession");
    QStringList professions;
    for (const std::string& name : hub::profession_names())
        professions.append(QString::fromStdString(name));
    // Compared with the planner's own list, so a new profession needs no change here.
    EXPECT_EQ(item_texts(page->profession_picker()), professions);
    EXPECT_EQ(page->strategy_picker()->objectName(), "sendStrategy");
    EXPECT_EQ(item_texts(page->strategy_picker()),
              (QStringList{"Cheapest: the fewest gold", "Fastest: the fewest crafts and trips"}));
    // The item data is the word that goes into the plan, while the text is for the player.
    // Changing one of these words changes what the game gets.
    EXPECT_EQ(page->strategy_picker()->itemData(0).toString(), "cheapest");
    EXPECT_EQ(page->strategy_picker()->itemData(1).toString(), "fastest");
    EXPECT_EQ(page->start_picker()->objectName(), "sendFrom");
    EXPECT_EQ(item_texts(page->start_picker()),
              (QStringList{"From the character's skill now", "From scratch (skill 1)"}));
    EXPECT_EQ(page->start_picker()->itemData(0).toString(), "current");
    EXPECT_EQ(page->start_picker()->itemData(1).toString(), "scratch");
    QSpinBox* goal = page->goal_box();
    EXPECT_EQ(goal->objectName(), "sendGoal");
    EXPECT_EQ(goal->minimum(), 1);
    EXPECT_EQ(goal->maximum(), 300);
    // A new page starts with the highest goal, so a plan sent without touching the box is titled
    // "Mining to 300" or the like.
    EXPECT_EQ(goal->value(), 300);

    EXPECT_EQ(page->send_button()->objectName(), "sendButton");
    // The page starts on the leveling plan, the first kind in the list, which is why the button
    // speaks of a guide.
    EXPECT_EQ(page->send_button()->text(), "Send this guide");
    EXPECT_EQ(page->summary_label()->objectName(), "sendSummary");
    EXPECT_EQ(page->result_frame()->objectName(), "sendResult");
    EXPECT_TRUE(page->result_frame()->isHidden());
    EXPECT_EQ(page->talent_button()->objectName(), "sendOpenTalents");
    EXPECT_EQ(page->profession_button()->text(), "Open the Profession planner");
    EXPECT_EQ(page->profession_button()->objectName(), "quiet");
    EXPECT_TRUE(page->profession_button()->isHidden());
    EXPECT_EQ(page->empty_label()->text(), "No plans in this game's plan file yet.");
    // The game folder is there but nothing has been sent, so a missing plan file counts as an
    // empty list and not as an error.
    EXPECT_FALSE(page->empty_label()->isHidden());
    EXPECT_EQ(page->list_lead()->text(), "Every plan in WoW Forever's plan file, in the order they were sent.");
    EXPECT_EQ(page->list_lead()->objectName(), "pageLead");
}

// The characters are read on the page's worker each time the window hands over the installs: the
// list on show (and the character chosen in it) stays until the new one is in, files that did not
// change are not read again, and a changed file is.
TEST_F(SendPageTest, TheCharactersComeFromTheWorkerAndTheListOnShowStaysUntilThen) {
    const lw::WowInstall install = world.game_with_characters();
    // In the order of the labels, where "<" sorts before the letters.
    const QStringList first_list = {"<img src=x> (Ashbury)", "Alice (Ashbury)", "Bob (Ashbury)", "Cara (Ashbury)",
                                    "Fen"};
    SendPage page(world.fs.get(), world.data, &world.clock);
    // The helper that waits is left out on purpose, because the next two checks are about the time
    // before the worker is done.
    page.set_installs({install});
    EXPECT_TRUE(page.reading());
    EXPECT_EQ(page.character_picker()->count(), 0);
    // Waiting this way keeps the event loop running, so that the worker's result can reach the
    // page. A plain sleep on this thread would hold it up. The 60 seconds are an upper limit, and
    // the wait ends as soon as the page stops reading.
    ASSERT_TRUE(QTest::qWaitFor([&page] { return !page.reading(); }, 60000));
    EXPECT_EQ(item_texts(page.character_picker()), first_list);
    EXPECT_EQ(page.character_picker()->currentText(), "<img src=x> (Ashbury)");
    EXPECT_GT(world.fs->saved_reads(), 0);
    // Not the first entry, so a page that lost the choice and fell back to the first one would be
    // caught below.
    choose_character(page, "Cara (Ashbury)");

    // A new account file with one more character. The page learns of it by being handed the
    // installs again.
    world.account("World of Warcraft", lw::Flavor::forever, "ACCT3",
                  "CorvaneSuiteDB = { alts = { realms = { Mistvale = { Abe = { level = 5 } } } } }\n");
    page.set_installs({install});
    EXPECT_TRUE(page.reading());
    // The read has begun, yet the old list and the choice in it must stay, so the player does not
    // see the picker go empty for a moment.
    EXPECT_EQ(item_texts(page.character_picker()), first_list);
    EXPECT_EQ(page.character_picker()->currentText(), "Cara (Ashbury)");
    ASSERT_TRUE(QTest::qWaitFor([&page] { return !page.reading(); }, 60000));
    EXPECT_TRUE(item_texts(page.character_picker()).contains("Abe (Mistvale)"));
    // Abe (Mistvale) changes the list, so the choice is kept by who it is and not left to the
    // reset of the picker.
    EXPECT_EQ(page.character_picker()->currentText(), "Cara (Ashbury)");
    EXPECT_TRUE(page.had_label()->isHidden());

    // Nothing changed: only the files' sizes and times are looked at.
    const int reads = world.fs->saved_reads();
    test::set_installs_and_read(page, {install});
    EXPECT_EQ(world.fs->saved_reads(), reads);
    EXPECT_TRUE(item_texts(page.character_picker()).contains("Abe (Mistvale)"));

    // A changed file is read again; the other game's characters come from the same read.
    world.account("World of Warcraft", lw::Flavor::forever, "ACCT2",
                  "CorvaneSuiteDB = { alts = { realms = { Ashbury = { Dora = { level = 7 } } } } }\n");
    test::set_installs_and_read(page, {install});
    EXPECT_GT(world.fs->saved_reads(), reads);
    EXPECT_TRUE(item_texts(page.character_picker()).contains("Dora (Ashbury)"));
    // Taken before the game changes. Both games' characters came with the last read, so showing
    // Classic's must not add to the count.
    const int after = world.fs->saved_reads();
    choose_text(page.game_picker(), "Classic");
    EXPECT_EQ(item_texts(page.character_picker()), QStringList{"Brom (Stone's Reach)"});
    EXPECT_EQ(world.fs->saved_reads(), after);

    // No saved file was read on the GUI thread.
    EXPECT_FALSE(world.fs->any_read_on(std::this_thread::get_id()));
}

// While the window says no (a job changes the saved files), the page keeps the characters it has.
TEST_F(SendPageTest, WhileTheWindowSaysNoTheCharactersOnShowStay) {
    const lw::WowInstall install = world.game_with_characters();
    const auto page = make_page({install});
    // The page's question is answered from this variable by reference, so setting it later changes
    // the answer without a new callback.
    bool may_read = false;
    page->can_read_hub = [&may_read] { return may_read; };
    world.account("World of Warcraft", lw::Flavor::forever, "ACCT3",
                  "CorvaneSuiteDB = { alts = { realms = { Mistvale = { Abe = { level = 5 } } } } }\n");
    page->set_installs({install});
    // A refused read is not started at all. The page does not report that it is reading, and
    // nothing needs to be waited for.
    EXPECT_FALSE(page->reading());
    // The five characters from the first read. Abe's file is on disk by now but has not been
    // looked at.
    EXPECT_EQ(page->character_picker()->count(), 5);
    may_read = true;
    // The same installs are handed over once more. Now that the answer is yes, the file that was
    // passed over is read.
    test::set_installs_and_read(*page, {install});
    EXPECT_TRUE(item_texts(page->character_picker()).contains("Abe (Mistvale)"));
}

TEST_F(SendPageTest, GamePickerListsWoWForeverBeforeClassicAndNamesTheFolderOfEachOfSeveralInstalls) {
    const lw::WowInstall both = world.game("A");
    // The two flags say whether the folder gets Classic and whether it gets WoW Forever.
    const lw::WowInstall classic_only = world.game("B", true, false);
    const lw::WowInstall forever_only = world.game("C", false, true);
    const struct {
        const char* what;
        std::vector<lw::WowInstall> installs;
        QStringList items;
    } cases[] = {
        {"one install with both", {both}, {"WoW Forever", "Classic"}},
        {"one with Classic Era only", {classic_only}, {"Classic"}},
        {"several",
         {both, classic_only, forever_only},
         {"WoW Forever in " + QString::fromStdString(both.folder), "Classic in " + QString::fromStdString(both.folder),
          "Classic in " + QString::fromStdString(classic_only.folder),
          "WoW Forever in " + QString::fromStdString(forever_only.folder)}},
    };
    for (const auto& c : cases) {
        // Puts the case's name into a failure message, since all cases share the lines below.
        SCOPED_TRACE(c.what);
        const auto page = make_page(c.installs);
        EXPECT_EQ(item_texts(page->game_picker()), c.items);
        EXPECT_EQ(page->game_picker()->currentIndex(), 0);
    }
}

TEST_F(SendPageTest, CharactersAreListedByLabelOnceEach) {
    const auto page = make_page({world.game_with_characters()});
    // Two accounts hold a Bob on Ashbury: one item. Fen's realm is a number: no realm shown.
    EXPECT_EQ(item_texts(page->character_picker()),
              (QStringList{"<img src=x> (Ashbury)", "Alice (Ashbury)", "Bob (Ashbury)", "Cara (Ashbury)", "Fen"}));
    // With nobody chosen before, the first character is taken.
    EXPECT_EQ(page->character_picker()->currentIndex(), 0);

    choose_text(page->game_picker(), "Classic");
    EXPECT_EQ(item_texts(page->character_picker()), QStringList{"Brom (Stone's Reach)"});
}

TEST_F(SendPageTest, ShowingThePageAgainKeepsTheChosenGameAndCharacter) {
    const lw::WowInstall first = world.game_with_characters("First");
    // Holds the same games and the same characters as the first install, so nothing but the folder
    // can tell the two apart.
    const lw::WowInstall second = world.game_with_characters("Second");
    const auto page = make_page({first, second});
    choose_text(page->game_picker(), "Classic in " + QString::fromStdString(second.folder));
    choose_character(*page, "Brom (Stone's Reach)");

    // The same choices in a new list: found again by folder and flavour.
    const lw::WowInstall third = world.game_with_characters("Third");
    // The new install goes to the front, which moves the chosen item from index 3 to index 5.
    // Keeping the index would land on the first install's Classic.
    test::set_installs_and_read(*page, {third, first, second});
    EXPECT_EQ(page->game_picker()->currentText(), "Classic in " + QString::fromStdString(second.folder));
    EXPECT_EQ(page->character_picker()->currentText(), "Brom (Stone's Reach)");
    // Index 0 means that Brom is chosen as an item of the list and not just left as text in the
    // field.
    EXPECT_EQ(page->character_picker()->currentIndex(), 0);

    // A typed name is put back as typed.
    choose_character(*page, "Zed-Nowhere");
    test::set_installs_and_read(*page, {third, first, second});
    EXPECT_EQ(page->character_picker()->currentText(), "Zed-Nowhere");
    choose_text(page->kind_picker(), "Profession plan");
    // The text that was put back still works as a typed name: it is split into name and realm for
    // the summary.
    EXPECT_TRUE(page->summary_label()->text().startsWith("This sends a profession plan for Zed (Nowhere) to Classic."))
        << page->summary_label()->text().toStdString();

    // A folder that is gone: the first game, and the character text where it still names one.
    choose_character(*page, "Alice (Ashbury)");
    test::set_installs_and_read(*page, {first});
    // The chosen folder is gone, so the page falls back to its first game. With one install left,
    // the name stands without a folder again.
    EXPECT_EQ(page->game_picker()->currentText(), "WoW Forever");
    EXPECT_EQ(page->character_picker()->currentText(), "Alice (Ashbury)");
    // The text that was typed under Classic matches the second entry of WoW Forever's list, so it
    // turns into a real choice.
    EXPECT_EQ(page->character_picker()->currentIndex(), 1);
}

TEST_F(SendPageTest, GuidesFitTheCharacterAndFollowItsLevel) {
    const auto page = make_page({world.game_with_characters()});
    choose_character(*page, "Alice (Ashbury)");
    QComboBox* guide = page->guide_picker();
    EXPECT_TRUE(guide->isEnabled());
    // An Alliance Human sees no Horde guide and no other race's start, and titles without a faction.
    EXPECT_TRUE(item_texts(guide).contains("Elwynn Forest (levels 1 to 11)"));
    // A guide for Alice's own side, left out because it is another race's start.
    EXPECT_FALSE(item_texts(guide).contains("Teldrassil (levels 1 to 13)"));
    EXPECT_FALSE(item_texts(guide).contains("Durotar (levels 1 to 12)"));
    // Not the first guide in the list but the one for her level.
    EXPECT_EQ(guide->currentText(), "Burning Steppes (levels 50 to 60)");
    // The id kept behind the title, which is what a sent plan holds.
    EXPECT_EQ(guide->currentData().toString(), "forever/alliance/50-60/01-burning-steppes");
    EXPECT_EQ(page->guide_note()->text(),
              "The game opens this guide for the character after login. Your place in every other guide is kept, and "
              "you can switch back in the game.");

    // A guide the player chose stays chosen for a character who has it too. A typed name has no
    // faction: every guide, each title with its side.
    choose_text(guide, "Westfall (levels 11 to 18)");
    choose_character(*page, "Zed");
    // Nothing is known about a typed name, so no guide can be ruled out.
    EXPECT_EQ(guide->count(), static_cast<int>(hub::leveling_guides().size()));
    EXPECT_EQ(guide->itemText(0), "Elwynn Forest (levels 1 to 11, Alliance)");
    // This title names no side even in the full list, where the others around it need one.
    EXPECT_TRUE(item_texts(guide).contains("Shen'dralas (levels 45 to 47)"));
    // The same guide under another title. The choice has to be found again by its id, because the
    // text has changed from "11 to 18" to "11 to 18, Alliance".
    EXPECT_EQ(guide->currentText(), "Westfall (levels 11 to 18, Alliance)");
    // ... and gives way to the level's guide for one who has not.
    choose_character(*page, "Cara (Ashbury)");
    EXPECT_EQ(guide->currentText(), "Durotar (levels 1 to 12)");
    // Fen is on the Horde too: the guide stays, whatever his level.
    choose_character(*page, "Fen");
    EXPECT_EQ(guide->currentText(), "Durotar (levels 1 to 12)");
}

TEST_F(SendPageTest, WithoutCharacterOrLevelTheFirstGuideIsChosen) {
    // A game folder without account files: the read succeeds and finds nobody.
    const auto page = make_page({world.game("No accounts")});
    EXPECT_EQ(page->character_picker()->count(), 0);
    EXPECT_EQ(page->guide_picker()->currentIndex(), 0);
    // Without a faction the list holds every guide with its side, and without a level the first
    // one is taken.
    EXPECT_EQ(page->guide_picker()->currentText(), "Elwynn Forest (levels 1 to 11, Alliance)");
    EXPECT_EQ(page->summary_label()->text(), "Choose a character first: pick one from the list, or type its name.");
    // A guide is chosen, so the missing character alone keeps the button off.
    EXPECT_FALSE(page->send_button()->isEnabled());
}

TEST_F(SendPageTest, ClassicWithALevelingPlanHasNoGuideAndNothingToSend) {
    const auto page = make_page({world.game_with_characters()});
    choose_text(page->game_picker(), "Classic");
    EXPECT_EQ(page->character_picker()->currentText(), "Brom (Stone's Reach)");
    EXPECT_EQ(page->guide_picker()->count(), 0);
    EXPECT_FALSE(page->guide_picker()->isEnabled());
    EXPECT_EQ(page->guide_note()->text(), "Leveling guides are for WoW Forever. Choose WoW Forever above to send one.");
    // The note under the guides already says why nothing can be sent, so the summary stays away
    // and does not ask for a character, who is chosen.
    EXPECT_TRUE(page->summary_label()->isHidden());
    EXPECT_EQ(page->summary_label()->text(), "");
    EXPECT_FALSE(page->send_button()->isEnabled());

    // Back on WoW Forever the guides are there again.
    choose_text(page->game_picker(), "WoW Forever");
    EXPECT_TRUE(page->guide_picker()->isEnabled());
    EXPECT_GT(page->guide_picker()->count(), 0);
    EXPECT_TRUE(page->send_button()->isEnabled());
}

TEST_F(SendPageTest, HadTextSaysWhatTheCharacterHadOfTheProfession) {
    const auto page = make_page({world.game_with_characters()});
    choose_text(page->kind_picker(), "Profession plan");
    const struct {
        const char* character;
        const char* profession;
        QString had;  // empty: hidden
    } cases[] = {
        {"Alice (Ashbury)", "Tailoring", "Alice had Tailoring at 150 when the game last saved."},
        {"Alice (Ashbury)", "Cooking", "Alice had Cooking at 210 when the game last saved."},
        // Listed twice: the secondary line, the last one, counts.
        {"Alice (Ashbury)", "Fishing", "Alice had Fishing at 95 when the game last saved."},
        {"Alice (Ashbury)", "Mining",
         "Alice did not have Mining when the game last saved. The plan is kept in the game for when the character "
         "does."},
        {"<img src=x> (Ashbury)", "Mining", "<img src=x> had Mining at 40 when the game last saved."},
        // Nothing recorded at all, or nobody chosen from the list.
        {"Cara (Ashbury)", "Mining", ""},
        {"Alice", "Tailoring", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.character) + " / " + c.profession);
        // The profession is set before the character, so the text checked below comes from
        // choosing the character. The lines after the loop take the other order.
        choose_text(page->profession_picker(), c.profession);
        choose_character(*page, c.character);
        EXPECT_EQ(page->had_label()->text(), c.had);
        // An empty text and a hidden label go together, so no blank line is left on the page.
        EXPECT_EQ(page->had_label()->isHidden(), c.had.isEmpty());
        EXPECT_EQ(page->had_label()->textFormat(), Qt::PlainText);
    }
    // A profession chosen after the character is asked about too.
    choose_character(*page, "Alice (Ashbury)");
    choose_text(page->profession_picker(), "Enchanting");
    EXPECT_EQ(page->had_label()->text(), "Alice had Enchanting at 75 when the game last saved.");
}

TEST_F(SendPageTest, EachKindShowsItsOwnPanel) {
    const auto page = make_page({world.game_with_characters()});
    choose_character(*page, "Alice (Ashbury)");
    // The flags say which of the three panels shows, and whether the send button is there.
    const struct {
        const char* kind;
        bool leveling, talent, profession, button;
        const char* button_text;
    } cases[] = {
        {"Talent plan", false, true, false, false, "Send this guide"},
        {"Profession plan", false, false, true, true, "Send this profession plan"},
        {"Leveling plan", true, false, false, true, "Send this guide"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The cases run on one page, so each also checks that the panel of the kind before it goes
        // away. The last one returns to the kind the page starts with.
        choose_text(page->kind_picker(), c.kind);
        EXPECT_EQ(!page->leveling_panel()->isHidden(), c.leveling);
        EXPECT_EQ(!page->talent_panel()->isHidden(), c.talent);
        EXPECT_EQ(!page->profession_panel()->isHidden(), c.profession);
        EXPECT_EQ(!page->send_button()->isHidden(), c.button);
        EXPECT_EQ(!page->summary_label()->isHidden(), c.button);
        EXPECT_EQ(page->send_button()->text(), c.button_text);
        EXPECT_EQ(page->send_button()->isEnabled(), c.button);
    }
    // No Talent planner in this window: the note says so and there is no button to it.
    EXPECT_EQ(page->talent_note()->text(),
              "Talent plans are made on the Talent planner page: build one there and press its Send to game button. "
              "It then shows in the list below. The Talent planner page is not part of this build of Corvane Hub "
              "yet.");
    EXPECT_TRUE(page->talent_button()->isHidden());
    int opened = 0;
    // Giving the page a way to open the planner is what brings out the button and drops the last
    // sentence of the note. It can be done after the page is made.
    page->set_open_talent_planner([&opened] { ++opened; });
    EXPECT_FALSE(page->talent_button()->isHidden());
    EXPECT_EQ(page->talent_note()->text(),
              "Talent plans are made on the Talent planner page: build one there and press its Send to game button. "
              "It then shows in the list below.");
    page->talent_button()->click();
    // One click, one call: setting the callback did not run it.
    EXPECT_EQ(opened, 1);
}

TEST_F(SendPageTest, SummarySaysWhatWouldBeSent) {
    const auto page = make_page({world.game_with_characters()});
    const struct {
        const char* game;
        const char* character;
        const char* kind;
        QString summary;  // empty: hidden
        bool can_send;
    } cases[] = {
        {"WoW Forever", "Alice (Ashbury)", "Leveling plan",
         "This sends a leveling plan for Alice (Ashbury) to WoW Forever. Guide: Burning Steppes (levels 50 to 60).",
         true},
        {"WoW Forever", "Fen", "Leveling plan",
         "This sends a leveling plan for Fen to WoW Forever. Guide: Hillsbrad Foothills (levels 30 to 40).", true},
        {"WoW Forever", "  Zed-Nowhere ", "Profession plan",
         "This sends a profession plan for Zed (Nowhere) to WoW Forever. Mining: Fastest, from scratch, goal 225.",
         true},
        {"Classic", "Brom (Stone's Reach)", "Profession plan",
         "This sends a profession plan for Brom (Stone's Reach) to Classic. Mining: Fastest, from scratch, goal "
         "225.",
         true},
        {"WoW Forever", "", "Profession plan", "Choose a character first: pick one from the list, or type its name.",
         false},
        {"WoW Forever", "   ", "Leveling plan", "Choose a character first: pick one from the list, or type its name.",
         false},
        {"WoW Forever", "Alice (Ashbury)", "Talent plan", "", false},
        {"Classic", "Brom (Stone's Reach)", "Leveling plan", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " / " + c.character + " / " + c.kind);
        // The game goes first and the character last, because changing the game replaces the
        // character list and the choice in it. All choices are set again for each case, so nothing
        // is left over from the one before.
        choose_text(page->game_picker(), c.game);
        choose_text(page->kind_picker(), c.kind);
        choose_text(page->profession_picker(), "Mining");
        choose_text(page->strategy_picker(), "Fastest: the fewest crafts and trips");
        choose_text(page->start_picker(), "From scratch (skill 1)");
        page->goal_box()->setValue(225);
        choose_character(*page, c.character);
        EXPECT_EQ(page->summary_label()->text(), c.summary);
        EXPECT_EQ(page->summary_label()->isHidden(), c.summary.isEmpty() || QString(c.kind) == "Talent plan");
        // Sending is possible in exactly the cases where the summary describes a plan. A summary
        // that asks for a character goes with a disabled button.
        EXPECT_EQ(page->send_button()->isEnabled(), c.can_send);
    }
    // Every choice is in the summary as soon as it is made.
    choose_text(page->game_picker(), "WoW Forever");
    choose_character(*page, "Alice (Ashbury)");
    choose_text(page->kind_picker(), "Profession plan");
    // From here each choice differs from what the loop left behind, so a picker whose change did
    // not reach the summary would show its old word in the text below.
    page->goal_box()->setValue(12);
    choose_text(page->strategy_picker(), "Cheapest: the fewest gold");
    choose_text(page->start_picker(), "From the character's skill now");
    choose_text(page->profession_picker(), "Cooking");
    // The summary uses short forms of the picker texts: "Cheapest" without its explanation, and
    // "from your skill" for the character's skill now.
    EXPECT_EQ(page->summary_label()->text(),
              "This sends a profession plan for Alice (Ashbury) to WoW Forever. Cooking: Cheapest, from your skill, "
              "goal 12.");
    choose_text(page->kind_picker(), "Leveling plan");
    // Picked by hand over the guide for her level, so the summary must follow the picker and not
    // the level.
    choose_text(page->guide_picker(), "Elwynn Forest (levels 1 to 11)");
    EXPECT_EQ(page->summary_label()->text(),
              "This sends a leveling plan for Alice (Ashbury) to WoW Forever. Guide: Elwynn Forest (levels 1 to 11).");
}

// Needs no page and no files: the function turns the result of a scan into the installs that the
// page takes.
TEST(SendTargets, OneInstallPerGameFolderWithFlavoursInScanOrder) {
    hub::GameScan scan;
    hub::GameFolder a{"/games/A", {}};
    a.records.resize(2);
    a.records[0].flavor = lw::Flavor::classic_era;
    a.records[0].flavor_folder = "/games/A/_classic_era_";
    a.records[1].flavor = lw::Flavor::forever;
    a.records[1].flavor_folder = "/games/A/_forever_";
    // A folder in which the scan found no game. It must not become an install, so three folders
    // give two installs.
    hub::GameFolder empty{"/games/Empty", {}};
    hub::GameFolder b{"/games/B", {}};
    b.records.resize(1);
    b.records[0].flavor = lw::Flavor::forever;
    b.records[0].flavor_folder = "/games/B/_forever_";
    scan.games = {a, empty, b};

    const std::vector<lw::WowInstall> installs = send_targets_from_scan(scan);
    ASSERT_EQ(installs.size(), 2u);
    EXPECT_EQ(installs[0].folder, "/games/A");
    // The flavours keep the order of the scan, here Classic first. Putting WoW Forever in front is
    // left to the page's game picker.
    EXPECT_EQ(installs[0].flavours, (std::vector<lw::WowFlavor>{{lw::Flavor::classic_era, "/games/A/_classic_era_"},
                                                                {lw::Flavor::forever, "/games/A/_forever_"}}));
    EXPECT_EQ(installs[1].folder, "/games/B");
    EXPECT_EQ(installs[1].flavours, (std::vector<lw::WowFlavor>{{lw::Flavor::forever, "/games/B/_forever_"}}));
    // A scan without folders gives an empty list, the input for which the page shows its request
    // to choose a folder.
    EXPECT_TRUE(send_targets_from_scan(hub::GameScan{}).empty());
}

}  // namespace
}  // namespace hubui
