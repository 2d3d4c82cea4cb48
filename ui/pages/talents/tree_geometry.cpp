/*
 * Turns a view's size into the cell grid that painting and hit testing share, and shortens names
 * to fit a cell. tree_metrics does the scaling once, and talent_cell_in then places a cell from
 * its result. Nothing here keeps state between calls.
 */
#include "ui/pages/talents/tree_geometry.h"

#include <QStringList>

#include <algorithm>

namespace hubui {

TreeMetrics tree_metrics(int width, int height, int rows) {
    const int grid_rows = std::max(1, rows);
    const int column_width = width / talent_columns;
    const int row_height = height / grid_rows;
    TreeMetrics m;
    // The cells stay readable in a small view and do not swell into tiles in a large one.
    m.cell = std::clamp(std::min(row_height, column_width) - 8, 24, 54);
    // The gaps shrink before cells overlap: 136 by 266 with 7 rows gives cells of 26, pitches of
    // 34 and 38, and origins of 4 and 6.
    m.column_pitch = std::min(m.cell + 30, column_width);
    m.row_pitch = std::min(m.cell + 24, row_height);
    m.x_origin = (width - (talent_columns - 1) * m.column_pitch - m.cell) / 2;
    m.y_origin = std::max(0, (m.row_pitch - m.cell) / 2);
    return m;
}

QRect talent_cell_in(const TreeMetrics& metrics, int row, int column) {
    return QRect(metrics.x_origin + column * metrics.column_pitch, metrics.y_origin + row * metrics.row_pitch,
                 metrics.cell, metrics.cell);
}

QString talent_short_name(const QString& name) {
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A lone word not starting with three letters falls through to the initials.
    if (words.size() == 1) {
        const QString& word = words.front();
        if (word.size() > 2 && word[0].isLetter() && word[1].isLetter() && word[2].isLetter()) return word.left(3);
    }
    static const QStringList skipped = {QStringLiteral("of"), QStringLiteral("the"), QStringLiteral("and"),
                                        QStringLiteral("to"), QStringLiteral("a")};
    QString letters;
    for (const QString& word : words) {
        // Case matters, so "Mark of the Wild" gives "MW" but a capitalised "Of" would add an O.
        if (skipped.contains(word, Qt::CaseSensitive)) continue;
        // "(Feral)" counts by its F.
        for (const QChar c : word) {
            if (c.isLetterOrNumber()) {
                letters += c.toUpper();
                break;
            }
        }
        if (letters.size() == 3) break;
    }
    return letters.isEmpty() ? QStringLiteral("?") : letters;
}

}  // namespace hubui
