// What the professions page shows of a plan: the steps and the shopping list with their colours,
// the notes, and what a plan without steps or without shopping leaves out.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <memory>

#include "planners/professions/texts/prof_summary_text.h"
#include "tests/ui/pages/professions/prof_page_world.h"
#include "ui/theme/colors.h"

namespace hubui::prof {
namespace {

using test::column_texts;
using test::part;
using test::pick;
using test::ProfPageWorld;
using test::type_skill;

// The cell must exist: item() returns null for a cell nobody filled, and this reads through it at
// once. That is why the tests check the row they looked up before asking for its colour.
QColor foreground(const QTableWidget* table, int row, int column) {
    return table->item(row, column)->foreground().color();
}

// Gives the first row whose text matches exactly, or -1 when none does. Callers assert that the
// row is at least 0 before they use it, and print the column so a failure shows what was there
// instead.
int row_of(const QTableWidget* table, int column, const QString& text) {
    return static_cast<int>(column_texts(table, column).indexOf(text));
}

// isHidden() reads the widget's own state and ignores its parents, so the answer does not depend
// on the page being on screen as isVisible() would. A widget inside a hidden "content" can
// therefore still count as shown here.
bool shown(const QWidget* widget) { return !widget->isHidden(); }

// No character is picked in this test, so the owned note must say that nothing counts as owned.
// The tables are compared with the plan the page itself holds, not with fixed numbers, so new
// recipe data does not break the test.
TEST(ProfessionsPageResult, ACraftingPlanShowsItsStepsShoppingListAndNotes) {
    ProfPageWorld world;
    const std::unique_ptr<ProfessionsPage> page = world.make_page();
    pick(part<QComboBox>(*page, "profProfession"), QStringLiteral("Tailoring"));
    const hub::ProfHubPlan& plan = page->plan();
    ASSERT_TRUE(plan.planned) << plan.message;

    auto* steps = part<QTableWidget>(*page, "profSteps");
    auto* shopping = part<QTableWidget>(*page, "profShopping");
    EXPECT_TRUE(shown(part<QWidget>(*page, "content")));
    // One row for each step, in the plan's order. The loop below relies on this when it uses the
    // row number as the index into plan.steps.
    EXPECT_EQ(steps->rowCount(), static_cast<int>(plan.steps.size()));
    EXPECT_EQ(shopping->rowCount(), static_cast<int>(plan.materials.size()));
    // The casts give the braced list one element type; without them the differing pointer types
    // would not form a list the loop can run over.
    for (QWidget* widget : {static_cast<QWidget*>(page->shopping_title()), static_cast<QWidget*>(shopping),
                            static_cast<QWidget*>(page->materials_total()), static_cast<QWidget*>(page->owned_note()),
                            static_cast<QWidget*>(page->price_note()), static_cast<QWidget*>(page->planner_notes())}) {
        EXPECT_TRUE(shown(widget));
    }
    EXPECT_EQ(page->summary_heading()->text().toStdString(), hub::profession_plan_summary(plan).headline);
    EXPECT_TRUE(page->materials_total()->text().startsWith(QStringLiteral("Materials to buy: ")));
    EXPECT_EQ(page->owned_note()->text(), QStringLiteral("No character is chosen, so nothing counts as owned."));
    EXPECT_EQ(page->price_note()->text(),
              QStringLiteral("No auction prices here: Classic has no shared price data, and Corvane Hub found no "
                             "auction scan of yours. Vendor prices are still shown."));
    EXPECT_TRUE(page->planner_notes()->text().startsWith(QStringLiteral("Corvane Hub plans from what")));

    // Training in the heading colour, the errands between the steps in the soft one.
    int trainings = 0;
    // The counts prove that the loop really met such rows. Without the lower bounds after it, a
    // plan with no training or errand would pass with no colour checked.
    int errands = 0;
    for (int row = 0; row < steps->rowCount(); ++row) {
        const int kind = plan.steps[static_cast<std::size_t>(row)].kind;
        // textAlignment() returns a plain int, so the pair of flags is cast before it is compared.
        EXPECT_EQ(steps->item(row, 0)->textAlignment(), static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter));
        EXPECT_EQ(steps->item(row, 3)->textAlignment(), static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));
        if (kind == hub::ProfPlanStep::training) {
            ++trainings;
            EXPECT_EQ(foreground(steps, row, 0), theme::heading);
            EXPECT_EQ(foreground(steps, row, 1), theme::heading);
            EXPECT_TRUE(steps->item(row, 1)->text().contains(QStringLiteral("Tailoring")));
        } else if (kind == hub::ProfPlanStep::recipe || kind == hub::ProfPlanStep::tool) {
            ++errands;
            EXPECT_EQ(foreground(steps, row, 0), theme::inkSoft);
        }
    }
    EXPECT_GE(trainings, 3);
    EXPECT_GE(errands, 1);
    for (int row = 0; row < shopping->rowCount(); ++row) {
        // toLongLong() gives 0 for text that is not a plain number, so a grouped amount such as
        // "1,200" would fail here.
        EXPECT_EQ(shopping->item(row, 1)->text().toLongLong(), plan.materials[static_cast<std::size_t>(row)].needed);
        // Enabled and nothing more: the cell can be neither selected nor edited.
        EXPECT_EQ(shopping->item(row, 0)->flags(), Qt::ItemFlags(Qt::ItemIsEnabled));
    }
}

