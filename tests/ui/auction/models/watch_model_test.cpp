/*
 * Checks the watchlist table through what a view would ask of it: each test sets rows on a new
 * model and reads cells or headers by role. A shared base row is altered into four states (buy
 * target reached, sell target reached on a scanned price, no price, alerts off), and each state
 * lists its expected text, colour and sort key per column. The same four rows are later run
 * through Qt's model checker.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include <array>
#include <optional>
#include <vector>

#include "tests/ui/auction/support/table_cells.h"
#include "ui/auction/models/item_roles.h"
#include "ui/auction/models/watch_model.h"
#include "ui/theme/colors.h"

namespace hubui::auc {
namespace {

using auc_test::cell;
using auc_test::describe;
using auc_test::foreground;

// The base row has both targets, a note, a price and alerts on, with neither target flagged as
// reached. An age of 7300 seconds is just over two hours and shows as "2 h old".
WatchRow watched() {
    WatchRow row;
    row.item.itemId = 13468;
    row.item.houseId = "1001-alliance";
    row.item.targetBuyCopper = 500'000;
    row.item.targetSellCopper = 900'000;
    row.item.note = "Flask Mats";
    row.item.enabled = true;
    row.item_name = QStringLiteral("Black Lotus");
    row.house_name = QStringLiteral("Alliance - Stormreach");
    row.source.label = "Blizzard API";
    row.source.price = 450'000;
    row.source.age = 7300;
    return row;
}

// The three arrays are indexed by column. An empty colour means the cell sets none, and an invalid
// key means the row has no value to sort by there.
struct RowCase {
    const char* what;
    WatchRow row;
    std::array<const char*, 8> display;
    std::array<std::optional<QColor>, 8> colors;
    std::array<QVariant, 8> keys;
};

std::vector<RowCase> row_cases() {
    const QVariant none;
    const std::optional<QColor> plain;
    const auto s = [](const char* utf8) { return QVariant(QString::fromUtf8(utf8)); };
    std::vector<RowCase> cases;

    WatchRow buy = watched();
    // Just the flag is set. The buy target in column 2 then takes the "up" colour, while the price
    // in column 4 stays plain.
    buy.buy_reached = true;
    cases.push_back(
        {"buy target reached",
         buy,
         {"Black Lotus", "Alliance - Stormreach", "50g", "90g", "45g", "Blizzard API, 2 h old", "Flask Mats", "On"},
         {plain, theme::inkSoft, theme::up, plain, plain, theme::accentSteel, theme::inkSoft, plain},
         {s("black lotus"), s("alliance - stormreach"), 500000.0, 900000.0, 450000.0, s("blizzard api, 2 h old"),
          s("flask mats"), 1.0}});

    WatchRow scan = watched();
    // A target of 0 means none: the cell shows a dash and its key is invalid, so it is not sorted
    // as a price of zero.
    scan.item.targetBuyCopper = 0;
    // The price of 45g is below the sell target of 90g, yet the target is highlighted: the colour
    // follows this flag and not a comparison made by the model.
    scan.sell_reached = true;
    scan.source.from_scan = true;
    scan.source.label = "Live In-Game Scan";
    scan.source.age = 30;
    // An emptied note shows as empty text and keeps an empty text as its key, unlike the missing
    // target.
    scan.item.note.clear();
    cases.push_back(
        {"sell target reached at a scanned price",
         scan,
         {"Black Lotus", "Alliance - Stormreach", "\u2013", "90g", "45g", "Live In-Game Scan, just now", "", "On"},
         {plain, theme::inkSoft, plain, theme::highlight, plain, theme::up, theme::inkSoft, plain},
         {s("black lotus"), s("alliance - stormreach"), none, 900000.0, 450000.0, s("live in-game scan, just now"),
          s(""), 1.0}});

    WatchRow no_price = watched();
    no_price.item.targetSellCopper = 0;
    // Without a source the price has a dash and no key, but the source column still says "No price
    // yet" and sorts by those words.
    no_price.source = {};
    cases.push_back(
        {"no price yet",
         no_price,
         {"Black Lotus", "Alliance - Stormreach", "50g", "\u2013", "\u2013", "No price yet", "Flask Mats", "On"},
         {plain, theme::inkSoft, plain, plain, plain, theme::dim, theme::inkSoft, plain},
         {s("black lotus"), s("alliance - stormreach"), 500000.0, none, none, s("no price yet"), s("flask mats"),
          1.0}});

    WatchRow off = watched();
    off.item.enabled = false;
    // The reached flag is set on purpose: with alerts off, dimming wins over the target's colour
    // in every column. The keys stay as they were, except that Alerts goes from 1 to 0.
    off.buy_reached = true;
    cases.push_back(
        {"alerts off",
         off,
         {"Black Lotus", "Alliance - Stormreach", "50g", "90g", "45g", "Blizzard API, 2 h old", "Flask Mats", "Off"},
         {theme::dim, theme::dim, theme::dim, theme::dim, theme::dim, theme::dim, theme::dim, theme::dim},
         {s("black lotus"), s("alliance - stormreach"), 500000.0, 900000.0, 450000.0, s("blizzard api, 2 h old"),
          s("flask mats"), 0.0}});
    return cases;
}

TEST(WatchModel, EveryCellOfARow) {
    // 129 is left and 130 right, both centred vertically; just the three money columns are on the
    // right.
    const int alignments[8] = {129, 129, 130, 130, 130, 129, 129, 129};
    for (const RowCase& c : row_cases()) {
        WatchModel model(nullptr);
        model.set_rows({c.row});
        for (int column = 0; column < 8; ++column) {
            const QVariant shown = cell(model, 0, column, Qt::DisplayRole);
            EXPECT_EQ(shown, QVariant(QString::fromUtf8(c.display[column])))
                << c.what << " column " << column << ": " << describe(shown);
            // Column 0 is left out because its tip may also carry the note, which the next test
            // covers.
            if (column > 0) {
                EXPECT_EQ(cell(model, 0, column, Qt::ToolTipRole), shown) << c.what << " " << column;
            }
            EXPECT_EQ(cell(model, 0, column, Qt::TextAlignmentRole), QVariant(alignments[column]));
            EXPECT_EQ(foreground(cell(model, 0, column, Qt::ForegroundRole)), c.colors[column])
                << c.what << " column " << column;
            EXPECT_EQ(cell(model, 0, column, SortKeyRole), c.keys[column])
                << c.what << " column " << column << ": " << describe(cell(model, 0, column, SortKeyRole));
            EXPECT_EQ(cell(model, 0, column, ItemIdRole), QVariant(qlonglong{13468}));
            EXPECT_EQ(cell(model, 0, column, QualityRole), QVariant(1));
        }
    }
}

TEST(WatchModel, TheItemTipAddsTheNote) {
    WatchModel model(nullptr);
    WatchRow no_note = watched();
    no_note.item.note.clear();
    // The note looks like markup, and a Qt tip may render such text as rich text. Both the item
    // tip, where the note follows the name, and the note's own tip must show the tags as typed.
    WatchRow markup = watched();
    markup.item.note = "<b>buy</b> all";
    model.set_rows({watched(), no_note, markup});
    EXPECT_EQ(cell(model, 0, 0, Qt::ToolTipRole), QVariant(QStringLiteral("Black Lotus: Flask Mats")));
    EXPECT_EQ(cell(model, 1, 0, Qt::ToolTipRole), QVariant(QStringLiteral("Black Lotus")));
    EXPECT_EQ(auc_test::shown_tip(cell(model, 2, 0, Qt::ToolTipRole)), QStringLiteral("Black Lotus: <b>buy</b> all"));
    EXPECT_EQ(auc_test::shown_tip(cell(model, 2, 6, Qt::ToolTipRole)), QStringLiteral("<b>buy</b> all"));
}

TEST(WatchModel, HeadersHaveNoTips) {
    WatchModel model(nullptr);
    QStringList titles;
    for (int i = 0; i < model.columnCount(); ++i) {
        titles << model.headerData(i, Qt::Horizontal).toString();
        EXPECT_FALSE(model.headerData(i, Qt::Horizontal, Qt::ToolTipRole).isValid());
    }
    EXPECT_EQ(titles, (QStringList{"Item", "Auction House", "Buy Target", "Sell Target", "Lowest Now", "Price From",
                                   "Note", "Alerts"}));
    // Headers are aligned like their columns: 4 holds prices, 5 holds text.
    EXPECT_EQ(model.headerData(4, Qt::Horizontal, Qt::TextAlignmentRole), QVariant(130));
    EXPECT_EQ(model.headerData(5, Qt::Horizontal, Qt::TextAlignmentRole), QVariant(129));
}

TEST(WatchModel, PassesTheModelTester) {
    WatchModel model(nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    std::vector<WatchRow> rows;
    for (const RowCase& c : row_cases())
        rows.push_back(c.row);
    // Going from four rows to none lets the attached tester follow a fill and a full clear.
    model.set_rows(rows);
    model.set_rows({});
}

}  // namespace
}  // namespace hubui::auc
