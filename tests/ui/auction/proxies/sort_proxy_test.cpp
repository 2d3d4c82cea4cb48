/*
 * Checks how SortProxy orders rows by the keys a model gives under SortKeyRole, and how it marks
 * the sorted column's title. Most tests load a few rows into a MarketModel, sort the proxy and
 * compare the ids it lists. Others change the rows or keys under a proxy that is already sorted,
 * which must reorder without another call to sort(). CountingTable stands in for a large table and
 * counts key reads, to show when columns are ranked.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <optional>
#include <vector>

#include "tests/ui/auction/support/tied_rows.h"
#include "ui/auction/models/item_roles.h"
#include "ui/auction/models/market_columns.h"
#include "ui/auction/models/market_model.h"
#include "ui/auction/proxies/sort_proxy.h"

namespace hubui::auc {
namespace {

// Lists the columns in the order of their numbers, so a market_column value is also the position
// that sort() and index() expect.
const std::vector<int> every_column = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Builds a row from just the values these tests sort by. A deal of nullopt leaves that cell
// without a sort key.
lw::MarketRow row(qint64 id, std::optional<double> deal, qint64 lowest = 100) {
    lw::MarketRow r;
    r.item_id = id;
    r.name = "Item " + std::to_string(id);
    r.deal_14d = deal;
    r.lowest = lowest;
    return r;
}

TEST(SortProxy, CellsWithoutAValueStayLastInBothOrders) {
    MarketModel model(every_column, nullptr);
    model.set_rows({row(1, std::nullopt), row(2, 7.5), row(3, -2.0), row(4, std::nullopt), row(5, 30.0)});
    SortProxy proxy(nullptr);
    proxy.setSourceModel(&model);

    proxy.sort(market_column::deal, Qt::AscendingOrder);
    std::vector<qint64> ids = test::listed_items(proxy);
    // Only the first three ids are compared: the order between rows 1 and 4, both without a deal,
    // is left open. The keys -2.0, 7.5 and 30.0 give 3, 2, 5.
    EXPECT_EQ(std::vector<qint64>(ids.begin(), ids.begin() + 3), (std::vector<qint64>{3, 2, 5}));
    EXPECT_FALSE(proxy.index(3, market_column::deal).data(SortKeyRole).isValid());
    EXPECT_FALSE(proxy.index(4, market_column::deal).data(SortKeyRole).isValid());

    // Simply reversing the ascending list would bring the empty cells to the top, so the proxy has
    // to treat them apart from the order asked for.
    proxy.sort(market_column::deal, Qt::DescendingOrder);
    ids = test::listed_items(proxy);
    EXPECT_EQ(std::vector<qint64>(ids.begin(), ids.begin() + 3), (std::vector<qint64>{5, 2, 3}));
    EXPECT_FALSE(proxy.index(3, market_column::deal).data(SortKeyRole).isValid());
    EXPECT_FALSE(proxy.index(4, market_column::deal).data(SortKeyRole).isValid());
}

TEST(SortProxy, MoneySortsAsCopperNotAsText) {
    MarketModel model(every_column, nullptr);
    // "9c" < "1g" < "50s" as texts.
    model.set_rows({row(1, std::nullopt, 10'000), row(2, std::nullopt, 9), row(3, std::nullopt, 5'000)});
    SortProxy proxy(nullptr);
    proxy.setSourceModel(&model);
    proxy.sort(market_column::lowest, Qt::AscendingOrder);
    // In copper the prices are 9, 5,000 and 10,000, which gives rows 2, 3, 1.
    EXPECT_EQ(test::listed_items(proxy), (std::vector<qint64>{2, 3, 1}));
}

TEST(SortProxy, TextKeysCompareWithoutCase) {
    // A plain Qt model will do as the source, as long as its items carry a SortKeyRole. By
    // character code the capitals would come first: B, D, a, c.
    QStandardItemModel model(0, 1);
    for (const char* key : {"c", "B", "a", "D"}) {
        auto* item = new QStandardItem(QString::fromUtf8(key));
        item->setData(QString::fromUtf8(key), SortKeyRole);
        // The model takes ownership of the item, so nothing here deletes it.
        model.appendRow(item);
    }
    SortProxy proxy(nullptr);
    proxy.setSourceModel(&model);
    proxy.sort(0, Qt::AscendingOrder);
    QStringList order;
    for (int i = 0; i < proxy.rowCount(); ++i)
        order << proxy.index(i, 0).data().toString();
    EXPECT_EQ(order, (QStringList{"a", "B", "c", "D"}));
}

TEST(SortProxy, TheSortedColumnsTitleCarriesTheArrow) {
    MarketModel model(screener_columns, nullptr);
    model.set_rows({row(1, 2.0), row(2, std::nullopt)});
    SortProxy proxy(nullptr);
    proxy.setSourceModel(&model);
    EXPECT_EQ(proxy.headerData(0, Qt::Horizontal), QVariant(QStringLiteral("Item")));

    // Attached after the source is set, so it counts only the signals that come from sorting.
    QSignalSpy header_changed(&proxy, &QAbstractItemModel::headerDataChanged);
    const int deal = model.column_of(market_column::deal);
    proxy.sort(deal, Qt::AscendingOrder);
    EXPECT_EQ(proxy.headerData(deal, Qt::Horizontal), QVariant(QStringLiteral("Deal % \u25B2")));
    EXPECT_EQ(proxy.headerData(0, Qt::Horizontal), QVariant(QStringLiteral("Item")));
    // Only the title: the tip and the alignment stay the model's.
    EXPECT_EQ(proxy.headerData(deal, Qt::Horizontal, Qt::ToolTipRole),
              model.headerData(deal, Qt::Horizontal, Qt::ToolTipRole));
    EXPECT_EQ(proxy.headerData(deal, Qt::Horizontal, Qt::TextAlignmentRole), QVariant(130));
    // Must hold before the signal's arguments are read below. One signal spans columns 0 to 11,
    // because a sort can take the arrow from one title and put it on another.
    ASSERT_EQ(header_changed.count(), 1);
    EXPECT_EQ(header_changed[0][0].value<Qt::Orientation>(), Qt::Horizontal);
    EXPECT_EQ(header_changed[0][1].toInt(), 0);
    EXPECT_EQ(header_changed[0][2].toInt(), 11);

    proxy.sort(deal, Qt::DescendingOrder);
    EXPECT_EQ(proxy.headerData(deal, Qt::Horizontal), QVariant(QStringLiteral("Deal % \u25BC")));
    proxy.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(proxy.headerData(deal, Qt::Horizontal), QVariant(QStringLiteral("Deal %")));
    EXPECT_EQ(proxy.headerData(0, Qt::Horizontal), QVariant(QStringLiteral("Item \u25BC")));
    // Three sorts, one signal each, including the one that only turned the arrow round.
    EXPECT_EQ(header_changed.count(), 3);
}

TEST(SortProxy, NewRowsAreSortedAsTheyArrive) {
    MarketModel model(every_column, nullptr);
    SortProxy proxy(nullptr);
    proxy.setSourceModel(&model);
    // The sort is chosen while the model is still empty and must apply to rows that come later.
    // Deals 3.0, 2.0 and 1.0 give 3, 4, 1, and row 2 without a deal goes last.
    proxy.sort(market_column::deal, Qt::DescendingOrder);
    model.set_rows({row(1, 1.0), row(2, std::nullopt), row(3, 3.0), row(4, 2.0)});
    EXPECT_EQ(test::listed_items(proxy), (std::vector<qint64>{3, 4, 1, 2}));
}

TEST(SortProxy, EachNewSetOfRowsIsSortedByItsOwnKeys) {
    MarketModel model(every_column, nullptr);
    SortProxy proxy(nullptr);
    proxy.setSourceModel(&model);
    model.set_rows({row(1, 1.0), row(2, 2.0), row(3, 3.0)});
    proxy.sort(market_column::deal, Qt::AscendingOrder);
    ASSERT_EQ(test::listed_items(proxy), (std::vector<qint64>{1, 2, 3}));
    // As many rows, ordered the other way round: what the proxy knew of the old keys is no guide.
    model.set_rows({row(1, 3.0), row(2, 2.0), row(3, 1.0)});
    EXPECT_EQ(test::listed_items(proxy), (std::vector<qint64>{3, 2, 1}));
}

TEST(SortProxy, KeysThatChangeInPlaceAreSortedAgain) {
    MarketModel model(every_column, nullptr);
    SortProxy proxy(nullptr);
    proxy.setSourceModel(&model);
    std::vector<lw::MarketRow> rows = {row(1, std::nullopt), row(2, std::nullopt), row(3, std::nullopt)};
    rows[0].change_24h = 3.0;
    rows[1].change_24h = 2.0;
    rows[2].change_24h = 1.0;
    model.set_change_columns(false, false);
    model.set_rows(rows);
    proxy.sort(market_column::change_24h, Qt::AscendingOrder);
    // The rows stand in the order they were given, although their changes are 3.0, 2.0 and 1.0:
    // with both flags off, the column does not sort by these values.
    ASSERT_EQ(test::listed_items(proxy), (std::vector<qint64>{1, 2, 3}));
    // Neither the rows nor the sort are set again, so the proxy must notice by itself that the
    // keys have changed.
    model.set_change_columns(true, true);
    EXPECT_EQ(test::listed_items(proxy), (std::vector<qint64>{3, 2, 1}));
}

// Rows enough for the proxy to rank columns ahead; counts the sort keys read.
class CountingTable : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 3000; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override {
        // Other roles return nothing and are not counted, so keys_read grows by one for each sort
        // key handed out.
        if (role != SortKeyRole || !index.isValid()) return {};
        ++keys_read;
        // 7919 and 3000 share no factor, so the 3000 rows get each value from 0 to 2999 once, in
        // mixed order and without ties: rows 0, 1 and 2 get 0, 1919 and 838.
        return static_cast<double>((index.row() * 7919) % 3000);
    }
    // Mutable because data() is const.
    mutable int keys_read = 0;
};

// Runs for the whole time even when nothing is pending, since the test must also show that no work
// happens.
void run_events_for(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(SortProxy, RanksColumnsAheadOnlyOnceItIsSorted) {
    CountingTable table;
    SortProxy proxy(nullptr);
    proxy.setSourceModel(&table);
    run_events_for(600);
    EXPECT_EQ(table.keys_read, 0) << "a table nobody sorts (the Item Terminal's list) never needs a rank";

    proxy.sort(1, Qt::AscendingOrder);
    // Read before any events run, so this counts only what sort() does itself. 3000 means one read
    // per row, however many comparisons the sort needs.
    const int sorting = table.keys_read;
    EXPECT_EQ(sorting, 3000) << "the sorted column, ranked once";
    run_events_for(600);
    // The total of 9000 leaves no room for a second read of the sorted column. The ranking ahead
    // has to finish within the 600 ms given above.
    EXPECT_EQ(table.keys_read, 3 * 3000) << "the other two ranked ahead while the table is left alone";
}

TEST(SortProxy, PassesTheModelTester) {
    MarketModel model(every_column, nullptr);
    SortProxy proxy(nullptr);
    proxy.setSourceModel(&model);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.set_rows({row(1, 1.0), row(2, std::nullopt), row(3, 3.0)});
    proxy.sort(market_column::deal, Qt::AscendingOrder);
    // The sorted list shrinks from three rows to two, and later to none, while the tester checks
    // each change.
    model.set_rows({row(4, std::nullopt), row(5, 3.0)});
    proxy.sort(market_column::item, Qt::DescendingOrder);
    model.set_rows({});
}

}  // namespace
}  // namespace hubui::auc
