/*
 * Checks how a market table turns its rows into cells, and how it finds, shares and replaces those
 * rows. The cell_cases() list varies one linen() row and states what a column must give for text,
 * tip, alignment, colour and sort key; the first test runs each case through a new model. The
 * later tests cover models with different column lists, lookup by position and item, the flags
 * that hide the 24h and 7d figures, and search texts. The sharing tests depend on order: texts
 * made ahead must be kept for a set of rows before a table takes those rows.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QList>
#include <QSignalSpy>

#include <memory>
#include <optional>
#include <vector>

#include "tests/ui/auction/support/table_cells.h"
#include "ui/auction/models/cell_texts.h"
#include "ui/auction/models/item_roles.h"
#include "ui/auction/models/market_columns.h"
#include "ui/auction/models/market_model.h"
#include "ui/theme/colors.h"

namespace hubui::auc {
namespace {

using auc_test::cell;
using auc_test::describe;
using auc_test::foreground;

// The column ids in ascending order, so in a model built from this list a column's position equals
// its id.
const std::vector<int> every_column = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// The fractions have more digits than a cell shows, so rounding is visible: 3.26 becomes 3.3% in
// the text while the sort key keeps 3.26.
lw::MarketRow linen() {
    lw::MarketRow row;
    row.item_id = 2589;
    row.name = "Linen Cloth";
    row.category = "Trade Goods";
    row.quality = 1;
    row.lowest = 1234;
    row.market = 1500;
    row.supply = 1'234'567;
    row.auctions = 12;
    row.deal_14d = 12.345;
    row.change_24h = 3.26;
    row.change_7d = -1.04;
    row.volatility = 7.5;
    row.turnover = 4321;
    row.trend = {100, 110, 150};
    return row;
}

// The profit is 2000 - 100 - 1000 = 900, and 900 on a buying price of 1000 is the margin of 90%.
lw::HouseGap gap() {
    lw::HouseGap g;
    g.item_id = 2589;
    g.buy_house = "1001-alliance";
    g.sell_house = "1002-horde";
    g.buy_price = 1000;
    g.sell_price = 2000;
    g.cut = 100;
    g.profit = 900;
    g.margin = 90.0;
    return g;
}

// The id names a column by its meaning, and the test asks the model for its position. Only the 24h
// figures can be hidden by a case; the 7d ones are shown in all of them.
struct CellCase {
    const char* what;
    lw::MarketRow row;
    int id;
    bool day_shown;
    QVariant display;
    QVariant tip;
    int alignment;
    std::optional<QColor> color;
    QVariant key;
};

QVariant text(const char* utf8) { return QString::fromUtf8(utf8); }

std::vector<CellCase> cell_cases() {
    const QVariant none;
    const QVariant dash = text("\u2013");
    const int left = 129;
    const int right = 130;
    std::vector<CellCase> cases;
    // Each case edits its own new linen() row, so a change made for one never reaches the next.
    const auto add = [&](const char* what, auto change, int id, QVariant display, QVariant tip, int alignment,
                         std::optional<QColor> color, QVariant key, bool day_shown = true) {
        lw::MarketRow row = linen();
        change(row);
        cases.push_back({what, row, id, day_shown, display, tip, alignment, color, key});
    };
    const auto same = [](lw::MarketRow&) {};
    add("item", same, 0, text("Linen Cloth"), text("Linen Cloth - Trade Goods (item 2589)"), left, {},
        text("linen cloth"));
    // Without a name, the id stands in for it in the text, the tip and the sort key alike. Without
    // a category, the tip also drops the dash that would come before it.
    add(
        "item without a name or category", [](lw::MarketRow& r) { r.name.clear(), r.category.clear(); }, 0,
        text("Item 2589"), text("Item 2589 (item 2589)"), left, {}, text("item 2589"));
    add("category", same, 1, text("Trade Goods"), text("Trade Goods"), left, theme::inkSoft, text("trade goods"));
    // Prices are in copper: 1234 is 12s 34c, and 1500 is 15s with the empty copper part left out.
    // The sort key stays the plain number, so the order does not depend on the text.
    add("lowest", same, 2, text("12s 34c"), text("12s 34c"), right, {}, 1234.0);
    add("market", same, 3, text("15s"), text("15s"), right, {}, 1500.0);
    add("supply", same, 4, text("1,234,567"), text("1,234,567"), right, {}, 1234567.0);
    add("deal", same, 5, text("12.3% under"), text("12.3% under"), right, theme::up, 12.345);
    // The next three cases fix the edges of "at average". A deal of 0.05 either way already counts
    // and rounds up to 0.1%, while 0.0499, which would round to 0.0%, is called average. The key
    // keeps the exact figure in each case.
    add(
        "deal at the lower bound", [](lw::MarketRow& r) { r.deal_14d = 0.05; }, 5, text("0.1% under"),
        text("0.1% under"), right, theme::up, 0.05);
    add(
        "deal at the upper bound", [](lw::MarketRow& r) { r.deal_14d = -0.05; }, 5, text("0.1% over"),
        text("0.1% over"), right, theme::inkSoft, -0.05);
    add(
        "deal just inside", [](lw::MarketRow& r) { r.deal_14d = 0.0499; }, 5, text("at average"), text("at average"),
        right, theme::inkSoft, 0.0499);
    // The sign turns into the word: a negative deal is "over" and shows its size without a minus.
    // Only a deal under the average gets the rising colour.
    add(
        "deal over", [](lw::MarketRow& r) { r.deal_14d = -8.04; }, 5, text("8.0% over"), text("8.0% over"), right,
        theme::inkSoft, -8.04);
    // A deal that is not known has no key, unlike one of zero, which would be a figure to sort by.
    add(
        "no deal", [](lw::MarketRow& r) { r.deal_14d.reset(); }, 5, dash, dash, right, theme::inkSoft, none);
    add("day change", same, 6, text("\u25B2 +3.3%"), text("\u25B2 +3.3%"), right, theme::up, 3.26);
    // Hiding the figure takes away the text and the sort key but not the colour, which still
    // follows the 3.26 in the row.
    add("day change hidden", same, 6, dash, dash, right, theme::up, none, false);
    // The text follows the rounded figure and so loses its arrow, while the colour follows the
    // exact one: 0.04 is still a rise. The case after it shows a true zero, which has the neutral
    // colour.
    add(
        "day change that rounds to zero", [](lw::MarketRow& r) { r.change_24h = 0.04; }, 6, text("0.0%"), text("0.0%"),
        right, theme::up, 0.04);
    add(
        "no day change", [](lw::MarketRow& r) { r.change_24h = 0; }, 6, text("0.0%"), text("0.0%"), right,
        theme::inkSoft, 0.0);
    add("week change", same, 7, text("\u25BC -1.0%"), text("\u25BC -1.0%"), right, theme::down, -1.04);
    add("volatility", same, 8, text("7.5%"), text("7.5%"), right, {}, 7.5);
    add("turnover", same, 9, text("4,321"), text("4,321"), right, {}, 4321.0);
    add("no vendor flip", same, 10, dash, dash, right, theme::dim, none);
    // The flip is what the vendor pays less the lowest buyout, 5000 - 1234 = 3766, shown as 37s
    // 66c.
    add(
        "vendor flip", [](lw::MarketRow& r) { r.vendor_price = 5000, r.vendor_flip = 3766; }, 10, text("+37s 66c"),
        text("A vendor pays 50s for one; the lowest buyout is 12s 34c."), right, theme::highlight, 3766.0);
    add("no house gap", same, 11, dash, dash, right, theme::dim, none);
    // The cell shows and sorts by the margin of 90%; the profit of 900, or 9s, appears only in the
    // tip.
    add(
        "house gap", [](lw::MarketRow& r) { r.gap = gap(); }, 11, text("+90.0%"),
        text("Lowest asking price 10s at 1001-alliance, 20s at 1002-horde: 9s each after the cut. Asking prices, not "
             "sales."),
        right, theme::highlight, 90.0);
    // The trend column has no text. It sorts by the change from the first value to the last,
    // measured against the first: (150 - 100) / 100 = 0.5.
    add("trend", same, 12, none, none, left, {}, 0.5);
    // One value gives no change to measure, and a first value of zero, in the next case, gives
    // nothing to divide by. Both leave the cell without a key.
    add(
        "trend of one value", [](lw::MarketRow& r) { r.trend = {100}; }, 12, none, none, left, {}, none);
    add(
        "trend from zero",
        [](lw::MarketRow& r) {
            r.trend = {0, 10};
        },
        12, none, none, left, {}, none);
    return cases;
}

TEST(MarketModel, EveryColumnRendersItsCell) {
    for (const CellCase& c : cell_cases()) {
        MarketModel model(every_column, nullptr);
        // The flags are set before there are rows, so this also relies on the model keeping them
        // for the rows that come next.
        model.set_change_columns(c.day_shown, true);
        model.set_rows({c.row});
        const int column = model.column_of(c.id);
        // An assertion rather than an expectation, because every check below reads the cell at
        // this position.
        ASSERT_EQ(column, c.id);
        EXPECT_EQ(cell(model, 0, column, Qt::DisplayRole), c.display)
            << c.what << ": " << describe(cell(model, 0, column, Qt::DisplayRole));
        EXPECT_EQ(cell(model, 0, column, Qt::ToolTipRole), c.tip)
            << c.what << ": " << describe(cell(model, 0, column, Qt::ToolTipRole));
        EXPECT_EQ(cell(model, 0, column, Qt::TextAlignmentRole), QVariant(c.alignment)) << c.what;
        EXPECT_EQ(foreground(cell(model, 0, column, Qt::ForegroundRole)), c.color) << c.what;
        EXPECT_EQ(cell(model, 0, column, SortKeyRole), c.key)
            << c.what << ": " << describe(cell(model, 0, column, SortKeyRole));
        EXPECT_EQ(cell(model, 0, column, ItemIdRole), QVariant(qlonglong{2589})) << c.what;
        EXPECT_EQ(cell(model, 0, column, QualityRole), QVariant(1)) << c.what;
    }
}

TEST(MarketModel, OnlyTheTrendColumnCarriesTheTrend) {
    lw::MarketRow row = linen();
    row.quality = 4;
    MarketModel model(overview_columns, nullptr);
    model.set_rows({row});
    const int trend = model.column_of(market_column::trend);
    // The list holds the ids 0, 2, 6, 7 and 12, so the trend's id 12 ends up at position 4.
    ASSERT_EQ(trend, 4);
    // The trend is handed out as a list of doubles, whatever number type the row stores.
    EXPECT_EQ(cell(model, 0, trend, TrendRole).value<QList<double>>(), (QList<double>{100.0, 110.0, 150.0}));
    for (int column = 0; column < model.columnCount(); ++column) {
        if (column != trend) {
            EXPECT_FALSE(cell(model, 0, column, TrendRole).isValid()) << column;
        }
        EXPECT_EQ(cell(model, 0, column, QualityRole), QVariant(4)) << column;
    }
}

TEST(MarketModel, ColumnsFollowTheOrderGiven) {
    EXPECT_EQ(terminal_columns, (std::vector<int>{0, 2}));
    EXPECT_EQ(overview_columns, (std::vector<int>{0, 2, 6, 7, 12}));
    EXPECT_EQ(screener_columns, (std::vector<int>{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    // The screener leaves out the category, id 1, so every column after the item sits one place
    // before its id: the lowest price, id 2, is at 1, and the supply, id 4, is at 3.
    MarketModel model(screener_columns, nullptr);
    model.set_rows({linen()});
    EXPECT_EQ(model.columnCount(), 12);
    EXPECT_EQ(model.column_of(market_column::category), -1);
    EXPECT_EQ(model.column_of(market_column::lowest), 1);
    EXPECT_EQ(cell(model, 0, 1, Qt::DisplayRole), QVariant(QStringLiteral("12s 34c")));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal), QVariant(QStringLiteral("Lowest")));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole), QVariant(130));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole), QVariant(129));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, Qt::ToolTipRole),
              QVariant(QStringLiteral("Listed Supply: units listed for sale now. Listings, not sales.")));
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
    // Position 12 is one past the last of the twelve columns. This and the roles the model does
    // not serve give an invalid value, which leaves the view to its defaults.
    EXPECT_FALSE(model.headerData(12, Qt::Horizontal).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::FontRole).isValid());
    EXPECT_FALSE(cell(model, 0, 0, Qt::FontRole).isValid());
    EXPECT_FALSE(model.data(QModelIndex()).isValid());
}

TEST(MarketModel, HeadersNameEveryColumn) {
    MarketModel model(every_column, nullptr);
    QStringList titles;
    for (int i = 0; i < model.columnCount(); ++i)
        titles << model.headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Item", "Category", "Lowest", "Market", "Listed Supply", "Deal %", "24h", "7d",
                                   "Volatility", "Est. Turnover", "Vendor Flip", "House Gap", "30d Trend"}));
}

TEST(MarketModel, AnEmptyModelHasColumnsButNoRows) {
    MarketModel model(overview_columns, nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 5);
    // With no rows, the lookups answer with a null pointer and -1, so callers have to test the
    // result before using it.
    EXPECT_EQ(model.row_at(0), nullptr);
    EXPECT_EQ(model.row_of_item(2589), -1);
}

TEST(MarketModel, RowsAreFoundByPositionAndItem) {
    lw::MarketRow other = linen();
    other.item_id = 2592;
    MarketModel model(terminal_columns, nullptr);
    // Item 2589 is listed twice, at 0 and 2, and the lookup by item gives the first of them.
    model.set_rows({linen(), other, linen()});
    EXPECT_EQ(model.row_of_item(2589), 0);
    EXPECT_EQ(model.row_of_item(2592), 1);
    EXPECT_EQ(model.row_of_item(1), -1);
    ASSERT_NE(model.row_at(1), nullptr);
    EXPECT_EQ(model.row_at(1)->item_id, 2592);
    EXPECT_EQ(model.row_at(-1), nullptr);
    EXPECT_EQ(model.row_at(3), nullptr);
    // Row 3 and column 2 each lie one past the end of this table of three rows and two columns.
    EXPECT_FALSE(cell(model, 3, 0, Qt::DisplayRole).isValid());
    EXPECT_FALSE(cell(model, 0, 2, Qt::DisplayRole).isValid());
}

TEST(MarketModel, ChangeFlagsAnnounceEveryCellOnceAndOutliveTheRows) {
    MarketModel model(overview_columns, nullptr);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.set_change_columns(false, true);
    EXPECT_EQ(changed.count(), 0);  // no rows: nothing to announce

    model.set_rows({linen(), linen()});
    EXPECT_EQ(cell(model, 0, 2, Qt::DisplayRole), QVariant(QStringLiteral("\u2013")));
    // Setting the flags to what they already are must announce nothing, or views would repaint for
    // no reason.
    model.set_change_columns(false, true);
    EXPECT_EQ(changed.count(), 0);

    // One signal covers the whole table, from the first cell to the last column of row 1. Its
    // empty list of roles is Qt's way of saying that any role may have changed.
    model.set_change_columns(false, false);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(0, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(1, 4));
    EXPECT_TRUE(changed[0][2].value<QList<int>>().isEmpty());
    EXPECT_EQ(cell(model, 0, 3, Qt::DisplayRole), QVariant(QStringLiteral("\u2013")));

    // The new row hides its 24h figure at once: the flags belong to the table and not to the rows
    // they were set for.
    model.set_rows({linen()});
    EXPECT_EQ(cell(model, 0, 2, Qt::DisplayRole), QVariant(QStringLiteral("\u2013")));
    model.set_change_columns(true, true);
    EXPECT_EQ(cell(model, 0, 2, Qt::DisplayRole), QVariant(QStringLiteral("\u25B2 +3.3%")));
}

TEST(MarketModel, ANameThatLooksLikeMarkupShowsAsWritten) {
    lw::MarketRow row = linen();
    row.name = "<b>Linen</b> & <i>Silk</i>";
    MarketModel model(every_column, nullptr);
    model.set_rows({row});
    EXPECT_EQ(cell(model, 0, 0, Qt::DisplayRole), QVariant(QString::fromStdString(row.name)));
    // Qt may render a tooltip that looks like rich text as markup, so the tip is compared as
    // shown_tip() says it appears and not by its stored value.
    EXPECT_EQ(auc_test::shown_tip(cell(model, 0, 0, Qt::ToolTipRole)),
              QStringLiteral("<b>Linen</b> & <i>Silk</i> - Trade Goods (item 2589)"));
    EXPECT_EQ(cell(model, 0, 0, SortKeyRole), QVariant(QStringLiteral("<b>linen</b> & <i>silk</i>")));
}

TEST(MarketModel, FoldedNamesHoldWhatACaseInsensitiveSearchFinds) {
    struct Case {
        const char* name;
        const char* needle;
    };
    // The list holds pairs only, without saying which should match. It covers letters that a plain
    // ASCII comparison gets wrong, such as the final sigma, which folds to the same letter as the
    // others, as well as an empty needle and an unnamed row found by its id text.
    const Case cases[] = {
        {"Linen Cloth", "CLOTH"},
        {"Linen Cloth", "cloth "},
        {"Straße", "SS"},
        {"Straße", "\u1E9E"},
        {"ΣΊΣΥΦΟΣ", "σίσυφος"},
        {"ǅemal", "ǆ"},
        {"İstanbul", "istanbul"},
        {"\U00010400x", "\U00010428X"},
        {"", "item 25"},
        {"abc", ""},
        {"K", "\u212A"},
        {"ﬁne", "FI"},
        {"Éclat d'Argent", "éCLAT"},
        {"IJssel", "ĳ"},
        {"Mixed CASE ascii [Z@]", "e a"},
    };
    for (const Case& c : cases) {
        lw::MarketRow row = linen();
        row.name = c.name;
        const MarketItemTexts texts = market_item_texts(row);
        const QString shown = row_item_text(row);
        const QString needle = QString::fromUtf8(c.needle);
        // The folded text is made once per row, so a search can compare plainly instead of
        // ignoring case each time. That gives the same answer only if the needle is folded in the
        // same way first.
        EXPECT_EQ(texts.folded.contains(needle.toCaseFolded()), shown.contains(needle, Qt::CaseInsensitive))
            << c.name << " / " << c.needle;
        // The sort key is lower-cased and the search text case-folded. Unicode treats the two
        // differently for some letters, so one cannot stand in for the other.
        EXPECT_EQ(texts.key, shown.toLower()) << c.name;
        EXPECT_EQ(texts.folded, shown.toCaseFolded()) << c.name;
    }
}

TEST(MarketModel, SharedRowsAreShownWithoutACopyAndTheirTextsAreMadeOnce) {
    lw::MarketRow other = linen();
    other.item_id = 2592;
    other.name = "Wool Cloth";
    auto rows = std::make_shared<const std::vector<lw::MarketRow>>(std::vector<lw::MarketRow>{linen(), other});
    MarketModel first(terminal_columns, nullptr);
    MarketModel second(screener_columns, nullptr);
    first.share_rows(rows);
    second.share_rows(rows);
    EXPECT_EQ(first.row_at(1), &(*rows)[1]) << "the rows are the snapshot's own";
    EXPECT_EQ(second.row_at(1), &(*rows)[1]);
    EXPECT_EQ(first.folded_item_text(1), "wool cloth");
    // Comparing the addresses of the characters proves that both tables hold the same string data;
    // equal text alone would also pass if each had made its own.
    EXPECT_EQ(first.folded_item_text(1).constData(), second.folded_item_text(1).constData())
        << "two tables of one snapshot share its texts";

    // Texts made ahead (on a worker) are the ones the next table of those rows takes.
    auto fresh = std::make_shared<const std::vector<lw::MarketRow>>(std::vector<lw::MarketRow>{other});
    // The texts are made from the rows themselves but kept under the shared pointer, so a table
    // finds them only when it is given that same set of rows.
    const auto made = make_item_texts(*fresh);
    keep_item_texts(fresh, made);
    first.share_rows(fresh);
    EXPECT_EQ(first.folded_item_text(0).constData(), (*made)[0].folded.constData());
    // Texts that do not fit the rows are not taken.
    keep_item_texts(rows, made);
    // The kept list has one entry and these rows are two, so using it would give row 0 the wrong
    // name and have nothing for row 1. The table has to end up with texts that fit.
    second.share_rows(rows);
    EXPECT_EQ(second.folded_item_text(1), "wool cloth");

    // The table holds its rows: the snapshot may go before it.
    std::weak_ptr<const std::vector<lw::MarketRow>> watched = fresh;
    // After this the table is the only owner left, and row_at() must still work. Once it takes a
    // null set of rows, the weak pointer expires, which also proves that keeping texts for the
    // rows does not keep the rows alive.
    fresh.reset();
    EXPECT_FALSE(watched.expired());
    EXPECT_EQ(first.row_at(0)->item_id, 2592);
    first.share_rows(nullptr);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(first.rowCount(), 0);
}

TEST(MarketModel, TextsMadeAheadWaitForTheirRowsWhileOtherRowsComeFirst) {
    lw::MarketRow other = linen();
    other.item_id = 2592;
    other.name = "Wool Cloth";
    auto snapshot_rows = std::make_shared<const std::vector<lw::MarketRow>>(std::vector<lw::MarketRow>{linen(), other});
    const auto made = make_item_texts(*snapshot_rows);
    keep_item_texts(snapshot_rows, made);
    // The movers: a copy of a few rows, shown first.
    MarketModel movers(overview_columns, nullptr);
    // These rows are a separate set with texts of their own. Making those must not push out the
    // texts waiting for the snapshot, although the item is the same.
    movers.set_rows({other});
    EXPECT_EQ(movers.folded_item_text(0), "wool cloth");
    MarketModel list(terminal_columns, nullptr);
    list.share_rows(snapshot_rows);
    EXPECT_EQ(list.folded_item_text(1).constData(), (*made)[1].folded.constData()) << "not made again";
}

TEST(MarketModel, PassesTheModelTester) {
    MarketModel model(screener_columns, nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A row with its optional parts missing, next to a complete one, takes the tester through the
    // empty branches of the cells as well.
    lw::MarketRow unnamed = linen();
    unnamed.name.clear();
    unnamed.gap = gap();
    unnamed.deal_14d.reset();
    unnamed.trend.clear();
    model.set_rows({linen(), unnamed});
    model.set_change_columns(false, false);
    model.set_rows({unnamed});
    model.set_rows({});
    // The table is flat, so a cell used as a parent must report no rows of its own; otherwise a
    // view could take it for a tree.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
}

}  // namespace
}  // namespace hubui::auc
