#pragma once

// Gives the whole program its look. Called once, right after the application object is made and
// before any window exists.

class QApplication;

namespace hubui::theme {

// Installs the style, the application font, the palette and the application style sheet.
void apply_theme(QApplication& app);

}  // namespace hubui::theme