// A character's own bags count; what it has enough of is "nothing to buy", in the soft colour.
TEST(ProfessionsPageResult, WhatTheCharacterHasEnoughOfIsNothingToBuy) {
    ProfPageWorld world;
    const std::unique_ptr<ProfessionsPage> page = world.make_page();
    pick(part<QComboBox>(*page, "profProfession"), QStringLiteral("Tailoring"));
    pick(part<QComboBox>(*page, "profCharacter"), QStringLiteral("Tamsin (Stone's Reach)"));
    auto* shopping = part<QTableWidget>(*page, "profShopping");
    const int linen = row_of(shopping, 0, QStringLiteral("Linen Cloth"));
    ASSERT_GE(linen, 0) << column_texts(shopping, 0).join(", ").toStdString();
    // Column 1 is what the plan needs, column 2 what the character has, column 3 what is left to
    // buy. With 2000 owned and a need no larger than that, the rest is 0 and not a negative
    // number.
    EXPECT_GE(shopping->item(linen, 2)->text().toInt(), shopping->item(linen, 1)->text().toInt());
    EXPECT_EQ(shopping->item(linen, 2)->text(), QStringLiteral("2000"));
    EXPECT_EQ(shopping->item(linen, 3)->text(), QStringLiteral("0"));
    EXPECT_EQ(shopping->item(linen, 5)->text(), QStringLiteral("nothing to buy"));
    EXPECT_EQ(foreground(shopping, linen, 3), theme::inkSoft);
    // The full stop after "bags" matters: it rules out the longer wording with the bank, which
    // must appear only after the box is clicked.
    EXPECT_TRUE(page->owned_note()->text().startsWith(QStringLiteral("\"Have\" counts Tamsin's bags.")))
        << page->owned_note()->text().toStdString();

    part<QCheckBox>(*page, "profBank")->click();
    EXPECT_TRUE(page->owned_note()->text().startsWith(QStringLiteral("\"Have\" counts Tamsin's bags and bank")));
    // The bank box stays ticked from the step before, so this note is for bags, bank and the other
    // characters together.
    part<QCheckBox>(*page, "profOthers")->click();
    EXPECT_TRUE(page->owned_note()->text().contains(QStringLiteral("3 other characters on the same realm and side")))
        << page->owned_note()->text().toStdString();
}

