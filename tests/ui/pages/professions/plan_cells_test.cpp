/*
 * Pins the wording and the item settings of the plan's table cells, one function to a test. The
 * text functions are run over lists of inputs and expected results, which also fix which rule wins
 * when several apply.
 */
#include "ui/pages/professions/plan_cells.h"

#include <gtest/gtest.h>

#include <QTableWidgetItem>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hubui::prof {
namespace {

TEST(JoinLines, EmptyTextsAtTheStartVanishAndLaterOnesGiveEmptyLines) {
    const struct {
        std::vector<std::string> texts;
        std::string joined;
    } cases[] = {
        {{}, ""},
        {{""}, ""},
        {{"A"}, "A"},
        {{"A", "B"}, "A\nB"},
        {{"", "A", "", "B"}, "A\n\nB"},
        {{"", "", "A"}, "A"},
        {{"A", ""}, "A\n"},
    };
    // A line break is written only once there is text before it. For "", "A", "", "B" the first
    // text adds nothing, the third adds a bare break and the fourth a break and "B", which gives
    // "A\n\nB".
    for (const auto& c : cases)
        EXPECT_EQ(join_lines(c.texts), c.joined) << testing::PrintToString(c.texts);
}

TEST(MakeTableItem, OnlyEnabledAndAlignedLeftOrRightAndCentred) {
    for (const bool right : {false, true}) {
        // No table takes this item over, so the test has to delete it itself.
        const std::unique_ptr<QTableWidgetItem> item(make_table_item(QStringLiteral("<b>12</b>"), right));
        EXPECT_EQ(item->text(), QStringLiteral("<b>12</b>"));
        // Compared as a whole: a new QTableWidgetItem is also selectable and editable, and those
        // flags must be gone.
        EXPECT_EQ(item->flags(), Qt::ItemFlags(Qt::ItemIsEnabled));
        EXPECT_EQ(item->textAlignment(), static_cast<int>((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
}

TEST(ShoppingCostText, MineDashThenThePriceOfWhatToGetElseNothingToBuy) {
    const struct {
        std::string source;
        std::int64_t to_get;
        std::optional<std::int64_t> total;
        std::string cost;
    } cases[] = {
        {"mine", 4, 1234, "-"},
        {"mine", 0, std::nullopt, "-"},
        {"vendor", 4, 1234, "12s 34c"},
        {"auction", 2, 50000, "5g"},
        {"none", 3, std::nullopt, "no price yet"},
        {"vendor", 0, 0, "nothing to buy"},
        {"none", 0, std::nullopt, "nothing to buy"},
    };
    // The order of the rules shows in the cases: "mine" gives the dash even when nothing is left
    // to get, then a count of 0 gives "nothing to buy" even without a price, and only then does a
    // missing total count. 1234 is 12s 34c.
    for (const auto& c : cases) {
        hub::MaterialRow row;
        row.source = c.source;
        row.to_get = c.to_get;
        row.total = c.total;
        EXPECT_EQ(shopping_cost_text(row), c.cost) << c.source << " " << c.to_get;
    }
}

TEST(MaterialsTotalText, SaysHowManyItemsHaveNoPriceAndAreLeftOut) {
    const struct {
        std::int64_t total;
        int unpriced;
        std::string text;
    } cases[] = {
        {0, 0, "Materials to buy: 0c."},
        {12345, 0, "Materials to buy: 1g 23s 45c."},
        {500, 1, "Materials to buy: 5s. 1 item has no price yet and is not in this total."},
        {500, 3, "Materials to buy: 5s. 3 items have no price yet and are not in this total."},
    };
    // Parts that are zero are left out, so 500 is "5s", but a total of 0 still reads "0c". The
    // second sentence appears only when something is unpriced, and its verb follows the number.
    for (const auto& c : cases) {
        hub::ProfHubPlan plan;
        plan.material_total = c.total;
        plan.unpriced_materials = c.unpriced;
        EXPECT_EQ(materials_total_text(plan), c.text);
    }
}

}  // namespace
}  // namespace hubui::prof
