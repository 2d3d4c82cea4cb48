// The muster tables' cells: the order of cells with and without numbers, the class and quality
// colours, and the share bar painted into an image.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableWidget>

#include <optional>

#include "ui/pages/muster/muster_cells.h"
#include "ui/theme/colors.h"

namespace hubui::mus {
namespace {

// Most cases come in mirrored pairs, because a sort needs a strict order: swapping the sides must
// swap the answer, and two equal items must be less in neither direction. The first pair tells
// numbers from texts. 1s is 100 copper and 1,000g is 10000000, while as text "1,000g" would come
// first, since a comma sorts before a letter.
TEST(SortItem, NumbersDecideWhenBothHaveOneElseTheTextsWithoutCase) {
    const QString dash = QString::fromUtf8("\u2014");
    const struct {
        SortItem left;
        SortItem right;
        bool less;
    } cases[] = {
        {SortItem("1s", 100), SortItem("1,000g", 10000000), true},
        {SortItem("1,000g", 10000000), SortItem("1s", 100), false},
        {SortItem(dash, -1), SortItem("77c", 77), true},  // never saved sorts first
        {SortItem("77c", 77), SortItem(dash, -1), false},
        {SortItem("same", 5), SortItem("same", 5), false},
        // As soon as one has no number, the texts decide.
        {SortItem("b", 1), SortItem("A"), false},
        {SortItem("A"), SortItem("b", 1), true},
        {SortItem("bob"), SortItem("Brom"), true},
        {SortItem("Brom"), SortItem("bob"), false},
        {SortItem("alice"), SortItem("ALICE"), false},
        {SortItem("ALICE"), SortItem("alice"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left.text().toStdString() + " < " + c.right.text().toStdString());
        EXPECT_EQ(c.left < c.right, c.less);
    }
    // A plain table cell on the other side: the texts decide.
    const QTableWidgetItem plain(QStringLiteral("m"));
    // The plain item carries no number, so the 1 on the left must be ignored: "L" comes before "m"
    // and "n" does not.
    EXPECT_TRUE(SortItem("L", 1) < plain);
    EXPECT_FALSE(SortItem("n", 1) < plain);
}

// Tokens are matched exactly, with regard to case: "DRUID" has its orange while "druid" falls back
// to the text colour, as do an empty token and an unknown one.
TEST(ClassColor, TheGamesThirteenClassesAndTheTextColourForAnyOther) {
    const struct {
        const char* token;
        QColor colour;
    } cases[] = {
        {"WARRIOR", QColor(199, 156, 110)},
        {"PALADIN", QColor(245, 140, 186)},
        {"HUNTER", QColor(171, 212, 115)},
        {"ROGUE", QColor(255, 245, 105)},
        {"PRIEST", QColor(255, 255, 255)},
        {"SHAMAN", QColor(0, 112, 222)},
        {"MAGE", QColor(64, 199, 235)},
        {"WARLOCK", QColor(135, 135, 237)},
        {"DRUID", QColor(255, 125, 10)},
        {"MONK", QColor(0, 255, 153)},
        {"DEMONHUNTER", QColor(163, 48, 201)},
        {"DEATHKNIGHT", QColor(196, 31, 59)},
        {"EVOKER", QColor(51, 148, 128)},
        {"druid", theme::text},
        {"", theme::text},
        {"NECROMANCER", theme::text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(class_color(c.token), c.colour);
        // The equality above already covers alpha for the literal colours, which are opaque. This
        // line adds that the fallback, compared there only with itself, is opaque too.
        EXPECT_EQ(class_color(c.token).alpha(), 255);
    }
}

TEST(ItemQualityColor, GreyGreenBluepurpleOrangeAndNoneForCommonOrUnknown) {
    const struct {
        int quality;
        std::optional<QColor> colour;
    } cases[] = {
        {-1, std::nullopt},       {0, QColor(158, 158, 158)}, {1, std::nullopt},
        {2, QColor(31, 255, 0)},  {3, QColor(0, 112, 222)},   {4, QColor(163, 54, 237)},
        {5, QColor(255, 128, 0)}, {7, QColor(255, 128, 0)},   {101, QColor(255, 128, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        // Comparing optionals keeps "no colour" apart from any real colour: a white returned for
        // quality 1 would fail here, because nullopt equals only nullopt.
        EXPECT_EQ(item_quality_color(c.quality), c.colour);
    }
}

// One cell of 100 x 26 px at (10, 10), painted by the delegate into a white image.
QImage painted_cell(const QVariant& share, int width = 100) {
    QStandardItemModel model(1, 1);
    // An invalid share leaves the role unset, so the delegate meets a cell that never had a share
    // rather than one holding zero.
    if (share.isValid()) model.setData(model.index(0, 0), share, share_role);
    QImage image(140, 50, QImage::Format_ARGB32);
    // A new QImage has undefined pixels. The white fill makes every untouched pixel recognisable
    // to the checks.
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    // QRect's bottom() is top + height - 1, so this cell ends at row 10 + 26 - 1 = 35, and the
    // expected track rows are counted up from there.
    option.rect = QRect(10, 10, width, 26);
    option.state = QStyle::State_Enabled;
    ShareDelegate delegate;
    delegate.paint(&painter, option, model.index(0, 0));
    // The painter has to let go of the image before it is returned, since the return value is made
    // before the local painter is destroyed.
    painter.end();
    return image;
}

// The fill is the share of 86 px, rounded and held to the track: 0.5 gives 43, 0.25 gives 21.5 and
// so 22, and 1.5 stops at 86. A share of 0.0 still draws the empty track, while -1.0 and an unset
// share draw none.
TEST(ShareDelegate, ABarUnderTheCellAsFarAsTheShareReaches) {
    // The track: x from 17 (left + 7) for 86 px (width - 14), rows 31 to 33 (bottom 35 - 4, 3 high).
    const struct {
        QVariant share;
        int filled;  // px of accentDark from the track's left; -1: no track at all
    } cases[] = {
        {0.5, 43}, {1.5, 86}, {1.0, 86}, {0.0, 0}, {0.25, 22}, {-1.0, -1}, {QVariant(), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share.toString().toStdString());
        const QImage image = painted_cell(c.share);
        // Rows 31 and 33 are the first and last of the track's three, so a bar of the wrong height
        // or offset is noticed.
        for (int y : {31, 33}) {
            for (int x = 17; x < 17 + 86; ++x) {
                const QColor expected = c.filled < 0        ? QColor(Qt::white)
                                        : x < 17 + c.filled ? theme::accentDark
                                                            : theme::slotBottom;
                // Asserting ends the test at the first wrong pixel. Otherwise one misplaced bar
                // could report up to 172 failures, 86 columns in two rows.
                ASSERT_EQ(image.pixelColor(x, y), expected) << x << "," << y;
            }
        }
        // Nothing around the track.
        for (const QPoint outside : {QPoint(16, 32), QPoint(103, 32), QPoint(50, 30), QPoint(50, 34)})
            EXPECT_EQ(image.pixelColor(outside), QColor(Qt::white)) << outside.x() << "," << outside.y();
    }
    // A cell narrower than 15 px has a track of no width.
    const QImage narrow = painted_cell(1.0, 14);
    for (int x = 10; x < 24; ++x)
        EXPECT_EQ(narrow.pixelColor(x, 32), QColor(Qt::white)) << x;
}

TEST(MusterTable, TheCommonSetUp) {
    QTableWidget table;
    setup_muster_table(&table);
    // QTableWidget items are editable by default, so without this a double click would open an
    // editor in the cell.
    EXPECT_EQ(table.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(table.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(table.alternatingRowColors());
    EXPECT_FALSE(table.showGrid());
    EXPECT_FALSE(table.wordWrap());
    // The table is never shown, so isVisible() would be false in any case. Only isHidden() tells
    // that the header was hidden on purpose.
    EXPECT_TRUE(table.verticalHeader()->isHidden());
    EXPECT_EQ(table.verticalHeader()->defaultSectionSize(), 26);
    EXPECT_FALSE(table.horizontalHeader()->highlightSections());
    EXPECT_EQ(table.horizontalHeader()->defaultAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace
}  // namespace hubui::mus
