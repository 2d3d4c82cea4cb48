#include "ui/pages/professions/fit_table.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QRect>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>

namespace hubui::prof {

namespace {

constexpr int min_row_height = 32;
// What a cell takes of its column's width for its margins and grid, and adds to its text's height.
constexpr int cell_side_room = 22;
constexpr int min_text_width = 20;
constexpr int cell_height_room = 16;

}  // namespace

FitTable::FitTable(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(true);
    setAlternatingRowColors(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A column that changes width may wrap its texts anew. Many changes in one pass of the event
    // loop (a header laying out all its sections) cost one fit.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (fitting_ || fit_pending_) return;
        fit_pending_ = true;
        QTimer::singleShot(0, this, [this] {
            fit_pending_ = false;
            fit_table_height(*this);
        });
    });
}

FitTable::~FitTable() = default;

void FitTable::resizeEvent(QResizeEvent* event) {
    QAbstractItemView::resizeEvent(event);
    // Only the width wraps texts; the height is the one this table fixed itself.
    if (event->size().width() != event->oldSize().width()) fit_table_height(*this);
}

void fit_table_height(FitTable& table) {
    if (table.fitting_) return;
    table.fitting_ = true;
    const QFontMetrics metrics(table.font());
    QHeaderView* header = table.horizontalHeader();
    int height = std::max(header->sizeHint().height(), header->height()) + 2 * table.frameWidth();
    for (int row = 0; row < table.rowCount(); ++row) {
        int row_height = min_row_height;
        for (int column = 0; column < table.columnCount(); ++column) {
            const QTableWidgetItem* item = table.item(row, column);
            if (item == nullptr || item->text().isEmpty()) continue;
            if (header->sectionResizeMode(column) == QHeaderView::ResizeToContents) continue;
            const int width = std::max(table.columnWidth(column) - cell_side_room, min_text_width);
            const QRect bounds =
                metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::AlignLeft, item->text());
            row_height = std::max(row_height, bounds.height() + cell_height_room);
        }
        table.setRowHeight(row, row_height);
        height += row_height;
    }
    table.setFixedHeight(height);
    table.fitting_ = false;
}

}  // namespace hubui::prof
