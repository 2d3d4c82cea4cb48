// The talent page's hover card: what it says, where it goes, and when it goes away.

#include <QFrame>

#include "tests/ui/pages/talents/talent_world.h"
#include "ui/pages/talents/talent_tip.h"

namespace hubui {
namespace {

using test::child;
using test::click_talent;

constexpr int improved_wrath = 762;
constexpr int entangling_roots = 787;  // needs 5 points in Balance

class TalentTipTest : public ::testing::Test {
protected:
    test::TalentWorld world;
    std::unique_ptr<TalentPage> page = world.make_page();

    QFrame* tip() const { return child<QFrame>(*page, "talentTip"); }
    QString tip_text(const char* name) const { return child<QLabel>(*page, name)->text(); }
    // Hovers the talent's cell as the mouse would, and gives the cell in page coordinates.
    QRect hover(int talent) const {
        TalentTreeView* view = test::view_of(*page, talent);
        const QRect cell = talent_cell_rect(*view, talent);
        test::move_mouse(view, cell.center());
        return QRect(view->mapTo(page.get(), cell.topLeft()), cell.size());
    }
};

TEST_F(TalentTipTest, HoveringACellShowsItsCardBesideIt) {
    EXPECT_EQ(tip()->width(), 250);
    EXPECT_TRUE(tip()->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QRect cell = hover(improved_wrath);
    ASSERT_TRUE(tip()->isVisible());
    EXPECT_EQ(tip_text("talentTipName"), "Improved Wrath");
    EXPECT_EQ(tip_text("talentTipRank"), "Rank 0/5");
    EXPECT_TRUE(child<QLabel>(*page, "talentTipNeeds")->isHidden());
    EXPECT_EQ(tip_text("talentTipNote"), "Wrath casts faster.");
    EXPECT_EQ(tip_text("talentTipHint"), "Left-click adds a rank. Right-click takes one back.");
    EXPECT_EQ(tip()->pos(), QPoint(cell.right() + 1 + 8, cell.top()));
    EXPECT_GT(tip()->height(), 40);

    // A click under the card brings the card up to date.
    click_talent(*page, improved_wrath);
    EXPECT_EQ(tip_text("talentTipRank"), "Rank 1/5");
}

TEST_F(TalentTipTest, TheNeedsLineWarnsWhileAGateStopsTheRank) {
    hover(entangling_roots);
    auto* needs = child<QLabel>(*page, "talentTipNeeds");
    EXPECT_FALSE(needs->isHidden());
    EXPECT_EQ(needs->text(), "Needs 5 points in Balance.");
    EXPECT_TRUE(needs->property("unmet").toBool());
    for (int i = 0; i < 5; ++i)
        click_talent(*page, improved_wrath);
    hover(improved_wrath);
    hover(entangling_roots);
    EXPECT_FALSE(needs->property("unmet").toBool());
}

TEST_F(TalentTipTest, LeavingTheTreeResizingOrANewClassHidesTheCard) {
    TalentTreeView* view = test::view_of(*page, improved_wrath);
    hover(improved_wrath);
    ASSERT_TRUE(tip()->isVisible());
    test::leave(view);
    EXPECT_FALSE(tip()->isVisible());

    hover(improved_wrath);
    page->resize(1000, 700);
    QApplication::processEvents();
    EXPECT_FALSE(tip()->isVisible());

    hover(improved_wrath);
    test::choose(child<QComboBox>(*page, "talentClass"), "Rogue");
    EXPECT_FALSE(tip()->isVisible());
    EXPECT_EQ(page->tree_view(0)->hovered_talent(), 0);
    // A talent of no class of the build is no card.
    page->show_tip(improved_wrath);
    EXPECT_FALSE(tip()->isVisible());
}

TEST(TipPosition, BesideTheCellFlippedAtTheRightAndKeptOffTheEdges) {
    const QSize card(250, 120);
    const QSize page(1000, 600);
    const struct {
        QRect cell;
        QPoint at;
    } cases[] = {
        {QRect(100, 100, 54, 54), QPoint(162, 100)},
        // Past the right edge: to the left of the cell.
        {QRect(800, 100, 54, 54), QPoint(542, 100)},
        // Exactly fitting on the right still goes right.
        {QRect(680, 100, 54, 54), QPoint(742, 100)},
        {QRect(681, 100, 54, 54), QPoint(423, 100)},
        // Never closer than 8 px to an edge.
        {QRect(100, 2, 54, 54), QPoint(162, 8)},
        {QRect(100, 560, 54, 40), QPoint(162, 472)},
        {QRect(150, 100, 54, 54), QPoint(212, 100)},
        {QRect(10, 100, 54, 54), QPoint(72, 100)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tip_position(c.cell, card, page), c.at) << c.cell.x() << "," << c.cell.y();
    // A page smaller than the card: its top left corner, 8 px in.
    EXPECT_EQ(tip_position(QRect(50, 50, 30, 30), card, QSize(200, 100)), QPoint(8, 8));
}

TEST_F(TalentTipTest, NearTheBottomTheCardMovesUpAndStaysInsideThePage) {
    page->resize(760, 600);
    QApplication::processEvents();
    // The last talent of the third tree: the bottom row, the rightmost tree.
    const int last = page->build()->talent_class->trees[2].talents.back();
    const QRect cell = hover(last);
    ASSERT_TRUE(tip()->isVisible());
    const QRect card = tip()->geometry();
    EXPECT_EQ(card.left(), cell.right() + 1 + 8);
    EXPECT_EQ(card.bottom() + 1, page->height() - 8);
    EXPECT_LT(card.top(), cell.top());
}

}  // namespace
}  // namespace hubui
