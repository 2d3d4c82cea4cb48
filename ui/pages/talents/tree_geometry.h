#pragma once

// Where a tree view draws its cells: the grid of four columns scaled to the view's size, and the
// three-letter label a cell carries. Pure functions, so the layout can be checked without a widget.

#include <QRect>
#include <QString>

namespace hubui {

inline constexpr int talent_columns = 4;
// A view without a build lays out the tallest tree the game has.
inline constexpr int talent_default_rows = 7;
inline constexpr int talent_view_min_width = 136;

struct TreeMetrics {
    int cell = 0;
    int column_pitch = 0;
    int row_pitch = 0;
    int x_origin = 0;
    int y_origin = 0;

    friend bool operator==(const TreeMetrics&, const TreeMetrics&) = default;
};

// `rows` below 1 counts as 1. The x origin may be negative in a very narrow view.
TreeMetrics tree_metrics(int width, int height, int rows);
QRect talent_cell_in(const TreeMetrics& metrics, int row, int column);

// "Furor" gives "Fur", "Improved Nature's Grasp" gives "ING"; "?" when no word counts.
QString talent_short_name(const QString& name);

}  // namespace hubui
