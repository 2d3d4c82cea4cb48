#pragma once

// Filling a muster table with many cells: painting off and every header section at a fixed
// width while the cells are set, then each column as wide as its widest cell and its header text
// need, as a header that sizes its sections to their contents would make it. Such a header
// measures the whole column again for each cell set and at every layout, sort and scroll, which
// with 2,000 characters took minutes to fill and 50 ms for every later layout; here each column
// is measured once per fill.

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QTableWidget;

namespace hubui::mus {

// A quick bound above the advance of Latin-1 texts, so that only the texts that could be the
// widest are measured whole: each character's own advance plus a pixel for rounding and kerning,
// which in the theme's fonts never widens a pair by more. Any other character (other scripts,
// fallback fonts, shaping) gives no bound (INT_MAX): such a text is always measured.
//
// Texts made of a few characters only (amounts of gold, played times) are many and all of about
// one width, so that bound rules out few of them. For those, learn_pairs measures how each pair of
// their characters sits together (a kerning or a ligature), and the bound becomes the sum of the
// characters' own fractional advances and of their pairs' widening, which the laid-out text never
// exceeds: that sum, rounded as the advance is, rules out every text narrower than those kept.
class AdvanceBound {
public:
    explicit AdvanceBound(const QFontMetrics& metrics);
    // Printable Latin-1 characters only; others are left out.
    void learn_pairs(const std::vector<char16_t>& characters);
    int of(const QString& text) const;

private:
    int quick(const QString& text) const;

    QFontMetrics quick_metrics_;
    QFontMetricsF metrics_;
    // Each character's own advance and a pixel; 0 until measured.
    mutable std::array<int, 256> advances_{};
    std::array<qreal, 256> own_{};
    // The learned characters' places in pairs_, -1 for the others.
    std::array<int, 256> learned_{};
    std::vector<char16_t> alphabet_;
    // How much wider each learned pair is than its two characters alone, 0 when narrower.
    std::vector<qreal> pairs_;
};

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