// Blacksmithing for a miner: the ore is hers to mine, and costs nothing here.
TEST(ProfessionsPageResult, OreTheCharacterMinesHerselfCostsADash) {
    ProfPageWorld world;
    const std::unique_ptr<ProfessionsPage> page = world.make_page();
    // The character is picked before the profession here, the other way round from the test above;
    // the plan has to take the character into account in either order.
    pick(part<QComboBox>(*page, "profCharacter"), QStringLiteral("Tamsin (Stone's Reach)"));
    pick(part<QComboBox>(*page, "profProfession"), QStringLiteral("Blacksmithing"));
    auto* shopping = part<QTableWidget>(*page, "profShopping");
    // The row is found by its source text, so the test does not care which ore the plan asks for.
    const int mined = row_of(shopping, 6, QStringLiteral("Mine it yourself"));
    ASSERT_GE(mined, 0) << column_texts(shopping, 0).join(", ").toStdString();
    // A dash differs from "nothing to buy", which is for things already owned, and from "no price
    // yet", which is for things that must be bought at an unknown cost.
    EXPECT_EQ(shopping->item(mined, 5)->text(), QStringLiteral("-"));
}

// WoW Forever's test text prices its meat only with the data's own guess: no shop price.
TEST(ProfessionsPageResult, WhatHasNoPriceIsDrawnInTheWarnColour) {
    ProfPageWorld world;
    const std::unique_ptr<ProfessionsPage> page = world.make_page(test::both_texts());
    pick(part<QComboBox>(*page, "profGame"), QStringLiteral("WoW Forever"));
    pick(part<QComboBox>(*page, "profProfession"), QStringLiteral("Cooking"));
    ASSERT_TRUE(page->plan().planned) << page->plan().message;
    auto* steps = part<QTableWidget>(*page, "profSteps");
    auto* shopping = part<QTableWidget>(*page, "profShopping");
    const int unpriced = row_of(steps, 3, QStringLiteral("no price yet"));
    ASSERT_GE(unpriced, 0) << column_texts(steps, 3).join(", ").toStdString();
    EXPECT_EQ(foreground(steps, unpriced, 3), theme::warn);
    const int meat = row_of(shopping, 0, QStringLiteral("Stringy Wolf Meat"));
    ASSERT_GE(meat, 0);
    EXPECT_EQ(shopping->item(meat, 4)->text(), QStringLiteral("no price yet"));
    EXPECT_EQ(shopping->item(meat, 5)->text(), QStringLiteral("no price yet"));
    EXPECT_EQ(shopping->item(meat, 6)->text(), QStringLiteral("Auction house"));
    EXPECT_EQ(foreground(shopping, meat, 4), theme::warn);
    EXPECT_EQ(foreground(shopping, meat, 5), theme::warn);
    // The meat still has to be bought, as no character is chosen and nothing is owned. The soft
    // colour in this column is kept for rows with nothing left to buy.
    EXPECT_NE(foreground(shopping, meat, 3), theme::inkSoft);
    // The singular wording also pins the count: exactly one material of this plan lacks a price.
    EXPECT_TRUE(
        page->materials_total()->text().endsWith(QStringLiteral("1 item has no price yet and is not in this total.")))
        << page->materials_total()->text().toStdString();
    EXPECT_EQ(page->price_note()->text(),
              QStringLiteral("No auction prices yet. Corvane Hub gets them on the Auctions page, about once an hour "
                             "while it is open. Vendor prices are still shown."));
}

