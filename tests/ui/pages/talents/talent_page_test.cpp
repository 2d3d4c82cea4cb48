// The talent page over the fixture account and the shipped talent data: its first state, points
// spent and taken back with the mouse, the refusals, levels, classes, characters, ready-made
// builds, the import text and the hover card.

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "planners/talents/talent_import.h"
#include "planners/talents/talent_texts.h"
#include "tests/ui/pages/talents/talent_world.h"

namespace hubui {
namespace {

using test::child;
using test::choose;
using test::click_talent;
using test::items_of;
using test::message_kind;
using test::message_of;

// Druid talents of the shipped data.
constexpr int improved_wrath = 762;    // Balance, first row, 5 ranks
constexpr int natures_grasp = 761;     // Balance, first row, 1 rank
constexpr int improved_grasp = 921;    // needs Nature's Grasp 1/1
constexpr int entangling_roots = 787;  // needs 5 points in Balance
constexpr int improved_mark = 821;     // Restoration, first row

// Each test gets its own world and page, so no plan or chosen character carries over. The page
// starts as a level 60 Druid without points, which most expectations below build on.
class TalentPageTest : public ::testing::Test {
protected:
    test::TalentWorld world;
    std::unique_ptr<TalentPage> page = world.make_page();

    QComboBox* picker(const char* name) const { return child<QComboBox>(*page, name); }
    // The rows from top to bottom, which is the order in which the points were spent.
    QStringList order_rows() const {
        QStringList rows;
        const auto* list = child<QListWidget>(*page, "talentOrder");
        for (int i = 0; i < list->count(); ++i)
            rows.append(list->item(i)->text());
        return rows;
    }
};

TEST_F(TalentPageTest, StartsOnTheGameThisBuildHasTalentsFor) {
    // No WoW Forever talents ship with this build: the page opens on Classic.
    EXPECT_EQ(page->game(), 0);
    EXPECT_EQ(picker("talentGame")->currentText(), "Classic");
    EXPECT_EQ(items_of(picker("talentGame")), (QStringList{"Classic", "WoW Forever"}));
    EXPECT_EQ(picker("talentClass")->currentText(), "Druid");
    EXPECT_EQ(picker("talentClass")->count(), 9);
    EXPECT_EQ(picker("talentLevel")->currentText(), "Level 60");
    EXPECT_EQ(picker("talentLevel")->itemText(0), "Level 10");
    EXPECT_EQ(picker("talentLevel")->maxVisibleItems(), 14);
    EXPECT_TRUE(message_of(*page).startsWith("Click a talent to add a rank."));
    EXPECT_EQ(message_kind(*page), "plain");
    // The first point comes at level 10 and one more with each level, so level 60 gives 60 - 9 =
    // 51. The three numbers in brackets are the points in each tree.
    EXPECT_EQ(child<QLabel>(*page, "talentPoints")->text(), "Level 60: 51 points. 0 planned (0 / 0 / 0), 51 left.");
    QStringList names;
    for (const QLabel* label : page->findChildren<QLabel*>("talentTreeName"))
        names.append(label->text());
    // The heading of the list of points has the same object name as the tree headings, so it turns
    // up here as a fourth entry.
    EXPECT_EQ(names, (QStringList{"Balance", "Feral Combat", "Restoration", "Level by level"}));
    EXPECT_EQ(picker("talentBuilds")->currentIndex(), 0);
    EXPECT_FALSE(child<QFrame>(*page, "talentTip")->isVisible());
    for (int tree = 0; tree < 3; ++tree) {
        // The same pointer, not an equal copy: the views draw the page's own plan, so a point
        // spent on the page shows in each of them.
        EXPECT_EQ(page->tree_view(tree)->build(), page->build());
        EXPECT_EQ(page->tree_view(tree)->tree_index(), tree);
        EXPECT_EQ(page->tree_view(tree)->objectName(), QStringLiteral("talentTreeView%1").arg(tree + 1));
    }
}

TEST_F(TalentPageTest, LeftClickAddsARankAndRightClickTakesItBack) {
    click_talent(*page, improved_wrath);
    click_talent(*page, improved_wrath);
    // The first point belongs to level 10, so the second is the one gained at level 11, even
    // though the page is set to level 60.
    EXPECT_EQ(message_of(*page), "Level 11: Improved Wrath 2/5.");
    EXPECT_EQ(message_kind(*page), "plain");
    EXPECT_EQ(page->findChildren<QLabel*>("talentTreePoints").front()->text(), "2");
    EXPECT_EQ(order_rows(), (QStringList{"Level 10: Improved Wrath 1/5", "Level 11: Improved Wrath 2/5"}));
    EXPECT_EQ(child<QListWidget>(*page, "talentOrder")->item(1)->toolTip(), "Level 11: Improved Wrath 2/5");

    click_talent(*page, improved_wrath, Qt::RightButton);
    EXPECT_EQ(message_of(*page), "Improved Wrath: one point taken back.");
    EXPECT_EQ(page->build()->spent, (std::vector<int>{improved_wrath}));
    // The middle button and a click between cells change nothing.
    click_talent(*page, improved_wrath, Qt::MiddleButton);
    // The point lies in the corner of the view, outside any cell. The message from the last real
    // change has to stay as well as the plan.
    QTest::mouseClick(page->tree_view(0), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(page->build()->spent, (std::vector<int>{improved_wrath}));
    EXPECT_EQ(message_of(*page), "Improved Wrath: one point taken back.");
}

TEST_F(TalentPageTest, RefusalsSayWhyAndLeaveThePlanAsItWas) {
    const struct {
        int talent;
        Qt::MouseButton button;
        const char* text;
    } cases[] = {
        {entangling_roots, Qt::LeftButton, "Improved Entangling Roots needs 5 points in Balance first (0 so far)."},
        {improved_grasp, Qt::LeftButton, "Improved Nature's Grasp needs Nature's Grasp 1/1 first."},
        {improved_wrath, Qt::RightButton, "Improved Wrath has no points in this plan."},
    };
    // Each case starts from an empty plan, which the last check of the loop confirms for the case
    // after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        click_talent(*page, c.talent, c.button);
        EXPECT_EQ(message_of(*page), c.text);
        EXPECT_EQ(message_kind(*page), "bad");
        EXPECT_TRUE(page->build()->spent.empty());
    }
    click_talent(*page, natures_grasp);
    // The talent has a single rank, so the first click fills it and the second is refused.
    click_talent(*page, natures_grasp);
    EXPECT_EQ(message_of(*page), "Nature's Grasp already has every rank (1/1).");
    click_talent(*page, improved_grasp);
    // The point is there to be taken, but the later talent rests on it. Removing it would leave a
    // plan that the rules do not allow, so the order has to be last in, first out here.
    click_talent(*page, natures_grasp, Qt::RightButton);
    EXPECT_EQ(message_of(*page),
              "Improved Nature's Grasp needs this point of Nature's Grasp. Take that one back first.");
    EXPECT_EQ(page->build()->spent, (std::vector<int>{natures_grasp, improved_grasp}));
}

TEST_F(TalentPageTest, TheLevelLimitsThePointsAndTheKeyboardPicksIt) {
    QComboBox* level = picker("talentLevel");
    level->setFocus();
    // Home jumps to the first row, level 10, which gives a single point. The page must follow the
    // keyboard just as it follows the mouse.
    QTest::keyClick(level, Qt::Key_Home);
    EXPECT_EQ(level->currentText(), "Level 10");
    EXPECT_EQ(page->build()->level, 10);
    click_talent(*page, improved_wrath);
    // A talent of the first row with no other talent before it, so the lack of a free point is the
    // only reason to refuse it.
    click_talent(*page, improved_mark);
    EXPECT_EQ(message_of(*page),
              "Level 10 gives 1 point and all of them are planned. Pick a higher level to plan more.");
    EXPECT_EQ(message_kind(*page), "bad");
    // One row down is level 11 and gives a second point. The point planned before stays, which
    // leaves one.
    QTest::keyClick(level, Qt::Key_Down);
    EXPECT_EQ(page->build()->level, 11);
    EXPECT_EQ(child<QLabel>(*page, "talentPoints")->text(), "Level 11: 2 points. 1 planned (1 / 0 / 0), 1 left.");
}

TEST_F(TalentPageTest, AnotherClassDropsThePointsAndKeepsTheLevel) {
    // A level other than the starting 60, so that a class change which fell back to the default
    // would be noticed.
    page->set_level(30);
    click_talent(*page, improved_wrath);
    child<QLineEdit>(*page, "talentPlanName")->setText("Moonkin");
    choose(picker("talentClass"), "Mage");
    EXPECT_EQ(page->class_token(), "MAGE");
    EXPECT_EQ(page->build()->talent_class->name, "Mage");
    EXPECT_TRUE(page->build()->spent.empty());
    EXPECT_EQ(page->build()->level, 30);
    EXPECT_EQ(picker("talentLevel")->currentText(), "Level 30");
    EXPECT_TRUE(child<QLineEdit>(*page, "talentPlanName")->text().isEmpty());
    EXPECT_TRUE(message_of(*page).startsWith("Click a talent to add a rank."));
    EXPECT_EQ(page->findChildren<QLabel*>("talentTreeName").front()->text(), "Arcane");
    // The plan of the new class may be a new object. A view still holding the old one would draw
    // the wrong class or a plan that is gone.
    for (int tree = 0; tree < 3; ++tree)
        EXPECT_EQ(page->tree_view(tree)->build(), page->build());
}

TEST_F(TalentPageTest, ACharacterBringsItsClassAndLevel) {
    QComboBox* characters = picker("talentCharacter");
    // Five saved characters and the row for none.
    ASSERT_EQ(characters->count(), 6);
    EXPECT_EQ(characters->itemText(0), "No character");
    const struct {
        const char* item;
        const char* token;
        int level;
    } cases[] = {
        {"Aldra (Mistvale) \u00b7 level 25 Paladin", "PALADIN", 25},
        // The data has no such class: the class stays, the level comes.
        {"Zed (Mistvale) \u00b7 level 33 Monk", "PALADIN", 33},
        // Saved without class and level: neither changes.
        {"Nox (Mistvale)", "PALADIN", 33},
        {"Brom (Stone's Reach) \u00b7 level 60", "WARLOCK", 60},
        {"<img src=x> (Mistvale) \u00b7 level 40 Druid", "DRUID", 40},
    };
    // The rows build on each other: a case that expects no change expects what the row before it
    // left. Zed keeps Aldra's Paladin but brings level 33, and Nox then keeps both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        choose(characters, QString::fromUtf8(c.item));
        EXPECT_EQ(page->class_token(), c.token);
        EXPECT_EQ(page->build()->talent_class->token, c.token);
        EXPECT_EQ(page->build()->level, c.level);
        EXPECT_EQ(page->chosen_character(), characters->currentIndex());
    }
    // Going back to no character only drops the choice. The Druid brought by the last character
    // stays.
    choose(characters, "No character");
    EXPECT_EQ(page->chosen_character(), 0);
    EXPECT_EQ(page->class_token(), "DRUID");
}

TEST_F(TalentPageTest, AReadyMadeBuildFillsTheTreesAndNamesThePlan) {
    QComboBox* builds = picker("talentBuilds");
    ASSERT_GT(builds->count(), 1);
    EXPECT_EQ(builds->itemText(0), "Start from a ready-made build");
    EXPECT_TRUE(builds->isEnabled());
    // The open list has to be wide enough for a whole label with room to spare, even when the
    // closed box is narrower.
    EXPECT_GE(builds->view()->minimumWidth(), builds->fontMetrics().horizontalAdvance(builds->itemText(1)) + 40);
    // The item's data is the id of the build, which finds it in the class; the visible text is
    // only a label.
    const hub::ReadyBuild* ready =
        page->build()->talent_class->find_build(builds->itemData(1).toString().toStdString());
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(builds->itemText(1).toStdString(), hub::ready_build_label(*page->build()->talent_class, *ready));

    // Set below what the build needs, so that loading it has to raise the level.
    page->set_level(10);
    builds->setFocus();
    // Row 0 is only the prompt, so one step down picks the first build and loads it at once.
    QTest::keyClick(builds, Qt::Key_Down);
    EXPECT_EQ(page->build()->spent, ready->points);
    EXPECT_EQ(child<QLineEdit>(*page, "talentPlanName")->text().toStdString(), ready->title);
    EXPECT_EQ(message_of(*page).toStdString(), hub::ready_build_loaded_text(*ready));
    // The box goes back to its prompt after loading. Otherwise picking the same build again would
    // be no change of row and would do nothing.
    EXPECT_EQ(builds->currentIndex(), 0);
    // The first point is at level 10, so the last of n points is at level 10 + n - 1: a build with
    // 51 points ends at level 60, one with 4 at level 13.
    const int last_level = 10 + static_cast<int>(ready->points.size()) - 1;
    EXPECT_EQ(picker("talentLevel")->currentText(), QStringLiteral("Level %1").arg(last_level));
    EXPECT_EQ(static_cast<std::size_t>(child<QListWidget>(*page, "talentOrder")->count()), ready->points.size());

    test::button(*page, "Reset")->click();
    EXPECT_TRUE(page->build()->spent.empty());
    EXPECT_TRUE(child<QLineEdit>(*page, "talentPlanName")->text().isEmpty());
    EXPECT_EQ(message_of(*page), "Every point taken out. Click a talent to start again.");
    EXPECT_EQ(child<QListWidget>(*page, "talentOrder")->count(), 0);
}

TEST_F(TalentPageTest, CopiesTheImportTextOncePointsAreSpent) {
    QPushButton* copy = test::button(*page, "Copy as import text");
    ASSERT_NE(copy, nullptr);
    // A known text on the clipboard first, so that a refused copy can be seen to leave it alone.
    QGuiApplication::clipboard()->setText("before");
    copy->click();
    EXPECT_EQ(message_of(*page), "Add at least one talent first.");
    EXPECT_EQ(message_kind(*page), "bad");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");

    click_talent(*page, improved_wrath);
    copy->click();
    EXPECT_EQ(message_of(*page), "Copied. In the game, open Class & Spec and use Import text on the Talents tab.");
    // The expected text is made directly by the planner with the default name, so the test checks
    // what the page passes on and does not repeat the format.
    const std::string expected =
        hub::import_text(*page->build()->talent_class, page->build()->game, "Druid 1 / 0 / 0", {improved_wrath});
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected);
    EXPECT_EQ(page->current_import_text(), expected);
}

