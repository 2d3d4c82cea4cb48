/*
 * Keeps a flat table's texts in one vector and answers the view's queries straight from it. The
 * rows change only in set_rows, between the begin and end of a model reset, so a view drops its
 * old indexes before it asks again.
 */
#include "ui/window/pages/text_table_model.h"

#include <utility>

namespace hubui {

TextTableModel::TextTableModel(std::array<QString, column_count> headings, QObject* parent)
    : QAbstractTableModel(parent), headings_(std::move(headings)) {}

bool TextTableModel::set_rows(std::vector<TextTableRow> rows) {
    if (rows == rows_) return false;
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    return true;
}

// Unchecked, unlike data: row must lie in 0 to rowCount() - 1 and column in 0 to 3.
const QString& TextTableModel::text(int row, int column) const {
    return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
}

// A valid parent is a cell, and cells have no children; a count here would make the table a tree.
int TextTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TextTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : column_count; }

QVariant TextTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const TextTableRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return row.cells[static_cast<std::size_t>(index.column())];
        case Qt::ToolTipRole:
            return row.tip.isEmpty() ? QVariant() : QVariant(row.tip);
        default:
            return {};
    }
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headings and the other roles get Qt's defaults, such as row numbers from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= column_count) return {};
    return headings_[static_cast<std::size_t>(section)];
}

Qt::ItemFlags TextTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace hubui
