/*
 * Turns plain text into rich text with one walk over its characters; a flag remembers whether the
 * last one was a digit, and a span opens or closes where that changes.
 */
#include "ui/theme/digits.h"

#include <algorithm>

#include "ui/theme/fonts.h"

namespace hubui::theme {
namespace {

void append_escaped(QString& html, QChar c) {
    switch (c.unicode()) {
        case '<':
            html += QLatin1String("&lt;");
            break;
        case '>':
            html += QLatin1String("&gt;");
            break;
        case '&':
            html += QLatin1String("&amp;");
            break;
        case '"':
            html += QLatin1String("&quot;");
            break;
        default:
            html += c;
    }
}

}  // namespace

bool has_digit(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

QString digits_html(const QString& text, int px) {
    // For px 16 this is 14.72 + 0.5, cut to 15.
    const int digit_px = static_cast<int>(px * 0.92 + 0.5);
    // The attribute is in single quotes because font_css puts the family name in double quotes.
    const QString opening = QStringLiteral("<span style='") + font_css(FontRole::semi) +
                            QStringLiteral(" font-size: ") + QString::number(digit_px) + QStringLiteral("px;'>");
    QString html;
    html.reserve(text.size() + 16);
    bool in_digits = false;
    for (const QChar c : text) {
        const bool digit = c.isDigit();
        if (digit && !in_digits) html += opening;
        // Tags go in before the character, so "12/5" gives two spans with the slash between them.
        if (!digit && in_digits) html += QLatin1String("</span>");
        in_digits = digit;
        append_escaped(html, c);
    }
    // Text that ends in a digit still has its span open.
    if (in_digits) html += QLatin1String("</span>");
    return html;
}

}  // namespace hubui::theme
