#pragma once

// The label the planner and muster pages show their texts in. Texts come from saved files (names,
// realms, items), so a label never reads them as rich text.

#include <QLabel>
#include <QString>

namespace hubui {

// A plain-text label whose text the mouse can select; `object_name` is set when not empty.
QLabel* make_page_label(const QString& text, const QString& object_name = QString(), bool word_wrap = true);

}  // namespace hubui