TEST_F(TalentPageTest, ThePlanNameIsTrimmedAndFallsBackToThePointsSummary) {
    auto* name = child<QLineEdit>(*page, "talentPlanName");
    EXPECT_EQ(name->placeholderText(), "Plan name");
    // A name of nothing but spaces counts as no name, and the summary steps in. It is worked out
    // at each call, so it changes with the next point.
    name->setText("   ");
    EXPECT_EQ(page->plan_name(), "Druid 0 / 0 / 0");
    click_talent(*page, improved_mark);
    EXPECT_EQ(page->plan_name(), "Druid 0 / 0 / 1");
    name->setText("  Tree of life ");
    EXPECT_EQ(page->plan_name(), "Tree of life");
    // Forty letters of three bytes each are 120 bytes: all of them stay.
    const QString forty = QString(40, QChar(0x30A2));
    name->setText(forty);
    // 40 times 3 bytes is exactly the 120 bytes a title may have, so the limit must let the full
    // length through.
    EXPECT_EQ(page->plan_name(), forty.toStdString());
}

TEST_F(TalentPageTest, ThePlanNameBoxHoldsFortyCharactersAsThePlanFileCountsThem) {
    auto* name = child<QLineEdit>(*page, "talentPlanName");
    // Chosen because the two ways of counting differ: forty of these are 80 UTF-16 units, so a
    // plain length limit of 40 units would stop at the twentieth.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8C\xB3");  // U+1F333, two UTF-16 units
    const auto times = [](const QString& text, int n) {
        QString made;
        for (int i = 0; i < n; ++i)
            made += text;
        return made;
    };
    // Typed one at a time: the 41st does not go in, whatever its size.
    for (const QString& letter : {QStringLiteral("a"), QString(QChar(0x30A2)), emoji}) {
        SCOPED_TRACE(letter.toStdString());
        name->clear();
        // `insert` takes the same path as typing, unlike `setText`, which is checked further down.
        // The last round tries the 41st letter.
        for (int i = 0; i < 41; ++i)
            name->insert(letter);
        EXPECT_EQ(name->text(), times(letter, 40));
    }
    // In the third case the box holds two letters, so 38 of the 39 pasted ones fit between them
    // and the "b" behind the cursor is kept. In the last case 39 letters leave room for one whole
    // emoji of the two.
    const struct {
        QString before;
        int cursor;
        QString pasted;
        QString after;
    } cases[] = {
        // A paste keeps what fits of its beginning, as the box always did with plain letters.
        {QString(), 0, times(emoji, 45), times(emoji, 40)},
        {QStringLiteral("ab"), 2, times(emoji, 45), QStringLiteral("ab") + times(emoji, 38)},
        {QStringLiteral("ab"), 1, times(emoji, 39), QStringLiteral("a") + times(emoji, 38) + QStringLiteral("b")},
        {times(QStringLiteral("x"), 39), 39, emoji + emoji, times(QStringLiteral("x"), 39) + emoji},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted.size());
        name->setText(c.before);
        // Setting the text moves the cursor to the end, so the place to paste at has to be set
        // after it.
        name->setCursorPosition(c.cursor);
        name->insert(c.pasted);
        EXPECT_EQ(name->text(), c.after);
    }
    // A name set from code is held to the same count.
    name->setText(times(emoji, 41));
    EXPECT_EQ(name->text(), times(emoji, 40));
    // The plan's title holds 120 bytes: 30 of those four-byte letters, never half of one.
    EXPECT_EQ(page->plan_name(), times(emoji, 30).toStdString());
}

