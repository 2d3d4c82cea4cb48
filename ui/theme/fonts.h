#pragma once

// The theme's four font roles, loaded from the font files compiled into the program. The fonts
// load on first use, once an application object exists; a role whose file cannot be loaded
// falls back to the application font with the role's weight, and nothing is shown to the user.

#include <QFont>
#include <QString>

namespace hubui::theme {

// Headings, running text, emphasis, small labels. The order is the order of the font files.
enum class FontRole { head, body, semi, label };

// Whether all four font files were loaded. Tries once, as soon as an application object exists.
bool load_theme_fonts();

// The role's family (else the application font) at the role's weight and the given pixel size.
// The head role is drawn in small capitals.
QFont theme_font(FontRole role, int pixel_size);

// 'font-family: "Family"; font-weight: 600;' for style sheets; only the weight when the role's
// family is unknown.
QString font_css(FontRole role);

}  // namespace hubui::theme
