#include "ui/pages/muster/table_fill.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QSet>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

namespace hubui::mus {
namespace {

struct Candidate {
    int bound = 0;
    int row = 0;
    QString text;
    // The bound is the advance, measured in an earlier fill.
    bool measured = false;
};

bool printable_latin1(char16_t c) { return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x100); }

// The width the column's cells need: the view's own size hint of the few texts widest by the
// font's advance. Each distinct text counts once, and only the texts whose bound could reach the
// widest few are measured: with 2,000 names that is a small part of them.
int cells_width(QTableWidget* table, int column, const QFontMetrics& metrics, AdvanceBound& bounds,
                TextAdvances* kept) {
    const QFont font = table->font();
    QSet<QString> seen;
    std::vector<Candidate> candidates;
    std::array<bool, 256> used{};
    std::vector<char16_t> alphabet;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem* item = table->item(r, column);
        if (item == nullptr) continue;
        QString text = item->text();
        if (seen.contains(text)) continue;
        seen.insert(text);
        for (const QChar c : text) {
            if (c.unicode() < 256 && !used[c.unicode()]) {
                used[c.unicode()] = true;
                alphabet.push_back(c.unicode());
            }
        }
        candidates.push_back(Candidate{0, r, std::move(text)});
    }
    std::size_t unknown = 0;
    for (Candidate& candidate : candidates) {
        const int known = kept != nullptr ? kept->known(font, candidate.text) : -1;
        candidate.measured = known >= 0;
        candidate.bound = known;
        if (!candidate.measured) ++unknown;
    }
    // A pair costs about what a short text does to measure: learned only where the texts still
    // to bound are many more than the pairs of their characters.
    if (alphabet.size() * alphabet.size() < unknown) bounds.learn_pairs(alphabet);
    for (Candidate& candidate : candidates) {
        if (!candidate.measured) candidate.bound = bounds.of(candidate.text);
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.bound > b.bound; });
    constexpr std::size_t widest_kept = 3;
    std::vector<std::pair<int, int>> widest;  // (advance, row), widest first
    for (const Candidate& candidate : candidates) {
        // Sorted by bound: no text from here on can be wider than the narrowest of those kept.
        if (widest.size() == widest_kept && candidate.bound <= widest.back().first) break;
        const int advance = candidate.measured ? candidate.bound
                            : kept != nullptr  ? kept->of(font, metrics, candidate.text)
                                               : metrics.horizontalAdvance(candidate.text);
        widest.emplace_back(advance, candidate.row);
        std::sort(widest.begin(), widest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        if (widest.size() > widest_kept) widest.pop_back();
    }
    int width = 0;
    for (const auto& [advance, row] : widest)
        width = std::max(width, table->sizeHintForIndex(table->model()->index(row, column)).width());
    return width;
}

}  // namespace

AdvanceBound::AdvanceBound(const QFontMetrics& metrics) : quick_metrics_(metrics), metrics_(metrics) {
    learned_.fill(-1);
}

void AdvanceBound::learn_pairs(const std::vector<char16_t>& characters) {
    const std::size_t before = alphabet_.size();
    for (const char16_t c : characters) {
        if (!printable_latin1(c) || learned_[c] >= 0) continue;
        learned_[c] = static_cast<int>(alphabet_.size());
        alphabet_.push_back(c);
        own_[c] = metrics_.horizontalAdvance(QChar(c));
    }
    const std::size_t n = alphabet_.size();
    if (n == before) return;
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

int AdvanceBound::quick(const QString& text) const {
    int bound = 1;
    for (const QChar c : text) {
        if (c.unicode() > 255) return INT_MAX;
        // Each character measured when first met: a table's texts use few of them.
        int& advance = advances_[c.unicode()];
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
        if (place < 0) return quick_bound;
        sum += own_[c.unicode()];
        if (previous >= 0) sum += pairs_[static_cast<std::size_t>(previous) * n + static_cast<std::size_t>(place)];
        previous = place;
    }
    // The laid-out width never exceeds the sum, and QFontMetrics rounds it to the nearest pixel.
    return std::min(quick_bound, qRound(sum));
}

int TextAdvances::known(const QFont& font, const QString& text) const {
    if (font != font_) return -1;
    return advances_.value(text, -1);
}

int TextAdvances::of(const QFont& font, const QFontMetrics& metrics, const QString& text) {
    if (font != font_) {
        font_ = font;
        advances_.clear();
    }
    if (const auto found = advances_.constFind(text); found != advances_.cend()) return *found;
    // Names and amounts come and go with the reads: what is kept stays bounded.
    if (advances_.size() >= 100000) advances_.clear();
    const int advance = metrics.horizontalAdvance(text);
    advances_.insert(text, advance);
    return advance;
}

void begin_table_fill(QTableWidget* table) {
    table->setUpdatesEnabled(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

void fit_header_text(QTableWidget* table, int column, int cells) {
    QHeaderView* header = table->horizontalHeader();
    const int width = std::max(cells, header->sectionSizeHint(column));
    header->setSectionResizeMode(column, QHeaderView::Fixed);
    header->resizeSection(column, std::clamp(width, header->minimumSectionSize(), header->maximumSectionSize()));
}

std::vector<int> end_table_fill(QTableWidget* table, int stretched, TextAdvances* kept) {
    table->ensurePolished();
    const QFontMetrics metrics(table->font());
    AdvanceBound bounds(metrics);
    std::vector<int> widths(static_cast<std::size_t>(std::max(0, table->columnCount())), 0);
    for (int c = 0; c < table->columnCount(); ++c) {
        if (c == stretched) {
            table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
            continue;
        }
        widths[static_cast<std::size_t>(c)] = cells_width(table, c, metrics, bounds, kept);
        fit_header_text(table, c, widths[static_cast<std::size_t>(c)]);
    }
    table->setUpdatesEnabled(true);
    return widths;
}

}  // namespace hubui::mus
