#pragma once

// How wide the Item Terminal's list pane should be: wide enough for the item names, as far as the
// other two panes let it. The arithmetic is pure; measuring the names reads a bounded sample.

#include <QFont>

#include <array>
#include <optional>

namespace hubui::auc {

class MarketModel;

// The three panes' current and minimum widths and the width the list pane wants.
struct PaneWidths {
    std::array<int, 3> sizes{};
    std::array<int, 3> minimums{};
    int wanted = 0;
};

// The new widths of the three panes, or none when the list pane keeps its width (or the panes have
// no width yet). The list pane gets what it wants between its minimum and what the others leave
// at their minimums; the stats pane never grows past the larger of its minimum and its width.
std::optional<std::array<int, 3>> fitted_pane_sizes(const PaneWidths& panes);

// How many of the longest names widest_item_name measures.
inline constexpr int measured_name_count = 32;

// The largest advance in `font` of the item column's text among the rows with the longest names
// (0 without rows).
int widest_item_name(const MarketModel& model, const QFont& font);

}  // namespace hubui::auc
