// The professions page's inputs: the data each game has, the character list, the skills read from
// the boxes and from the character, and what a show reads again.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <set>
#include <string>
#include <thread>

#include "planners/professions/data/prof_data_reader.h"
#include "planners/professions/texts/prof_texts.h"
#include "tests/hub/hub_in_temp_folder.h"
#include "tests/support/saved_reads_file_system.h"
#include "tests/ui/pages/professions/prof_page_world.h"

namespace hubui::prof {
namespace {

using test::item_texts;
using test::part;
using test::pick;
using test::ProfPageWorld;
using test::show_and_read;
using test::type_skill;

// The page is never shown here, so this is the state its constructor leaves, before any character
// is read. Both games have a text, and the first one in the list, WoW Forever, is the one chosen.
TEST(ProfessionsPageInputs, AFreshPageWithBothGamesAndNoCharacterAsksForAProfession) {
    lw::test::TempFolder temp;
    const std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
    lw::test::FakeWowProcess wow;
    lw::test::FixedClock clock;
    hub::Hub hub(hub::test::setup_in(temp, fs.get(), &wow, &clock));
    hub.scan_games();
    ProfessionsPageOptions options;
    options.texts = test::both_texts();
    ProfessionsPage page(hub, options);

    EXPECT_EQ(page.objectName(), QStringLiteral("page"));
    auto* game = part<QComboBox>(page, "profGame");
    EXPECT_EQ(item_texts(game), (QStringList{"WoW Forever", "Classic"}));
    EXPECT_EQ(game->currentText(), QStringLiteral("WoW Forever"));
    EXPECT_EQ(item_texts(part<QComboBox>(page, "profCharacter")), QStringList{"No character (type a skill)"});
    // The professions of the game shown first, WoW Forever's test text here.
    auto* profession = part<QComboBox>(page, "profProfession");
    EXPECT_EQ(item_texts(profession), (QStringList{"Choose a profession", "Mining", "Cooking"}));
    EXPECT_EQ(profession->currentText(), QStringLiteral("Choose a profession"));
    EXPECT_EQ(item_texts(part<QComboBox>(page, "profStrategy")), (QStringList{"Cheapest", "Fastest"}));
    EXPECT_EQ(page.strategy_text()->text(),
              QStringLiteral("Cheapest: The least gold: make bolts and bars yourself and gather what you can."));
    EXPECT_EQ(page.summary_heading()->text(), QStringLiteral("Choose a profession to see its plan."));
    // isHidden() tells whether the widget itself was hidden. isVisible() would be false for every
    // part here, because the page around them is not on show.
    EXPECT_TRUE(page.summary_lines()->isHidden());
    EXPECT_FALSE(part<QCheckBox>(page, "profOthers")->isEnabled());
    EXPECT_FALSE(part<QCheckBox>(page, "profBank")->isEnabled());
    EXPECT_FALSE(part<QPushButton>(page, "profSend")->isEnabled());
    EXPECT_EQ(page.send_hint()->text(), QStringLiteral("Choose a character to send this plan to the game."));
    EXPECT_TRUE(part<QLabel>(page, "result")->isHidden());
    EXPECT_TRUE(part<QWidget>(page, "content")->isHidden());
    EXPECT_EQ(part<QLabel>(page, "pageTitle")->text(), QStringLiteral("Profession planner"));
    for (const char* name : {"profStart", "profGoal"}) {
        auto* edit = part<QLineEdit>(page, name);
        EXPECT_EQ(edit->maxLength(), 3);
        EXPECT_EQ(edit->minimumWidth(), 90);
        EXPECT_EQ(edit->maximumWidth(), 90);
        // The validator limits what can be typed, but setText() passes it by. The range therefore
        // has to hold a second time where the boxes are read, as the ReadSkillInput test checks.
        const auto* validator = qobject_cast<const QIntValidator*>(edit->validator());
        ASSERT_NE(validator, nullptr);
        EXPECT_EQ(validator->bottom(), 1);
        EXPECT_EQ(validator->top(), 300);
    }
    EXPECT_EQ(part<QLineEdit>(page, "profStart")->text(), QStringLiteral("1"));
    EXPECT_EQ(part<QLineEdit>(page, "profGoal")->text(), QStringLiteral("300"));
    EXPECT_EQ(part<QLabel>(page, "pageLead")->textFormat(), Qt::PlainText);
}

// The fixture account under a Hub whose file system counts the reads of saved files.
struct CountedWorld {
    // The account is written into temp while the members are initialised, so temp must stay
    // declared before it. The scan comes before a test makes its page, so the page finds the games
    // already known.
    CountedWorld() : account(hub::test::write_fixture_account(temp)) {
        hub::HubSetup setup = hub::test::setup_in(temp, &fs, &wow, &clock);
        // The hub is sent to the fixture's game folder in place of the direct root that setup_in
        // may have filled in.
        setup.direct_root.clear();
        setup.game_folder = account.game_folder;
        hub = std::make_unique<hub::Hub>(setup);
        hub->scan_games();
    }
    // Both games get a text, and the clock stands still at the fixture's time, so nothing in these
    // tests depends on the day they run.
    static ProfessionsPageOptions options() {
        ProfessionsPageOptions options;
        options.texts = test::both_texts();
        options.now = [] { return hub::test::fixture_now; };
        return options;
    }

