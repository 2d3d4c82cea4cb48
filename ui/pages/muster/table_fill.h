#pragma once

// Filling a muster table with many cells: painting off and every header section at a fixed
// width while the cells are set, then each column as wide as its widest cell and its header text
// need, as a header that sizes its sections to their contents would make it. Such a header
// measures the whole column again for each cell set and at every layout, sort and scroll, which
// with 2,000 characters took minutes to fill and 50 ms for every later layout; here each column
// is measured once per fill.

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>

#include <vector>

#include "ui/pages/common/advance_bound.h"

class QTableWidget;

namespace hubui::mus {

// The advances a table's texts were measured at, kept from one fill to the next in the same font:
// a refresh, a picker or a sort fills the same names and amounts again.
class TextAdvances {
public:
    // The text's advance in `metrics`, which must be of `font`.
    int of(const QFont& font, const QFontMetrics& metrics, const QString& text);
    // -1 when not measured yet in that font.
    int known(const QFont& font, const QString& text) const;

private:
    QFont font_;
    QHash<QString, int> advances_;
};

void begin_table_fill(QTableWidget* table);
// `stretched` takes the room the others leave (-1: none). Gives the width each column's cells
// need (0 for the stretched one), for fit_header_text. With `kept`, texts measured in an earlier
// fill are not measured again.
std::vector<int> end_table_fill(QTableWidget* table, int stretched, TextAdvances* kept = nullptr);
// After a column's header text changed: as wide as its cells (`cells`) or its header text need.
void fit_header_text(QTableWidget* table, int column, int cells);

}  // namespace hubui::mus
