#pragma once

// The crafting margins of the shown auction house: one built-in recipe a row, with what its
// reagents cost there, what its output sells for after the house's cut, and which reagents have
// no price.

#include <QAbstractTableModel>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "auction/crafts/craft_rows.h"

namespace hubui::auc {

class CraftModel : public QAbstractTableModel {
public:
    // An item's name by id; empty when it has none.
    using NameLookup = std::function<std::string(qint64)>;

    static constexpr int column_count = 9;

    explicit CraftModel(QObject* parent);
    ~CraftModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Replaces every row, and the lookup that names reagents the recipes leave unnamed, in one reset.
    void set_rows(std::vector<lw::CraftRow> rows, NameLookup names);
    // The lookup's name for the item; empty without a lookup.
    std::string looked_up_name(qint64 item_id) const;

private:
    std::vector<lw::CraftRow> rows_;
    NameLookup names_;
};

// The "Prices" column: "Not listed in this house", "All reagents priced", or "No price for " and
// the names of the reagents without a price.
QString craft_prices_text(const CraftModel& model, const lw::CraftRow& row);

}  // namespace hubui::auc