    // The hub holds pointers to the file system, the process and the clock. It is declared last so
    // that it is destroyed first, while they still exist.
    lw::test::TempFolder temp;
    hub::test::FixtureAccount account;
    lw::test::SavedReadsFileSystem fs;
    lw::test::FakeWowProcess wow;
    lw::test::FixedClock clock;
    std::unique_ptr<hub::Hub> hub;
};

// Made, the page reads no saved file; shown, it reads the characters on its worker, and shown
// again it reads them only when an account file changed.
TEST(ProfessionsPageInputs, TheCharactersAreReadOnTheWorkerWhenShownAndOnlyWhenTheFilesChanged) {
    CountedWorld world;
    lw::test::SavedReadsFileSystem& fs = world.fs;
    lw::test::TempFolder& temp = world.temp;
    // Counted after the scan, so that what the hub may have read by itself is not put down to the
    // page.
    const int before = fs.saved_reads();
    ProfessionsPage page(*world.hub, CountedWorld::options());
    EXPECT_EQ(fs.saved_reads(), before);
    EXPECT_TRUE(page.characters().empty());

    page.show();
    // Must follow show() directly: once the event loop runs, the read may finish and reading()
    // would be false again.
    EXPECT_TRUE(page.reading());
    ASSERT_TRUE(QTest::qWaitFor([&page] { return !page.reading(); }, 60000));
    auto* characters = part<QComboBox>(page, "profCharacter");
    EXPECT_TRUE(item_texts(characters).contains(QStringLiteral("Alice (Ashbury)")));
    EXPECT_GT(fs.saved_reads(), before);

    const int reads = fs.saved_reads();
    // Showing a page that is already visible sends no show event, so it has to be hidden before
    // each further show.
    page.hide();
    show_and_read(page);
    EXPECT_EQ(fs.saved_reads(), reads);
    EXPECT_TRUE(item_texts(characters).contains(QStringLiteral("Alice (Ashbury)")));

    // Only a new account file is added and the old ones stay as they were. That alone must be
    // enough for the next show to read again.
    temp.write("World of Warcraft/_forever_/WTF/Account/ACCT4/SavedVariables/CorvaneSuite.lua",
               "CorvaneSuiteDB = { alts = { realms = { Mistvale = { Abe = { level = 5 } } } } }\n");
    page.hide();
    show_and_read(page);
    EXPECT_GT(fs.saved_reads(), reads);
    EXPECT_TRUE(item_texts(characters).contains(QStringLiteral("Abe (Mistvale)")));
    // The test runs on the interface's thread. A single read of a saved file there, at any point
    // of this test, makes this fail.
    EXPECT_FALSE(fs.any_read_on(std::this_thread::get_id()));
}

// The prices and the character's recipes read whole account files (the in-game scans, the recipe
// colours): they are read on the page's worker. Until they are in, the plan on show stays and
// cannot be sent; a change of anything else plans again at once.
TEST(ProfessionsPageInputs, APlansPricesAndRecipesAreReadOnTheWorkerAndThePlanFollows) {
    CountedWorld world;
    ProfessionsPage page(*world.hub, CountedWorld::options());
    show_and_read(page);
    pick(part<QComboBox>(page, "profProfession"), QStringLiteral("Mining"));
    ASSERT_TRUE(page.plan().planned) << page.plan().message;
    // The profession alone, without a character, already costs one read of the prices. The counts
    // further down build on this one.
    EXPECT_EQ(page.price_reads(), 1);

    auto* characters = part<QComboBox>(page, "profCharacter");
    const int item = characters->findText(QStringLiteral("Alice (Ashbury)"));
    // Item 0 is the entry for no character, so a real character has to be at 1 or later.
    ASSERT_GE(item, 1);
    const QString heading = page.summary_heading()->text();
    const int reads = world.fs.saved_reads();
    // Done by hand and not with pick(), which waits until the page has finished reading and would
    // skip the very state checked in the next lines.
    characters->setCurrentIndex(item);
    Q_EMIT characters->activated(item);
    EXPECT_TRUE(page.reading());
    EXPECT_FALSE(page.plan().has_character) << "the plan on show stays until its inputs are in";
    EXPECT_EQ(page.summary_heading()->text(), heading);
    EXPECT_FALSE(part<QPushButton>(page, "profSend")->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&page] { return !page.reading(); }, 60000));
    EXPECT_TRUE(page.plan().has_character);
    EXPECT_TRUE(part<QPushButton>(page, "profSend")->isEnabled());
    EXPECT_GT(world.fs.saved_reads(), reads);
    // The new character makes the prices be read a second time and the recipes a first time.
    EXPECT_EQ(page.price_reads(), 2);
    EXPECT_EQ(page.character_reads(), 1);

