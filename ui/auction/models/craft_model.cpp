/*
 * Serves crafting rows to Qt views as a read-only table in which the column number itself says
 * what a cell means. set_rows() swaps in the data; a view then asks data(), which checks the
 * index, picks the row and passes the role to a helper for text, colour, alignment or sort key.
 * The text and sort-key helpers test the same price flags, so a cell that shows the dash has no
 * key. Reagent names are resolved only while the prices text is built, through the lookup stored
 * beside the rows.
 */
#include "ui/auction/models/craft_model.h"

#include <QStringList>

#include <utility>

#include "ui/auction/models/cell_texts.h"
#include "ui/auction/models/cell_values.h"
#include "ui/auction/models/item_roles.h"
#include "ui/theme/colors.h"
#include "ui/theme/texts.h"

namespace hubui::auc {
namespace {

// The values are the column positions 0 to 8, so they must stay in step with column_count and with
// the order of the headers in headerData(). A new section also needs its own case below: display()
// takes an unlisted one for prices, sort_key() takes it for turnover.
enum Section { recipe, profession, reagent_cost, sells_for, cut, profit, margin, turnover, prices };

// Profit and margin mean something only when every reagent and the output have a price.
bool fully_priced(const lw::CraftRow& row) { return row.priced && row.all_reagents_priced; }

// Tries the recipe's own reagents first, then the model's lookup, and last falls back to the id,
// as in "item 42". The fallback is lower-case because it stands inside a sentence.
QString reagent_name(const CraftModel& model, const lw::CraftRow& row, std::int64_t item_id) {
    std::string name;
    for (const lw::CraftReagent& reagent : row.reagents) {
        if (reagent.item_id == item_id) name = reagent.name;
    }
    if (name.empty()) name = model.looked_up_name(item_id);
    if (name.empty()) return QStringLiteral("item ") + QString::number(item_id);
    return QString::fromStdString(name);
}

QString display(const CraftModel& model, const lw::CraftRow& row, int section) {
    switch (section) {
        case recipe:
            return QString::fromStdString(row.product_name);
        case profession:
            return QString::fromStdString(row.profession);
        case reagent_cost:
            if (row.all_reagents_priced) return money_qtext(row.reagent_cost);
            // Some reagents have no price: what is known is a floor.
            if (row.reagent_cost > 0) return QStringLiteral("\u2265 ") + money_qtext(row.reagent_cost);
            // A cost of 0 with a reagent unpriced tells nothing, and "≥ 0c" would read as nearly
            // free.
            return theme::dashText;
        case sells_for:
            return row.priced ? money_qtext(row.sells_for) : theme::dashText;
        case cut:
            return row.priced ? money_qtext(row.cut) : theme::dashText;
        case profit:
            return fully_priced(row) ? signed_money_text(row.profit) : theme::dashText;
        case margin:
            // Margin also needs a cost above 0; sort_key() repeats this test and the two must
            // change together.
            return fully_priced(row) && row.reagent_cost > 0 ? signed_percent_text(row.margin, 1) : theme::dashText;
        case turnover:
            return row.priced ? grouped_count_text(row.turnover) : theme::dashText;
        default:
            return craft_prices_text(model, row);
    }
}

// Returns a double for number columns and lower-cased text for the others, so that 1,000 does not
// sort before 9. An invalid value marks a cell without a figure.
QVariant sort_key(const CraftModel& model, const lw::CraftRow& row, int section) {
    const auto number = [](auto x) { return QVariant(static_cast<double>(x)); };
    switch (section) {
        case recipe:
        case profession:
        case prices:
            return text_key(display(model, row, section));
        case reagent_cost:
            // A floor sorts as the amount it shows: "≥ 5s" has the key 500, the same as an exact
            // 5s.
            return row.all_reagents_priced || row.reagent_cost > 0 ? number(row.reagent_cost) : QVariant();
        case sells_for:
            return row.priced ? number(row.sells_for) : QVariant();
        case cut:
            return row.priced ? number(row.cut) : QVariant();
        case profit:
            return fully_priced(row) ? number(row.profit) : QVariant();
        case margin:
            return fully_priced(row) && row.reagent_cost > 0 ? number(row.margin) : QVariant();
        default:
            return row.priced ? number(row.turnover) : QVariant();
    }
}

QVariant foreground(const lw::CraftRow& row, int section) {
    // An unlisted output dims the whole row, its name included, before the column matters.
    if (!row.priced) return brush_value(theme::dim);
    switch (section) {
        case profession:
            return brush_value(theme::inkSoft);
        case profit:
        case margin:
            // Margin takes its colour from the profit's sign too, so the two cells of a row agree.
            // With a reagent price missing, both show the dash and stay neutral.
            return brush_value(row.all_reagents_priced ? sign_color(static_cast<double>(row.profit)) : theme::inkSoft);
        case prices:
            return brush_value(row.all_reagents_priced ? theme::inkSoft : theme::highlight);
        default:
            return {};
    }
}

int alignment(int section) {
    return section == recipe || section == profession || section == prices ? align_left : align_right;
}

}  // namespace

CraftModel::CraftModel(QObject* parent) : QAbstractTableModel(parent) {}

CraftModel::~CraftModel() = default;

int CraftModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CraftModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : column_count; }

