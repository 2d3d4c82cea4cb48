#pragma once

// Filling a muster table with many cells: painting off and every header section at a fixed
// width while the cells are set, then each column as wide as its widest cell and its header text
// need, as a header that sizes its sections to their contents would make it. Such a header
// measures the whole column again for each cell set and at every layout, sort and scroll, which
// with 2,000 characters took minutes to fill and 50 ms for every later layout; here each column
// is measured once per fill.

#include <QString>

#include <array>
#include <vector>

class QFontMetrics;
class QTableWidget;

namespace hubui::mus {

// A quick bound above the advance of Latin-1 texts, so that only the texts that could be the
// widest are measured whole: each character's own advance plus a pixel for rounding and kerning,
// which in the theme's fonts never widens a pair by more. Any other character (other scripts,
// fallback fonts, shaping) gives no bound (INT_MAX): such a text is always measured.
class AdvanceBound {
public:
    explicit AdvanceBound(const QFontMetrics& metrics);
    int of(const QString& text) const;

private:
    std::array<int, 256> advances_{};
};

void begin_table_fill(QTableWidget* table);
// `stretched` takes the room the others leave (-1: none). Gives the width each column's cells
// need (0 for the stretched one), for fit_header_text.
std::vector<int> end_table_fill(QTableWidget* table, int stretched);
// After a column's header text changed: as wide as its cells (`cells`) or its header text need.
void fit_header_text(QTableWidget* table, int column, int cells);

}  // namespace hubui::mus
