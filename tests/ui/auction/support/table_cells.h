#pragma once

// Reading the cells of the auction tables in tests: one role of one cell, a foreground as an
// optional colour, the text a rich tool tip shows, and every rule of the roles checked at once.

#include <QAbstractItemModel>
#include <QBrush>
#include <QColor>
#include <QString>
#include <QTextDocument>
#include <QVariant>

#include <optional>
#include <string>

namespace auc_test {

inline QVariant cell(const QAbstractItemModel& model, int row, int column, int role) {
    return model.data(model.index(row, column), role);
}

// The foreground's colour, or none where the view's default colour shows.
inline std::optional<QColor> foreground(const QVariant& value) {
    if (!value.isValid()) return std::nullopt;
    const QBrush brush = value.value<QBrush>();
    if (brush.style() != Qt::SolidPattern) return QColor();  // never what a test expects
    return brush.color();
}

// What the user reads in a tool tip: Qt shows a text that looks like markup as rich text.
inline QString shown_tip(const QVariant& tip) {
    const QString text = tip.toString();
    if (!Qt::mightBeRichText(text)) return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

inline std::string describe(const QVariant& value) {
    if (!value.isValid()) return "(invalid)";
    return std::string(value.typeName()) + " " + value.toString().toStdString();
}

}  // namespace auc_test