    // The goal and the strategy need nothing read: planned at once.
    auto* goal = part<QLineEdit>(page, "profGoal");
    // No wait follows the signal: the plan must already have the new goal when editingFinished
    // returns, and both counts must stay where they were.
    goal->setText(QStringLiteral("150"));
    Q_EMIT goal->editingFinished();
    EXPECT_FALSE(page.reading());
    EXPECT_EQ(page.plan().goal, 150);
    EXPECT_EQ(page.price_reads(), 2);
    EXPECT_EQ(page.character_reads(), 1);
    EXPECT_FALSE(world.fs.any_read_on(std::this_thread::get_id()));
}

// Inputs changed again while the first ones are read: the plan is of the last choice.
TEST(ProfessionsPageInputs, AChoiceWhileThePlansInputsAreReadIsPlannedWhenItsOwnAreIn) {
    CountedWorld world;
    ProfessionsPage page(*world.hub, CountedWorld::options());
    show_and_read(page);
    pick(part<QComboBox>(page, "profProfession"), QStringLiteral("Mining"));
    auto* characters = part<QComboBox>(page, "profCharacter");
    auto* profession = part<QComboBox>(page, "profProfession");
    // The event loop does not run between the three choices, so the second and third arrive while
    // the page is still busy with the first. Alice is replaced by Cara, and Cooking replaces
    // Mining.
    for (const char* choice : {"Alice (Ashbury)", "Cooking", "Cara (Ashbury)"}) {
        QComboBox* box = QString::fromLatin1(choice) == QLatin1String("Cooking") ? profession : characters;
        const int item = box->findText(QString::fromLatin1(choice));
        ASSERT_GE(item, 0) << choice;
        box->setCurrentIndex(item);
        Q_EMIT box->activated(item);
    }
    ASSERT_TRUE(QTest::qWaitFor([&page] { return !page.reading(); }, 60000));
    ASSERT_TRUE(page.plan().planned);
    // The profession comes from the second choice and the side from the third, so a plan made from
    // only one of them fails here. The check for an empty side comes first, to tell a missing
    // character from a wrong one.
    EXPECT_EQ(page.plan().result.profession, "Cooking");
    ASSERT_NE(page.plan().input.side, "");
    EXPECT_EQ(page.plan().input.side, "H") << "Cara is of the Horde";
}

