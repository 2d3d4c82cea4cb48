#pragma once

// Digits set in the semibold font, slightly smaller, inside rich text: the auctions page's section
// headings use it so that numbers sit evenly beside the heading letters.

#include <QString>

namespace hubui::theme {

// Whether any character is a decimal digit in the Unicode sense.
bool has_digit(const QString& text);

// The text HTML-escaped, every run of digits wrapped in a span with the semi font at
// int(px * 0.92 + 0.5) pixels.
QString digits_html(const QString& text, int px);

}  // namespace hubui::theme
