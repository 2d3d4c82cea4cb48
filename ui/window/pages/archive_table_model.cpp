#include "ui/window/pages/archive_table_model.h"

#include <utility>

namespace hubui {
namespace {

QString from_utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ArchiveTableModel::ArchiveTableModel(QObject* parent) : QAbstractTableModel(parent) {}

bool ArchiveTableModel::set_rows(std::vector<hub::ArchiveRow> rows) {
    if (rows == rows_) return false;
    std::vector<Shown> shown;
    shown.reserve(rows.size());
    for (const hub::ArchiveRow& row : rows) {
        Shown cells;
        cells.cells = {row.when.empty() ? QStringLiteral("(no time saved)") : from_utf8(row.when), from_utf8(row.who),
                       from_utf8(row.game), from_utf8(row.details)};
        if (!row.since.empty()) {
            cells.tip = QStringLiteral("<span>") +
                        (QStringLiteral("In Corvane Hub's archive since ") + from_utf8(row.since)).toHtmlEscaped() +
                        QStringLiteral("</span>");
        }
        shown.push_back(std::move(cells));
    }
    beginResetModel();
    rows_ = std::move(rows);
    shown_ = std::move(shown);
    endResetModel();
    return true;
}

const QString& ArchiveTableModel::text(int row, int column) const {
    return shown_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
}

int ArchiveTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int ArchiveTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : column_count; }

QVariant ArchiveTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Shown& row = shown_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return row.cells[static_cast<std::size_t>(index.column())];
        case Qt::ToolTipRole:
            return row.tip.isEmpty() ? QVariant() : QVariant(row.tip);
        default:
            return {};
    }
}

QVariant ArchiveTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
        case 0:
            return QStringLiteral("When");
        case 1:
            return QStringLiteral("Who");
        case 2:
            return QStringLiteral("Game");
        case 3:
            return QStringLiteral("What");
        default:
            return {};
    }
}

Qt::ItemFlags ArchiveTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace hubui
