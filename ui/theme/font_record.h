#pragma once

// What the font loading keeps for the whole run, and the loading itself on a record of the
// caller's, so that a missing font file can be tried without touching the run's own fonts.

#include <QFont>
#include <QString>

#include <array>

#include "ui/theme/fonts.h"

namespace hubui::theme {

inline constexpr int font_role_count = 4;

struct ThemeFonts {
    bool tried = false;
    bool all_loaded = false;
    // Empty where the role's file could not be loaded.
    std::array<QString, font_role_count> families;
};

using FontFiles = std::array<QString, font_role_count>;

// The run's record; the first call makes it.
ThemeFonts& theme_fonts();

// The resource files of the four roles, in role order.
const FontFiles& theme_font_files();

int font_role_weight(FontRole role);

// Loads the files into the record once; false and nothing recorded while no GUI application
// object exists.
bool load_fonts_into(ThemeFonts& record, const FontFiles& files);
QFont font_from(const ThemeFonts& record, FontRole role, int pixel_size);
QString font_css_from(const ThemeFonts& record, FontRole role);

}  // namespace hubui::theme
