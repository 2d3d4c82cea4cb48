#pragma once

// Qt ends the program with an abort when it finds no display. Corvane Hub checks first and says
// in one line how to start it without a desktop.

#include <string>

namespace hubui {

// True when a display can be reached or a platform was chosen: DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM set and not empty. Each argument is the variable's value, or null when unset.
bool display_reachable(const char* display, const char* wayland_display, const char* qpa_platform);
// The same, read from the environment.
bool display_reachable();

// The one line printed when no display can be reached; `program` is how the program was started.
std::string no_display_message(const std::string& program);

}  // namespace hubui
