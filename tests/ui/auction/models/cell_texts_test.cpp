/*
 * Compares the texts for table cells and tool tips with literal strings or, for folding, with the
 * result of Qt's own search. Many rows sit where the wording changes: at zero, at the rounding
 * limit, at the step from one time unit to the next. Narrow literals with arrows or accents hold
 * UTF-8 and go through fromUtf8 before they are compared.
 */
#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <limits>

#include "tests/ui/auction/support/table_cells.h"
#include "ui/auction/models/cell_texts.h"
#include "ui/auction/models/cell_values.h"
#include "ui/auction/models/fold_text.h"

namespace hubui::auc {
namespace {

TEST(CellTexts, SignedMoneyShowsTheSignOnlyAwayFromZero) {
    struct Case {
        qint64 copper;
        const char* text;
    };
    // 1234567 copper is 123 gold, 45 silver and 67 copper; leading units of zero are left out, as
    // in 2s 50c. The lowest qint64 has no positive counterpart, so negating it as a qint64 would
    // overflow.
    const Case cases[] = {
        {0, "0c"},
        {1, "\u25B2 +1c"},
        {1'234'567, "\u25B2 +123g 45s 67c"},
        {-250, "\u25BC -2s 50c"},
        {std::numeric_limits<qint64>::min(), "\u25BC -922337203685477g 58s 8c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(signed_money_text(c.copper), QString::fromUtf8(c.text)) << c.copper;
    EXPECT_EQ(money_qtext(1'234'567), QStringLiteral("123g 45s 67c"));
}

TEST(CellTexts, SignedPercentReadsZeroWithoutSignBelowHalfTheLastDecimal) {
    struct Case {
        double x;
        int decimals;
        const char* text;
    };
    // The sign follows the rounded value: -0.04 at one decimal rounds to 0.0 and loses its minus
    // and arrow, while -0.06 rounds to -0.1 and keeps them.
    const Case cases[] = {
        {0.04, 1, "0.0%"},
        {-0.04, 1, "0.0%"},
        {0.0, 1, "0.0%"},
        {-0.06, 1, "\u25BC -0.1%"},
        {0.05, 1, "\u25B2 +0.1%"},
        {12.345, 1, "\u25B2 +12.3%"},
        {-2.25, 2, "\u25BC -2.25%"},
        {0.4, 0, "0%"},
        {-0.004, 2, "0.00%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(signed_percent_text(c.x, c.decimals), QString::fromUtf8(c.text)) << c.x << " " << c.decimals;
}

TEST(CellTexts, CountsAndItemNames) {
    EXPECT_EQ(grouped_count_text(0), QStringLiteral("0"));
    EXPECT_EQ(grouped_count_text(1000), QStringLiteral("1,000"));
    EXPECT_EQ(grouped_count_text(-1'234'567), QStringLiteral("-1,234,567"));

    lw::MarketRow row;
    row.item_id = 2589;
    // With no name set yet, the item id stands in.
    EXPECT_EQ(row_item_text(row), QStringLiteral("Item 2589"));
    row.name = "Éclat d'argent";
    EXPECT_EQ(row_item_text(row), QString::fromUtf8("Éclat d'argent"));
}

TEST(CellTexts, SourceAgeTruncatesToWholeUnits) {
    struct Case {
        const char* label;
        double age;
        const char* text;
    };
    // Minutes begin at 90 seconds, not 60, and 90 / 60 = 1.5 gives 1. Hours run up to 47, as
    // 172799 / 3600 is just under 48, and days begin at 172800. With an empty label the age is not
    // shown. 1e300 fits no integer type, so the result has to be bounded.
    const Case cases[] = {
        {"", 500, "No price yet"},
        {"Blizzard API", 0, "Blizzard API, just now"},
        {"Blizzard API", 89.9, "Blizzard API, just now"},
        {"Blizzard API", 90, "Blizzard API, 1 min old"},
        {"Live In-Game Scan", 3599, "Live In-Game Scan, 59 min old"},
        {"Blizzard API", 3600, "Blizzard API, 1 h old"},
        {"Blizzard API", 172'799, "Blizzard API, 47 h old"},
        {"Blizzard API", 172'800, "Blizzard API, 2 d old"},
        {"Blizzard API", 1e300, "Blizzard API, 11574074 d old"},
    };
    for (const Case& c : cases) {
        lw::PriceSource source;
        source.label = c.label;
        source.age = c.age;
        EXPECT_EQ(source_age_text(source), QString::fromUtf8(c.text)) << c.label << " " << c.age;
    }
}

TEST(CellTexts, FoldedTextsContainEachOtherExactlyAsQtSearchesWithoutCase) {
    struct Case {
        const char* haystack;
        const char* needle;
    };
    const Case cases[] = {
        {"Linen Cloth", "CLOTH"}, {"Linen Cloth", "cloth "},
        {"Straße", "SS"},         {"Straße", "\u1E9E"},
        {"ΣΊΣΥΦΟΣ", "σίσυφος"},   {"ǅemal", "ǆ"},
        {"İstanbul", "istanbul"}, {"\U00010400x", "\U00010428X"},
        {"Item 2589", "item 25"}, {"abc", ""},
        {"K", "\u212A"},          {"ﬁne", "FI"},
    };
    for (const Case& c : cases) {
        const QString haystack = QString::fromUtf8(c.haystack);
        const QString needle = QString::fromUtf8(c.needle);
        // The expected answer comes from Qt, so a row does not say whether its texts match, just
        // that both ways agree. Letters beyond U+FFFF take two UTF-16 units, so folding unit by
        // unit would miss them.
        EXPECT_EQ(fold_text(haystack).contains(fold_text(needle)), haystack.contains(needle, Qt::CaseInsensitive))
            << c.haystack << " / " << c.needle;
    }
    EXPECT_EQ(fold_text(u"Copper BAR"), QStringLiteral("copper bar"));
}

TEST(CellTexts, ToolTipsShowTheirTextLiterally) {
    const char* const texts[] = {"Linen Cloth",       "<b>Bold</b> Cloth", "<img src=x> - Other (item 5)",
                                 "a < b & c > d",     "&amp; Dust",        "Item 7 - Trade Goods (item 7)",
                                 "<p>two  blanks</p>"};
    for (const char* text : texts) {
        const QString plain = QString::fromUtf8(text);
        const QVariant tip = tip_value(plain);
        // Markup must appear as written. The two blanks in the last text matter because HTML would
        // merge them into one.
        EXPECT_EQ(auc_test::shown_tip(tip), plain) << text;
        // A text Qt takes as plain is handed over as it is.
        if (!Qt::mightBeRichText(plain)) {
            EXPECT_EQ(tip.toString(), plain) << text;
        }
    }
}

}  // namespace
}  // namespace hubui::auc
