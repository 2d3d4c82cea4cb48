/*
 * Checks the table of named theme values and the replacement of @name@ placeholders in style
 * sheets. The first tests compare theme_tokens entry by entry with the literal list here, followed
 * by four font declarations that are computed through font_css. The others pass short sheets to
 * expand_tokens and compare the whole result. The two halves depend on each other: replacement is
 * only predictable while no value holds an @ sign.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "ui/theme/fonts.h"
#include "ui/theme/tokens.h"

namespace hubui::theme {
namespace {

struct Token {
    const char* name;
    const char* value;
};

// Every token but the four font declarations, whose values depend on the loaded fonts.
const Token fixed_tokens[] = {
    {"bgDeep", "#0b1017"},
    {"panel", "#151d27"},
    {"gold", "#b8955a"},
    {"goldBright", "#d9bd82"},
    {"goldDark", "#8f703f"},
    {"heading", "#e9cf93"},
    {"text", "#e6e4de"},
    {"button", "#1e2834"},
    {"buttonHover", "#263241"},
    {"buttonDown", "#141b24"},
    {"accent", "#5bbcd0"},
    {"accentDark", "#3a93a8"},
    {"highlight", "#dcb766"},
    {"inkSoft", "#9aa5b2"},
    {"dim", "#6f7a87"},
    {"done", "#74c98f"},
    {"warn", "#e8875f"},
    {"loss", "#ec6a5e"},
    {"card", "#0e141c"},
    {"hairline", "#263140"},
    {"slotLine", "#384453"},
    {"slotBottom", "#1b222c"},
    {"tabFillHover", "#1a2330"},
    {"accentSteel", "#6f9fc8"},
    {"tipTitle", "#f2d68c"},
    {"tipBody", "#e6e6e0"},
    {"window", "#151d27"},
    {"sidebar", "#0b1017"},
    {"cardFill", "#10171f"},
    {"rowSelected", "#182831"},
    {"disabledFill", "#1a242f"},
    {"onAccent", "#0b1017"},
    {"up", "#74c98f"},
    {"down", "#ec6a5e"},
    {"scrollThumb", "rgba(184, 149, 90, 0.75)"},
    {"scrollTrack", "rgba(111, 122, 135, 0.18)"},
    {"liveFill", "#203331"},
    {"liveLine", "#3d6751"},
    {"apiFill", "#1f2d3a"},
    {"apiLine", "#3b546b"},
    {"r.window", "12"},
    {"r.card", "8"},
    {"r.control", "6"},
    {"r.pill", "9"},
    {"r.bar", "5"},
    {"line", "1"},
    {"sp.xs", "4"},
    {"sp.s", "6"},
    {"sp.sm", "8"},
    {"sp.m", "10"},
    {"sp.l", "14"},
    {"sp.xl", "20"},
    {"pad", "12"},
    {"scroll.w", "10"},
    {"scroll.side", "3"},
    {"scroll.r", "2"},
    {"px.text", "13"},
    {"px.small", "11"},
    {"px.note", "12"},
    {"px.heading", "16"},
    {"px.title", "22"},
    {"ring", "2"},
};

TEST(ThemeTokens, NamesValuesAndOrder) {
    const TokenTable table = theme_tokens();
    const qsizetype fixed_count = sizeof(fixed_tokens) / sizeof(fixed_tokens[0]);
    // Stops the test on a wrong size, because the loops below index the table without checking.
    // The 4 stands for the font entries that follow the fixed ones.
    ASSERT_EQ(table.size(), fixed_count + 4);
    // Position counts as well as content, so a token added in the middle of the theme's table
    // needs its row at the same place here; otherwise each later entry is reported as wrong.
    for (qsizetype i = 0; i < fixed_count; ++i) {
        EXPECT_EQ(table[i].first, QString::fromLatin1(fixed_tokens[i].name)) << "entry " << i;
        EXPECT_EQ(table[i].second, QString::fromLatin1(fixed_tokens[i].value)) << fixed_tokens[i].name;
    }
    // The expected value is asked from font_css at run time, so these entries hold whether or not
    // the font files could be loaded.
    const std::pair<const char*, FontRole> fonts[] = {
        {"font.head", FontRole::head},
        {"font.body", FontRole::body},
        {"font.semi", FontRole::semi},
        {"font.label", FontRole::label},
    };
    for (qsizetype i = 0; i < 4; ++i) {
        EXPECT_EQ(table[fixed_count + i].first, QString::fromLatin1(fonts[i].first));
        EXPECT_EQ(table[fixed_count + i].second, font_css(fonts[i].second)) << fonts[i].first;
    }
}

TEST(ThemeTokens, ValuesNeverHoldAnAtSign) {
    // Otherwise one replacement could make a placeholder for a later one.
    for (const auto& [name, value] : theme_tokens())
        EXPECT_FALSE(value.contains(QLatin1Char('@'))) << name.toStdString();
}

TEST(ExpandTokens, ReplacesKnownNamesOnly) {
    struct Case {
        const char* sheet;
        const char* want;
    };
    // The signs belong to the placeholder and vanish with it: "@text@@text@" gives two colours
    // with nothing between. In "@@text@@" only the inner pair encloses a known name, so the outer
    // signs remain. A sign without a partner, as in "@text", changes nothing.
    const Case cases[] = {
        {"font-size: @px.text@px;", "font-size: 13px;"},
        {"color: @text@;", "color: #e6e4de;"},
        {"@text@@text@ and @text@", "#e6e4de#e6e4de and #e6e4de"},
        // A name that begins another name touches only its own placeholder.
        {"@card@ @cardFill@", "#0e141c #10171f"},
        {"@cardFill@ @card@", "#10171f #0e141c"},
        {"@sp.s@ @sp.sm@", "6 8"},
        // Case-sensitive names, unknown names and stray signs stay as written.
        {"@Text@", "@Text@"},
        {"@TEXT@ @textx@ @ text@", "@TEXT@ @textx@ @ text@"},
        {"@nosuch@", "@nosuch@"},
        {"@@text@@", "@#e6e4de@"},
        {"a @ b", "a @ b"},
        {"@text", "@text"},
        {"", ""},
        {"background: @scrollThumb@;", "background: rgba(184, 149, 90, 0.75);"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expand_tokens(QString::fromLatin1(c.sheet)), QString::fromLatin1(c.want)) << c.sheet;
}

TEST(ExpandTokens, FontDeclarations) {
    // A font token stands for whole declarations, not a single value, so the sheet writes it
    // without a property name or a semicolon.
    EXPECT_EQ(expand_tokens(QStringLiteral("QLabel { @font.head@ }")),
              QStringLiteral("QLabel { ") + font_css(FontRole::head) + QStringLiteral(" }"));
    // Two font tokens side by side also show that the inner "@@" is read as the end of one
    // placeholder and the start of the next.
    EXPECT_EQ(expand_tokens(QStringLiteral("@font.label@@font.semi@")),
              font_css(FontRole::label) + font_css(FontRole::semi));
}

}  // namespace
}  // namespace hubui::theme
