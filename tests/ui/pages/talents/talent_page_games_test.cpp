// The talent page and the two games: WoW Forever without talent data in this build, and a small
// talent text with WoW Forever classes for the paths that need them.

#include <QFrame>
#include <QLineEdit>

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

TEST(TalentPageGames, WithoutDataForAGameThePageSaysSoAndShowsNoTrees) {
    test::TalentWorld world;
    auto page = world.make_page();
    click_talent(*page, 762);
    choose(child<QComboBox>(*page, "talentGame"), "WoW Forever");
    EXPECT_EQ(page->game(), 1);
    EXPECT_EQ(page->build(), nullptr);
    EXPECT_EQ(message_of(*page), "No talent data for WoW Forever in this build.");
    EXPECT_EQ(message_kind(*page), "bad");
    // Nothing that looks like a plan: no trees, no side panel, no buttons that work on one.
    for (const QFrame* frame : page->findChildren<QFrame*>("talentTree"))
        EXPECT_TRUE(frame->isHidden());
    EXPECT_TRUE(child<QFrame>(*page, "talentSide")->isHidden());
    EXPECT_TRUE(child<QComboBox>(*page, "talentBuilds")->isHidden());
    EXPECT_TRUE(test::button(*page, "Reset")->isHidden());
    EXPECT_EQ(child<QComboBox>(*page, "talentClass")->count(), 0);
    EXPECT_EQ(child<QComboBox>(*page, "talentLevel")->count(), 0);
    EXPECT_TRUE(child<QLabel>(*page, "talentPoints")->text().isEmpty());
    for (int tree = 0; tree < 3; ++tree)
        EXPECT_EQ(page->tree_view(tree)->build(), nullptr);
    // The WoW Forever characters are listed; choosing one, Reset, Copy and Send do nothing.
    EXPECT_GT(child<QComboBox>(*page, "talentCharacter")->count(), 1);
    child<QComboBox>(*page, "talentCharacter")->setCurrentIndex(1);
    page->talent_clicked(762, false);
    page->reset();
    page->copy_import_text();
    page->send_to_game();
    page->show_tip(762);
    EXPECT_EQ(message_of(*page), "No talent data for WoW Forever in this build.");
    EXPECT_FALSE(child<QFrame>(*page, "talentTip")->isVisible());
    page->reload();
    EXPECT_EQ(message_of(*page), "No talent data for WoW Forever in this build.");

    choose(child<QComboBox>(*page, "talentGame"), "Classic");
    ASSERT_NE(page->build(), nullptr);
    EXPECT_EQ(page->build()->talent_class->token, "DRUID");
    EXPECT_TRUE(page->build()->spent.empty());
    EXPECT_FALSE(child<QFrame>(*page, "talentSide")->isHidden());
    EXPECT_TRUE(message_of(*page).startsWith("Click a talent to add a rank."));
    EXPECT_EQ(page->tree_view(2)->build(), page->build());
}

TEST(TalentPageGames, ALookAtAGameWithoutDataKeepsThePlannedLevel) {
    test::TalentWorld world;
    auto page = world.make_page();
    ASSERT_EQ(page->game(), 0);
    auto* level = child<QComboBox>(*page, "talentLevel");
    choose(level, "Level 25");
    choose(child<QComboBox>(*page, "talentGame"), "WoW Forever");
    ASSERT_EQ(page->build(), nullptr);
    choose(child<QComboBox>(*page, "talentGame"), "Classic");
    ASSERT_NE(page->build(), nullptr);
    EXPECT_EQ(page->build()->level, 25);
    EXPECT_EQ(level->currentText(), "Level 25");
    EXPECT_EQ(child<QLabel>(*page, "talentPoints")->text().left(9), "Level 25:");
}

TEST(TalentPageGames, TalentDataThatDidNotReadLeavesThePageWithoutAPlan) {
    test::TalentWorld world;
    const hub::TalentData broken = hub::parse_talent_data({"class|DRUID|Druid|7"});
    ASSERT_FALSE(broken.ok);
    auto page = world.make_page(broken);
    EXPECT_EQ(page->build(), nullptr);
    EXPECT_EQ(message_of(*page).toStdString(), broken.error);
    EXPECT_EQ(message_kind(*page), "bad");
    EXPECT_TRUE(child<QFrame>(*page, "talentSide")->isHidden());
}

class ForeverPageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::forever_talent_data().ok) << test::forever_talent_data().error; }
    test::TalentWorld world;
    std::unique_ptr<TalentPage> page = world.make_page(test::forever_talent_data());
};

TEST_F(ForeverPageTest, StartsOnWoWForeverWithTheFirstClassByNameWhenThereIsNoDruid) {
    EXPECT_EQ(page->game(), 1);
    EXPECT_EQ(child<QComboBox>(*page, "talentGame")->currentText(), "WoW Forever");
    EXPECT_EQ(items_of(child<QComboBox>(*page, "talentClass")), (QStringList{"Archer", "Seer"}));
    EXPECT_EQ(page->class_token(), "ARCHER");
    EXPECT_EQ(child<QComboBox>(*page, "talentLevel")->currentText(), "Level 20");
    EXPECT_EQ(child<QComboBox>(*page, "talentLevel")->count(), 11);
    EXPECT_TRUE(message_of(*page).startsWith("Click a talent to add a rank."));
    // The WoW Forever characters of the fixture account, and no Classic one.
    const QStringList characters = items_of(child<QComboBox>(*page, "talentCharacter"));
    EXPECT_EQ(characters.front(), "No character");
    EXPECT_TRUE(characters.filter("Alice").size() == 1) << characters.join('|').toStdString();
    EXPECT_TRUE(characters.filter("Brom").isEmpty());
    // Its ready-made build, named by its tree.
    EXPECT_EQ(items_of(child<QComboBox>(*page, "talentBuilds")),
              (QStringList{"Start from a ready-made build", "Bow: Bow basics", "Bow: Out of order"}));
    EXPECT_EQ(child<QComboBox>(*page, "talentBuilds")->itemData(1, Qt::ToolTipRole).toString(),
              "Three in Steady Aim, then Long Shot.");
    // Without a description the label is the tooltip.
    EXPECT_EQ(child<QComboBox>(*page, "talentBuilds")->itemData(2, Qt::ToolTipRole).toString(), "Bow: Out of order");
}

TEST_F(ForeverPageTest, SwitchingTheGameKeepsTheLevelWhereItCanAndClearsThePoints) {
    page->set_level(15);
    click_talent(*page, 201);
    choose(child<QComboBox>(*page, "talentGame"), "Classic");
    EXPECT_EQ(page->game(), 0);
    EXPECT_EQ(page->class_token(), "DRUID");
    EXPECT_EQ(page->build()->level, 15);
    EXPECT_TRUE(page->build()->spent.empty());
    EXPECT_EQ(child<QComboBox>(*page, "talentCharacter")->count(), 6);
    EXPECT_EQ(child<QComboBox>(*page, "talentBuilds")->itemText(0), "No ready-made build for this class yet");
    EXPECT_FALSE(child<QComboBox>(*page, "talentBuilds")->isEnabled());

    page->set_level(45);
    choose(child<QComboBox>(*page, "talentGame"), "WoW Forever");
    // WoW Forever ends at 20 here.
    EXPECT_EQ(page->build()->level, 20);
    EXPECT_EQ(child<QComboBox>(*page, "talentLevel")->currentText(), "Level 20");
    EXPECT_EQ(page->class_token(), "ARCHER");
}

TEST_F(ForeverPageTest, AReadyMadeBuildRaisesTheLevelToItsLastPointOrIsRefused) {
    // The build is in order for its own rules; the level below its last point is raised.
    page->set_level(10);
    page->load_build("bow-basics");
    EXPECT_EQ(page->build()->spent, (std::vector<int>{201, 201, 201, 202}));
    EXPECT_EQ(page->build()->level, 13);
    EXPECT_EQ(child<QLineEdit>(*page, "talentPlanName")->text(), "Bow basics");
    // An id the class does not have changes nothing.
    page->load_build("no-such-build");
    EXPECT_EQ(page->build()->spent.size(), 4u);
    // A build against the talent rules is refused and the plan stays.
    page->load_build("out-of-order");
    EXPECT_EQ(message_of(*page), "Long Shot needs 3 points in Bow first (0 so far).");
    EXPECT_EQ(message_kind(*page), "bad");
    EXPECT_EQ(page->build()->spent, (std::vector<int>{201, 201, 201, 202}));
    EXPECT_EQ(child<QComboBox>(*page, "talentBuilds")->currentIndex(), 0);
}

}  // namespace
}  // namespace hubui
