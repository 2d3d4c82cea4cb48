#pragma once

// Short texts the auction tables and pages share.

#include <QString>

namespace hubui::theme {

// The en dash shown for a missing number: dashText in the auction tables and models,
// missingNumberText on the auctions page.
extern const QString dashText;
extern const QString missingNumberText;
// " · ", which joins the parts of one line on the auctions page.
extern const QString dot_separator;
// The auction pages spell it this way.
inline const QString& dotSeparator = dot_separator;

}  // namespace hubui::theme
