// A market model sorting its own rows: the order equals a plain stable sort by the sort key under
// every column and both orders, for each new set of rows, with ranks made ahead or not; persistent
// indexes follow their rows; the model tester holds throughout.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <memory>
#include <vector>

#include "tests/ui/auction/support/tied_rows.h"
#include "ui/auction/models/item_roles.h"
#include "ui/auction/models/market_columns.h"
#include "ui/auction/models/market_model.h"
#include "ui/auction/models/market_ranks.h"

namespace hubui::auc {
namespace {

const std::vector<int> every_column = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

using Rows = std::shared_ptr<const std::vector<lw::MarketRow>>;

Rows shared(std::vector<lw::MarketRow> rows) { return std::make_shared<const std::vector<lw::MarketRow>>(rows); }

// As the controller hands a snapshot over: the texts and the ranks of every column made ahead.
void make_ahead(const Rows& rows, ChangeColumns shown) {
    const auto texts = make_item_texts(*rows);
    keep_item_texts(rows, texts);
    keep_column_ranks(rows, make_column_ranks(*rows, *texts, every_column, shown));
}

TEST(MarketModelSort, NewRowsComeInAPlainSortOfTheSnapshotUnderEveryColumnAndOrder) {
    MarketModel model(every_column, nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    int snapshot = 0;
    for (const ChangeColumns shown : {ChangeColumns{true, true}, ChangeColumns{false, true}}) {
        model.set_change_columns(shown.day, shown.week);
        for (int column = 0; column < model.columnCount(); ++column) {
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                SCOPED_TRACE(testing::Message() << "column " << column << ", order " << order);
                model.sort(column, order);
                // Every other snapshot comes with what the controller makes ahead.
                const Rows rows = shared(test::tied_rows(120, static_cast<std::uint32_t>(++snapshot)));
                if (snapshot % 2 == 0) make_ahead(rows, shown);
                model.share_rows(rows);
                EXPECT_EQ(test::listed_items(model), test::plainly_sorted(*rows, column, order, shown));
                EXPECT_TRUE(model.ties_in_snapshot_order());
            }
        }
    }
}

TEST(MarketModelSort, ASortOrdersTheRowsAsListedAndTheSnapshotsOrderComesBackWhenAsked) {
    MarketModel model(every_column, nullptr);
    const Rows rows = shared(test::tied_rows(200, 99));
    make_ahead(rows, {});
    model.share_rows(rows);
    EXPECT_EQ(model.sort_column(), -1);
    EXPECT_EQ(test::listed_items(model), test::plainly_sorted(*rows, -1, Qt::AscendingOrder));

    // A sort is a stable sort of what is listed, as a sort proxy's was: the supply's equal keys
    // stay in the order of the names.
    std::vector<lw::MarketRow> listed;
    model.sort(market_column::item, Qt::AscendingOrder);
    for (const qint64 item : test::listed_items(model))
        listed.push_back((*rows)[static_cast<std::size_t>(item - 1000)]);
    model.sort(market_column::supply, Qt::DescendingOrder);
    EXPECT_EQ(test::listed_items(model), test::plainly_sorted(listed, market_column::supply, Qt::DescendingOrder));
    EXPECT_FALSE(model.ties_in_snapshot_order());
    // The other way round keeps that order among the equal ones.
    model.sort(market_column::supply, Qt::AscendingOrder);
    EXPECT_EQ(test::listed_items(model), test::plainly_sorted(listed, market_column::supply, Qt::AscendingOrder));

    model.sort_ties_by_snapshot();
    EXPECT_EQ(test::listed_items(model), test::plainly_sorted(*rows, market_column::supply, Qt::AscendingOrder));
    EXPECT_TRUE(model.ties_in_snapshot_order());
    // Sorted from the snapshot's order, a column keeps its ties there either way round.
    model.sort(market_column::supply, Qt::DescendingOrder);
    EXPECT_TRUE(model.ties_in_snapshot_order());
    EXPECT_EQ(test::listed_items(model), test::plainly_sorted(*rows, market_column::supply, Qt::DescendingOrder));

    model.sort(-1, Qt::DescendingOrder);
    EXPECT_EQ(model.sort_column(), -1);
    EXPECT_EQ(test::listed_items(model), test::plainly_sorted(*rows, -1, Qt::AscendingOrder));
}

TEST(MarketModelSort, ASortIsALayoutChangeThatKeepsPersistentIndexesOnTheirRows) {
    MarketModel model(every_column, nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const Rows rows = shared(test::tied_rows(50, 3));
    model.share_rows(rows);
    const QPersistentModelIndex held(model.index(7, market_column::lowest));
    const qint64 item = held.data(ItemIdRole).toLongLong();
    QSignalSpy about(&model, &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    model.sort(market_column::item, Qt::DescendingOrder);
    EXPECT_EQ(about.count(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][1].value<QAbstractItemModel::LayoutChangeHint>(), QAbstractItemModel::VerticalSortHint);
    EXPECT_EQ(reset.count(), 0);
    ASSERT_TRUE(held.isValid());
    EXPECT_EQ(held.column(), market_column::lowest);
    EXPECT_EQ(held.data(ItemIdRole).toLongLong(), item);
    EXPECT_EQ(model.row_of_item(item), held.row());
    EXPECT_EQ(model.row_at(held.row())->item_id, item);

    // Sorting an empty table only remembers the sort for the rows to come.
    MarketModel empty(every_column, nullptr);
    QSignalSpy quiet(&empty, &QAbstractItemModel::layoutChanged);
    empty.sort(market_column::supply, Qt::DescendingOrder);
    EXPECT_EQ(quiet.count(), 0);
    EXPECT_EQ(empty.sort_column(), market_column::supply);
}

TEST(MarketModelSort, AChangeColumnsKeysThatComeOrGoSortTheRowsAgainAsNewRowsWouldBe) {
    MarketModel model(every_column, nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const Rows rows = shared(test::tied_rows(80, 11));
    model.set_change_columns(false, false);
    model.share_rows(rows);
    model.sort(market_column::change_24h, Qt::AscendingOrder);
    // No keys: the snapshot's order.
    EXPECT_EQ(test::listed_items(model), test::plainly_sorted(*rows, -1, Qt::AscendingOrder));
    model.set_change_columns(true, false);
    EXPECT_EQ(test::listed_items(model), test::plainly_sorted(*rows, market_column::change_24h, Qt::AscendingOrder));
    model.sort(market_column::item, Qt::AscendingOrder);
    model.sort(market_column::change_24h, Qt::DescendingOrder);
    const std::vector<qint64> by_day = test::listed_items(model);
    model.set_change_columns(true, true);
    EXPECT_EQ(test::listed_items(model), by_day) << "the week's flag sorts nothing by the day";

    // A sort by another column stays as it is.
    model.sort(market_column::lowest, Qt::DescendingOrder);
    const std::vector<qint64> by_lowest = test::listed_items(model);
    model.set_change_columns(false, true);
    EXPECT_EQ(test::listed_items(model), by_lowest);
}

TEST(MarketModelSort, RanksMadeAheadForOtherChangeColumnsAreNotUsed) {
    // Made while the 24h column showed its figures; the table hides them.
    const Rows rows = shared(test::tied_rows(60, 5));
    make_ahead(rows, {true, true});
    MarketModel model(every_column, nullptr);
    model.set_change_columns(false, true);
    model.sort(market_column::change_24h, Qt::DescendingOrder);
    model.share_rows(rows);
    EXPECT_EQ(test::listed_items(model), test::plainly_sorted(*rows, -1, Qt::AscendingOrder));
    model.sort(market_column::change_7d, Qt::DescendingOrder);
    EXPECT_EQ(test::listed_items(model), test::plainly_sorted(*rows, market_column::change_7d, Qt::DescendingOrder));
}

TEST(MarketModelSort, RowsLetGoUnannouncedKeepTheSortForTheNextRows) {
    MarketModel model(screener_columns, nullptr);
    const int supply = model.column_of(market_column::supply);
    model.sort(supply, Qt::DescendingOrder);
    model.share_rows(shared(test::tied_rows(40, 1)));
    model.drop_rows_unannounced();
    const Rows next = shared(test::tied_rows(40, 2));
    model.share_rows(next);
    EXPECT_EQ(test::listed_items(model), test::plainly_sorted(*next, market_column::supply, Qt::DescendingOrder));
}

}  // namespace
}  // namespace hubui::auc
