#pragma once

// The theme as the program applies it, for tests that look at what a player sees: sizes, focus
// rings, colours. The program applies it once, before any widget; the tests of one process share
// it, since a style and a style sheet set on the application stay for the rest of the run.

#include <QApplication>

#include "ui/theme/apply.h"

namespace hubui::test {

inline void apply_theme_once() {
    static const bool applied = [] {
        theme::apply_theme(*qApp);
        return true;
    }();
    (void)applied;
}

// A few turns of the event loop: layouts, their resizes and the paints they ask for.
inline void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

}  // namespace hubui::test
