#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QStandardItemModel>

#include <set>
#include <string>
#include <vector>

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
    const char* const names[10] = {"Copper Ore",   "Iron Ore",     "Silk Cloth",  "",
                                   "Ärger Stein",  "Mageweave",    "Thorium Ore", "Runecloth",
                                   "Σίσυφος Dust", "Dark Iron Ore"};
    const char* const categories[10] = {"Ore & Bars",  "Ore & Bars", "Trade Goods", "Other",      "Other",
                                        "Trade Goods", "Ore & Bars", "Trade Goods", "Ore & Bars", "Ore & Bars"};
    for (int i = 0; i < 10; ++i) {
        rows[i].item_id = 7770 + i;
        rows[i].name = names[i];
        rows[i].category = categories[i];
        rows[i].auctions = 1;
    }
    rows[1].deal_14d = 5.0;
    rows[2].deal_14d = 4.99;
    rows[3].gap = lw::HouseGap{};
    rows[4].vendor_flip = 10;
    rows[5].auctions = 2;
    rows[5].change_24h = 1.5;
    rows[6].change_24h = 9.0;
    rows[7].auctions = 5;
    rows[8].volatility = 0.1;
    rows[9].turnover = 1;
    return rows;
}

std::set<qint64> shown_items(const QAbstractItemModel& proxy) {
    std::set<qint64> ids;
    for (int i = 0; i < proxy.rowCount(); ++i)
        ids.insert(proxy.index(i, 0).data(ItemIdRole).toLongLong());
    return ids;
}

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
        EXPECT_EQ(f.proxy.text(), QString::fromUtf8(c.text).trimmed());
        EXPECT_EQ(shown_items(f.proxy), c.items) << c.text;
    }
}

TEST(MarketProxy, TheCategoryMatchesExactly) {
    Fixture f;
    f.proxy.set_category(QStringLiteral("Trade Goods"));
    EXPECT_EQ(shown_items(f.proxy), (std::set<qint64>{7772, 7775, 7777}));
    f.proxy.set_category(QStringLiteral("trade goods"));
    EXPECT_TRUE(shown_items(f.proxy).empty());
    f.proxy.set_category(QStringLiteral("Trade"));
    EXPECT_TRUE(shown_items(f.proxy).empty());
    f.proxy.set_category(QString());
    EXPECT_EQ(f.proxy.rowCount(), 10);
}

TEST(MarketProxy, EveryFilterMustPass) {
    Fixture f;
    f.proxy.set_category(QStringLiteral("Ore & Bars"));
    f.proxy.set_text(QStringLiteral("iron"));
    EXPECT_EQ(shown_items(f.proxy), (std::set<qint64>{7771, 7779}));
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
    rows[2].name = "Gold Ore";
    f.model.set_rows(rows);
    EXPECT_EQ(shown_items(f.proxy), (std::set<qint64>{7770, 7771, 7772, 7776, 7779}));
}

TEST(MarketProxy, AnyOtherModelShowsNoRows) {
    QStandardItemModel other(3, 2);
    MarketProxy proxy(nullptr);
    proxy.setSourceModel(&other);
    EXPECT_EQ(proxy.rowCount(), 0);
    EXPECT_EQ(proxy.columnCount(), 2);
}

TEST(MarketProxy, SortsAsTheSortProxyDoes) {
    Fixture f;
    f.proxy.sort(f.model.column_of(market_column::deal), Qt::DescendingOrder);
    EXPECT_EQ(f.proxy.index(0, 0).data(ItemIdRole).toLongLong(), 7771);
    EXPECT_EQ(f.proxy.index(1, 0).data(ItemIdRole).toLongLong(), 7772);
    EXPECT_EQ(f.proxy.headerData(4, Qt::Horizontal), QVariant(QStringLiteral("Deal % \u25BC")));
}

TEST(MarketProxy, PassesTheModelTester) {
    Fixture f;
    QAbstractItemModelTester tester(&f.proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    f.proxy.sort(0, Qt::AscendingOrder);
    f.proxy.set_text(QStringLiteral("ore"));
    f.proxy.set_category(QStringLiteral("Ore & Bars"));
    f.proxy.set_preset(4);
    f.proxy.set_preset(0);
    f.proxy.set_text(QString());
    f.model.set_rows({});
    f.model.set_rows(ten_rows());
}

}  // namespace
}  // namespace hubui::auc
