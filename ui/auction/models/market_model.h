#pragma once

// Every item an auction house lists, one `MarketRow` a row, in the columns a tab chooses by id
// (market_columns.h). The rows are the sync's, replaced whole on every snapshot; the model lists
// them in the order of its sort, the proxies filter them, and the tabs pick a row by item.

#include <QAbstractTableModel>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "auction/market/market_records.h"
#include "ui/auction/models/market_cells.h"
#include "ui/auction/models/market_ranks.h"
#include "ui/auction/models/sort_keys.h"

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

    // Sorts by the column's sort keys (item_roles.h): rows without a value last in either order,
    // rows with equal keys in the order the model listed them (a sort of the rows as they are
    // shown, as a sort proxy's is). Announced as a layout change; new rows come in the same sort.
    // A column outside the model lists the rows in the snapshot's order. The order is worked out
    // from the column's ranks, made ahead with the rows where the controller could
    // (keep_column_ranks) and else now, once per set of rows.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // -1 while the rows are in the snapshot's order.
    int sort_column() const { return sort_column_; }
    Qt::SortOrder sort_order() const { return sort_order_; }
    // Whether rows with equal keys are listed in the snapshot's order, as new rows are: false
    // after a sort that found them in another order.
    bool ties_in_snapshot_order() const { return ties_in_snapshot_order_; }
    // Sorts the rows again as new rows would be (a layout change when that moves any).
    void sort_ties_by_snapshot();

    // Replaces every row in one reset; the change columns' flags and the sort stay.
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
    // history shows the dash). Every cell is announced changed when a flag changes, and a table
    // sorted by a change column is sorted again.
    void set_change_columns(bool day, bool week);

    // The position of a column id in the order, or -1.
    int column_of(int column_id) const;
    // Null outside the rows.
    const lw::MarketRow* row_at(int row) const;
    // The first row of the item, or -1.
    int row_of_item(qint64 item_id) const;
    // The row's item text case-folded (market_cells.h); the row must exist.
    const QString& folded_item_text(int row) const { return (*texts_)[stored(row)].folded; }
    // Whether `keep` keeps each row, by row. The rows are read in the order the snapshot holds
    // them, not in the order of the sort: read in the sorted order, a filter of 100,000 rows missed
    // the processor's caches at nearly every row and took eight times as long.
    using Keep = std::function<bool(const lw::MarketRow& row, const MarketItemTexts& texts)>;
    std::vector<char> rows_kept(const Keep& keep) const;

private:
    using SharedTexts = std::shared_ptr<const std::vector<MarketItemTexts>>;

    // Where the row the model lists at `row` is in the snapshot's rows.
    std::size_t stored(int row) const {
        const auto at = static_cast<std::size_t>(row);
        return order_.empty() ? at : static_cast<std::size_t>(order_[at]);
    }
    // Puts the rows in the order of the sort, from the order they are listed in now or from the
    // snapshot's; announced when `announce`.
    void put_in_order(bool from_snapshot, bool announce);
    // The ranks of the column's keys, one per stored row; null when they cannot be ranked.
    const std::vector<int>* ranks_of(int column);

    std::vector<int> columns_;
    // Never null.
    SharedRows rows_;
    ChangeColumns change_shown_;
    // One per row, made with the rows; never null.
    SharedTexts texts_;
    // The stored row listed at each row; empty while they are listed in the snapshot's order.
    std::vector<int> order_;
    int sort_column_ = -1;
    Qt::SortOrder sort_order_ = Qt::AscendingOrder;
    bool ties_in_snapshot_order_ = true;
    // Made ahead for the rows (null when none were), and by column those made here.
    std::shared_ptr<const MarketColumnRanks> ranks_ahead_;
    struct OwnRanks {
        bool made = false;
        std::optional<std::vector<int>> ranks;
    };
    std::vector<OwnRanks> own_ranks_;
    // Room for a ranking here, kept: memory touched for the first time costs more than the work.
    RankScratch scratch_;
    std::vector<QVariant> keys_;
};

// The item texts of the rows, one per row. Touches no Qt object, so a worker can make them ahead:
// for 100,000 rows they cost tens of milliseconds.
std::shared_ptr<const std::vector<MarketItemTexts>> make_item_texts(const std::vector<lw::MarketRow>& rows);
// Hands texts made ahead to the models that are given those rows next. GUI thread only.
void keep_item_texts(const MarketModel::SharedRows& rows, std::shared_ptr<const std::vector<MarketItemTexts>> texts);
// The same for column ranks made ahead (make_column_ranks) from the rows and their texts.
void keep_column_ranks(const MarketModel::SharedRows& rows, std::shared_ptr<const MarketColumnRanks> ranks);

// What the controller's worker makes for a snapshot's rows before the page's tables take them.
struct MarketRowsAhead {
    std::shared_ptr<const std::vector<MarketItemTexts>> texts;
    std::shared_ptr<const MarketColumnRanks> ranks;
};
// The rows' item texts, and the ranks of every column the Screener can sort by as a table that
// shows `shown` reads them (about 100 ms of a worker for 100,000 rows). Touches no Qt object.
MarketRowsAhead make_rows_ahead(const std::vector<lw::MarketRow>& rows, ChangeColumns shown);
// Both kept for the models that are given those rows next. GUI thread only.
void keep_rows_ahead(const MarketModel::SharedRows& rows, const MarketRowsAhead& ahead);

}  // namespace hubui::auc