// This build ships Classic Era data only: the page opens on Classic with its professions, and WoW
// Forever says plainly that it has no data rather than showing an empty plan.
TEST(ProfessionsPageInputs, WithTheShippedDataItOpensOnClassicAndWowForeverSaysItHasNone) {
    ProfPageWorld world;
    const std::unique_ptr<ProfessionsPage> page = world.make_page();
    auto* game = part<QComboBox>(*page, "profGame");
    EXPECT_EQ(item_texts(game), (QStringList{"WoW Forever", "Classic"}));
    // WoW Forever comes first in the list, but without data it is passed over for the first
    // choice.
    EXPECT_EQ(game->currentText(), QStringLiteral("Classic"));
    const QStringList professions = item_texts(part<QComboBox>(*page, "profProfession"));
    // The entry that asks for a profession is one of the 13, which leaves twelve professions.
    EXPECT_EQ(professions.size(), 13);
    EXPECT_TRUE(professions.contains(QStringLiteral("Tailoring")));

    // A plan is on show before the game changes, so the checks after it prove that the change
    // takes the old plan away again.
    pick(part<QComboBox>(*page, "profProfession"), QStringLiteral("Tailoring"));
    EXPECT_TRUE(page->plan().planned);
    EXPECT_FALSE(part<QWidget>(*page, "content")->isHidden());

    pick(game, QStringLiteral("WoW Forever"));
    EXPECT_EQ(page->summary_heading()->text(), QStringLiteral("No profession data for WoW Forever in this build."));
    EXPECT_FALSE(page->plan().planned);
    EXPECT_TRUE(part<QWidget>(*page, "content")->isHidden());
    EXPECT_FALSE(part<QPushButton>(*page, "profSend")->isEnabled());
    // Nothing can be sent there, with or without a character: the hint does not ask for one.
    const QString no_data =
        QStringLiteral("This build has no profession data for WoW Forever, so there is no plan to send to the game.");
    EXPECT_EQ(page->send_hint()->text(), no_data);
    // The list holds WoW Forever's characters all the same.
    EXPECT_TRUE(item_texts(part<QComboBox>(*page, "profCharacter")).contains(QStringLiteral("Alice (Ashbury)")));
    // This game has no plan to send, so choosing a character must change neither the hint nor the
    // button.
    pick(part<QComboBox>(*page, "profCharacter"), QStringLiteral("Alice (Ashbury)"));
    EXPECT_EQ(page->send_hint()->text(), no_data);
    EXPECT_FALSE(part<QPushButton>(*page, "profSend")->isEnabled());
}

// A game whose text is refused shows the reader's sentence; the other game still plans.
TEST(ProfessionsPageInputs, AGameWhoseTextIsRefusedShowsWhyAndTheOtherStillPlans) {
    const std::string broken = "CorvaneHubProfessions = { [\"format\"] = 1 }\n";
    // The expected sentence is taken from the reader itself, so its wording can change without
    // breaking this test. It must not be empty, or an empty heading would pass for an explanation.
    const std::string why = hub::read_profession_data(broken).error;
    ASSERT_FALSE(why.empty());
    const struct {
        const char* broken_game;
        const char* other_label;
        const char* other_profession;
    } cases[] = {{"forever", "Classic", "Tailoring"}, {"era", "WoW Forever", "Mining"}};
    // Each game is the refused one once, in a world of its own, so nothing the first page read or
    // kept can help the second.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.broken_game);
        ProfPageWorld world;
        ProfessionTexts texts = test::both_texts();
        texts[c.broken_game] = broken;
        const std::unique_ptr<ProfessionsPage> page = world.make_page(texts);
        auto* game = part<QComboBox>(*page, "profGame");
        // The texts are keyed by the game's short name while the box lists labels, and pick()
        // needs an exact match, so the key is turned into its label first.
        pick(game, QString::fromStdString(hub::profession_game_label(c.broken_game)));
        EXPECT_EQ(page->summary_heading()->text().toStdString(), why);
        pick(game, QString::fromLatin1(c.other_label));
        pick(part<QComboBox>(*page, "profProfession"), QString::fromLatin1(c.other_profession));
        EXPECT_TRUE(page->plan().planned) << page->plan().message;
    }
}

