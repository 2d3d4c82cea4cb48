#pragma once

// The two halves of the application style sheet, with @token@ placeholders (see tokens.h). The
// application style sheet is the base text directly followed by the window text, expanded.

#include <QString>

namespace hubui::theme {

// The Qt widget classes. Pages that carry a style sheet of their own put this in front of it, so
// their widgets look the same.
QString base_style_sheet();

// The main window, its pages and panels, by object name.
QString window_style_sheet();

}  // namespace hubui::theme
