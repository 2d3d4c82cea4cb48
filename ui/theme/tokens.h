#pragma once

// The token table that turns placeholders such as @text@, @px.text@ or @font.body@ in
// style-sheet text into values.

#include <QList>
#include <QPair>
#include <QString>

namespace hubui::theme {

// (token name, value text) pairs in their fixed order.
using TokenTable = QList<QPair<QString, QString>>;

// Built anew on every call: the font declarations depend on the fonts loaded so far.
TokenTable theme_tokens();

// Replaces every '@' + name + '@' of the table, in table order and case-sensitively. Unknown
// placeholders stay as they are.
QString expand_tokens(const QString& sheet);

}  // namespace hubui::theme