// What is left after trimming decides. A whole number is held between 1 and 300, so "-5" gives 1
// and not the fallback. Anything else gives the fallback: "12x" and "1e2" are not whole numbers,
// and blanks leave nothing. Digits too many for an integer still count as a number, and their sign
// picks the end of the range: 300 or 1.
TEST(ReadSkillInput, BlanksAroundANumberAreDroppedAndTheSkillStaysWithin1And300) {
    const struct {
        const char* text;
        int fallback;
        int read;
    } cases[] = {
        {"0", 1, 1},
        {" 42 ", 1, 42},
        {"42", 300, 42},
        {"999", 1, 300},
        {"", 1, 1},
        {"", 300, 300},
        {"   ", 300, 300},
        {"-5", 300, 1},
        {"abc", 300, 300},
        {"12x", 1, 1},
        {"300", 1, 300},
        {"1", 300, 1},
        {"301", 1, 300},
        {"1e2", 300, 300},
        {"99999999999999999999", 1, 300},
        {"\t7\n", 300, 7},
        {"-99999999999999999999", 300, 1},
    };
    // This edit has no validator, so the texts reach the function just as they are written in the
    // cases.
    QLineEdit edit;
    for (const auto& c : cases) {
        edit.setText(QString::fromLatin1(c.text));
        EXPECT_EQ(read_skill_input(edit, c.fallback), c.read) << "\"" << c.text << "\"";
    }
}

TEST(ProfessionsPageInputs, TheNextPlanWritesTheSkillsItUsedBackIntoTheBoxes) {
    ProfPageWorld world;
    const std::unique_ptr<ProfessionsPage> page = world.make_page();
    auto* start = part<QLineEdit>(*page, "profStart");
    auto* goal = part<QLineEdit>(*page, "profGoal");
    pick(part<QComboBox>(*page, "profProfession"), QStringLiteral("Tailoring"));
    // setText() sends no editingFinished, so these two values wait in the boxes until the next
    // plan, which the change of strategy starts. That plan reads them as 1 and 300 and writes
    // those back.
    start->setText(QStringLiteral("0"));
    goal->setText(QStringLiteral("999"));
    pick(part<QComboBox>(*page, "profStrategy"), QStringLiteral("Fastest"));
    EXPECT_EQ(start->text(), QStringLiteral("1"));
    EXPECT_EQ(goal->text(), QStringLiteral("300"));
    EXPECT_EQ(page->plan().result.strategy, "fastest");

    type_skill(start, QStringLiteral(" 42 "));
    EXPECT_EQ(start->text(), QStringLiteral("42"));
    EXPECT_EQ(page->plan().result.start, 42);
    // Both boxes are empty when the next plan is made, and each has its own fallback: 1 for the
    // start and 300 for the goal.
    goal->clear();
    type_skill(start, QString());
    EXPECT_EQ(start->text(), QStringLiteral("1"));
    EXPECT_EQ(goal->text(), QStringLiteral("300"));
}

TEST(ProfessionsPageInputs, CharactersOfTheChosenGameByLabelWithTheAccountWhereTwoLookAlike) {
    ProfPageWorld world;
    const std::unique_ptr<ProfessionsPage> page = world.make_page();
    auto* characters = part<QComboBox>(*page, "profCharacter");
    // The first entry stands apart and the rest are sorted by label, where "<" comes before the
    // letters. The two Broms share name and realm, so both carry their account; Tamsin is the only
    // one of that name and carries none. The name that looks like markup stays plain text.
    EXPECT_EQ(item_texts(characters),
              (QStringList{"No character (type a skill)", "<img src=x> (Stone's Reach)", "Aldra (Mistvale)",
                           "Brom (Stone's Reach) [ACCT1]", "Brom (Stone's Reach) [ACCT3]", "Tamsin (Stone's Reach)"}));
    // The entry for no character carries -1, which can't be mistaken for a position in a list of
    // characters.
    EXPECT_EQ(characters->itemData(0).toInt(), -1);

    pick(part<QComboBox>(*page, "profGame"), QStringLiteral("WoW Forever"));
    const QStringList forever = item_texts(characters);
    EXPECT_TRUE(forever.contains(QStringLiteral("Alice (Ashbury)"))) << forever.join(", ").toStdString();
    EXPECT_FALSE(forever.contains(QStringLiteral("Tamsin (Stone's Reach)")));
    // In this game no two labels are the same, so no account may be shown at all.
    for (const QString& text : forever)
        EXPECT_FALSE(text.contains(QLatin1Char('['))) << text.toStdString();
}

