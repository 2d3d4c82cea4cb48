// The tabs' small building blocks: what each makes, named for the page's style sheet.

#include "ui/auction/widgets/page_widgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "tests/ui/auction/support/qt_print.h"
#include "ui/auction/widgets/elided_label.h"
#include "ui/theme/colors.h"

namespace hubui::auc {
namespace {

TEST(PageWidgets, ACardIsAnAucCardFrame) {
    std::unique_ptr<QFrame> card(make_card());
    // The style sheet picks widgets by object name, so a changed name would silently lose the
    // card's look.
    EXPECT_EQ(card->objectName(), "aucCard");
    EXPECT_EQ(card->parent(), nullptr);
}

TEST(PageWidgets, AStatTileIsACardWithCaptionValueAndNote) {
    QWidget holder;
    auto* row = new QHBoxLayout(&holder);
    // The two labels are returned so that the caller can fill them later. They are not the
    // caller's to delete: the tile sits in the row, whose widgets belong to `holder`.
    const auto [value, note] = add_stat_tile(row, QStringLiteral("REVENUE"));
    // The steps that later lines dereference are asserted, so a wrong structure ends the test
    // instead of crashing it.
    ASSERT_EQ(row->count(), 1);
    auto* card = qobject_cast<QFrame*>(row->itemAt(0)->widget());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->objectName(), "aucCard");
    auto* column = qobject_cast<QVBoxLayout*>(card->layout());
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->contentsMargins(), QMargins(14, 10, 14, 10));
    EXPECT_EQ(column->spacing(), 2);
    ASSERT_EQ(column->count(), 3);
    auto* caption = qobject_cast<ElidedLabel*>(column->itemAt(0)->widget());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->objectName(), "aucCaption");
    // The caption may be shown shortened, so the full text is compared and not what fits.
    EXPECT_EQ(caption->full_text(), "REVENUE");
    EXPECT_EQ(column->itemAt(1)->widget(), value);
    EXPECT_EQ(value->objectName(), "aucValue");
    // An en dash stands in until a value is set.
    EXPECT_EQ(value->text(), QString(QChar(0x2013)));
    EXPECT_EQ(value->textFormat(), Qt::PlainText);
    EXPECT_EQ(column->itemAt(2)->widget(), note);
    EXPECT_EQ(note->objectName(), "aucNote");
    EXPECT_TRUE(note->full_text().isEmpty());
}

// A title without digits stays plain text and shows its angle brackets as written. One with digits
// needs rich text to style them, so everything else in it must be escaped or it would be read as
// markup.
TEST(PageWidgets, SectionTitlesSetTheirDigitsApartAndStayEscaped) {
    std::unique_ptr<QLabel> plain(make_section_title(QStringLiteral("Top <Gainers>")));
    EXPECT_EQ(plain->objectName(), "aucSection");
    EXPECT_EQ(plain->textFormat(), Qt::PlainText);
    EXPECT_EQ(plain->text(), "Top <Gainers>");

    // Here 24 gets a span of its own at 14 pixels, while the bold tags inside the title come out
    // as visible characters.
    std::unique_ptr<QLabel> digits(make_section_title(QStringLiteral("Top <b>Gainers</b> (24h)")));
    EXPECT_EQ(digits->textFormat(), Qt::RichText);
    EXPECT_TRUE(digits->text().contains("&lt;b&gt;Gainers&lt;/b&gt;")) << digits->text().toStdString();
    EXPECT_TRUE(digits->text().contains(">24</span>")) << digits->text().toStdString();
    EXPECT_TRUE(digits->text().contains("font-size: 14px")) << digits->text().toStdString();
}

TEST(PageWidgets, SegmentButtonsPointAndCheckWhenAsked) {
    std::unique_ptr<QPushButton> on(make_segment_button(QStringLiteral("7d"), true));
    EXPECT_EQ(on->objectName(), "aucSeg");
    EXPECT_EQ(on->text(), "7d");
    EXPECT_EQ(on->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(on->isCheckable());
    std::unique_ptr<QPushButton> off(make_segment_button(QStringLiteral("Screener"), false));
    EXPECT_FALSE(off->isCheckable());
}

TEST(PageWidgets, TheScrollWrapperKeepsTabsAtLeast916Wide) {
    // Has no parent at first; the scroll area takes it over, so deleting the area deletes it too.
    auto* body = new QWidget;
    std::unique_ptr<QScrollArea> area(wrap_in_scroll(body));
    EXPECT_EQ(body->minimumWidth(), 916);
    EXPECT_EQ(area->widget(), body);
    // The area stretches the body to its viewport, but not below the minimum of 916; in a narrower
    // window the tab is scrolled instead of squeezed.
    EXPECT_TRUE(area->widgetResizable());
    EXPECT_EQ(area->frameShape(), QFrame::NoFrame);
}

TEST(PageWidgets, ARenameRestylesAtOnce) {
    QWidget page;
    page.setStyleSheet(QStringLiteral("QLabel#aucValueUp { color: #00ff00; } QLabel#aucValueDown { color: #ff0000; }"));
    auto* value = new QLabel(QStringLiteral("12g"), &page);
    value->setObjectName(QStringLiteral("aucValueUp"));
    // The style sheet's colour reaches the label's palette only once the label is polished, which
    // showing the page brings about.
    page.show();
    QApplication::processEvents();
    EXPECT_EQ(value->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    // Qt does not apply a style sheet again when just the object name changes, so set_style_name
    // has to do it; with a bare setObjectName the label would stay green.
    set_style_name(value, QStringLiteral("aucValueDown"));
    EXPECT_EQ(value->objectName(), "aucValueDown");
    EXPECT_EQ(value->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Setting the name it already has must change nothing.
    set_style_name(value, QStringLiteral("aucValueDown"));
    EXPECT_EQ(value->objectName(), "aucValueDown");
}

TEST(PageWidgets, TheTileStyleNamesItsTwoColours) {
    // The colours are written as hex pairs: 30, 40, 52 becomes 1e2834 and 38, 49, 64 becomes
    // 263140.
    EXPECT_EQ(tile_style(QColor(30, 40, 52), QColor(38, 49, 64)),
              "QLabel#aucTile { background: #1e2834; border: 1px solid #263140; }");
    // The same text again, which ties the two theme colours to these very values.
    EXPECT_EQ(tile_style(theme::button, theme::hairline),
              "QLabel#aucTile { background: #1e2834; border: 1px solid #263140; }");
}

}  // namespace
}  // namespace hubui::auc
