#pragma once

// Every item an auction house lists, one `MarketRow` a row, in the columns a tab chooses by id
// (market_columns.h). The rows are the sync's, replaced whole on every snapshot; the proxies sort
// and filter them and the tabs pick a row by item.

#include <QAbstractTableModel>

#include <memory>
#include <vector>

#include "auction/market/market_records.h"
#include "ui/auction/models/market_cells.h"

namespace hubui::auc {

class MarketModel : public QAbstractTableModel {
public:
    // Column i shows the column id at position i of `columns` for the model's whole life.
    MarketModel(std::vector<int> columns, QObject* parent);
    ~MarketModel() override;

    // The base class asks rowCount and columnCount through their virtual calls for every index; a
    // sort of 100,000 rows asks for millions of indexes.
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    using SharedRows = std::shared_ptr<const std::vector<lw::MarketRow>>;

    // Replaces every row in one reset; the change columns' flags stay.
    void set_rows(std::vector<lw::MarketRow> rows);
    // The same without a copy: the rows are a snapshot's, which every tab shows at once (null: no
    // rows). Models given the same rows share their item texts too.
    void share_rows(SharedRows rows);
    // Lets go of the rows, and of the snapshot they belong to, without telling the views: for a
    // table out of view that gets its next rows before it is shown again. The views then see one
    // reset, from the rows they knew to the new ones, as if the new rows had come in place of the
    // old (scroll positions, sort and filters stay as a refill leaves them); until then every
    // cell they ask for is empty. Nothing else may be asked of the model meanwhile.
    void drop_rows_unannounced();
    // Whether the 24h and 7d columns show their figures (a house without a day or a week of
    // history shows the dash). Every cell is announced changed when a flag changes.
    void set_change_columns(bool day, bool week);

    // The position of a column id in the order, or -1.
    int column_of(int column_id) const;
    // Null outside the rows.
    const lw::MarketRow* row_at(int row) const;
    // The first row of the item, or -1.
    int row_of_item(qint64 item_id) const;
    // The row's item text case-folded (market_cells.h); the row must exist.
    const QString& folded_item_text(int row) const { return (*texts_)[static_cast<std::size_t>(row)].folded; }

private:
    using SharedTexts = std::shared_ptr<const std::vector<MarketItemTexts>>;

    std::vector<int> columns_;
    // Never null.
    SharedRows rows_;
    ChangeColumns change_shown_;
    // One per row, made with the rows; never null.
    SharedTexts texts_;
};

// The item texts of the rows, one per row. Touches no Qt object, so a worker can make them ahead:
// for 100,000 rows they cost tens of milliseconds.
std::shared_ptr<const std::vector<MarketItemTexts>> make_item_texts(const std::vector<lw::MarketRow>& rows);
// Hands texts made ahead to the models that are given those rows next. GUI thread only.
void keep_item_texts(const MarketModel::SharedRows& rows, std::shared_ptr<const std::vector<MarketItemTexts>> texts);

}  // namespace hubui::auc
