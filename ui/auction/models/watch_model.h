#pragma once

// The watchlist: one watched item a row, with its house, the two targets, the price now and where
// it comes from, the note and whether alerts are on. The watchlist tab makes the rows.

#include <QAbstractTableModel>
#include <QString>

#include <vector>

#include "auction/money/price_source.h"
#include "auction/watch/watchlist.h"

namespace hubui::auc {

struct WatchRow {
    lw::WatchItem item;
    QString item_name;
    QString house_name;
    lw::PriceSource source;  // the price shown for the item in its house
    bool buy_reached = false;
    bool sell_reached = false;
};

class WatchModel : public QAbstractTableModel {
public:
    static constexpr int column_count = 8;

    explicit WatchModel(QObject* parent);
    ~WatchModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Replaces every row in one reset.
    void set_rows(std::vector<WatchRow> rows);

private:
    std::vector<WatchRow> rows_;
};

}  // namespace hubui::auc
