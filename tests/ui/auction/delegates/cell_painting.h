#pragma once

// One table cell painted by a delegate through a real (offscreen) table view, and the colour
// checks the delegate tests make on it: exact where a shape covers a whole pixel, by direction
// where antialiasing blends a one-pixel line with what lies under it.

#include <gtest/gtest.h>

#include <QColor>
#include <QHeaderView>
#include <QImage>
#include <QPalette>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <optional>

namespace hubui::auc::test {

// The first row of `model` in a table without headers or grid, column `column` drawn by
// `delegate` at the given size; the viewport as an image, the cell at its top left.
inline QImage paint_cell(QStandardItemModel& model, int column, QStyledItemDelegate* delegate, int width, int height) {
    QTableView view;
    view.setModel(&model);
    view.horizontalHeader()->hide();
    view.verticalHeader()->hide();
    view.setShowGrid(false);
    view.setFrameShape(QFrame::NoFrame);
    // Small cells stay small.
    view.horizontalHeader()->setMinimumSectionSize(1);
    view.verticalHeader()->setMinimumSectionSize(1);
    // A dark table as on the auction pages, so that every quality colour stands out from it.
    QPalette palette = view.palette();
    palette.setColor(QPalette::Base, QColor(14, 20, 28));
    view.setPalette(palette);
    delegate->setParent(&view);
    view.setItemDelegateForColumn(column, delegate);
    for (int c = 0; c < model.columnCount(); ++c)
        view.setColumnWidth(c, c == column ? width : 10);
    view.setRowHeight(0, height);
    view.resize(width + 40, height + 40);
    view.scrollTo(model.index(0, column));
    QImage image = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect cell = view.visualRect(model.index(0, column));
    EXPECT_EQ(cell.size(), QSize(width, height));
    return image.copy(cell);
}

// How far `pixel` lies from `under` towards `over` (0 = under, 1 = over), when every channel in
// which the two differ clearly agrees on it; none when the pixel is no mix of the two.
inline std::optional<double> blend_towards(const QColor& pixel, const QColor& under, const QColor& over) {
    const int p[3] = {pixel.red(), pixel.green(), pixel.blue()};
    const int u[3] = {under.red(), under.green(), under.blue()};
    const int o[3] = {over.red(), over.green(), over.blue()};
    double low = 2.0;
    double high = -1.0;
    for (int c = 0; c < 3; ++c) {
        const int span = o[c] - u[c];
        if (std::abs(span) < 40) {
            // A channel the two share stays within rounding of them.
            if (std::abs(p[c] - u[c]) > std::abs(span) + 3) return std::nullopt;
            continue;
        }
        const double t = static_cast<double>(p[c] - u[c]) / span;
        low = std::min(low, t);
        high = std::max(high, t);
    }
    if (high < low || high - low > 0.08) return std::nullopt;
    return (low + high) / 2;
}

}  // namespace hubui::auc::test
