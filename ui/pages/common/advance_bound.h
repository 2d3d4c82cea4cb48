#pragma once

// Bounds on the advance of a text, for the tables that measure thousands of texts to find the
// widest few.

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>

#include <array>
#include <cstddef>
#include <vector>

namespace hubui {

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
    // A pair costs about what a short text does to measure: the pairs are learned only where the
    // texts still to bound are many more than the pairs of their characters.
    void learn_pairs_for(const std::vector<char16_t>& characters, std::size_t texts);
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

// The Latin-1 characters of a column's texts, each once, in the order met.
class Alphabet {
public:
    void add(const QString& text);
    const std::vector<char16_t>& characters() const { return characters_; }

private:
    std::array<bool, 256> used_{};
    std::vector<char16_t> characters_;
};

}  // namespace hubui
