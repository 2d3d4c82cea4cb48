#pragma once

// The muster page's own style sheet: the general rules of the application's sheet first, so the
// page's widgets look like the rest of the window, then the page's rules by object name.

#include <QString>

namespace hubui::mus {

// Expanded: every theme token already replaced.
QString muster_page_style_sheet();

}  // namespace hubui::mus
