#pragma once

// The realized profit and loss of the player's own auctions, one item a row: units sold, what
// they brought and cost, the deposits lost and the result. The portfolio tab makes the rows.

#include <QAbstractTableModel>
#include <QString>

#include <vector>

#include "auction/portfolio/ledger_view.h"

namespace hubui::auc {

struct PnlRow {
    lw::PnlItemRow item;
    QString text;  // how the item column names the item
};

class PnlModel : public QAbstractTableModel {
public:
    static constexpr int column_count = 6;

    explicit PnlModel(QObject* parent);
    ~PnlModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Replaces every row in one reset.
    void set_rows(std::vector<PnlRow> rows);

private:
    std::vector<PnlRow> rows_;
};

}  // namespace hubui::auc
