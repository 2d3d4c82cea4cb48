#include "ui/auction/page/list_pane_fit.h"

#include <QFontMetrics>

#include <algorithm>
#include <utility>
#include <vector>

#include "ui/auction/models/market_model.h"

namespace hubui::auc {

std::optional<std::array<int, 3>> fitted_pane_sizes(const PaneWidths& panes) {
    const auto [s0, s1, s2] = panes.sizes;
    const auto [min0, min1, min2] = panes.minimums;
    const int total = s0 + s1 + s2;
    if (total <= 0 || s0 <= 0) return std::nullopt;
    const int keep_third = std::max(min2, s2);
    const int cap = std::max(min0, total - keep_third - min1);
    int first = panes.wanted;
    if (cap < panes.wanted) {
        first = cap;
    } else if (panes.wanted < min0) {
        first = min0;
    }
    if (first == s0) return std::nullopt;
    const int third = std::min(keep_third, std::max(min2, total - first - min1));
    return std::array<int, 3>{first, total - first - third, third};
}

int widest_item_name(const MarketModel& model, const QFont& font) {
    // A house lists up to 100,000 items and the list is refilled on every snapshot: measuring every
    // name would cost the GUI thread tens of milliseconds each time. A name's width follows its
    // length closely, so the longest few by character count hold the widest, give or take a few
    // narrow letters; their counts are kept with the rows and cost nothing to read.
    const int rows = model.rowCount();
    std::vector<std::pair<qsizetype, int>> lengths;
    lengths.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        lengths.emplace_back(model.folded_item_text(row).size(), row);
    const auto sample = std::min<std::size_t>(lengths.size(), measured_name_count);
    std::partial_sort(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(sample), lengths.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    const QFontMetrics metrics(font);
    int widest = 0;
    for (std::size_t i = 0; i < sample; ++i) {
        const QString text = model.data(model.index(lengths[i].second, 0), Qt::DisplayRole).toString();
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    return widest;
}

}  // namespace hubui::auc
