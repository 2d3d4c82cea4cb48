// One tree view over a Druid build of the shipped data: its size hints, which cell a point falls
// in, what the mouse hands to the page, and the colours it paints cells and arrows in.

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QTest>

#include <utility>
#include <vector>

#include "planners/talents/talent_data.h"
#include "tests/ui/pages/talents/talent_world.h"
#include "ui/pages/talents/talent_tree_view.h"
#include "ui/theme/colors.h"

namespace hubui {
namespace {

constexpr int improved_wrath = 762;    // row 0, column 0, 5 ranks
constexpr int natures_grasp = 761;     // row 0, column 1, 1 rank
constexpr int improved_grasp = 921;    // row 0, column 2, needs Nature's Grasp 1/1
constexpr int entangling_roots = 787;  // row 1, column 0, needs 5 points in Balance
constexpr int feral_talent = 796;      // Feral Combat

// At the size hint every column and row is 68 px and the cells 54 px, from (7, 7).
QRect cell_at(int row, int column) { return QRect(7 + 68 * column, 7 + 68 * row, 54, 54); }

class TreeViewTest : public ::testing::Test {
protected:
    TreeViewTest() : build(druid(), hub::talent_data().games[0]) {
        view.resize(272, 476);
        view.set_build(&build, 0);
        view.click_callback = [this](int talent, bool right) { clicks.emplace_back(talent, right); };
        view.hover_callback = [this](int talent) { hovers.push_back(talent); };
    }
    static const hub::TalentClass* druid() { return hub::talent_data().find_class(0, "DRUID"); }

