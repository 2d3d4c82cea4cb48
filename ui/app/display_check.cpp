/*
 * Judges from three environment values whether a window can open, and words the hint for when it
 * cannot. No display is contacted, so a non-empty value counts even if nothing answers there.
 */
#include "ui/app/display_check.h"

#include <cstdlib>

namespace hubui {
namespace {

bool set(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

bool display_reachable(const char* display, const char* wayland_display, const char* qpa_platform) {
    return set(display) || set(wayland_display) || set(qpa_platform);
}

bool display_reachable() {
    return display_reachable(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("QT_QPA_PLATFORM"));
}

std::string no_display_message(const std::string& program) {
    // An empty program name would leave the suggested xvfb-run command without a target.
    const std::string shown = program.empty() ? std::string("build/corvane-hub") : program;
    return "Corvane Hub found no display to open its window on (DISPLAY and WAYLAND_DISPLAY are not set); to start "
           "it without a desktop, run it under Xvfb: xvfb-run -a " +
           shown;
}

}  // namespace hubui
