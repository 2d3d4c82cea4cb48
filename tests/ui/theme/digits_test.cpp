/*
 * Checks the markup that sets the digits of a text in a smaller size and the semi font. has_digit
 * is tested for which characters count as digits, digits_html for how a text is split into runs,
 * escaped and wrapped. The expected strings are put together from digit_span, the run itself and
 * close, so they follow whatever family font_css reports.
 */
#include <gtest/gtest.h>

#include <QString>

#include "ui/theme/digits.h"
#include "ui/theme/fonts.h"

namespace hubui::theme {
namespace {

// Takes the size already reduced for digits, not the size of the surrounding text: a text of 13 px
// needs digit_span(12). The style attribute is in single quotes because font_css puts double
// quotes around the family name.
QString digit_span(int px) {
    return QStringLiteral("<span style='") + font_css(FontRole::semi) + QStringLiteral(" font-size: ") +
           QString::number(px) + QStringLiteral("px;'>");
}

const QString close = QStringLiteral("</span>");

TEST(HasDigit, UnicodeDecimalDigitsOnly) {
    struct Case {
        QString text;
        bool want;
    };
    const Case cases[] = {
        {QString(), false},
        {QStringLiteral("Auction House"), false},
        {QStringLiteral("Top 10"), true},
        {QStringLiteral("7"), true},
        {QString(QChar(0x0663)), true},   // Arabic-Indic three
        {QString(QChar(0xFF11)), true},   // full-width one
        {QString(QChar(0x00B2)), false},  // superscript two: a number, not a decimal digit
        {QString(QChar(0x216B)), false},  // Roman numeral twelve
        {QStringLiteral("one, two, three"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(has_digit(c.text), c.want) << c.text.toStdString();
}

TEST(DigitsHtml, RunsOfDigitsInSpansAndTheRestEscaped) {
    struct Case {
        QString text;
        int px;
        QString want;
    };
    // Neighbouring digits share one span, and other characters end it: in "a<1>22" the 1 and the
    // 22 get a span each, with the escaped > between them. A text without digits is escaped but
    // gets no span, and an empty one stays empty.
    const Case cases[] = {
        {QStringLiteral("a<1>22"), 13,
         QStringLiteral("a&lt;") + digit_span(12) + QStringLiteral("1") + close + QStringLiteral("&gt;") +
             digit_span(12) + QStringLiteral("22") + close},
        {QStringLiteral("Top 10"), 16, QStringLiteral("Top ") + digit_span(15) + QStringLiteral("10") + close},
        {QStringLiteral("Top 10 today"), 15,
         QStringLiteral("Top ") + digit_span(14) + QStringLiteral("10") + close + QStringLiteral(" today")},
        {QStringLiteral("2024"), 13, digit_span(12) + QStringLiteral("2024") + close},
        {QStringLiteral("No digits"), 13, QStringLiteral("No digits")},
        {QString(), 13, QString()},
        {QStringLiteral("R&D \"x\" <img src=a>"), 13, QStringLiteral("R&amp;D &quot;x&quot; &lt;img src=a&gt;")},
        {QStringLiteral("x") + QChar(0x0663) + QChar(0x0664), 13,
         QStringLiteral("x") + digit_span(12) + QChar(0x0663) + QChar(0x0664) + close},
        {QStringLiteral("1&2"), 13,
         digit_span(12) + QStringLiteral("1") + close + QStringLiteral("&amp;") + digit_span(12) + QStringLiteral("2") +
             close},
    };
    for (const Case& c : cases)
        EXPECT_EQ(digits_html(c.text, c.px), c.want) << c.text.toStdString();
}

TEST(DigitsHtml, DigitSizeRoundsHalfUp) {
    struct Case {
        int px;
        int want;
    };
    // px * 0.92 + 0.5, truncated.
    const Case cases[] = {{13, 12}, {16, 15}, {15, 14}, {11, 10}, {22, 20}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(digits_html(QStringLiteral("5"), c.px), digit_span(c.want) + QStringLiteral("5") + close) << c.px;
    }
}

}  // namespace
}  // namespace hubui::theme
