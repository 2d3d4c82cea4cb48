#include "ui/auction/models/cell_values.h"

#include <QBrush>
#include <QTextDocument>  // Qt::mightBeRichText

#include "ui/theme/colors.h"

namespace hubui::auc {

const QColor& sign_color(double x) {
    if (x > 0) return theme::up;
    if (x < 0) return theme::down;
    return theme::inkSoft;
}

QVariant brush_value(const QColor& color) { return QBrush(color); }

QVariant text_key(const QString& shown) { return shown.toLower(); }

QVariant tip_value(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    // pre-wrap keeps every blank the cell shows and still wraps a long tip.
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace hubui::auc