TEST(ProfessionsPageInputs, ACharactersSavedSkillIsTheStartAndNoCharacterStartsAt1) {
    ProfPageWorld world;
    const std::unique_ptr<ProfessionsPage> page = world.make_page();
    auto* characters = part<QComboBox>(*page, "profCharacter");
    auto* start = part<QLineEdit>(*page, "profStart");
    pick(part<QComboBox>(*page, "profProfession"), QStringLiteral("Blacksmithing"));
    // A start typed by hand comes first, so that the 125 after it proves the character's saved
    // skill replaces what was typed.
    type_skill(start, QStringLiteral("17"));
    pick(characters, QStringLiteral("Tamsin (Stone's Reach)"));
    EXPECT_EQ(start->text(), QStringLiteral("125"));
    EXPECT_EQ(page->plan().result.start, 125);
    EXPECT_TRUE(part<QCheckBox>(*page, "profOthers")->isEnabled());
    EXPECT_TRUE(part<QCheckBox>(*page, "profBank")->isEnabled());

    // A character without the profession, and no character, start from 1.
    pick(characters, QStringLiteral("Aldra (Mistvale)"));
    EXPECT_EQ(start->text(), QStringLiteral("1"));
    // Tamsin is chosen again to bring the start back to 125. Without this step the 1 left by Aldra
    // would satisfy the last check, even if choosing no character did nothing to the box.
    pick(characters, QStringLiteral("Tamsin (Stone's Reach)"));
    pick(characters, QStringLiteral("No character (type a skill)"));
    EXPECT_EQ(start->text(), QStringLiteral("1"));
    EXPECT_FALSE(part<QCheckBox>(*page, "profOthers")->isEnabled());
}

TEST(ProfessionsPageInputs, SwitchingTheGameResetsTheCharacterAndStartButKeepsProfessionAndGoal) {
    ProfPageWorld world;
    const std::unique_ptr<ProfessionsPage> page = world.make_page(test::both_texts());
    auto* game = part<QComboBox>(*page, "profGame");
    pick(game, QStringLiteral("Classic"));
    pick(part<QComboBox>(*page, "profProfession"), QStringLiteral("Mining"));
    pick(part<QComboBox>(*page, "profCharacter"), QStringLiteral("Tamsin (Stone's Reach)"));
    type_skill(part<QLineEdit>(*page, "profGoal"), QStringLiteral("200"));
    // Tamsin's saved Mining skill. It has to be something other than 1 here, or the reset after
    // the change of game could not be seen.
    ASSERT_EQ(part<QLineEdit>(*page, "profStart")->text(), QStringLiteral("60"));

    pick(game, QStringLiteral("WoW Forever"));
    EXPECT_EQ(part<QComboBox>(*page, "profCharacter")->currentIndex(), 0);
    EXPECT_EQ(part<QLineEdit>(*page, "profStart")->text(), QStringLiteral("1"));
    // Mining can stay chosen because both texts have it. The goal does not depend on the
    // character, so it stays too, while the start went with the character.
    EXPECT_EQ(part<QComboBox>(*page, "profProfession")->currentText(), QStringLiteral("Mining"));
    EXPECT_EQ(part<QLineEdit>(*page, "profGoal")->text(), QStringLiteral("200"));
    EXPECT_EQ(page->plan().game, "forever");
}

