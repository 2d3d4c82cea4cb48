/*
 * Sets up item tables in two stages. make_item_table applies the settings they share and sizes
 * every column to its contents; set_flex_columns and setup_market_table then take single columns
 * out of that sizing, so they have to run after it. The spare width is dealt out by the table's
 * own fit, which set_flex_columns runs once and then again when a column outside the flexible ones
 * changes size.
 */
#include "ui/auction/widgets/item_table.h"

#include <QAbstractItemModel>
#include <QHeaderView>

#include "ui/auction/delegates/item_delegate.h"
#include "ui/auction/delegates/spark_delegate.h"
#include "ui/auction/models/market_columns.h"
#include "ui/auction/models/market_model.h"
#include "ui/auction/widgets/flex_table.h"

namespace hubui::auc {
namespace {

constexpr int row_height = 30;
constexpr int trend_width = 96;

}  // namespace

FlexTable* make_item_table(QAbstractItemModel* model, bool sortable) {
    auto* table = new FlexTable;
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideRight);
    table->setCornerButtonEnabled(false);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView* rows = table->verticalHeader();
    rows->hide();
    // Hidden or not, this header still decides the row heights; a fixed mode gives every row the
    // same one without measuring cells.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(row_height);

    QHeaderView* columns = table->horizontalHeader();
    columns->setHighlightSections(false);
    // Sizing to contents looks at 40 rows, not at every row of a house of 100,000 items.
    columns->setResizeContentsPrecision(40);
    columns->setMinimumSectionSize(48);
    // Without a column argument the mode goes to all sections, so it would undo a per-column mode
    // set earlier.
    columns->setSectionResizeMode(QHeaderView::ResizeToContents);

    table->setSortingEnabled(sortable);
    // Enabling sorting switches the indicator on by itself, so hiding it has to come afterwards.
    columns->setSortIndicatorShown(false);
    columns->setSectionsClickable(sortable);
    return table;
}

void set_flex_columns(FlexTable* table, std::vector<std::pair<int, int>> columns, std::vector<int> weights) {
    table->set_flexible_columns(std::move(columns), std::move(weights));
    QHeaderView* header = table->horizontalHeader();
    // The argument was moved into the table above, so the list is read back from there.
    for (const auto& [column, base] : table->flexible_columns())
        header->setSectionResizeMode(column, QHeaderView::Fixed);
    QObject::connect(header, &QHeaderView::sectionResized, table, [table](int column, int, int) {
        // The fit's own resizes of the flexible columns must not start another fit.
        if (table->fitting() || table->is_flexible(column)) return;
        table->fit_columns();
    });
    table->fit_columns();
}

void setup_market_table(FlexTable* table, MarketModel* model, int item_base_width) {
    // The trend column comes first: its width is settled before the item column's fit, and the
    // early return for a missing item column can't skip it.
    const int trend = model->column_of(market_column::trend);
    if (trend >= 0) {
        // The mode changes before the width, since a section sized to its contents would not keep
        // 96 pixels.
        table->horizontalHeader()->setSectionResizeMode(trend, QHeaderView::Fixed);
        table->horizontalHeader()->resizeSection(trend, trend_width);
        // The view doesn't own a column delegate; the table as parent deletes it.
        table->setItemDelegateForColumn(trend, new SparkDelegate(table));
    }
    const int item = model->column_of(market_column::item);
    if (item < 0) return;
    table->setItemDelegateForColumn(item, new ItemDelegate(table));
    set_flex_columns(table, {{item, item_base_width}}, {});
}

}  // namespace hubui::auc
