/*
 * Joins the steps into one HTML string in the order given, with the heading's look written into
 * each tag from the theme's current colour and font. Escaping happens piece by piece as texts are
 * added, so the tags written here are the only markup in the result.
 */
#include "ui/window/pages/getting_started_html.h"

#include "ui/theme/color_math.h"
#include "ui/theme/colors.h"
#include "ui/theme/fonts.h"

namespace hubui {
namespace {

QString escaped(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }

}  // namespace

QString getting_started_html(const std::vector<hub::GettingStartedStep>& steps) {
    // The same for every heading; the font declaration follows the fonts loaded so far.
    const QString heading_open = QStringLiteral("<h3 style='color:") + theme::css_color(theme::heading) +
                                 QStringLiteral("; ") + theme::font_css(theme::FontRole::head) +
                                 QStringLiteral(" font-size:") + QString::number(16) + QStringLiteral("px;'>");
    QString html;
    for (const hub::GettingStartedStep& step : steps) {
        html += heading_open + escaped(step.title) + QStringLiteral("</h3>");
        for (const std::string& line : step.lines)
            html += QStringLiteral("<p>") + escaped(line) + QStringLiteral("</p>");
        // A step without choices ends after its paragraphs, so no empty list is left behind.
        if (step.choices.empty()) continue;
        html += QStringLiteral("<ul>");
        for (const hub::GettingStartedChoice& choice : step.choices) {
            html += QStringLiteral("<li><b>") + escaped(choice.label) + QStringLiteral("</b>: ") + escaped(choice.text);
            // The note is meant for a choice that cannot be taken: an available choice drops its
            // note, and an unavailable one without a note gets no empty italics.
            if (!choice.available && !choice.note.empty())
                html += QStringLiteral(" <i>") + escaped(choice.note) + QStringLiteral("</i>");
            html += QStringLiteral("</li>");
        }
        html += QStringLiteral("</ul>");
    }
    return html;
}

}  // namespace hubui