TEST_F(TalentPageTest, SidePanelWidensOnAWidePage) {
    auto* side = child<QFrame>(*page, "talentSide");
    const struct {
        int width;
        int side;
    } cases[] = {{1099, 236}, {1100, 284}, {1180, 284}, {900, 236}};
    // The panel is 284 wide from a page width of 1100 on and 236 below it. The last case goes from
    // wide to narrow, so the panel has to shrink again too.
    for (const auto& c : cases) {
        page->resize(c.width, 700);
        // Lets the page handle the new size before the panel is measured.
        QApplication::processEvents();
        EXPECT_EQ(side->width(), c.side) << c.width;
    }
}

TEST_F(TalentPageTest, NamesFromSavedFilesStayPlainText) {
    choose(picker("talentCharacter"), QString::fromUtf8("<img src=x> (Mistvale) \u00b7 level 40 Druid"));
    // Picked after the character so that the plan no longer fits the Druid. The refusal then puts
    // the name from the saved file into the message.
    choose(picker("talentClass"), "Mage");
    click_talent(*page, page->build()->talent_class->trees[0].talents[0]);
    page->send_to_game();
    const auto* message = child<QLabel>(*page, "talentMessage");
    // With automatic detection a label could take the name for markup and try to load the image.
    // As plain text it shows the characters as they were saved.
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_EQ(message->text(), "<img src=x> (Mistvale) is a Druid. Pick that class to send a plan to this character.");
    // The rule holds for the labels of the whole page, so a new label that leaves the format at
    // its default fails here.
    for (const QLabel* label : page->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}

}  // namespace
}  // namespace hubui
