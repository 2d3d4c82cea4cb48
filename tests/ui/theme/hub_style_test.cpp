/*
 * Checks what HubStyle draws, measures and changes on widgets. The painting tests fill a style
 * option by hand, draw it into a transparent image and read single pixels, so they need no widget.
 * The geometry tests compare with a plain Fusion style and expect fixed differences from it. The
 * last two tests use real widgets, first rendering them and then polishing them to see what
 * happens to their Tab key and focus settings.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTreeWidget>

#include <cstdlib>
#include <initializer_list>
#include <memory>

#include "ui/theme/colors.h"
#include "ui/theme/hub_style.h"

namespace hubui::theme {
namespace {

// A new QImage holds undefined pixels. Clearing it makes two drawings comparable as whole images
// and leaves unpainted pixels at alpha 0, which no opaque theme colour matches.
QImage blank(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Draws only the indicator, at 20 by 20, so (10, 0) is the middle of the top border and (10, 10)
// lies at the centre. The state flags alone choose the look.
QImage check_indicator(const QStyle& style, QStyle::State state) {
    QStyleOptionButton option;
    option.rect = QRect(0, 0, 20, 20);
    option.state = state;
    QImage image = blank(20, 20);
    QPainter painter(&image);
    style.drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
    // Painting ends before the image is handed back, so no painter is still active on it.
    painter.end();
    return image;
}

// The frame is 160 by 26, so row 25 is its bottom border. Without SC_All in subControls the style
// would not be asked to draw the arrow and frame that the tests look at.
QStyleOptionComboBox combo_option(QStyle::State state, const QString& text = QStringLiteral("Retail")) {
    QStyleOptionComboBox option;
    option.rect = QRect(0, 0, 160, 26);
    option.state = state;
    option.currentText = text;
    option.subControls = QStyle::SC_All;
    return option;
}

QImage combo_frame(const QStyle& style, const QStyleOptionComboBox& option) {
    QImage image = blank(option.rect.width(), option.rect.height());
    QPainter painter(&image);
    style.drawComplexControl(QStyle::CC_ComboBox, &option, &painter);
    painter.end();
    return image;
}

// QColor::rgb() always has alpha 255, so comparing a pixel with it for equality also proves that
// the pixel was painted opaque.
QRgb pixel(const QImage& image, QPoint at) { return image.pixel(at); }

// The marks are 1.8 px wide, so antialiasing blends their middle row a little with the fill.
bool close_to(QRgb got, const QColor& want) {
    // Wide enough for the blending, yet far from confusing the colours involved: the dim mark
    // (111, 122, 135) differs from the slotBottom fill (27, 34, 44) by at least 84 in each
    // component.
    const int tolerance = 32;
    return std::abs(qRed(got) - want.red()) <= tolerance && std::abs(qGreen(got) - want.green()) <= tolerance &&
           std::abs(qBlue(got) - want.blue()) <= tolerance && qAlpha(got) == 255;
}

constexpr QStyle::State enabled = QStyle::State_Enabled;

TEST(HubStyle, CheckBoxIndicatorShowsItsState) {
    const HubStyle style;
    // Each state is passed as a flag beside State_Enabled; State_NoChange is the one for a partly
    // checked box.
    const QImage off = check_indicator(style, enabled | QStyle::State_Off);
    const QImage on = check_indicator(style, enabled | QStyle::State_On);
    const QImage partly = check_indicator(style, enabled | QStyle::State_NoChange);
    EXPECT_NE(off, on);
    EXPECT_NE(off, partly);
    EXPECT_NE(on, partly);

    // Filled, bordered, and marked in the text colour.
    EXPECT_EQ(pixel(off, {10, 10}), slotBottom.rgb());
    // The border is exactly one pixel of slotLine here, since row 1 of an unfocused box is already
    // fill, as the focus test checks.
    EXPECT_EQ(pixel(off, {10, 0}), slotLine.rgb());
    // The bar of a partly checked box crosses the middle; a tick leaves the middle of its top
    // half empty.
    EXPECT_TRUE(close_to(pixel(partly, {10, 10}), text));
    // Row 4 tells tick from bar and both from a filled square: each mark must leave this pixel in
    // the fill colour.
    EXPECT_EQ(pixel(on, {10, 4}), slotBottom.rgb());
    EXPECT_EQ(pixel(partly, {10, 4}), slotBottom.rgb());
}

TEST(HubStyle, CheckBoxBorderAndMarkFollowHoverAndEnabled) {
    const HubStyle style;
    EXPECT_EQ(pixel(check_indicator(style, enabled | QStyle::State_MouseOver), {10, 0}), goldDark.rgb());
    // A disabled box under the mouse does not light up; its mark is dim.
    const QImage disabled = check_indicator(style, QStyle::State_MouseOver | QStyle::State_NoChange);
    EXPECT_EQ(pixel(disabled, {10, 0}), slotLine.rgb());
    EXPECT_TRUE(close_to(pixel(disabled, {10, 10}), dim));
}

// A focused check box's box carries the same ring as the focused buttons and fields: two pixels of
// the accent colour, over hover; a disabled box never shows it.
TEST(HubStyle, CheckBoxShowsTheFocusRing) {
    const HubStyle style;
    // Hover is set together with focus so that the accent colour has to win over the goldDark
    // hover border.
    const QImage focused = check_indicator(style, enabled | QStyle::State_HasFocus | QStyle::State_MouseOver);
    EXPECT_EQ(pixel(focused, {10, 0}), accent.rgb());
    EXPECT_EQ(pixel(focused, {10, 1}), accent.rgb());
    // The left edge is checked too, so a line along the top alone would not pass for a ring.
    EXPECT_EQ(pixel(focused, {0, 10}), accent.rgb());
    EXPECT_EQ(pixel(focused, {10, 10}), slotBottom.rgb());
    // The counterpart without focus: row 1 is fill, which shows that the second accent pixel above
    // comes from the ring and not from the ordinary border.
    const QImage plain = check_indicator(style, enabled);
    EXPECT_EQ(pixel(plain, {10, 1}), slotBottom.rgb());
    EXPECT_EQ(pixel(check_indicator(style, QStyle::State_HasFocus), {10, 0}), slotLine.rgb());
}

TEST(HubStyle, ComboBoxFrameAndArrow) {
    const HubStyle style;
    struct Case {
        const char* what;
        QStyle::State state;
        QColor border;
        QColor arrow;
    };
    // Focus comes before hover, and a disabled box ignores both: the last row sets both flags
    // without State_Enabled and still expects the hairline border, with a dim arrow.
    const Case cases[] = {
        {"plain", enabled, hairline, inkSoft},
        {"focus", enabled | QStyle::State_HasFocus, accent, inkSoft},
        {"hover", enabled | QStyle::State_MouseOver, goldDark, inkSoft},
        {"focus wins over hover", enabled | QStyle::State_HasFocus | QStyle::State_MouseOver, accent, inkSoft},
        {"disabled", QStyle::State_HasFocus | QStyle::State_MouseOver, hairline, dim},
    };
    for (const Case& c : cases) {
        const QStyleOptionComboBox option = combo_option(c.state);
        const QImage image = combo_frame(style, option);
        EXPECT_EQ(pixel(image, {80, 0}), c.border.rgb()) << c.what;
        EXPECT_EQ(pixel(image, {80, 25}), c.border.rgb()) << c.what;
        // The focus ring is two pixels wide; every other border one.
        const bool ring = c.state.testFlag(QStyle::State_HasFocus) && c.state.testFlag(QStyle::State_Enabled);
        // Row 1 tells the border widths apart: with the ring it still has the border colour,
        // otherwise it is already the card fill.
        EXPECT_EQ(pixel(image, {80, 1}), ring ? c.border.rgb() : card.rgb()) << c.what;
        EXPECT_EQ(pixel(image, {20, 13}), card.rgb()) << c.what;
        // The arrow's place is asked from the style, so the check follows the geometry. Its centre
        // must be covered fully, as the colour is compared exactly.
        const QPoint centre = style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow).center();
        EXPECT_EQ(pixel(image, centre), c.arrow.rgb()) << c.what;
    }
}

TEST(HubStyle, ComboBoxGeometry) {
    const HubStyle style;
    // QStyleFactory::create hands over ownership, and gives null for a style it cannot make, hence
    // the check before use.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(fusion, nullptr);
    const QStyleOptionComboBox option = combo_option(enabled);

    const QRect field = style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField);
    const QRect fusion_field = fusion->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField);
    // Only the left edge moves in by 4 px, so the field is 4 px narrower than Fusion's while its
    // right and top edges and the arrow stay put.
    EXPECT_EQ(field.left(), fusion_field.left() + 4);
    EXPECT_EQ(field.right(), fusion_field.right());
    EXPECT_EQ(field.top(), fusion_field.top());
    EXPECT_EQ(style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow),
              fusion->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow));

    const QSize contents(100, 16);
    const QSize size = style.sizeFromContents(QStyle::CT_ComboBox, &option, contents);
    const QSize fusion_size = fusion->sizeFromContents(QStyle::CT_ComboBox, &option, contents);
    // The box asks for 8 px more width than Fusion, which covers the 4 px taken from the field;
    // the height is unchanged.
    EXPECT_EQ(size, QSize(fusion_size.width() + 8, fusion_size.height()));

    QStyleOptionButton button;
    button.rect = QRect(0, 0, 80, 24);
    // The extra width is for combo boxes only; a push button must keep Fusion's size.
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_PushButton, &button, contents),
              fusion->sizeFromContents(QStyle::CT_PushButton, &button, contents));
}

TEST(HubStyle, ComboBoxLabelIsElidedInTheMiddle) {
    const HubStyle style;
    const QString long_text =
        QStringLiteral("Realm of the very long name that never fits - Character with a long name too");
    const QStyleOptionComboBox option = combo_option(enabled, long_text);
    const int field_width = style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField).width();

    const QString shown = combo_label_option(option, &style, nullptr).currentText;
    EXPECT_NE(shown, long_text);
    // The ellipsis character, together with the kept start and end, shows that the cut is in the
    // middle. Cutting at the right would lose the closing "too".
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Realm")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("too")));
    // The label must fit in the field less 2 px, measured with the option's own font metrics.
    EXPECT_LE(option.fontMetrics.horizontalAdvance(shown), field_width - 2);

    // An icon takes its width and 6 px more from the text.
    QStyleOptionComboBox with_icon = option;
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    with_icon.currentIcon = QIcon(icon);
    with_icon.iconSize = QSize(16, 16);
    const QString beside_icon = combo_label_option(with_icon, &style, nullptr).currentText;
    // The 22 is the 2 px from before, the 16 px icon and its 6 px gap.
    EXPECT_LE(option.fontMetrics.horizontalAdvance(beside_icon), field_width - 22);
    EXPECT_LT(beside_icon.size(), shown.size());

    const QStyleOptionComboBox short_option = combo_option(enabled, QStringLiteral("Retail"));
    EXPECT_EQ(combo_label_option(short_option, &style, nullptr).currentText, QStringLiteral("Retail"));

    // No room at all: nothing of the text, and no negative width.
    QStyleOptionComboBox narrow = option;
    // A box 4 px wide leaves less than nothing for the text once the arrow and margins are taken
    // off.
    narrow.rect = QRect(0, 0, 4, 26);
    EXPECT_LE(option.fontMetrics.horizontalAdvance(combo_label_option(narrow, &style, nullptr).currentText), 0);
}

TEST(HubStyle, WidgetsPaintWithIt) {
    // setStyle does not take ownership, so the style is declared before the widgets and outlives
    // them.
    HubStyle style;
    QCheckBox box(QStringLiteral("Keep a backup"));
    box.setStyle(&style);
    box.resize(box.sizeHint());
    QImage unchecked = blank(box.width(), box.height());
    box.render(&unchecked);
    box.setChecked(true);
    QImage checked = blank(box.width(), box.height());
    box.render(&checked);
    // Both images have the size of the same box, so a difference can only come from what was
    // painted.
    EXPECT_NE(unchecked, checked);
    box.setCheckState(Qt::PartiallyChecked);
    box.setTristate(true);
    QImage partly = blank(box.width(), box.height());
    box.render(&partly);
    EXPECT_NE(partly, checked);

    QComboBox combo;
    combo.setStyle(&style);
    combo.addItem(QStringLiteral("Retail: a very long flavour name that will not fit in the box at all"));
    combo.addItem(QStringLiteral("Classic"));
    combo.resize(120, combo.sizeHint().height());
    QImage image = blank(combo.width(), combo.height());
    combo.render(&image);
    // The combo has no focus and no mouse over it, so the middle of its top edge shows the plain
    // border.
    EXPECT_EQ(pixel(image, {combo.width() / 2, 0}), hairline.rgb());
}

// Every widget the style polishes keeps the Tab key moving: tables, trees and lists let it go at
// once (the arrows move inside them), a scroll area is no stop of its own, and the controls and
// fields keep the focus policies Qt gives them.
TEST(HubStyle, PolishedWidgetsLetTheTabKeyGo) {
    HubStyle style;
    QTableWidget table(40, 4);
    QTreeWidget tree;
    QListWidget list;
    QScrollArea area;
    QPlainTextEdit steps;
    QTextBrowser browser;
    QPushButton button(QStringLiteral("Back up now"));
    // Checks the starting point: if Qt's default were already off, the test would pass without the
    // style doing anything.
    ASSERT_TRUE(table.tabKeyNavigation()) << "Qt's own default, which the style changes";
    ASSERT_EQ(area.focusPolicy(), Qt::StrongFocus) << "Qt's own default, which the style changes";
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{&table, &tree, &list}) {
        // Trees and lists do not have this on by default, so it is switched on first to prove that
        // polish turns it off.
        view->setTabKeyNavigation(true);
        style.polish(view);
        EXPECT_FALSE(view->tabKeyNavigation()) << view->metaObject()->className();
        // Letting go of Tab must not take the view out of the tab order: it can still be reached
        // by key and by mouse.
        EXPECT_EQ(view->focusPolicy(), Qt::StrongFocus) << view->metaObject()->className();
    }
    style.polish(&area);
    EXPECT_EQ(area.focusPolicy(), Qt::NoFocus);
    // The text edit and the browser are scroll areas by inheritance, though not QScrollArea. They
    // must keep their focus, so the NoFocus rule may not be widened to their common base class.
    for (QWidget* widget : std::initializer_list<QWidget*>{&steps, &browser, &button}) {
        const Qt::FocusPolicy before = widget->focusPolicy();
        style.polish(widget);
        EXPECT_EQ(widget->focusPolicy(), before) << widget->metaObject()->className();
    }

    // Set as the widget's style, the same happens when it is first shown.
    QTableWidget shown(3, 3);
    shown.setStyle(&style);
    // ensurePolished makes Qt call the style's polish at once, without putting the table on the
    // screen.
    shown.ensurePolished();
    EXPECT_FALSE(shown.tabKeyNavigation());
}

}  // namespace
}  // namespace hubui::theme
