// The Auctions page's style sheet: the base sheet first, then the auction rules, every token known
// to the theme.

#include "ui/auction/page/page_style.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "tests/ui/auction/support/qt_print.h"
#include "ui/auction/page/auctions_page.h"
#include "ui/theme/color_math.h"
#include "ui/theme/colors.h"
#include "ui/theme/style_sheets.h"
#include "ui/theme/tokens.h"

namespace hubui::auc {
namespace {

// Works on the finished style sheet as text, without drawing anything. It looks for tokens left
// unexpanded, then cuts out single rules and compares their colours with the theme's, and last
// checks that a built page carries this very sheet. Expected colours are computed from the theme,
// so changing a theme colour does not break these tests.
TEST(PageStyle, EveryTokenOfTheRulesIsOneTheThemeKnows) {
    const QString sheet = auctions_page_style_sheet();
    const QRegularExpression token(QStringLiteral("@[A-Za-z.]+@"));
    EXPECT_FALSE(token.match(sheet).hasMatch()) << token.match(sheet).captured(0).toStdString();
    // The order matters: in a Qt style sheet the later of two equally specific rules wins, so the
    // auction rules can override the base.
    EXPECT_TRUE(sheet.startsWith(theme::expand_tokens(theme::base_style_sheet())));
}

TEST(PageStyle, RulesPickTheirLooksByObjectName) {
    const QString sheet = auctions_page_style_sheet();
    const struct {
        const char* selector;
        QString look;
    } rules[] = {
        {"QWidget#auctionsPage, QWidget#aucView, QWidget#aucScrollBody {",
         "background: " + theme::css_color(theme::window)},
        {"QLabel#aucStatus {", "color: " + theme::css_color(theme::highlight)},
        {"QLabel#aucYourHouseNone {", "color: " + theme::css_color(theme::highlight)},
        {"QFrame#aucCard {", "background: " + theme::css_color(theme::cardFill)},
        {"QPushButton#aucTab:checked {", "border-bottom: 2px solid " + theme::css_color(theme::accent)},
        {"QLabel#aucBadgeLive {", "background: " + theme::css_color(theme::mix(theme::cardFill, theme::up, 0.16))},
        {"QSplitter::handle {", "background: " + theme::css_color(theme::window)},
    };
    for (const auto& rule : rules) {
        SCOPED_TRACE(rule.selector);
        // The selector includes its opening brace and must match the sheet's text exactly, spaces
        // included.
        const qsizetype at = sheet.indexOf(QString::fromLatin1(rule.selector));
        ASSERT_GE(at, 0);
        // The rule ends at the first closing brace, so a look found in a later rule does not
        // count.
        const qsizetype end = sheet.indexOf(QLatin1Char('}'), at);
        EXPECT_TRUE(sheet.mid(at, end - at).contains(rule.look)) << sheet.mid(at, end - at).toStdString();
    }
}

TEST(PageStyle, ThePageCarriesTheSheet) {
    AuctionsPage page({});
    EXPECT_EQ(page.styleSheet(), auctions_page_style_sheet());
    // Without this attribute Qt does not paint a style sheet background on a plain QWidget
    // subclass.
    EXPECT_TRUE(page.testAttribute(Qt::WA_StyledBackground));
}

}  // namespace
}  // namespace hubui::auc
