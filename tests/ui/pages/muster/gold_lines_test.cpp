// The gold lines: each line kept whole, and measured for the page's label on the page's worker
// when a read brings new ones, so that showing them lays out nothing more than the paint does;
// and what the window asks of the page at other widths lays them out nowhere.

#include <QStyle>

#include "hub/muster/muster_gold.h"
#include "tests/ui/pages/muster/muster_page_fixture.h"
#include "ui/pages/common/wrapped_label.h"
#include "ui/pages/muster/gold_lines.h"

namespace hubui::mus {
namespace {

using test::MusterPageTest;

TEST(GoldLines, KeepEachLineWholeAndBreakOnlyBetweenThem) {
    hub::GoldOverview overview;
    overview.groups = {hub::GoldGroup{"WoW Forever · Ash · Alliance", 7700, 1, "WoW Forever · Ash: 77c (1 character)"},
                       hub::GoldGroup{"Classic · Mistvale · Horde", 5500, 1, "Classic · Mistvale: 55s (1 character)"}};
    EXPECT_EQ(gold_lines_text(overview),
              QString::fromUtf8("WoW\u00A0Forever\u00A0·\u00A0Ash:\u00A077c\u00A0(1\u00A0"
                                "character)    Classic\u00A0·\u00A0Mistvale:\u00A055s\u00A0(1"
                                "\u00A0character)"));
    EXPECT_EQ(gold_lines_text(hub::GoldOverview{}), QString());
}

TEST_F(MusterPageTest, TheGoldLinesAreMeasuredOnTheWorker) {
    MusterPage& p = shown_page();
    auto* lines = dynamic_cast<WrappedLabel*>(child<QLabel>("musTotalLines"));
    ASSERT_NE(lines, nullptr);
    ASSERT_FALSE(lines->isHidden());
    (void)p.grab();
    // The paint's own layout at the label's width, and none to measure it.
    EXPECT_LE(lines->measure_layouts(), 1);
    // The sizes a QLabel gives the same lines.
    QLabel reference;
    reference.setParent(lines->parentWidget());
    reference.setObjectName(QStringLiteral("musTotalLines"));
    reference.setTextFormat(Qt::PlainText);
    reference.setWordWrap(true);
    reference.setTextInteractionFlags(Qt::TextSelectableByMouse);
    reference.setText(lines->text());
    reference.ensurePolished();
    EXPECT_EQ(lines->sizeHint(), reference.sizeHint());
    EXPECT_EQ(lines->minimumSizeHint(), reference.minimumSizeHint());
    EXPECT_EQ(lines->height(), reference.heightForWidth(lines->width()));
    reference.setParent(nullptr);
}

// What a window asks of its pages at widths they never have (its splitter asks the page stack,
// and the stack every page, at the widest page's preferred width) lays the lines out nowhere.
TEST_F(MusterPageTest, TheWindowsQuestionsAtOtherWidthsLayTheGoldLinesOutNowhere) {
    MusterPage& p = shown_page();
    auto* lines = dynamic_cast<WrappedLabel*>(child<QLabel>("musTotalLines"));
    ASSERT_NE(lines, nullptr);
    (void)p.grab();
    const int layouts = lines->measure_layouts();
    EXPECT_FALSE(p.hasHeightForWidth());
    for (const int width : {480, 731, 1136})
        EXPECT_EQ(p.heightForWidth(width), -1);
    const QSize hint = p.sizeHint();
    EXPECT_GE(hint.width(), p.minimumSizeHint().width());
    EXPECT_GT(hint.height(), 0);
    EXPECT_EQ(lines->measure_layouts(), layouts);
    // The page's own layout still gives the lines their height at their width.
    EXPECT_EQ(lines->height(), lines->heightForWidth(lines->width()));
}

TEST_F(MusterPageTest, LinesAlreadyShownOrALabelThatMeasuresNothingAreNotMeasured) {
    shown_page();
    const hub::MusterData& data = page().data();
    auto* lines = dynamic_cast<WrappedLabel*>(child<QLabel>("musTotalLines"));
    ASSERT_NE(lines, nullptr);
    // The lines the label shows.
    EXPECT_FALSE(measure_gold_lines(lines->sizing_for(lines->text(), 900), data).has_value());
    // Other lines before.
    const std::optional<MeasuredLines> measured = measure_gold_lines(lines->sizing_for(QString(), 900), data);
    ASSERT_TRUE(measured.has_value());
    EXPECT_EQ(measured->inputs.text, lines->text());
    EXPECT_FALSE(measured->sizes.empty());
    // A label that is not wrapped leaves its text to QLabel.
    WrappedLabel unwrapped;
    unwrapped.setWordWrap(false);
    EXPECT_FALSE(measure_gold_lines(unwrapped.sizing_for(QString(), 900), data).has_value());
}

}  // namespace
}  // namespace hubui::mus
