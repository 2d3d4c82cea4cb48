/*
 * Computes upper bounds on text widths. AdvanceBound::of returns the smaller of two: quick adds up
 * cached character advances, and a tighter pair sum applies once learn_pairs has measured every
 * character of the text. Alphabet gathers the characters to learn from. Const calls fill the
 * advance cache without a lock, so an instance must not be shared between threads.
 */
#include "ui/pages/common/advance_bound.h"

#include <algorithm>
#include <climits>

namespace hubui {
namespace {

bool printable_latin1(char16_t c) { return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x100); }

}  // namespace

AdvanceBound::AdvanceBound(const QFontMetrics& metrics) : quick_metrics_(metrics), metrics_(metrics) {
    learned_.fill(-1);
}

void AdvanceBound::learn_pairs(const std::vector<char16_t>& characters) {
    const std::size_t before = alphabet_.size();
    for (const char16_t c : characters) {
        // The range check comes first because it keeps c inside the 256 entries of learned_.
        if (!printable_latin1(c) || learned_[c] >= 0) continue;
        learned_[c] = static_cast<int>(alphabet_.size());
        alphabet_.push_back(c);
        own_[c] = metrics_.horizontalAdvance(QChar(c));
    }
    const std::size_t n = alphabet_.size();
    if (n == before) return;
    // Rows are n wide, so new characters shift the old entries: growing from 2 to 3 characters
    // moves pair (1, 0) from index 2 to 3. Known pairs are copied, not measured again.
    std::vector<qreal> pairs(n * n, 0);
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = 0; b < n; ++b) {
            if (a < before && b < before) {
                pairs[a * n + b] = pairs_[a * before + b];
                continue;
            }
            const QString both = QString(QChar(alphabet_[a])) + QChar(alphabet_[b]);
            const qreal widening = metrics_.horizontalAdvance(both) - own_[alphabet_[a]] - own_[alphabet_[b]];
            pairs[a * n + b] = std::max(widening, qreal(0));
        }
    }
    pairs_ = std::move(pairs);
}

void AdvanceBound::learn_pairs_for(const std::vector<char16_t>& characters, std::size_t texts) {
    // Ten characters make 100 pairs, so they are learned for 101 texts or more.
    if (characters.size() * characters.size() < texts) learn_pairs(characters);
}

int AdvanceBound::quick(const QString& text) const {
    int bound = 1;
    for (const QChar c : text) {
        if (c.unicode() > 255) return INT_MAX;
        // Each character measured when first met: a table's texts use few of them.
        int& advance = advances_[c.unicode()];
        // The extra pixel also keeps a character of zero width from storing 0, which would read as
        // not yet measured.
        if (advance == 0) advance = quick_metrics_.horizontalAdvance(c) + 1;
        bound += advance;
    }
    return bound;
}

int AdvanceBound::of(const QString& text) const {
    const int quick_bound = quick(text);
    if (alphabet_.empty() || text.isEmpty()) return quick_bound;
    const std::size_t n = alphabet_.size();
    qreal sum = 0;
    int previous = -1;
    for (const QChar c : text) {
        const int place = c.unicode() < 256 ? learned_[c.unicode()] : -1;
        // One character that was not learned leaves its pairs unknown, so the pair sum is dropped
        // for the whole text.
        if (place < 0) return quick_bound;
        sum += own_[c.unicode()];
        if (previous >= 0) sum += pairs_[static_cast<std::size_t>(previous) * n + static_cast<std::size_t>(place)];
        previous = place;
    }
    // The laid-out width never exceeds the sum, and QFontMetrics rounds it to the nearest pixel.
    return std::min(quick_bound, qRound(sum));
}

void Alphabet::add(const QString& text) {
    for (const QChar c : text) {
        // Characters above 255 are skipped, as quick gives their texts no bound anyway.
        if (c.unicode() < 256 && !used_[c.unicode()]) {
            used_[c.unicode()] = true;
            characters_.push_back(c.unicode());
        }
    }
}

}  // namespace hubui
