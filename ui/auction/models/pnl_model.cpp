/*
 * Serves realized profit and loss rows to Qt's views as a flat, read-only table. Each cell is
 * worked out on request from the stored row: a formatted text to show, and a separate raw value to
 * sort by. The rows change only by being replaced whole, inside a model reset.
 */
#include "ui/auction/models/pnl_model.h"

#include <utility>

#include "ui/auction/models/cell_texts.h"
#include "ui/auction/models/cell_values.h"
#include "ui/auction/models/item_roles.h"

namespace hubui::auc {
namespace {

// The values are column positions, so their order must match the header table below, and their
// number column_count.
enum Section { item, units, revenue, cost, deposits_lost, realized };

QString display(const PnlRow& row, int section) {
    switch (section) {
        case item:
            return row.text;
        case units:
            return grouped_count_text(row.item.units);
        case revenue:
            return money_qtext(row.item.revenue);
        case cost:
            return money_qtext(row.item.cost);
        case deposits_lost:
            return money_qtext(row.item.deposits_lost);
        default:
            return signed_money_text(row.item.realized);
    }
}

// Numbers go out as doubles, not as the shown texts, because texts compare character by character:
// "1000" would come before "200".
QVariant sort_key(const PnlRow& row, int section) {
    switch (section) {
        case item:
            return text_key(row.text);
        case units:
            return static_cast<double>(row.item.units);
        case revenue:
            return static_cast<double>(row.item.revenue);
        case cost:
            return static_cast<double>(row.item.cost);
        case deposits_lost:
            return static_cast<double>(row.item.deposits_lost);
        // Realized is the default here and in the display text; data() has already refused
        // sections outside the table.
        default:
            return static_cast<double>(row.item.realized);
    }
}

int alignment(int section) { return section == item ? align_left : align_right; }

}  // namespace

PnlModel::PnlModel(QObject* parent) : QAbstractTableModel(parent) {}

PnlModel::~PnlModel() = default;

int PnlModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children, so a valid parent gets 0 rows; otherwise a view or proxy that walks
    // the model as a tree would find the whole table again under each cell.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PnlModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : column_count; }

QVariant PnlModel::data(const QModelIndex& index, int role) const {
    // An index from another model, such as a proxy's, may name a different row here, so it gets an
    // empty value.
    if (!index.isValid() || index.model() != this || index.parent().isValid()) return {};
    const int section = index.column();
    // Checked before rows_ is indexed: an index kept from before a reset can point past a shorter
    // new list.
    if (index.row() < 0 || index.row() >= rowCount() || section < 0 || section >= column_count) return {};
    const PnlRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return display(row, section);
        case Qt::ToolTipRole:
            return tip_value(display(row, section));
        case Qt::TextAlignmentRole:
            return alignment(section);
        case Qt::ForegroundRole:
            return section == realized ? brush_value(sign_color(static_cast<double>(row.item.realized))) : QVariant();
        case SortKeyRole:
            return sort_key(row, section);
        case ItemIdRole:
            // Answered alike in all columns, so a caller can ask any cell of the row for its item.
            return QVariant(static_cast<qlonglong>(row.item.item_id));
        case QualityRole:
            return 1;
        default:
            return {};
    }
}

QVariant PnlModel::headerData(int section, Qt::Orientation orientation, int role) const {
    struct Header {
        const char* title;
        const char* tip;
    };
    // Looked up by position, in the order of Section. A null tip becomes an invalid QVariant,
    // which Qt takes as no tooltip.
    static const Header headers[column_count] = {
        {"Item", nullptr},
        {"Units", "Units you sold of this item in the period."},
        {"Revenue", nullptr},
        {"Cost",
         "What the units you sold cost you, from your own purchases on record. Units with no purchase on record cost "
         "0."},
        {"Deposits Lost", nullptr},
        {"Realized P&L",
         "Realized P&L from your own auction ledger: revenue received, less the cost of what sold and deposits lost."},
    };
    if (orientation != Qt::Horizontal || section < 0 || section >= column_count) return {};
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromUtf8(headers[section].title);
        case Qt::TextAlignmentRole:
            return alignment(section);
        case Qt::ToolTipRole:
            return headers[section].tip ? QVariant(QString::fromUtf8(headers[section].tip)) : QVariant();
        default:
            return {};
    }
}

void PnlModel::set_rows(std::vector<PnlRow> rows) {
    // The rows must change between the two calls: the reset makes views and proxies discard their
    // indexes and ask for the row count again.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

}  // namespace hubui::auc
