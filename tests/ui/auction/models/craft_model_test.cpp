/*
 * Checks what a craft table shows for a recipe as its prices come and go. The row_cases() list
 * starts from the bronze() row and changes a few fields for each case; the first test then reads
 * the row back through cell(), role by role, against the expected text, colour and sort key. The
 * figures are set by hand rather than computed from reagents, so a case that changes the cost also
 * has to set the profit and margin it wants shown. The remaining tests cover the naming of
 * unpriced reagents, the headers and Qt's own model checks.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tests/ui/auction/support/table_cells.h"
#include "ui/auction/models/craft_model.h"
#include "ui/auction/models/item_roles.h"
#include "ui/theme/colors.h"

namespace hubui::auc {
namespace {

using auc_test::cell;
using auc_test::describe;
using auc_test::foreground;

// Bronze Bar at a faction house: Copper Bar 30c, Tin Bar 20c, Bronze Bar 40c, two made a craft.
lw::CraftRow bronze() {
    // The figures agree with each other: two bars at 40c sell for 80, the cut is 5% of that, 4,
    // and 80 - 4 - 50 leaves a profit of 26, which is 52% of the cost of 50. A change to one of
    // them needs the others changed too.
    lw::CraftRow row;
    row.recipe_id = 900003;
    row.product_id = 2841;
    row.makes = 2;
    row.profession = "Mining";
    row.product_name = "Bronze Bar";
    row.reagents = {{2840, 1, "Copper Bar"}, {3576, 1, "Tin Bar"}};
    row.priced = true;
    row.all_reagents_priced = true;
    row.reagent_cost = 50;
    row.sells_for = 80;
    row.cut = 4;
    row.profit = 26;
    row.margin = 52.0;
    row.turnover = 1500;
    return row;
}

// The three arrays are indexed by column, so entry 2 of each belongs to the reagent cost. An empty
// colour means the cell is expected to give no foreground of its own, and an invalid key means it
// has nothing to sort by.
struct RowCase {
    const char* what;
    lw::CraftRow row;
    std::array<const char*, 9> display;
    std::array<std::optional<QColor>, 9> colors;
    std::array<QVariant, 9> keys;
};

std::vector<RowCase> row_cases() {
    const QVariant none;
    const std::optional<QColor> plain;
    // Text keys are built as QString, since a QVariant made from a plain char pointer would not be
    // the same kind of value as the model's key.
    const auto s = [](const char* utf8) { return QVariant(QString::fromUtf8(utf8)); };
    std::vector<RowCase> cases;

    cases.push_back(
        {"every price known",
         bronze(),
         {"Bronze Bar", "Mining", "50c", "80c", "4c", "\u25B2 +26c", "\u25B2 +52.0%", "1,500", "All reagents priced"},
         {plain, theme::inkSoft, plain, plain, plain, theme::up, theme::up, plain, theme::inkSoft},
         {s("bronze bar"), s("mining"), 50.0, 80.0, 4.0, 26.0, 52.0, 1500.0, s("all reagents priced")}});

    // Without a price for the product, every figure that depends on the sale is a dash with no
    // sort key. The turnover shows this best: the row still holds 1500, so the dash comes from the
    // priced flag and not from a zero. The cost stays, but as a lower bound, because
    // all_reagents_priced is false although no reagent is listed as missing.
    lw::CraftRow unlisted = bronze();
    unlisted.priced = false;
    unlisted.all_reagents_priced = false;
    unlisted.sells_for = unlisted.cut = unlisted.profit = 0;
    unlisted.margin = 0;
    cases.push_back(
        {"output not listed",
         unlisted,
         {"Bronze Bar", "Mining", "\u2265 50c", "\u2013", "\u2013", "\u2013", "\u2013", "\u2013",
          "Not listed in this house"},
         {theme::dim, theme::dim, theme::dim, theme::dim, theme::dim, theme::dim, theme::dim, theme::dim, theme::dim},
         {s("bronze bar"), s("mining"), 50.0, none, none, none, none, none, s("not listed in this house")}});

    // Only the copper is counted, so the cost of 30 is a lower bound. The row does carry a profit,
    // 80 - 4 - 30 = 46, and a margin, 46 / 30 = 153.3%, but both rest on an incomplete cost, and
    // the model has to hold them back in the text as well as in the sort key.
    lw::CraftRow tin_missing = bronze();
    tin_missing.all_reagents_priced = false;
    tin_missing.missing = {3576};
    tin_missing.reagent_cost = 30;
    tin_missing.profit = 46;
    tin_missing.margin = 153.3;
    cases.push_back(
        {"one reagent without a price",
         tin_missing,
         {"Bronze Bar", "Mining", "\u2265 30c", "80c", "4c", "\u2013", "\u2013", "1,500", "No price for Tin Bar"},
         {plain, theme::inkSoft, plain, plain, plain, theme::inkSoft, theme::inkSoft, plain, theme::highlight},
         {s("bronze bar"), s("mining"), 30.0, 80.0, 4.0, none, none, 1500.0, s("no price for tin bar")}});

    // A cost of 0 with every reagent missing means unknown, so it shows a dash and no key instead
    // of a lower bound of 0c. The profit and margin carried over from the case before stay hidden
    // too.
    lw::CraftRow nothing_known = tin_missing;
    nothing_known.missing = {2840, 3576};
    nothing_known.reagent_cost = 0;
    cases.push_back(
        {"no reagent priced",
         nothing_known,
         {"Bronze Bar", "Mining", "\u2013", "80c", "4c", "\u2013", "\u2013", "1,500",
          "No price for Copper Bar, Tin Bar"},
         {plain, theme::inkSoft, plain, plain, plain, theme::inkSoft, theme::inkSoft, plain, theme::highlight},
         {s("bronze bar"), s("mining"), none, 80.0, 4.0, none, none, 1500.0, s("no price for copper bar, tin bar")}});

    // The same cost of 0 is a real figure once all reagents are priced: it shows as 0c and sorts
    // as 0.0. The margin would divide by that zero, so it has no text or key, yet its cell keeps
    // the colour of the profit of 76.
    lw::CraftRow free_reagents = bronze();
    free_reagents.reagent_cost = 0;
    free_reagents.profit = 76;
    free_reagents.margin = 0;
    cases.push_back(
        {"reagents that cost nothing",
         free_reagents,
         {"Bronze Bar", "Mining", "0c", "80c", "4c", "\u25B2 +76c", "\u2013", "1,500", "All reagents priced"},
         {plain, theme::inkSoft, plain, plain, plain, theme::up, theme::up, plain, theme::inkSoft},
         {s("bronze bar"), s("mining"), 0.0, 80.0, 4.0, 76.0, none, 1500.0, s("all reagents priced")}});

    // The profit is 80 - 4 - 80 = -4, and -4 / 80 gives the margin of -5.0%. Both cells take the
    // falling arrow and colour.
    lw::CraftRow loss = bronze();
    loss.reagent_cost = 80;
    loss.profit = -4;
    loss.margin = -5.0;
    cases.push_back(
        {"a loss",
         loss,
         {"Bronze Bar", "Mining", "80c", "80c", "4c", "\u25BC -4c", "\u25BC -5.0%", "1,500", "All reagents priced"},
         {plain, theme::inkSoft, plain, plain, plain, theme::down, theme::down, plain, theme::inkSoft},
         {s("bronze bar"), s("mining"), 80.0, 80.0, 4.0, -4.0, -5.0, 1500.0, s("all reagents priced")}});

    // The cost of 76 uses up all that is left of 80 after the cut. Here a margin of 0 is a true
    // result, as the cost is not zero, so it shows 0.0% and keeps a key. Zero gets neither an
    // arrow nor a rising or falling colour.
    lw::CraftRow even = bronze();
    even.reagent_cost = 76;
    even.profit = 0;
    even.margin = 0;
    cases.push_back(
        {"breaking even",
         even,
         {"Bronze Bar", "Mining", "76c", "80c", "4c", "0c", "0.0%", "1,500", "All reagents priced"},
         {plain, theme::inkSoft, plain, plain, plain, theme::inkSoft, theme::inkSoft, plain, theme::inkSoft},
         {s("bronze bar"), s("mining"), 76.0, 80.0, 4.0, 0.0, 0.0, 1500.0, s("all reagents priced")}});
    return cases;
}

TEST(CraftModel, EveryCellOfARowFollowsWhatIsPriced) {
    // Each value is Qt::AlignVCenter (128) plus AlignLeft (1) for the text columns or AlignRight
    // (2) for the figures.
    const int alignments[9] = {129, 129, 130, 130, 130, 130, 130, 130, 129};
    for (const RowCase& c : row_cases()) {
        CraftModel model(nullptr);
        // With no lookup function, the names in the Prices column can come only from the row's own
        // reagents.
        model.set_rows({c.row}, nullptr);
        for (int column = 0; column < 9; ++column) {
            const QVariant shown = cell(model, 0, column, Qt::DisplayRole);
            EXPECT_EQ(shown, QVariant(QString::fromUtf8(c.display[column])))
                << c.what << " column " << column << ": " << describe(shown);
            EXPECT_EQ(cell(model, 0, column, Qt::ToolTipRole), shown) << c.what << " column " << column;
            EXPECT_EQ(cell(model, 0, column, Qt::TextAlignmentRole), QVariant(alignments[column]));
            EXPECT_EQ(foreground(cell(model, 0, column, Qt::ForegroundRole)), c.colors[column])
                << c.what << " column " << column;
            EXPECT_EQ(cell(model, 0, column, SortKeyRole), c.keys[column])
                << c.what << " column " << column << ": " << describe(cell(model, 0, column, SortKeyRole));
            // Every column answers with the product's id, not the recipe's 900003, so the item is
            // found whichever cell is asked. The quality is expected to be 1 though bronze() sets
            // none.
            EXPECT_EQ(cell(model, 0, column, ItemIdRole), QVariant(qlonglong{2841}));
            EXPECT_EQ(cell(model, 0, column, QualityRole), QVariant(1));
        }
    }
}

TEST(CraftModel, MissingReagentsAreNamedByRecipeThenLookupThenId) {
    lw::CraftRow row = bronze();
    row.all_reagents_priced = false;
    // The last entry of a shared id names it; an empty last name falls through to the lookup.
    row.reagents = {{3576, 1, ""}, {3576, 1, "Tin Bar"}, {2840, 1, "Copper Bar"}, {2840, 1, ""}, {9999, 1, ""}};
    // The text follows the order of this list, not that of the reagents. 3576 takes its last name,
    // Tin Bar; 2840 ends on an empty name and is looked up; 9999 has no name in either place and
    // falls back to its id, as does 8888, which is not among the reagents at all.
    row.missing = {3576, 2840, 9999, 8888};
    CraftModel model(nullptr);
    model.set_rows({row}, [](qint64 id) { return id == 2840 ? std::string("Copper (looked up)") : std::string(); });
    EXPECT_EQ(craft_prices_text(model, row),
              QStringLiteral("No price for Tin Bar, Copper (looked up), item 9999, item 8888"));

    // New rows replace the lookup as well: without one, 2840 goes straight from its empty last
    // name to its id.
    model.set_rows({row}, nullptr);
    EXPECT_EQ(craft_prices_text(model, row), QStringLiteral("No price for Tin Bar, item 2840, item 9999, item 8888"));
    EXPECT_EQ(cell(model, 0, 8, Qt::DisplayRole),
              QVariant(QStringLiteral("No price for Tin Bar, item 2840, item 9999, item 8888")));
}

TEST(CraftModel, HeadersAndTheirTips) {
    CraftModel model(nullptr);
    QStringList titles;
    for (int i = 0; i < model.columnCount(); ++i)
        titles << model.headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Recipe", "Profession", "Reagent Cost", "Sells For", "AH Cut", "Est. Net Profit",
                                   "Margin %", "Est. Turnover", "Prices"}));
    EXPECT_EQ(model.headerData(4, Qt::Horizontal, Qt::ToolTipRole),
              QVariant(QStringLiteral(
                  "The auction house keeps this share of the sale: 5% at a faction house, 15% at a neutral one.")));
    // A column without an explanation gives an invalid value rather than an empty string. The same
    // holds below for a section past the last column and for the vertical header.
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::TextAlignmentRole), QVariant(130));
    EXPECT_EQ(model.headerData(8, Qt::Horizontal, Qt::TextAlignmentRole), QVariant(129));
    EXPECT_FALSE(model.headerData(9, Qt::Horizontal).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 9);
}

TEST(CraftModel, PassesTheModelTester) {
    CraftModel model(nullptr);
    // The tester is attached while the model is still empty, so it watches each change of rows
    // that follows, and in Fatal mode the first broken rule ends the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (const RowCase& c : row_cases())
        model.set_rows({c.row, bronze()}, [](qint64) { return std::string(); });
    // Going from rows back to none is a change of its own for the tester to check.
    model.set_rows({}, nullptr);
}

}  // namespace
}  // namespace hubui::auc
