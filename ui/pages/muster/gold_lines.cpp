/*
 * Joins the gold groups' texts into one string that wraps between groups only, and measures it for
 * a label in advance so that showing it costs no fresh layout.
 */
#include "ui/pages/muster/gold_lines.h"

#include <QStringList>

#include <utility>

namespace hubui::mus {

QString gold_lines_text(const hub::GoldOverview& overview) {
    QStringList lines;
    for (const hub::GoldGroup& group : overview.groups)
        lines << QString::fromStdString(group.text).replace(QLatin1Char(' '), QChar(0x00A0));
    return lines.join(QStringLiteral("    "));
}

std::optional<MeasuredLines> measure_gold_lines(WrappedLabel::Sizing sizing, const hub::MusterData& data) {
    if (sizing.widths.empty()) return std::nullopt;
    QString text = gold_lines_text(hub::gold_overview(data));
    if (text.isEmpty() || text == sizing.inputs.text) return std::nullopt;
    // The text goes into the inputs before measuring, so the returned sizes belong to the returned
    // inputs.
    sizing.inputs.text = std::move(text);
    TextMeasure::Sizes sizes = WrappedLabel::measure(sizing);
    return MeasuredLines{std::move(sizing.inputs), std::move(sizes)};
}

}  // namespace hubui::mus