// A show reads the saved files again: the chosen character stays chosen by who it is, even where
// the list around it changed, and the next plan reads prices and recipes once, not at every change.
TEST(ProfessionsPageInputs, HidingAndShowingKeepsTheCharacterAndRereadsOnce) {
    ProfPageWorld world;
    const std::unique_ptr<ProfessionsPage> page = world.make_page();
    // make_page() leaves the page hidden, so this is already its second show. The counts to
    // compare with are taken after it and after the choices below.
    show_and_read(*page);
    auto* characters = part<QComboBox>(*page, "profCharacter");
    pick(part<QComboBox>(*page, "profProfession"), QStringLiteral("Blacksmithing"));
    pick(characters, QStringLiteral("Tamsin (Stone's Reach)"));
    pick(part<QComboBox>(*page, "profStrategy"), QStringLiteral("Fastest"));
    const int prices = page->price_reads();
    const int recipes = page->character_reads();

    page->hide();
    // A new account whose character sorts first moves Tamsin down the list.
    world.pages.temp.write("World of Warcraft/_classic_era_/WTF/Account/ACCT4/SavedVariables/CorvaneSuite.lua",
                           "CorvaneSuiteDB = { alts = { realms = { Mistvale = { Abe = { level = 5 } } } } }\n");
    // The character's place in the list has changed, so a page that kept only the number of the
    // item would now have somebody else chosen.
    show_and_read(*page);
    EXPECT_TRUE(item_texts(characters).contains(QStringLiteral("Abe (Mistvale)")));
    EXPECT_EQ(characters->currentText(), QStringLiteral("Tamsin (Stone's Reach)"));
    EXPECT_EQ(part<QLineEdit>(*page, "profStart")->text(), QStringLiteral("125"));
    // The show makes what was read before out of date, and the plan that follows reads the prices
    // and the recipes once each.
    EXPECT_EQ(page->price_reads(), prices + 1);
    EXPECT_EQ(page->character_reads(), recipes + 1);

    pick(part<QComboBox>(*page, "profStrategy"), QStringLiteral("Cheapest"));
    type_skill(part<QLineEdit>(*page, "profGoal"), QStringLiteral("250"));
    // click() switches the box and sends its signals as the user's click would, so this makes a
    // new plan as well. None of the three changes may read anything again.
    part<QCheckBox>(*page, "profBank")->click();
    EXPECT_EQ(page->price_reads(), prices + 1);
    EXPECT_EQ(page->character_reads(), recipes + 1);

    // Gone from the saved files, the character falls back to the first item.
    page->hide();
    // The account's file stays but no longer holds a character, so Tamsin disappears from the list
    // while Abe and the other accounts' characters remain.
    world.pages.temp.write("World of Warcraft/_classic_era_/WTF/Account/ACCT3/SavedVariables/CorvaneSuite.lua",
                           "CorvaneSuiteDB = {}\n");
    show_and_read(*page);
    EXPECT_EQ(characters->currentIndex(), 0);
    EXPECT_EQ(part<QLineEdit>(*page, "profStart")->text(), QStringLiteral("125"))
        << "a show leaves the start box as it is";
}

// The recipes a character knows are kept per character and profession: after a change of
// profession the plan counts that profession's recipes, not the ones of the profession before.
TEST(ProfessionsPageInputs, AChangeOfProfessionPlansWithThatProfessionsKnownRecipes) {
    ProfPageWorld world;
    // Written before the page is made, so it is there for the first read of the recipes. The two
    // lists share no recipe, which makes a mix-up of the professions visible in the sets.
    world.pages.character_file("_classic_era_", "ACCT3", "Stone's Reach", "Tamsin",
                               "CorvaneSuiteCharDB = { knownRecipes = {\n"
                               "\tBlacksmithing = { [\"Rough Sharpening Stone\"] = true },\n"
                               "\tMining = { [\"Smelt Copper\"] = true, [\"Smelt Tin\"] = true },\n"
                               "} }\n");
    const std::unique_ptr<ProfessionsPage> page = world.make_page();
    auto* profession = part<QComboBox>(*page, "profProfession");
    pick(part<QComboBox>(*page, "profGame"), QStringLiteral("Classic"));
    pick(profession, QStringLiteral("Blacksmithing"));
    pick(part<QComboBox>(*page, "profCharacter"), QStringLiteral("Tamsin (Stone's Reach)"));
    ASSERT_TRUE(page->plan().planned) << page->plan().message;
    EXPECT_TRUE(page->plan().has_recipe_list);
    EXPECT_EQ(page->plan().input.known_recipes, (std::set<std::string>{"Rough Sharpening Stone"}));

    pick(profession, QStringLiteral("Mining"));
    EXPECT_EQ(page->plan().input.known_recipes, (std::set<std::string>{"Smelt Copper", "Smelt Tin"}));
    // Going back checks the other direction too: what was read for Mining must not have taken the
    // place of the list for Blacksmithing.
    pick(profession, QStringLiteral("Blacksmithing"));
    EXPECT_EQ(page->plan().input.known_recipes, (std::set<std::string>{"Rough Sharpening Stone"}));
}

