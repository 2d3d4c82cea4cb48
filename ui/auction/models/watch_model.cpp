/*
 * Turns a list of watch rows into the cells of a read-only table. Each column has one number, and
 * small free functions map a row and that number to text, sort key, tooltip, colour and alignment;
 * data() checks the index and then picks the function by role. The rows are the model's only state
 * and change only as a whole, through set_rows().
 */
#include "ui/auction/models/watch_model.h"

#include <utility>

#include "ui/auction/models/cell_texts.h"
#include "ui/auction/models/cell_values.h"
#include "ui/auction/models/item_roles.h"
#include "ui/theme/colors.h"
#include "ui/theme/texts.h"

namespace hubui::auc {
namespace {

// Column numbers, in the order of the header titles; a new column needs its place here, its title
// at the same position and a higher column_count.
enum Section { item, house, buy_target, sell_target, lowest_now, price_from, note, alerts };

// Zero or less counts as no price, so an unset target shows the dash rather than a zero amount.
QString money_or_dash(std::int64_t copper) { return copper > 0 ? money_qtext(copper) : theme::dashText; }

// Uses the same limit as money_or_dash, so a cell showing the dash has an invalid key: 0 gives no
// key, 12500 gives 12500.0. Sorted by sort_key_less, such rows stay last in either order.
QVariant number_or_none(std::int64_t copper) { return copper > 0 ? QVariant(static_cast<double>(copper)) : QVariant(); }

QString display(const WatchRow& row, int section) {
    switch (section) {
        case item:
            return row.item_name;
        case house:
            return row.house_name;
        case buy_target:
            return money_or_dash(row.item.targetBuyCopper);
        case sell_target:
            return money_or_dash(row.item.targetSellCopper);
        case lowest_now:
            return money_or_dash(row.source.price);
        case price_from:
            return source_age_text(row.source);
        case note:
            return QString::fromStdString(row.item.note);
        default:
            return row.item.enabled ? QStringLiteral("On") : QStringLiteral("Off");
    }
}

// Within a column the keys are all numbers (or invalid) or all made by text_key, since
// rank_sort_keys refuses texts mixed with numbers. Amounts need their own case: as text, "9" would
// sort after "10".
QVariant sort_key(const WatchRow& row, int section) {
    switch (section) {
        case buy_target:
            return number_or_none(row.item.targetBuyCopper);
        case sell_target:
            return number_or_none(row.item.targetSellCopper);
        case lowest_now:
            return number_or_none(row.source.price);
        case alerts:
            // Ascending order puts the rows with alerts off first.
            return row.item.enabled ? 1.0 : 0.0;
        default:
            return text_key(display(row, section));
    }
}

QVariant tool_tip(const WatchRow& row, int section) {
    if (section == item && !row.item.note.empty())
        return tip_value(row.item_name + QStringLiteral(": ") + QString::fromStdString(row.item.note));
    return tip_value(display(row, section));
}

// The disabled check comes first, so a row with alerts off is dim in every column, even when a
// target is reached. An invalid result leaves the colour to the view.
QVariant foreground(const WatchRow& row, int section) {
    if (!row.item.enabled) return brush_value(theme::dim);
    switch (section) {
        case house:
        case note:
            return brush_value(theme::inkSoft);
        case buy_target:
            return row.buy_reached ? brush_value(theme::up) : QVariant();
        case sell_target:
            return row.sell_reached ? brush_value(theme::highlight) : QVariant();
        case price_from:
            // A scan takes precedence over the label; without either, the source is dim.
            if (row.source.from_scan) return brush_value(theme::up);
            return brush_value(row.source.label.empty() ? theme::dim : theme::accentSteel);
        default:
            return {};
    }
}

int alignment(int section) {
    return section == buy_target || section == sell_target || section == lowest_now ? align_right : align_left;
}

}  // namespace

WatchModel::WatchModel(QObject* parent) : QAbstractTableModel(parent) {}

WatchModel::~WatchModel() = default;

int WatchModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int WatchModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : column_count; }

QVariant WatchModel::data(const QModelIndex& index, int role) const {
    // An index of another model, such as a sorting proxy over this one, gets nothing: its row
    // number could point at a different entry here.
    if (!index.isValid() || index.model() != this || index.parent().isValid()) return {};
    const int section = index.column();
    if (index.row() < 0 || index.row() >= rowCount() || section < 0 || section >= column_count) return {};
    const WatchRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return display(row, section);
        case Qt::ToolTipRole:
            return tool_tip(row, section);
        case Qt::TextAlignmentRole:
            return alignment(section);
        case Qt::ForegroundRole:
            return foreground(row, section);
        case SortKeyRole:
            return sort_key(row, section);
        case ItemIdRole:
            return QVariant(static_cast<qlonglong>(row.item.itemId));
        case QualityRole:
            return 1;
        default:
            return {};
    }
}

QVariant WatchModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const titles[column_count] = {"Item",       "Auction House", "Buy Target", "Sell Target",
                                                     "Lowest Now", "Price From",    "Note",       "Alerts"};
    if (orientation != Qt::Horizontal || section < 0 || section >= column_count) return {};
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromUtf8(titles[section]);
        case Qt::TextAlignmentRole:
            // The cells use the same function, so a title lines up with the values below it.
            return alignment(section);
        default:
            return {};
    }
}

// The swap must stay between the two reset calls, which make attached views and proxies drop what
// they hold of the old rows. Persistent indexes, and with them a view's selection, do not survive
// it.
void WatchModel::set_rows(std::vector<WatchRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

}  // namespace hubui::auc
