/*
 * Checks what apply_theme leaves on the application: the palette, the default font, the style
 * sheet, and how check boxes, focused widgets and headings then look. Each test first calls
 * apply_once, so it can run alone or in any order, and then reads shared application state or
 * widgets it builds itself. Colours and font families are compared with the theme's own values,
 * while sizes and weights are written out. Where a property cannot show the result, the test
 * paints a widget into an image and reads single pixels.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <cstddef>

#include "ui/theme/apply.h"
#include "ui/theme/colors.h"
#include "ui/theme/font_record.h"
#include "ui/theme/fonts.h"
#include "ui/theme/style_sheets.h"
#include "ui/theme/tokens.h"

namespace hubui::theme {
namespace {

// The theme is applied once per run of the program; the tests of one process share it.
void apply_once() {
    // A static local is initialised on the first call only, so later calls do nothing. The
    // QApplication must exist by then, as qApp is dereferenced.
    static const bool applied = [] {
        apply_theme(*qApp);
        return true;
    }();
    (void)applied;
}

QString family(FontRole role) { return theme_fonts().families[static_cast<std::size_t>(role)]; }

// Style sheet rules are matched by object name when a widget is polished; after a rename, the new
// rules and the font they bring take hold only once it is unpolished and polished again.
void repolish(QWidget& widget) {
    widget.style()->unpolish(&widget);
    widget.style()->polish(&widget);
}

TEST(ApplyTheme, Palette) {
    apply_once();
    const QPalette palette = QApplication::palette();
    struct Case {
        QPalette::ColorRole role;
        QColor active;
        QColor disabled;
    };
    // Only WindowText, Text, ButtonText and Button take another colour when disabled. The active
    // column is also what the test expects for Inactive, so a window in the background keeps its
    // colours.
    const Case cases[] = {
        {QPalette::Window, window, window},
        {QPalette::WindowText, text, dim},
        {QPalette::Base, cardFill, cardFill},
        {QPalette::AlternateBase, card, card},
        {QPalette::Text, text, dim},
        {QPalette::Button, button, disabledFill},
        {QPalette::ButtonText, text, dim},
        {QPalette::BrightText, heading, heading},
        {QPalette::Highlight, accentDark, accentDark},
        {QPalette::HighlightedText, onAccent, onAccent},
        {QPalette::ToolTipBase, button, button},
        {QPalette::ToolTipText, tipBody, tipBody},
        {QPalette::PlaceholderText, dim, dim},
        {QPalette::Link, accent, accent},
        {QPalette::LinkVisited, accentSteel, accentSteel},
        {QPalette::Light, slotLine, slotLine},
        {QPalette::Midlight, buttonHover, buttonHover},
        {QPalette::Mid, hairline, hairline},
        {QPalette::Dark, bgDeep, bgDeep},
        {QPalette::Shadow, bgDeep, bgDeep},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(palette.color(QPalette::Active, c.role), c.active) << c.role;
        EXPECT_EQ(palette.color(QPalette::Inactive, c.role), c.active) << c.role;
        EXPECT_EQ(palette.color(QPalette::Disabled, c.role), c.disabled) << c.role;
        // color() gives a colour even for a brush without a pattern, which would paint nothing, so
        // the style is checked too.
        EXPECT_EQ(palette.brush(QPalette::Active, c.role).style(), Qt::SolidPattern) << c.role;
    }
}

TEST(ApplyTheme, FontAndStyleSheet) {
    apply_once();
    const QFont font = QApplication::font();
    EXPECT_EQ(font.family(), family(FontRole::body));
    EXPECT_EQ(font.weight(), 500);
    // pixelSize() is -1 for a font sized in points, so this also shows the size was set in pixels.
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_EQ(qApp->styleSheet(), expand_tokens(base_style_sheet() + window_style_sheet()));
}

TEST(ApplyTheme, CheckBoxesAreDrawnByTheThemeStyle) {
    apply_once();
    // The style sheet wraps the application style; the indicator still comes from the theme.
    QCheckBox box;
    box.ensurePolished();
    QStyleOptionButton option;
    option.initFrom(&box);
    // initFrom copies the widget's own rectangle and state, so both are set after it. NoChange
    // without On or Off is the partly checked state.
    option.rect = QRect(0, 0, 20, 20);
    option.state = QStyle::State_Enabled | QStyle::State_NoChange;
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill, spots the style leaves unpainted
    // could read as anything.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    box.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, &box);
    painter.end();
    EXPECT_EQ(image.pixel(10, 0), slotLine.rgb());
    // The bar of a partly checked box, in the text colour (its 1.8 px blend a little with the fill).
    const QRgb bar = image.pixel(10, 10);
    EXPECT_NEAR(qRed(bar), text.red(), 32);
    EXPECT_NEAR(qGreen(bar), text.green(), 32);
    EXPECT_NEAR(qBlue(bar), text.blue(), 32);
}

// Where the keyboard is shows at once: a focused button, and the navigation list's current row
// while the list has the focus, are ringed in the accent colour; without the focus they are not.
TEST(ApplyTheme, TheFocusIsRingedInTheAccentColour) {
    apply_once();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* nav = new QListWidget(&window);
    nav->setObjectName(QStringLiteral("nav"));
    nav->addItems({QStringLiteral("Your game"), QStringLiteral("Backups")});
    nav->setCurrentRow(1);
    auto* button = new QPushButton(QStringLiteral("Back up now"), &window);
    layout->addWidget(nav);
    layout->addWidget(button);
    window.resize(300, 300);
    window.show();
    // hasFocus() needs the active window; a widget in an inactive one only remembers the focus for
    // later.
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();

    // A pixel in the middle of the top edge of a rectangle, ring_row rows in.
    auto top_edge = [](QWidget* widget, const QRect& rect, int ring_row) {
        return widget->grab().toImage().pixel(rect.center().x(), rect.top() + ring_row);
    };
    // visualItemRect counts from the viewport, but grab() takes in the whole list with its frame,
    // so the rectangle is shifted by the viewport's position.
    const QRect row = nav->visualItemRect(nav->item(1)).translated(nav->viewport()->pos());
    // The row's margin is 2 px; its border follows.
    button->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(button->hasFocus());
    EXPECT_EQ(top_edge(button, button->rect(), 0), accent.rgb());
    EXPECT_EQ(top_edge(button, button->rect(), 1), accent.rgb());
    // Backups is still the current row here, so being current alone must not bring the ring.
    EXPECT_NE(top_edge(nav, row, 2), accent.rgb());

    nav->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(nav->hasFocus());
    EXPECT_EQ(top_edge(nav, row, 2), accent.rgb());
    EXPECT_EQ(top_edge(nav, row, 3), accent.rgb());
    EXPECT_NE(top_edge(button, button->rect(), 0), accent.rgb());
}

TEST(ApplyTheme, HeadingsInTheHeadFamilyGetSmallCapitals) {
    apply_once();
    ASSERT_FALSE(family(FontRole::head).isEmpty());
    QLabel title(QStringLiteral("Your game"));
    title.setObjectName(QStringLiteral("pageTitle"));
    QLabel lead(QStringLiteral("What Corvane Hub found"));
    lead.setObjectName(QStringLiteral("pageLead"));
    title.ensurePolished();
    lead.ensurePolished();

    EXPECT_EQ(title.font().family(), family(FontRole::head));
    EXPECT_EQ(title.font().pixelSize(), 22);
    EXPECT_EQ(title.font().capitalization(), QFont::SmallCaps);
    EXPECT_EQ(lead.font().family(), family(FontRole::body));
    EXPECT_EQ(lead.font().capitalization(), QFont::MixedCase);

    // A heading renamed into running text loses the capitals with the family.
    title.setObjectName(QStringLiteral("pageLead"));
    repolish(title);
    EXPECT_EQ(title.font().family(), family(FontRole::body));
    EXPECT_EQ(title.font().capitalization(), QFont::MixedCase);
    title.setObjectName(QStringLiteral("cardTitle"));
    repolish(title);
    EXPECT_EQ(title.font().family(), family(FontRole::head));
    EXPECT_EQ(title.font().pixelSize(), 16);
    EXPECT_EQ(title.font().capitalization(), QFont::SmallCaps);
}

TEST(ApplyTheme, SmallCapitalsSetElsewhereAreLeftAlone) {
    apply_once();
    QLabel label(QStringLiteral("Note"));
    QFont font = label.font();
    font.setCapitalization(QFont::SmallCaps);
    label.setFont(font);
    label.ensurePolished();
    label.setObjectName(QStringLiteral("pageLead"));
    // The capitals were set by the label itself and its name gives it the body family, so taking
    // capitals off every label that is no heading would break this; only those the theme added may
    // go.
    repolish(label);
    EXPECT_EQ(label.font().capitalization(), QFont::SmallCaps);
}

}  // namespace
}  // namespace hubui::theme
