// The width of the Item Terminal's list pane: the arithmetic between the three panes as a table,
// and the names measured from a bounded sample of the longest.

#include "ui/auction/page/list_pane_fit.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include <string>
#include <vector>

#include "ui/auction/models/market_columns.h"
#include "ui/auction/models/market_model.h"

namespace hubui::auc {
namespace {

// Two separate steps lead to the list pane's width, and each is tested alone. fitted_pane_sizes is
// pure arithmetic on the current widths, the minimum widths and a wanted list width, and returns
// nothing when no pane should move. widest_item_name reads a model and measures with a font, so
// its expected values come from the same font's metrics and hold on any machine.
TEST(ListPaneFit, GivesTheListWhatItWantsAsFarAsTheOtherPanesAllow) {
    using Sizes = std::optional<std::array<int, 3>>;
    // The total stays the same. In the first row 366 + 550 + 280 is 1196, so a list of 300 leaves
    // 1196 - 300 - 280 = 616 for the middle. Asked for 900, the list stops at 1196 - 370 - 280 =
    // 546, where the middle reaches its minimum.
    const struct {
        const char* what;
        PaneWidths panes;
        Sizes expected;
    } cases[] = {
        {"wanted fits: the middle gives and takes", {{366, 550, 280}, {226, 370, 280}, 300}, Sizes({300, 616, 280})},
        {"already the wanted width: nothing moves", {{300, 616, 280}, {226, 370, 280}, 300}, std::nullopt},
        {"wanted below the minimum: the minimum", {{366, 550, 280}, {226, 370, 280}, 100}, Sizes({226, 690, 280})},
        {"wanted above what the others leave: the cap",
         {{366, 550, 280}, {226, 370, 280}, 900},
         Sizes({546, 370, 280})},
        {"a wide stats pane keeps its width while there is room",
         {{300, 600, 400}, {226, 370, 280}, 400},
         Sizes({400, 500, 400})},
        {"a wide stats pane keeps its width: the list gets the cap",
         {{300, 600, 400}, {226, 370, 280}, 600},
         Sizes({530, 370, 400})},
        {"the stats pane never grows past its width", {{500, 400, 280}, {226, 370, 280}, 250}, Sizes({250, 650, 280})},
        {"the cap is never below the list's minimum", {{226, 370, 280}, {226, 370, 280}, 500}, std::nullopt},
        {"no width yet", {{0, 0, 0}, {226, 370, 280}, 300}, std::nullopt},
        {"a list pane of no width", {{0, 600, 300}, {226, 370, 280}, 300}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fitted_pane_sizes(c.panes), c.expected);
    }
}

lw::MarketRow named(std::int64_t id, std::string name) {
    lw::MarketRow row;
    row.item_id = id;
    row.name = std::move(name);
    return row;
}

TEST(ListPaneFit, MeasuresTheWidestOfTheLongestNames) {
    const QFont font;
    const QFontMetrics metrics(font);
    MarketModel model(terminal_columns, nullptr);
    // An empty model gives 0 and not the width of some default text.
    EXPECT_EQ(widest_item_name(model, font), 0);

    std::vector<lw::MarketRow> rows;
    for (int i = 0; i < 500; ++i)
        rows.push_back(named(i + 1, "Ore " + std::to_string(i)));
    // Placed deep among the 500 rows, so measuring only the first rows would miss it.
    rows[321] = named(322, "Wwwwwwwwwwwwwwwwwwwwwwww");
    // Character count only picks the sample; the width decides, so the sample must hold more than
    // the single longest name.
    rows[7] = named(8, "iiiiiiiiiiiiiiiiiiiiiiiiiiiii");  // longer, narrower
    model.set_rows(rows);
    EXPECT_EQ(widest_item_name(model, font), metrics.horizontalAdvance("Wwwwwwwwwwwwwwwwwwwwwwww"));

    // An item without a name is shown, and measured, as its id.
    model.set_rows({named(1234567, ""), named(2, "Ore")});
    EXPECT_EQ(widest_item_name(model, font), metrics.horizontalAdvance("Item 1234567"));
}

}  // namespace
}  // namespace hubui::auc
