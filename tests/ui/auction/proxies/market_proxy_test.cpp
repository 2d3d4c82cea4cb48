/*
 * Checks which rows MarketProxy lists, and in what order, over a MarketModel. The filter tests
 * load the same ten rows through Fixture, set a preset, a search text or a category, and compare
 * the ids left as a set, so they say nothing of order. Order is checked apart: one long random run
 * drives MarketProxy and ComparingProxy through the same actions and wants equal lists after each
 * one. The remaining tests cover a foreign source model, an index held across sorts and filters,
 * and the signals a view relies on.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QIdentityProxyModel>
#include <QPersistentModelIndex>
#include <QStandardItemModel>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/ui/auction/support/tied_rows.h"
#include "ui/auction/models/item_roles.h"
#include "ui/auction/models/market_columns.h"
#include "ui/auction/models/market_model.h"
#include "ui/auction/proxies/market_proxy.h"
#include "ui/auction/proxies/screener_presets.h"

namespace hubui::auc {
namespace {

// Ten rows, each kept by one preset at most (besides "Everything listed"); row 1 and 2 sit on
// either side of the deals' bound, rows 6 and 7 are the two ways a change is no momentum.
std::vector<lw::MarketRow> ten_rows() {
    std::vector<lw::MarketRow> rows(10);
    // Row 3 has no name, so the search must fall back to the text shown for it. The German and
    // Greek names make case folding work beyond ASCII.
    const char* const names[10] = {"Copper Ore",   "Iron Ore",     "Silk Cloth",  "",
                                   "Ärger Stein",  "Mageweave",    "Thorium Ore", "Runecloth",
                                   "Σίσυφος Dust", "Dark Iron Ore"};
    const char* const categories[10] = {"Ore & Bars",  "Ore & Bars", "Trade Goods", "Other",      "Other",
                                        "Trade Goods", "Ore & Bars", "Trade Goods", "Ore & Bars", "Ore & Bars"};
    for (int i = 0; i < 10; ++i) {
        // The last digit of an id is the row's number, so 7774 in an expected set means rows[4].
        rows[i].item_id = 7770 + i;
        rows[i].name = names[i];
        rows[i].category = categories[i];
        rows[i].auctions = 1;
    }
    // The bound is inclusive: preset 1 is expected to keep 7771 with 5.0 and to drop 7772 with
    // 4.99.
    rows[1].deal_14d = 5.0;
    rows[2].deal_14d = 4.99;
    rows[3].gap = lw::HouseGap{};
    rows[4].vendor_flip = 10;
    // Only this row has both a second auction and a change. Row 6 has the larger change but a
    // single auction, and row 7 has five auctions but no change, so preset 4 keeps 7775 alone.
    rows[5].auctions = 2;
    rows[5].change_24h = 1.5;
    rows[6].change_24h = 9.0;
    rows[7].auctions = 5;
    rows[8].volatility = 0.1;
    rows[9].turnover = 1;
    return rows;
}

// Reads the id from column 0 of each proxy row. The set drops the order and would also merge a row
// listed twice, so tests that care about either compare lists instead.
std::set<qint64> shown_items(const QAbstractItemModel& proxy) {
    std::set<qint64> ids;
    for (int i = 0; i < proxy.rowCount(); ++i)
        ids.insert(proxy.index(i, 0).data(ItemIdRole).toLongLong());
    return ids;
}

// The proxy is declared after the model and so is destroyed first, while its source still exists.
// The rows are loaded before the proxy is attached; later changes of rows are left to the tests
// that call set_rows again.
struct Fixture {
    MarketModel model{screener_columns, nullptr};
    MarketProxy proxy{nullptr};
    Fixture() {
        model.set_rows(ten_rows());
        proxy.setSourceModel(&model);
    }
};

TEST(MarketProxy, EachPresetKeepsItsRows) {
    struct Case {
        int preset;
        const char* name;
        int sort_column;
        std::set<qint64> items;
    };
    const std::set<qint64> all = {7770, 7771, 7772, 7773, 7774, 7775, 7776, 7777, 7778, 7779};
    // The last two presets lie outside the list on either side. The proxy still reports the number
    // it was given, but keeps every row, and the name is empty with the sort column of preset 0.
    const Case cases[] = {
        {0, "Everything listed", 4, all},
        {1, "Deals (under 14-day average)", 5, {7771}},
        {2, "Cross-house gaps", 11, {7773}},
        {3, "Vendor flips", 10, {7774}},
        {4, "Momentum (24h movers)", 6, {7775}},
        {5, "Most volatile", 8, {7778}},
        {6, "Highest Est. Turnover", 9, {7779}},
        {7, "", 4, all},
        {-1, "", 4, all},
    };
    // One fixture serves all cases, so each preset must fully replace the one before it.
    Fixture f;
    for (const Case& c : cases) {
        f.proxy.set_preset(c.preset);
        EXPECT_EQ(f.proxy.preset(), c.preset);
        EXPECT_EQ(shown_items(f.proxy), c.items) << c.preset;
        EXPECT_EQ(screener_preset_name(c.preset), QString::fromUtf8(c.name)) << c.preset;
        EXPECT_EQ(screener_preset_sort_column(c.preset), c.sort_column) << c.preset;
    }
}

TEST(MarketProxy, TheSearchIsTrimmedAndIgnoresCase) {
    struct Case {
        const char* text;
        std::set<qint64> items;
    };
    // Only names are searched: "ore" leaves out 7778, whose category is "Ore & Bars" but whose
    // name has no "ore". Blank text trims to nothing and so lists all ten rows.
    const Case cases[] = {
        {"  ore ", {7770, 7771, 7776, 7779}},
        {"IRON", {7771, 7779}},
        {"item 7773", {7773}},  // a row without a name is found by the text it shows
        {"ÄRGER", {7774}},
        {"ΣΊΣΥΦΟΣ", {7778}},  // the final sigma folds as a sigma does
        {"cloth", {7772, 7777}},
        {"zzz", {}},
        {" \t", {7770, 7771, 7772, 7773, 7774, 7775, 7776, 7777, 7778, 7779}},
    };
    Fixture f;
    for (const Case& c : cases) {
        f.proxy.set_text(QString::fromUtf8(c.text));
        // The proxy hands back the trimmed text, not what was typed.
        EXPECT_EQ(f.proxy.text(), QString::fromUtf8(c.text).trimmed());
        EXPECT_EQ(shown_items(f.proxy), c.items) << c.text;
    }
}

TEST(MarketProxy, TheCategoryMatchesExactly) {
    Fixture f;
    f.proxy.set_category(QStringLiteral("Trade Goods"));
    EXPECT_EQ(shown_items(f.proxy), (std::set<qint64>{7772, 7775, 7777}));
    // Neither another case nor a mere prefix of a category counts as a match, unlike the search
    // text.
    f.proxy.set_category(QStringLiteral("trade goods"));
    EXPECT_TRUE(shown_items(f.proxy).empty());
    f.proxy.set_category(QStringLiteral("Trade"));
    EXPECT_TRUE(shown_items(f.proxy).empty());
    // An empty category lifts the filter.
    f.proxy.set_category(QString());
    EXPECT_EQ(f.proxy.rowCount(), 10);
}

TEST(MarketProxy, EveryFilterMustPass) {
    Fixture f;
    f.proxy.set_category(QStringLiteral("Ore & Bars"));
    f.proxy.set_text(QStringLiteral("iron"));
    EXPECT_EQ(shown_items(f.proxy), (std::set<qint64>{7771, 7779}));
    // Presets replace each other while category and text stay. If 6 and 1 added up, the next check
    // would find nothing, as no row passes both; instead it finds 7771. "copper" then leaves only
    // 7770, which has no deal.
    f.proxy.set_preset(6);
    EXPECT_EQ(shown_items(f.proxy), (std::set<qint64>{7779}));
    f.proxy.set_preset(1);
    EXPECT_EQ(shown_items(f.proxy), (std::set<qint64>{7771}));
    f.proxy.set_text(QStringLiteral("copper"));
    EXPECT_TRUE(shown_items(f.proxy).empty());
}

TEST(MarketProxy, FiltersFollowNewRows) {
    Fixture f;
    f.proxy.set_text(QStringLiteral("ore"));
    std::vector<lw::MarketRow> rows = ten_rows();
    // Row 2 was "Silk Cloth". Its new name must bring 7772 into the list although set_text is not
    // called again.
    rows[2].name = "Gold Ore";
    f.model.set_rows(rows);
    EXPECT_EQ(shown_items(f.proxy), (std::set<qint64>{7770, 7771, 7772, 7776, 7779}));
}

TEST(MarketProxy, AnyOtherModelShowsNoRows) {
    QStandardItemModel other(3, 2);
    MarketProxy proxy(nullptr);
    // The source is not a MarketModel, so its three rows are hidden while its two columns still
    // come through.
    proxy.setSourceModel(&other);
    EXPECT_EQ(proxy.rowCount(), 0);
    EXPECT_EQ(proxy.columnCount(), 2);
}

TEST(MarketProxy, SortsAsTheSortProxyDoes) {
    Fixture f;
    // sort() takes a position among the model's columns, not a market_column number, so column_of
    // translates. Descending puts 5.0 before 4.99.
    f.proxy.sort(f.model.column_of(market_column::deal), Qt::DescendingOrder);
    EXPECT_EQ(f.proxy.index(0, 0).data(ItemIdRole).toLongLong(), 7771);
    EXPECT_EQ(f.proxy.index(1, 0).data(ItemIdRole).toLongLong(), 7772);
    EXPECT_EQ(f.proxy.headerData(4, Qt::Horizontal), QVariant(QStringLiteral("Deal % \u25BC")));
}

// The proxy as the tables sorted before the market model sorted itself: Qt's own sort of the
// rows, comparing sort keys, over a pass-through of the model, filtered by category.
class ComparingProxy : public SortProxy {
public:
    ComparingProxy() : SortProxy(nullptr) {}
    void set_category(const QString& category) {
        category_ = category;
        // Invalidating everything, not just the filter, rebuilds the order from the source, so
        // rows with equal keys return to the snapshot's order.
        invalidate();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        // The column number serves directly as a position here. That holds only because the model
        // below is built with every column, in the order of their numbers.
        return category_.isEmpty() || sourceModel()->index(row, market_column::category, parent).data() == category_;
    }

private:
    QString category_;
};

TEST(MarketProxy, ListsTheRowsAsTheComparingSortDidWhateverThePlayerDoes) {
    // Equal keys included: a click on a header sorts what is shown, so equal keys keep the order
    // of the sort before; new rows and a new filter list them in the snapshot's order again.
    const std::vector<int> every_column = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    MarketModel ours_model(every_column, nullptr);
    MarketProxy ours(nullptr);
    ours.setSourceModel(&ours_model);
    MarketModel theirs_model(every_column, nullptr);
    // With this proxy in between, the source that theirs sees is not itself a MarketModel.
    QIdentityProxyModel pass(nullptr);
    pass.setSourceModel(&theirs_model);
    ComparingProxy theirs;
    theirs.setSourceModel(&pass);
    // Watches ours through all the steps and aborts at the first signal or index that breaks the
    // rules of Qt's models.
    QAbstractItemModelTester tester(&ours, QAbstractItemModelTester::FailureReportingMode::Fatal);

    // The fixed seed gives the same run each time, so a failing step number can be reproduced.
    std::mt19937 random(2024);
    const char* const categories[] = {"", "Herbs", "Other"};
    const std::vector<lw::MarketRow> first = test::tied_rows(150, 1);
    ours_model.set_rows(first);
    theirs_model.set_rows(first);
    for (int step = 0; step < 400; ++step) {
        // Out of ten values, 0 to 5 sort, 6 changes the flags and rows, 7 sets a category, and 8
        // and 9 bring new rows. Sorts dominate because the order of equal keys depends on the
        // sorts before.
        const unsigned what = random() % 10;
        std::string done;
        if (what < 6) {
            // The range is -1 to 12: each of the 13 columns, and -1, which in Qt means no sort
            // column.
            const int column = static_cast<int>(random() % 14) - 1;
            const Qt::SortOrder order = random() % 2 ? Qt::AscendingOrder : Qt::DescendingOrder;
            ours.sort(column, order);
            theirs.sort(column, order);
            done = "sort " + std::to_string(column) + (order == Qt::AscendingOrder ? " up" : " down");
        } else if (what < 7) {
            // As every tab does: the flags of the new rows, then the rows.
            const bool day = random() % 2;
            const bool week = random() % 2;
            const std::vector<lw::MarketRow> rows = test::tied_rows(120, static_cast<std::uint32_t>(step + 2));
            ours_model.set_change_columns(day, week);
            theirs_model.set_change_columns(day, week);
            ours_model.set_rows(rows);
            theirs_model.set_rows(rows);
            done = "change columns and new rows";
        } else if (what < 8) {
            const QString category = QString::fromUtf8(categories[random() % 3]);
            ours.set_category(category);
            theirs.set_category(category);
            done = "category " + category.toStdString();
        } else {
            // Both models must get the very same rows, so these are built once. Their number
            // varies from 100 to 199, so the lists grow and shrink between steps.
            const std::vector<lw::MarketRow> rows =
                test::tied_rows(100 + random() % 100, static_cast<std::uint32_t>(step + 2));
            ours_model.set_rows(rows);
            theirs_model.set_rows(rows);
            done = "new rows";
        }
        // Stops at the first difference, since each later step builds on the order left by this
        // one. The message names the step and its action.
        ASSERT_EQ(test::listed_items(ours), test::listed_items(theirs)) << "step " << step << ": " << done;
        // The sort column is asked of the model for ours and of the proxy for theirs, because that
        // is where each side keeps it.
        ASSERT_EQ(ours.headerData(ours_model.sort_column(), Qt::Horizontal),
                  theirs.headerData(theirs.sortColumn(), Qt::Horizontal));
    }
}

TEST(MarketProxy, TheSelectedRowStaysSelectedThroughASort) {
    Fixture f;
    f.proxy.sort(0, Qt::AscendingOrder);
    // A view's selection is held by persistent indexes like this one, so the proxy must move it
    // along with its item. Column 2 shows that the column survives too, not just the row.
    const QPersistentModelIndex held(f.proxy.index(3, 2));
    const qint64 item = held.data(ItemIdRole).toLongLong();
    f.proxy.sort(f.model.column_of(market_column::supply), Qt::DescendingOrder);
    ASSERT_TRUE(held.isValid());
    EXPECT_EQ(held.data(ItemIdRole).toLongLong(), item);
    EXPECT_EQ(held.column(), 2);
    // A new filter that keeps the row keeps it selected.
    f.proxy.set_category(QString::fromStdString(f.model.row_at(f.model.row_of_item(item))->category));
    EXPECT_EQ(held.data(ItemIdRole).toLongLong(), item);
    // Lifting the filter lets rows in around the held one, which may shift its row number but not
    // its item.
    f.proxy.set_category(QString());
    EXPECT_EQ(held.data(ItemIdRole).toLongLong(), item);
}

TEST(MarketProxy, PassesTheModelTester) {
    Fixture f;
    QAbstractItemModelTester tester(&f.proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    f.proxy.sort(0, Qt::AscendingOrder);
    f.proxy.set_text(QStringLiteral("ore"));
    f.proxy.set_category(QStringLiteral("Ore & Bars"));
    // Text and category leave 7770, 7771, 7776 and 7779, and preset 4 keeps only 7775, so the list
    // runs empty here and fills again with preset 0.
    f.proxy.set_preset(4);
    f.proxy.set_preset(0);
    f.proxy.set_text(QString());
    // The model is emptied and refilled while the category filter is still set.
    f.model.set_rows({});
    f.model.set_rows(ten_rows());
}

}  // namespace
}  // namespace hubui::auc