// A show reads the characters on the page's worker: the list the page had stays until the read is
// in. A show while it reads reads once more after it, so the list ends as the files are then.
TEST(ProfessionsPageInputs, AShowReadsOnTheWorkerAndAShowMeanwhileReadsOnceMore) {
    ProfPageWorld world;
    const std::unique_ptr<ProfessionsPage> page = world.make_page();
    pick(part<QComboBox>(*page, "profProfession"), QStringLiteral("Tailoring"));
    const int prices = page->price_reads();
    auto* characters = part<QComboBox>(*page, "profCharacter");
    world.pages.temp.write("World of Warcraft/_classic_era_/WTF/Account/ACCT4/SavedVariables/CorvaneSuite.lua",
                           "CorvaneSuiteDB = { alts = { realms = { Mistvale = { Abe = { level = 5 } } } } }\n");
    page->show();
    EXPECT_TRUE(page->reading());
    // The event loop has not run since show(), so the page can't have taken over the worker's
    // result yet and still offers the old list.
    EXPECT_FALSE(item_texts(characters).contains(QStringLiteral("Abe (Mistvale)")));

    // Written while the first read may be under way, which may or may not see this file. Only the
    // second read, asked for by the next show, is certain to find Bea.
    world.pages.temp.write("World of Warcraft/_classic_era_/WTF/Account/ACCT5/SavedVariables/CorvaneSuite.lua",
                           "CorvaneSuiteDB = { alts = { realms = { Mistvale = { Bea = { level = 6 } } } } }\n");
    page->hide();
    page->show();
    // reading() has to stay true from the first read through the second. If it turned false
    // between them, the wait would end early and Bea could be missing.
    ASSERT_TRUE(QTest::qWaitFor([&page] { return !page->reading(); }, 60000));
    EXPECT_TRUE(item_texts(characters).contains(QStringLiteral("Abe (Mistvale)")));
    EXPECT_TRUE(item_texts(characters).contains(QStringLiteral("Bea (Mistvale)")));
    // The plan after them has the prices read afresh (once, when the second read came while the
    // prices for the first were still being read).
    EXPECT_GE(page->price_reads(), prices + 1);
    EXPECT_TRUE(page->plan().planned);
}

TEST(ProfessionsPageInputs, WhileTheWindowSaysNoAShowReadsNothing) {
    ProfPageWorld world;
    const std::unique_ptr<ProfessionsPage> page = world.make_page();
    bool may_read = false;
    // Set after make_page(), whose first read has therefore taken place. The variable is captured
    // by reference, so the page sees the change to true further down without a new function.
    page->can_read_hub = [&may_read] { return may_read; };
    pick(part<QComboBox>(*page, "profProfession"), QStringLiteral("Tailoring"));
    // Taken after the profession was picked, so that reads for that plan don't count against the
    // show.
    const int prices = page->price_reads();
    world.pages.temp.write("World of Warcraft/_classic_era_/WTF/Account/ACCT4/SavedVariables/CorvaneSuite.lua",
                           "CorvaneSuiteDB = { alts = { realms = { Mistvale = { Abe = { level = 5 } } } } }\n");
    // With the answer no, nothing is started and the wait ends at once. The new account must be
    // missing from the list and the count of price reads must not move.
    show_and_read(*page);
    EXPECT_FALSE(item_texts(part<QComboBox>(*page, "profCharacter")).contains(QStringLiteral("Abe (Mistvale)")));
    EXPECT_EQ(page->price_reads(), prices);
    page->hide();
    may_read = true;
    // The file has not changed since the refused show. That show must not have marked it as read,
    // or Abe would stay missing now.
    show_and_read(*page);
    EXPECT_TRUE(item_texts(part<QComboBox>(*page, "profCharacter")).contains(QStringLiteral("Abe (Mistvale)")));
}

}  // namespace
}  // namespace hubui::prof
