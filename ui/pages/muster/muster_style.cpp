/*
 * Joins the application's base sheet and the page's own rules into one text, then replaces the
 * theme tokens in a single pass over the whole. The result is built anew on each call, so it
 * follows whatever the theme functions return at that time.
 */
#include "ui/pages/muster/muster_style.h"

#include "ui/theme/style_sheets.h"
#include "ui/theme/tokens.h"

namespace hubui::mus {

QString muster_page_style_sheet() {
    static const char* const rules[] = {
        "QWidget#musterPage, QWidget#musBody { background: @window@; }",
        "QLabel#pageTitle { @font.head@ font-size: @px.title@px; color: @heading@; }",
        "QLabel#pageLead { color: @inkSoft@; }",
        "QLabel#musStatus { color: @highlight@; font-size: @px.note@px; }",
        "QLabel#musTotals { color: @text@; @font.semi@ }",
        "QLabel#musTotalLines { color: @inkSoft@; font-size: @px.note@px; }",
        "QLabel#musName { @font.semi@ font-size: @px.heading@px; color: @heading@; }",
        "QLabel#musInfo { color: @inkSoft@; }",
        "QLabel#musFresh, QLabel#musFoundNote { color: @highlight@; font-size: @px.note@px; }",
        "QLabel#musEmpty, QLabel#musNothing { background: @cardFill@; border: @line@px solid @hairline@; "
        "border-radius: @r.card@px; padding: @pad@px; color: @text@; }",
        "QLabel#musFoundHead { @font.semi@ font-size: @px.heading@px; color: @heading@; }",
        "QPushButton#musTab { background: @buttonDown@; color: @inkSoft@; border: @line@px solid @hairline@; "
        "border-radius: @r.control@px; padding: @sp.s@px @sp.m@px; }",
        "QPushButton#musTab:hover { background: @tabFillHover@; color: @text@; border: @line@px solid @slotLine@; }",
        "QPushButton#musTab:checked { background: @button@; color: @heading@; border: @line@px solid @goldDark@; "
        "border-bottom: 2px solid @accent@; }",
        "QSplitter::handle { background: @window@; }",
    };
    // The base goes first because, between rules of equal specificity, Qt lets the later one win.
    QString sheet = theme::base_style_sheet();
    for (const char* rule : rules) {
        // Adds a line break only where one is missing, so a base sheet that already ends in one
        // gets no blank line.
        if (!sheet.isEmpty() && !sheet.endsWith(QLatin1Char('\n'))) sheet += QLatin1Char('\n');
        sheet += QString::fromLatin1(rule);
    }
    // Expansion comes last, since the rules above still hold @name@ tokens, which Qt's style sheet
    // parser doesn't understand.
    return theme::expand_tokens(sheet);
}

}  // namespace hubui::mus
