#pragma once

// The Auctions page's style sheet: the application's base sheet, so its widgets look like the rest
// of the window, followed by the rules of the auction pages, chosen by object name. A look changes
// by renaming a widget and polishing it again (set_style_name).

#include <QString>

namespace hubui::auc {

// The auction rules with their @token@ placeholders, as written.
QString auctions_style_rules();

// The base sheet and the auction rules, tokens expanded: what the page sets on itself.
QString auctions_page_style_sheet();

}  // namespace hubui::auc