// Each profession gets a new world and page, so nothing left over from the one before can hide or
// show a widget.
TEST(ProfessionsPageResult, GatheringAndFishingPlansShowNoShoppingList) {
    for (const char* profession : {"Mining", "Herbalism", "Fishing"}) {
        SCOPED_TRACE(profession);
        ProfPageWorld world;
        const std::unique_ptr<ProfessionsPage> page = world.make_page();
        // A crafting plan first, so that the shopping list had something to hide.
        pick(part<QComboBox>(*page, "profProfession"), QStringLiteral("Tailoring"));
        pick(part<QComboBox>(*page, "profProfession"), QString::fromLatin1(profession));
        // A failed ASSERT leaves the whole test, so the professions after it are not tried; the
        // trace names the one that failed.
        ASSERT_TRUE(page->plan().planned) << page->plan().message;
        EXPECT_TRUE(shown(part<QWidget>(*page, "content")));
        EXPECT_GT(part<QTableWidget>(*page, "profSteps")->rowCount(), 0);
        // The content is shown, so each of these has to be hidden by itself. Hiding the table
        // alone would leave its title, total and notes behind.
        EXPECT_FALSE(shown(page->shopping_title()));
        EXPECT_FALSE(shown(part<QTableWidget>(*page, "profShopping")));
        EXPECT_FALSE(shown(page->materials_total()));
        EXPECT_FALSE(shown(page->owned_note()));
        EXPECT_FALSE(shown(page->price_note()));
        EXPECT_TRUE(shown(page->planner_notes()));
        EXPECT_FALSE(page->planner_notes()->text().isEmpty());
    }
}

// The start at the goal leaves nothing to do: the summary says so, and the hidden tables keep
// what they showed.
TEST(ProfessionsPageResult, APlanWithoutStepsHidesTheContentAndKeepsTheSummary) {
    ProfPageWorld world;
    const std::unique_ptr<ProfessionsPage> page = world.make_page();
    pick(part<QComboBox>(*page, "profProfession"), QStringLiteral("Tailoring"));
    auto* steps = part<QTableWidget>(*page, "profSteps");
    // Counted before the start skill changes, to compare with the table once it is hidden.
    const int rows = steps->rowCount();
    ASSERT_GT(rows, 0);
    // Only the start is typed; the goal stays as the page set it, and 300 reaches it.
    type_skill(part<QLineEdit>(*page, "profStart"), QStringLiteral("300"));
    EXPECT_TRUE(part<QWidget>(*page, "content")->isHidden());
    EXPECT_EQ(page->summary_heading()->text(),
              QStringLiteral("Tailoring: the start skill is already at the goal. Nothing to plan."));
    // The old rows stay, so the row count cannot tell whether the present plan has steps. Look at
    // whether the content is hidden instead.
    EXPECT_EQ(steps->rowCount(), rows);

    pick(part<QComboBox>(*page, "profProfession"), QStringLiteral("Choose a profession"));
    EXPECT_TRUE(part<QWidget>(*page, "content")->isHidden());
    EXPECT_EQ(page->summary_heading()->text(), QStringLiteral("Choose a profession to see its plan."));
    EXPECT_TRUE(page->summary_lines()->isHidden());
}

// Names from saved files reach the screen as they were saved, never as markup.
TEST(ProfessionsPageResult, ACharacterNamedLikeMarkupIsShownAsPlainText) {
    ProfPageWorld world;
    const std::unique_ptr<ProfessionsPage> page = world.make_page();
    pick(part<QComboBox>(*page, "profProfession"), QStringLiteral("Tailoring"));
    pick(part<QComboBox>(*page, "profCharacter"), QStringLiteral("<img src=x> (Stone's Reach)"));
    // Nothing was typed, so the 40 came with the choice of character, which shows that the entry
    // with the odd name was really taken.
    EXPECT_EQ(part<QLineEdit>(*page, "profStart")->text(), QStringLiteral("40"));
    EXPECT_TRUE(page->owned_note()->text().startsWith(QStringLiteral("\"Have\" counts <img src=x>'s bags.")));
    // A QLabel guesses its format by default and would treat such a name as rich text. The search
    // goes through all nested children, so a new label left at the default fails here, and its
    // text is printed to find it.
    for (const QLabel* label : page->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
}

}  // namespace
}  // namespace hubui::prof