    QImage painted() {
        QImage image(view.size(), QImage::Format_ARGB32);
        image.fill(background);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    // Left of the centred name, at the cell's middle height: the fill.
    static QRgb fill_of(const QImage& image, const QRect& cell) {
        return image.pixel(cell.left() + 4, cell.center().y());
    }
    static QRgb border_of(const QImage& image, const QRect& cell) {
        return image.pixel(cell.left(), cell.center().y());
    }

    hub::TalentBuild build;
    TalentTreeView view;
    std::vector<std::pair<int, bool>> clicks;
    std::vector<int> hovers;
    const QColor background{1, 2, 3};
};

TEST_F(TreeViewTest, SizeHintsFollowTheClassesRows) {
    EXPECT_EQ(view.sizeHint(), QSize(272, 476));
    EXPECT_EQ(view.minimumSizeHint(), QSize(136, 266));
    EXPECT_EQ(view.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(view.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_TRUE(view.hasMouseTracking());
    const hub::TalentData& small = test::forever_talent_data();
    hub::TalentBuild archer(small.find_class(1, "ARCHER"), small.games[1]);
    view.set_build(&archer, 0);
    EXPECT_EQ(view.sizeHint(), QSize(272, 136));
    EXPECT_EQ(view.minimumSizeHint(), QSize(136, 76));
    view.set_build(nullptr, 0);
    EXPECT_EQ(view.sizeHint(), QSize(272, 476));
    EXPECT_EQ(view.minimumSizeHint(), QSize(136, 266));
}

TEST_F(TreeViewTest, PointsFindTheirCellEdgesIncluded) {
    EXPECT_EQ(view.metrics(), tree_metrics(272, 476, 7));
    EXPECT_EQ(talent_cell_rect(view, improved_wrath), cell_at(0, 0));
    EXPECT_EQ(talent_cell_rect(view, entangling_roots), cell_at(1, 0));
    const struct {
        QPoint at;
        int talent;
    } cases[] = {
        {QPoint(34, 34), improved_wrath},
        {QPoint(7, 7), improved_wrath},
        {QPoint(60, 60), improved_wrath},
        {QPoint(61, 34), 0},
        {QPoint(34, 61), 0},
        {QPoint(6, 34), 0},
        {QPoint(75, 7), natures_grasp},
        {QPoint(34, 75), entangling_roots},
        {QPoint(-5, -5), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(view.talent_at(c.at), c.talent) << c.at.x() << "," << c.at.y();
    // Another tree's talent, a talent of no class, another tree index, no build.
    EXPECT_TRUE(talent_cell_rect(view, feral_talent).isEmpty());
    EXPECT_TRUE(talent_cell_rect(view, 999999).isEmpty());
    view.set_build(&build, 3);
    EXPECT_EQ(view.talent_at(QPoint(34, 34)), 0);
    view.set_build(&build, 1);
    EXPECT_FALSE(talent_cell_rect(view, feral_talent).isEmpty());
    EXPECT_EQ(view.talent_at(talent_cell_rect(view, feral_talent).center()), feral_talent);
    view.set_build(nullptr, 0);
    EXPECT_EQ(view.talent_at(QPoint(34, 34)), 0);
    EXPECT_TRUE(talent_cell_rect(view, improved_wrath).isEmpty());
}

TEST_F(TreeViewTest, LeftAndRightClicksOnCellsReachThePageAndNoMenuOpens) {
    view.show();
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(34, 34));
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(34, 34));
    QTest::mouseClick(&view, Qt::MiddleButton, {}, QPoint(34, 34));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(64, 34));
    EXPECT_EQ(clicks, (std::vector<std::pair<int, bool>>{{improved_wrath, false}, {improved_wrath, true}}));

    // The right button's menu request stops at the view.
    struct Parent : QWidget {
        int menus = 0;
        void contextMenuEvent(QContextMenuEvent*) override { ++menus; }
    } parent;
    view.setParent(&parent);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(34, 34));
    menu.ignore();
    QApplication::sendEvent(&view, &menu);
    EXPECT_TRUE(menu.isAccepted());
    EXPECT_EQ(parent.menus, 0);
    view.setParent(nullptr);
}

TEST_F(TreeViewTest, HoveringCallsOncePerCellAndLeavingSaysNone) {
    test::move_mouse(&view, QPoint(20, 20));
    test::move_mouse(&view, QPoint(40, 40));
    EXPECT_EQ(hovers, (std::vector<int>{improved_wrath}));
    EXPECT_EQ(view.hovered_talent(), improved_wrath);
    test::move_mouse(&view, QPoint(90, 30));
    test::move_mouse(&view, QPoint(64, 30));
    test::leave(&view);
    EXPECT_EQ(hovers, (std::vector<int>{improved_wrath, natures_grasp, 0}));
    test::move_mouse(&view, QPoint(90, 30));
    test::leave(&view);
    EXPECT_EQ(hovers, (std::vector<int>{improved_wrath, natures_grasp, 0, natures_grasp, 0}));
    // A new build clears the hovered talent without a call.
    test::move_mouse(&view, QPoint(90, 30));
    view.set_build(&build, 0);
    EXPECT_EQ(view.hovered_talent(), 0);
    EXPECT_EQ(hovers.size(), 6u);
}

TEST_F(TreeViewTest, CellsArePaintedInTheirFourStates) {
    QImage image = painted();
    EXPECT_EQ(border_of(image, cell_at(0, 0)), theme::accentDark.rgb());
    EXPECT_EQ(fill_of(image, cell_at(0, 0)), theme::button.rgb());
    // Behind a gate: locked.
    EXPECT_EQ(border_of(image, cell_at(1, 0)), theme::hairline.rgb());
    EXPECT_EQ(fill_of(image, cell_at(1, 0)), theme::buttonDown.rgb());

    ASSERT_EQ(build.add_point(improved_wrath).code, 0);
    ASSERT_EQ(build.add_point(natures_grasp).code, 0);
    image = painted();
    // Some ranks, then every rank.
    EXPECT_EQ(border_of(image, cell_at(0, 0)), theme::gold.rgb());
    EXPECT_EQ(fill_of(image, cell_at(0, 0)), theme::button.rgb());
    EXPECT_EQ(border_of(image, cell_at(0, 1)), theme::goldBright.rgb());
    EXPECT_EQ(fill_of(image, cell_at(0, 1)), theme::button.rgb());
}

TEST_F(TreeViewTest, AnArrowTurnsGoldOnceItsTalentHasThePointsNeeded) {
    // Between Nature's Grasp and Improved Nature's Grasp, on the line's upper pixel row.
    const QPoint on_line(cell_at(0, 1).right() + 4, cell_at(0, 1).center().y());
    EXPECT_EQ(painted().pixel(on_line), theme::slotLine.rgb());
    ASSERT_EQ(build.add_point(natures_grasp).code, 0);
    EXPECT_EQ(painted().pixel(on_line), theme::gold.rgb());
    // Its talent can take a rank now.
    EXPECT_EQ(border_of(painted(), cell_at(0, 2)), theme::accentDark.rgb());
}

TEST_F(TreeViewTest, TheHoverFillLightsOnlyCellsThatCanChange) {
    test::move_mouse(&view, cell_at(0, 0).center());
    EXPECT_EQ(fill_of(painted(), cell_at(0, 0)), theme::buttonHover.rgb());
    test::move_mouse(&view, cell_at(1, 0).center());
    EXPECT_EQ(fill_of(painted(), cell_at(1, 0)), theme::buttonDown.rgb());
    EXPECT_EQ(fill_of(painted(), cell_at(0, 0)), theme::button.rgb());

    // Every point of the level spent: each cell without a rank is locked, hovered or not.
    build.set_level(10);
    ASSERT_EQ(build.add_point(improved_wrath).code, 0);
    test::move_mouse(&view, cell_at(0, 1).center());
    const QImage image = painted();
    EXPECT_EQ(border_of(image, cell_at(0, 1)), theme::hairline.rgb());
    EXPECT_EQ(fill_of(image, cell_at(0, 1)), theme::buttonDown.rgb());
    EXPECT_EQ(border_of(image, cell_at(0, 0)), theme::gold.rgb());
    test::move_mouse(&view, cell_at(0, 0).center());
    EXPECT_EQ(fill_of(painted(), cell_at(0, 0)), theme::buttonHover.rgb());
}

TEST_F(TreeViewTest, NothingIsPaintedWithoutABuildOrForATreeTheClassLacks) {
    for (const int tree : {-1, 3}) {
        view.set_build(&build, tree);
        const QImage image = painted();
        EXPECT_EQ(image.pixel(34, 34), background.rgb()) << tree;
        EXPECT_EQ(image.pixel(7, 40), background.rgb()) << tree;
    }
    view.set_build(nullptr, 0);
    EXPECT_EQ(painted().pixel(34, 34), background.rgb());
}

}  // namespace
}  // namespace hubui
