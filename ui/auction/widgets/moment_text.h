#pragma once

// When something happened, as the page's header says it: the local time alone on the reference
// moment's day, else the month and day before it ("3:07 PM", "Nov 14, 3:07 PM"). Month names and
// AM/PM are English whatever the user's locale. Pure but for the local time zone.

#include <QString>

namespace hubui::auc {

// Both in seconds since the Unix epoch, truncated to whole seconds.
QString moment_text(double t, double reference);

}  // namespace hubui::auc