QVariant CraftModel::data(const QModelIndex& index, int role) const {
    // An index of another model, such as a proxy's, counts rows in its own order and would pick
    // the wrong recipe here.
    if (!index.isValid() || index.model() != this || index.parent().isValid()) return {};
    const int section = index.column();
    if (index.row() < 0 || index.row() >= rowCount() || section < 0 || section >= column_count) return {};
    const lw::CraftRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return display(*this, row, section);
        case Qt::ToolTipRole:
            return tip_value(display(*this, row, section));
        case Qt::TextAlignmentRole:
            return alignment(section);
        case Qt::ForegroundRole:
            return foreground(row, section);
        case SortKeyRole:
            return sort_key(*this, row, section);
        case ItemIdRole:
            return QVariant(static_cast<qlonglong>(row.product_id));
        case QualityRole:
            return 1;
        default:
            return {};
    }
}

QVariant CraftModel::headerData(int section, Qt::Orientation orientation, int role) const {
    struct Header {
        const char* title;
        const char* tip;
    };
    // Indexed by section, so the entries must follow the order of Section. A null tip means the
    // header has no tool tip.
    static const Header headers[column_count] = {
        {"Recipe", nullptr},
        {"Profession", nullptr},
        {"Reagent Cost",
         "The lowest listed price of every reagent for one craft. A reagent with no price is left out."},
        {"Sells For", nullptr},
        {"AH Cut", "The auction house keeps this share of the sale: 5% at a faction house, 15% at a neutral one."},
        {"Est. Net Profit",
         "What the output sells for at its lowest listed price, less the cut and the reagents. From asking prices, "
         "not sales."},
        {"Margin %", nullptr},
        {"Est. Turnover", "Est. Turnover of the output in 24 hours: an estimate, not executed trades."},
        {"Prices", nullptr},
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

// Rows and lookup change inside one reset, so no view can pair new rows with old names. The lookup
// is kept and called later, whenever a prices text is made, so whatever it refers to must stay
// alive as long as the model holds it.
void CraftModel::set_rows(std::vector<lw::CraftRow> rows, NameLookup names) {
    beginResetModel();
    rows_ = std::move(rows);
    names_ = std::move(names);
    endResetModel();
}

// Calling an empty std::function throws, so a missing lookup is answered with an empty name.
std::string CraftModel::looked_up_name(qint64 item_id) const { return names_ ? names_(item_id) : std::string(); }

// An unlisted output is reported first, even when reagents lack prices too. Otherwise the ids in
// row.missing are named in their stored order: one named Silk and one nameless with id 42 give "No
// price for Silk, item 42".
QString craft_prices_text(const CraftModel& model, const lw::CraftRow& row) {
    if (!row.priced) return QStringLiteral("Not listed in this house");
    if (row.all_reagents_priced) return QStringLiteral("All reagents priced");
    QStringList names;
    for (const std::int64_t item_id : row.missing)
        names.append(reagent_name(model, row, item_id));
    return QStringLiteral("No price for ") + names.join(QStringLiteral(", "));
}

}  // namespace hubui::auc
