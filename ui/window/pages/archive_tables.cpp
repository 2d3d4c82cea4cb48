#include "ui/window/pages/archive_tables.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QStringList>

#include <algorithm>
#include <utility>

#include "ui/window/pages/archive_table_model.h"
#include "ui/window/window_helpers.h"

namespace hubui {

namespace {

// The columns sized to their contents; the last one, the text, stretches.
constexpr int measured_columns = 3;

}  // namespace

ArchiveTable::ArchiveTable(QWidget* parent) : QTableView(parent), model_(new ArchiveTableModel(this)) {
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(true);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int column = 0; column < measured_columns; ++column)
        horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(measured_columns, QHeaderView::Stretch);
    keep_column_readable(this, measured_columns, readable_column_width);
    fit_rows();
    fit_columns();
}

bool ArchiveTable::show_rows(std::vector<hub::ArchiveRow> rows) {
    if (!model_->set_rows(std::move(rows))) return false;
    fit_columns();
    return true;
}

int ArchiveTable::row_height() const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    QStringList lines;
    for (int i = 0; i < text_lines; ++i)
        lines << QStringLiteral("Xg");
    // The separator the item delegate makes of a line break, which the style's layout breaks at.
    option.text = lines.join(QChar(QChar::LineSeparator));
    const QSize size = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this);
    return size.height() + (showGrid() ? 1 : 0);
}

bool ArchiveTable::text_is_cut(const QModelIndex& index) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return item_text_is_cut(this, index, option, wordWrap());
}

QString ArchiveTable::tool_tip(const QModelIndex& index) const {
    if (!index.isValid()) return {};
    const QString since = index.data(Qt::ToolTipRole).toString();
    if (!text_is_cut(index)) return since;
    QString tip =
        QStringLiteral("<span>") + index.data(Qt::DisplayRole).toString().toHtmlEscaped() + QStringLiteral("</span>");
    if (!since.isEmpty()) tip += QStringLiteral("<br>") + since;
    return tip;
}

bool ArchiveTable::event(QEvent* event) {
    const bool handled = QTableView::event(event);
    switch (event->type()) {
        case QEvent::Polish:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            // The style sheet's padding and the font decide both sizes.
            fit_rows();
            fit_columns();
            break;
        default:
            break;
    }
    return handled;
}

bool ArchiveTable::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QTableView::viewportEvent(event);
    return answer_item_tool_tip(this, event, [this](const QModelIndex& index) { return tool_tip(index); });
}

void ArchiveTable::fit_rows() {
    const int height = row_height();
    if (verticalHeader()->minimumSectionSize() > height) verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
}

void ArchiveTable::fit_columns() {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QFontMetrics metrics(option.font);
    const int rows = model_->rowCount();
    for (int column = 0; column < measured_columns; ++column) {
        // The widest text by its advance, then that cell's size as the style gives it (padding
        // and margins included). Names and games repeat down the column; each is measured once.
        QHash<QString, int> measured;
        int widest_row = -1;
        int widest = -1;
        for (int row = 0; row < rows; ++row) {
            const QString& text = model_->text(row, column);
            if (measured.contains(text)) continue;
            const int advance = metrics.horizontalAdvance(text);
            measured.insert(text, advance);
            if (advance > widest) {
                widest = advance;
                widest_row = row;
            }
        }
        int width = horizontalHeader()->sectionSizeHint(column);
        if (widest_row >= 0) {
            const QSize cell = itemDelegate()->sizeHint(option, model_->index(widest_row, column));
            width = std::max(width, cell.width() + (showGrid() ? 1 : 0));
        }
        if (horizontalHeader()->sectionSize(column) != width) horizontalHeader()->resizeSection(column, width);
    }
}

ArchiveTable* make_archive_table(QWidget* parent) { return new ArchiveTable(parent); }

bool fill_sessions_table(ArchiveTable* table, std::vector<hub::ArchiveRow> rows) {
    return table->show_rows(std::move(rows));
}

}  // namespace hubui
