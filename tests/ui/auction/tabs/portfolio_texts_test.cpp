// What the Portfolio tab writes from a ledger view: the five tiles, the realized result's look,
// the characters' names in the picker and the names of the winners' and losers' rows.

#include "ui/auction/tabs/portfolio_texts.h"

#include <gtest/gtest.h>

#include "tests/auction/portfolio/ledger_samples.h"
#include "tests/ui/auction/support/market_snapshots.h"
#include "tests/ui/auction/support/qt_print.h"

namespace hubui::auc {
namespace {

// Checks the Portfolio tab's texts straight from ledger values, with no page or widget. The views
// are filled in by hand, so these tests cover how figures are written and not how they are summed.
// The rows' names are tried both with a snapshot's catalogue and without one.
const QString dash = QString::fromUtf8("\u2013");

TEST(PortfolioTiles, SumUpThePeriod) {
    // A view left at its defaults is the empty ledger: its amounts are written as 0c, its rate and
    // average as dashes.
    lw::LedgerView nothing;
    lw::LedgerView one_sale;
    one_sale.sales = 1;
    one_sale.revenue = 19'000;
    one_sale.average_sale = 20'000;
    one_sale.sell_through = 1;
    // Starts from the single sale and adds the rest. Revenue stays at 19,000 because the second
    // sale still awaits its mail, and the note then says so in place of "after the cut".
    lw::LedgerView awaiting = one_sale;
    awaiting.sales = 2;
    awaiting.awaiting = 1;
    awaiting.unsold = 1;
    // Two sold out of three finished auctions, written as a rounded 67%.
    awaiting.sell_through = 2.0 / 3.0;
    awaiting.purchases = 1;
    awaiting.spend = 50'000;
    awaiting.deposits_lost = 150;
    // Agrees with the other fields: 19,000 earned less 50,000 spent less 150 in lost deposits is
    // -31,150, or -3g 11s 50c.
    awaiting.realized = -31'150;
    const struct {
        const char* what;
        lw::LedgerView view;
        std::array<TileText, 5> tiles;
        QString style;
    } cases[] = {
        {"an empty ledger",
         nothing,
         {TileText{"0c", "0 sales, after the cut"}, TileText{"0c", "0 purchases"},
          TileText{"0c", "After costs and 0c deposits lost"}, TileText{dash, "0 sold, 0 not sold"},
          TileText{dash, "Per auction, before the cut"}},
         "aucValue"},
        {"one completed sale",
         [&] {
             lw::LedgerView v = one_sale;
             v.realized = 19'000;
             return v;
         }(),
         {TileText{"1g 90s", "1 sale, after the cut"}, TileText{"0c", "0 purchases"},
          TileText{QString::fromUtf8("\u25B2 +1g 90s"), "After costs and 0c deposits lost"},
          TileText{"100%", "1 sold, 0 not sold"}, TileText{"2g", "Per auction, before the cut"}},
         "aucValueUp"},
        {"two sales, one awaiting its mail, a loss",
         awaiting,
         {TileText{"1g 90s", QString::fromUtf8("2 sales \u00B7 1 awaiting mail")}, TileText{"5g", "1 purchase"},
          TileText{QString::fromUtf8("\u25BC -3g 11s 50c"), "After costs and 1s 50c deposits lost"},
          TileText{"67%", "2 sold, 1 not sold"}, TileText{"2g", "Per auction, before the cut"}},
         "aucValueDown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::array<TileText, 5> tiles = portfolio_tiles(c.view);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(tiles[i].value, c.tiles[i].value) << i;
            EXPECT_EQ(tiles[i].note, c.tiles[i].note) << i;
        }
        // The style is worked out apart from the tile's text, so both are checked on the same
        // value to keep arrow and colour in step.
        EXPECT_EQ(realized_style(c.view.realized), c.style);
    }
}

// The brackets hold whatever is known of realm and game version, joined by a comma. With no realm
// the version stands alone, and a version without a label, such as "_forever_", leaves the bare
// name with no empty brackets.
TEST(CharacterLabel, NamesTheRealmAndAnOlderGameVersion) {
    const struct {
        lw::AuctionCharacter character;
        QString label;
    } cases[] = {
        {lw::test::ledger_character("Mira", "Stormrage"), "Mira (Stormrage)"},
        {lw::test::ledger_character("Mira", "Salt & Pepper", "Horde", "ACC", "_classic_era_"),
         "Mira (Salt & Pepper, Classic Era)"},
        {lw::test::ledger_character("Mira", "", "Horde", "ACC", "_classic_era_"), "Mira (Classic Era)"},
        {lw::test::ledger_character("Mira", "", "Horde", "ACC", "_forever_"), "Mira"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(character_label(c.character), c.label);
}

// A name is looked for in the row itself, then under its id in the snapshot's catalogue, and last
// written as "Item" and the id. A pooled row without a name has id 0 and ends as "Item 0".
TEST(PnlModelRows, NameEachItemAsWellAsTheyCan) {
    lw::PnlItemRow named;
    named.item_id = 1;
    named.name = "Own Name";
    lw::PnlItemRow catalogued;
    catalogued.item_id = 2;  // "Beta" in the snapshot's catalogue
    lw::PnlItemRow unknown;
    unknown.item_id = 77;
    lw::PnlItemRow pooled;  // pooled by link or name, and no name
    const std::vector<lw::PnlItemRow> rows = {named, catalogued, unknown, pooled};
    const auto snapshot = test::market_snapshot();

    const auto texts = [](const std::vector<PnlRow>& out) {
        std::vector<QString> names;
        for (const PnlRow& row : out)
            names.push_back(row.text);
        return names;
    };
    EXPECT_EQ(texts(pnl_model_rows(rows, snapshot.get())),
              (std::vector<QString>{"Own Name", "Beta", "Item 77", "Item 0"}));
    // Without a snapshot the catalogue step drops out, so item 2 turns from "Beta" into "Item 2"
    // while the others stay as they were.
    EXPECT_EQ(texts(pnl_model_rows(rows, nullptr)), (std::vector<QString>{"Own Name", "Item 2", "Item 77", "Item 0"}));
    // The finished row keeps the whole source row at the same place, so its figures stay available
    // beside the text.
    EXPECT_EQ(pnl_model_rows(rows, nullptr)[1].item, catalogued);
}

}  // namespace
}  // namespace hubui::auc
