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
};

// The width the column's cells need: the view's own size hint of the few texts widest by the
// font's advance. Each distinct text counts once, and only the texts whose bound could reach the
// widest few are measured: with 2,000 names that is a small part of them.
int cells_width(QTableWidget* table, int column, const QFontMetrics& metrics, const AdvanceBound& bounds) {
    QSet<QString> seen;
    std::vector<Candidate> candidates;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem* item = table->item(r, column);
        if (item == nullptr) continue;
        QString text = item->text();
        if (seen.contains(text)) continue;
        seen.insert(text);
        const int bound = bounds.of(text);
        candidates.push_back(Candidate{bound, r, std::move(text)});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.bound > b.bound; });
    constexpr std::size_t kept = 3;
    std::vector<std::pair<int, int>> widest;  // (advance, row), widest first
    for (const Candidate& candidate : candidates) {
        // Sorted by bound: no text from here on can be wider than the narrowest of those kept.
        if (widest.size() == kept && candidate.bound <= widest.back().first) break;
        widest.emplace_back(metrics.horizontalAdvance(candidate.text), candidate.row);
        std::sort(widest.begin(), widest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        if (widest.size() > kept) widest.pop_back();
    }
    int width = 0;
    for (const auto& [advance, row] : widest)
        width = std::max(width, table->sizeHintForIndex(table->model()->index(row, column)).width());
    return width;
}

}  // namespace

AdvanceBound::AdvanceBound(const QFontMetrics& metrics) {
    for (int c = 0; c < 256; ++c)
        advances_[static_cast<std::size_t>(c)] = metrics.horizontalAdvance(QChar(c)) + 1;
}

int AdvanceBound::of(const QString& text) const {
    int bound = 1;
    for (const QChar c : text) {
        if (c.unicode() > 255) return INT_MAX;
        bound += advances_[c.unicode()];
    }
    return bound;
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

std::vector<int> end_table_fill(QTableWidget* table, int stretched) {
    table->ensurePolished();
    const QFontMetrics metrics(table->font());
    const AdvanceBound bounds(metrics);
    std::vector<int> widths(static_cast<std::size_t>(std::max(0, table->columnCount())), 0);
    for (int c = 0; c < table->columnCount(); ++c) {
        if (c == stretched) {
            table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
            continue;
        }
        widths[static_cast<std::size_t>(c)] = cells_width(table, c, metrics, bounds);
        fit_header_text(table, c, widths[static_cast<std::size_t>(c)]);
    }
    table->setUpdatesEnabled(true);
    return widths;
}

}  // namespace hubui::mus
