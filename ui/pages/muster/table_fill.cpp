#include "ui/pages/muster/table_fill.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QSet>
#include <QTableWidget>

#include <algorithm>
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

// The width the column's cells need: the view's own size hint of the few texts widest by the
// font's advance. Each distinct text counts once, and only the texts whose bound could reach the
// widest few are measured: with 2,000 names that is a small part of them.
int cells_width(QTableWidget* table, int column, const QFontMetrics& metrics, AdvanceBound& bounds,
                TextAdvances* kept) {
    const QFont font = table->font();
    QSet<QString> seen;
    std::vector<Candidate> candidates;
    Alphabet alphabet;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem* item = table->item(r, column);
        if (item == nullptr) continue;
        QString text = item->text();
        if (seen.contains(text)) continue;
        seen.insert(text);
        alphabet.add(text);
        candidates.push_back(Candidate{0, r, std::move(text)});
    }
    std::size_t unknown = 0;
    for (Candidate& candidate : candidates) {
        const int known = kept != nullptr ? kept->known(font, candidate.text) : -1;
        candidate.measured = known >= 0;
        candidate.bound = known;
        if (!candidate.measured) ++unknown;
    }
    bounds.learn_pairs_for(alphabet.characters(), unknown);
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
