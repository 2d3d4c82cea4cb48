/*
 * Builds the table of placeholder names and their values, and puts the values into style-sheet
 * text. Palette colours and colours computed from them become CSS colour text, sizes become bare
 * numbers, and font roles become font declarations, appended in that order. expand_tokens builds a
 * fresh table on each call and goes through the whole text once per entry, so its cost grows with
 * both.
 */
#include "ui/theme/tokens.h"

#include <QColor>

#include "ui/theme/color_math.h"
#include "ui/theme/colors.h"
#include "ui/theme/fonts.h"

namespace hubui::theme {
namespace {

struct NamedColor {
    const char* name;
    const QColor& color;
};

// Holds the colour by value: it is computed in the table's initializer, so there is no palette
// object to refer to as in NamedColor.
struct DerivedColor {
    const char* name;
    QColor color;
};

struct NamedSize {
    const char* name;
    int pixels;
};

}  // namespace

TokenTable theme_tokens() {
    const NamedColor colors[] = {
        {"bgDeep", bgDeep},
        {"panel", panel},
        {"gold", gold},
        {"goldBright", goldBright},
        {"goldDark", goldDark},
        {"heading", heading},
        {"text", text},
        {"button", button},
        {"buttonHover", buttonHover},
        {"buttonDown", buttonDown},
        {"accent", accent},
        {"accentDark", accentDark},
        {"highlight", highlight},
        {"inkSoft", inkSoft},
        {"dim", dim},
        {"done", done},
        {"warn", warn},
        {"loss", loss},
        {"card", card},
        {"hairline", hairline},
        {"slotLine", slotLine},
        {"slotBottom", slotBottom},
        {"tabFillHover", tabFillHover},
        {"accentSteel", accentSteel},
        {"tipTitle", tipTitle},
        {"tipBody", tipBody},
        {"window", window},
        {"sidebar", sidebar},
        {"cardFill", cardFill},
        {"rowSelected", rowSelected},
        {"disabledFill", disabledFill},
        {"onAccent", onAccent},
        {"up", up},
        {"down", down},
    };
    // Scroll bars, and the data-source badges of the auctions page.
    const DerivedColor derived[] = {
        {"scrollThumb", with_alpha(gold, 0.75)},       {"scrollTrack", with_alpha(dim, 0.18)},
        {"liveFill", mix(cardFill, up, 0.16)},         {"liveLine", mix(cardFill, up, 0.45)},
        {"apiFill", mix(cardFill, accentSteel, 0.16)}, {"apiLine", mix(cardFill, accentSteel, 0.45)},
    };
    // Style-sheet text writes the unit itself ("@px.text@px").
    const NamedSize sizes[] = {
        {"r.window", 12},
        {"r.card", 8},
        {"r.control", 6},
        {"r.pill", 9},
        {"r.bar", 5},
        {"line", 1},
        {"sp.xs", 4},
        {"sp.s", 6},
        {"sp.sm", 8},
        {"sp.m", 10},
        {"sp.l", 14},
        {"sp.xl", 20},
        {"pad", 12},
        {"scroll.w", 10},
        {"scroll.side", 3},
        {"scroll.r", 2},
        {"px.text", 13},
        {"px.small", 11},
        {"px.note", 12},
        {"px.heading", 16},
        {"px.title", 22},
        // The focus ring: twice the hairline, so a keyboard user sees at once where they are.
        {"ring", 2},
    };

    TokenTable table;
    // 34 palette colours, 6 derived ones, 22 sizes and 4 fonts. The figure only saves
    // reallocations; the list still grows past it.
    table.reserve(66);
    for (const NamedColor& entry : colors)
        table.append({QString::fromLatin1(entry.name), css_color(entry.color)});
    for (const DerivedColor& entry : derived)
        table.append({QString::fromLatin1(entry.name), css_color(entry.color)});
    // "r.card" gives "8", so "@r.card@px" in a sheet ends as "8px".
    for (const NamedSize& entry : sizes)
        table.append({QString::fromLatin1(entry.name), QString::number(entry.pixels)});
    table.append({QStringLiteral("font.head"), font_css(FontRole::head)});
    table.append({QStringLiteral("font.body"), font_css(FontRole::body)});
    table.append({QStringLiteral("font.semi"), font_css(FontRole::semi)});
    table.append({QStringLiteral("font.label"), font_css(FontRole::label)});
    return table;
}

QString expand_tokens(const QString& sheet) {
    QString expanded = sheet;
    for (const auto& [name, value] : theme_tokens()) {
        // Both @ signs are part of the match, so "@text@" is not found inside "@px.text@" and
        // those two entries may stand in either order. Later entries search the text with the
        // earlier values already in it: a placeholder inside a value would be expanded only if its
        // own entry came further down the table.
        expanded.replace(QLatin1Char('@') + name + QLatin1Char('@'), value, Qt::CaseSensitive);
    }
    return expanded;
}

}  // namespace hubui::theme
