/*
 * Gives the application its look in one pass: the drawing style, the fonts, the heading filter,
 * the palette, and last the style sheet with its tokens filled in. The palette serves code that
 * reads colours from it, while the sheet's rules decide for the widgets they match. Nothing is
 * kept here; the style and the filter live on as objects owned by the application.
 */
#include "ui/theme/apply.h"

#include <QApplication>
#include <QPalette>

#include "ui/theme/colors.h"
#include "ui/theme/fonts.h"
#include "ui/theme/head_capitals.h"
#include "ui/theme/hub_style.h"
#include "ui/theme/style_sheets.h"
#include "ui/theme/tokens.h"

namespace hubui::theme {
namespace {

QPalette theme_palette() {
    QPalette palette;
    // setColor without a group sets all groups, with a solid brush.
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, cardFill);
    palette.setColor(QPalette::AlternateBase, card);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, heading);
    palette.setColor(QPalette::Highlight, accentDark);
    palette.setColor(QPalette::HighlightedText, onAccent);
    palette.setColor(QPalette::ToolTipBase, button);
    palette.setColor(QPalette::ToolTipText, tipBody);
    palette.setColor(QPalette::PlaceholderText, dim);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::LinkVisited, accentSteel);
    palette.setColor(QPalette::Light, slotLine);
    palette.setColor(QPalette::Midlight, buttonHover);
    palette.setColor(QPalette::Mid, hairline);
    palette.setColor(QPalette::Dark, bgDeep);
    palette.setColor(QPalette::Shadow, bgDeep);
    // These must stay below the plain calls: a call without a group writes the disabled group too
    // and would wipe them out.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, dim);
    palette.setColor(QPalette::Disabled, QPalette::Text, dim);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, dim);
    palette.setColor(QPalette::Disabled, QPalette::Button, disabledFill);
    return palette;
}

}  // namespace

void apply_theme(QApplication& app) {
    QApplication::setStyle(new HubStyle);  // The application owns it.

    // The result is not needed: a role whose file failed keeps an empty family, and theme_font
    // then starts from the application font.
    load_theme_fonts();
    QApplication::setFont(theme_font(FontRole::body, 13));
    // Before any widget exists, so that every heading the style sheet sets in the head family
    // gets its small capitals.
    app.installEventFilter(new HeadCapitals(&app));

    QApplication::setPalette(theme_palette());
    // The window rules come second because, of two rules with equal weight, Qt takes the later
    // one.
    app.setStyleSheet(expand_tokens(base_style_sheet() + window_style_sheet()));
}

}  // namespace hubui::theme
