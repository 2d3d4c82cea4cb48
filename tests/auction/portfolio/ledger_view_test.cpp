/*
 * Checks the profit and loss view that auction_ledger_view computes from the ledgers of several
 * characters. Purchases form batches per item, and sales take units from the oldest batch first,
 * which gives each sale its cost. The filter decides which characters take part at all, whereas
 * its period only limits what is counted: earlier trades still move the batches. Expected totals,
 * item rows and days are worked out by hand, and the helpers for item keys, batch shares and
 * period starts have tables of their own.
 */
#include "auction/portfolio/ledger_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/auction/portfolio/ledger_samples.h"

namespace lw {
namespace {

using test::bought_entry;
using test::ledger_character;
using test::sold_entry;
using test::unsold_entry;

constexpr double day = 86400;

// The last figure is not computed here: callers give revenue minus cost minus deposits themselves,
// so a wrong sum in the view cannot be hidden by the same sum in the test.
PnlItemRow item_row(std::int64_t id, std::string name, std::int64_t units, std::int64_t revenue, std::int64_t cost,
                    std::int64_t deposits, std::int64_t realized) {
    return {id, std::move(name), units, revenue, cost, deposits, realized};
}

// Mira trades copper over four days; every figure below was worked out by hand.
AuctionCharacter mira() {
    AuctionCharacter c = ledger_character("Mira");
    // The two copper batches cost 100 and 300 a unit. The sale of 15 empties the first and takes 5
    // from the second: 10 * 100 + 5 * 300 = 2500.
    c.bought = {
        bought_entry(day + 100, 2840, 10, 1000, "Copper Bar"),
        bought_entry(day + 200, 2840, 10, 3000),
        bought_entry(2 * day + 50, 2770, 4, 400, "Copper Ore"),
    };
    c.sold = {
        // 10 units at 100 and 5 at 300: cost 2500.
        sold_entry(2 * day + 100, 2840, 15, 5300, 5000),
        // Half of the ore batch: cost 200, a loss of 50.
        sold_entry(3 * day + 10, 2770, 2, 200, 150),
        // Awaiting its money: takes 3 units (cost 900) out of the queue but counts nowhere else.
        sold_entry(3 * day + 20, 2840, 3, 900, 0),
        // Never bought: all profit.
        sold_entry(3 * day + 30, 9999, 1, 700, 665, "Mystery"),
    };
    // Both deposits, 30 and 20, count as lost, the first for a cancelled auction and the second
    // for one without a reason.
    c.unsold = {
        unsold_entry(3 * day + 40, 2770, 2, 250, 30, "c", "Copper Ore (stack)"),
        unsold_entry(4 * day, 4000, 1, 100, 20),
    };
    return c;
}

// A purchase of the item Mira sold without buying: it would give that sale a cost.
AuctionCharacter zed() {
    AuctionCharacter c = ledger_character("Zed", "Stormrage", "Alliance");
    c.bought = {bought_entry(day, 9999, 1, 300, "Mystery")};
    return c;
}

LedgerView mira_view() {
    LedgerView v;
    v.sales = 4;
    v.purchases = 3;
    v.unsold = 2;
    v.awaiting = 1;
    // Net amounts of the paid sales: 5000 + 150 + 665. The awaited sale adds nothing here.
    v.revenue = 5815;
    // All three purchases, 1000 + 3000 + 400, whether or not their units have been sold since.
    v.spend = 4400;
    v.deposits_lost = 50;
    v.cost_of_sales = 2700;
    // Revenue less the cost of sales and the lost deposits: 5815 - 2700 - 50.
    v.realized = 3065;
    // Four sales against two unsold auctions. The awaited sale counts as sold.
    v.sell_through = 4.0 / 6.0;
    v.average_sale = 1775;  // (5300 + 200 + 900 + 700) / 4
    v.winners = {item_row(2840, "Copper Bar", 15, 5000, 2500, 0, 2500), item_row(9999, "Mystery", 1, 665, 0, 0, 665)};
    // The unsold entry is met first, so its name names the row.
    v.losers = {item_row(2770, "Copper Ore (stack)", 2, 150, 200, 30, -80), item_row(4000, "", 0, 0, 0, 20, -20)};
    // Each day holds its start, its own result and the running total. The first has only
    // purchases, so it is 0. On the third, -50 for the ore, 665 for the item never bought and -30
    // for a deposit make 585. The last total equals realized.
    v.days = {{day, 0, 0}, {2 * day, 2500, 2500}, {3 * day, 585, 3085}, {4 * day, -20, 3065}};
    return v;
}

TEST(LedgerView, WholeViewOfOneCharacterAgainstHandWorkedFigures) {
    PortfolioFilter filter;
    filter.character.name = "Mira";
    // Zed is passed in but filtered out, so the view must come out as if he were not there.
    const LedgerView view = auction_ledger_view({mira(), zed()}, filter, 5 * day, 10);
    EXPECT_EQ(view, mira_view());
}

TEST(LedgerView, PurchasesOfCharactersOutsideTheFilterFormNoBatches) {
    PortfolioFilter only_mira;
    only_mira.character.name = "Mira";
    EXPECT_EQ(auction_ledger_view({mira(), zed()}, only_mira, 5 * day, 10).winners[1],
              item_row(9999, "Mystery", 1, 665, 0, 0, 665));

    // With every character, Zed's purchase is Mira's sale's cost.
    const LedgerView all = auction_ledger_view({mira(), zed()}, PortfolioFilter{}, 5 * day, 10);
    // Zed's single purchase of 300 raises spend from 4400 to 4700 and the cost of sales from 2700
    // to 3000, and lowers realized from 3065 to 2765.
    EXPECT_EQ(all.purchases, 4);
    EXPECT_EQ(all.spend, 4700);
    EXPECT_EQ(all.cost_of_sales, 3000);
    EXPECT_EQ(all.realized, 2765);
    EXPECT_EQ(all.winners[1], item_row(9999, "Mystery", 1, 665, 300, 0, 365));
    // Still four days, because Zed bought on the same day as Mira's first purchases.
    ASSERT_EQ(all.days.size(), 4u);
    EXPECT_EQ(all.days[0], (PnlDay{day, 0, 0}));  // a day of purchases only
}

TEST(LedgerView, EachNameOfTheFilterMustMatchExactly) {
    // The texts are flavour, account, realm and name, and an empty one matches every character.
    // Case, a trailing space and a shortened name all break a match. Zed does match the last
    // filter, but he has only purchases, so the count of sales is 0 there as well.
    const struct {
        PortfolioFilter filter;
        std::int32_t sales;
    } cases[] = {
        {{3, "", "", "", ""}, 4},
        {{3, "_forever_", "ACC", "Stormrage", "Mira"}, 4},
        {{3, "_classic_era_", "", "", ""}, 0},
        {{3, "", "acc", "", ""}, 0},
        {{3, "", "", "Stormrage ", ""}, 0},
        {{3, "", "", "", "Mir"}, 0},
        {{3, "", "", "", "Zed"}, 0},
    };
    for (const auto& c : cases) {
        const LedgerView view = auction_ledger_view({mira(), zed()}, c.filter, 5 * day, 10);
        EXPECT_EQ(view.sales, c.sales) << c.filter.character.flavor << "|" << c.filter.character.account << "|"
                                       << c.filter.character.name;
    }
}

TEST(LedgerView, NothingMatchedGivesAnEmptyView) {
    PortfolioFilter nobody;
    nobody.character.name = "Nobody";
    // With no entries the view equals a default one, so no ratio or average is divided by zero and
    // no day appears.
    EXPECT_EQ(auction_ledger_view({mira()}, nobody, 5 * day, 10), LedgerView{});
    EXPECT_EQ(auction_ledger_view({}, PortfolioFilter{}, 5 * day, 10), LedgerView{});
    // Only purchases: no sale and nothing unsold, so nothing sold through.
    AuctionCharacter buyer = ledger_character("Buyer");
    buyer.bought = {bought_entry(100, 1, 1, 10)};
    const LedgerView view = auction_ledger_view({buyer}, PortfolioFilter{}, 5 * day, 10);
    EXPECT_EQ(view.sell_through, 0.0);
    EXPECT_EQ(view.average_sale, 0);
    EXPECT_EQ(view.purchases, 1);
    EXPECT_TRUE(view.winners.empty() && view.losers.empty());
}

TEST(LedgerView, OddUnitsOfABatchAreCostedToTheNearestCopperAndTheBatchEndsExact) {
    AuctionCharacter c = ledger_character("Mira");
    // One batch of three units for 100 copper, which does not divide evenly.
    c.bought = {bought_entry(10, 7, 3, 100)};
    c.sold = {sold_entry(day, 7, 1, 60, 50), sold_entry(2 * day, 7, 1, 60, 50), sold_entry(3 * day, 7, 1, 60, 50)};
    const LedgerView view = auction_ledger_view({c}, PortfolioFilter{}, 5 * day, 10);
    // 33, then 34 of the 67 left in two units, then the last 33.
    ASSERT_EQ(view.days.size(), 4u);
    // Each sale brings 50 net, so the days gain 50 - 33, 50 - 34 and 50 - 33. The first of the
    // four days is the purchase.
    EXPECT_EQ(view.days[1].realized, 17);
    EXPECT_EQ(view.days[2].realized, 16);
    EXPECT_EQ(view.days[3].realized, 17);
    // The shares add up to exactly 100. Rounding 33.3 on its own three times would give 99 and
    // lose a copper.
    EXPECT_EQ(view.cost_of_sales, 100);
    EXPECT_EQ(view.realized, 50);
}

TEST(LedgerView, APurchaseAtTheSameSecondIsMatchedBeforeTheSale) {
    // The sale is listed first (an earlier character), yet the purchase is matched first.
    AuctionCharacter seller = ledger_character("Abe");
    seller.sold = {sold_entry(1000, 2840, 1, 520, 500)};
    AuctionCharacter buyer = ledger_character("Bea");
    buyer.bought = {bought_entry(1000, 2840, 1, 200)};
    // Matched in input order, the sale would find no batch and realize the full 500.
    const LedgerView view = auction_ledger_view({seller, buyer}, PortfolioFilter{}, 5 * day, 10);
    EXPECT_EQ(view.cost_of_sales, 200);
    EXPECT_EQ(view.realized, 300);
}

TEST(LedgerView, ASaleBeforeThePeriodStillTakesItsUnitsFromTheQueue) {
    const double now = 1'000'000;  // seven days back: 395,200
    AuctionCharacter c = ledger_character("Mira");
    // The purchase and the first sale both lie before the period. They are not counted, but that
    // sale still takes 6 of the 10 units.
    c.bought = {bought_entry(100, 2840, 10, 1000)};
    c.sold = {sold_entry(200, 2840, 6, 620, 600), sold_entry(900'000, 2840, 6, 950, 900)};
    c.unsold = {unsold_entry(395'199, 2840, 1, 50, 5), unsold_entry(395'200, 2840, 1, 50, 7)};
    PortfolioFilter week;
    week.period = 0;
    const LedgerView view = auction_ledger_view({c}, week, now, 10);
    EXPECT_EQ(view.sales, 1);
    EXPECT_EQ(view.purchases, 0);
    EXPECT_EQ(view.spend, 0);
    EXPECT_EQ(view.unsold, 1);  // the one at the very start of the period
    EXPECT_EQ(view.deposits_lost, 7);
    // Only 4 units (400 copper) are left for the in-period sale; the other 2 cost nothing.
    EXPECT_EQ(view.cost_of_sales, 400);
    EXPECT_EQ(view.realized, 900 - 400 - 7);
    // The deposit of 7 belongs to the same item, so it lowers this row as well: 900 - 400 - 7 =
    // 493.
    EXPECT_EQ(view.winners, std::vector<PnlItemRow>{item_row(2840, "", 6, 900, 400, 7, 493)});
    // Days before the period do not appear. 395,200 falls on day 4 and 900,000 on day 10, and the
    // running total starts from 0 at the first of them.
    const std::vector<PnlDay> days = {{4 * day, -7, -7}, {10 * day, 500, 493}};
    EXPECT_EQ(view.days, days);
}

TEST(LedgerView, EveryPeriodStartsWhereItShould) {
    const double now = 10'000'000;
    const struct {
        std::int32_t period;
        // Periods 0, 1 and 2 reach back 7, 30 and 90 days. Every other number tried here, negative
        // ones included, starts at 0 and so takes in the whole ledger.
        double start;
    } cases[] = {{0, now - 604800}, {1, now - 2592000}, {2, now - 7776000}, {3, 0}, {4, 0}, {-1, 0}, {1000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(period_start(c.period, now), c.start) << c.period;

    // The first of these entries lies just inside 90 days, the second just outside.
    AuctionCharacter ch = ledger_character("Mira");
    // The other two lie exactly 30 days back and one second beyond 7 days. A period includes its
    // own first second, so 30 days finds two sales, 90 days three and 7 days none.
    ch.sold = {sold_entry(now - 7776000, 1, 1, 10, 10), sold_entry(now - 7776001, 1, 1, 10, 10),
               sold_entry(now - 2592000, 1, 1, 10, 10), sold_entry(now - 604801, 1, 1, 10, 10)};
    const struct {
        std::int32_t period;
        std::int32_t sales;
    } counts[] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {9, 4}, {-7, 4}};
    for (const auto& c : counts) {
        PortfolioFilter f;
        f.period = c.period;
        EXPECT_EQ(auction_ledger_view({ch}, f, now, 10).sales, c.sales) << c.period;
    }
}

TEST(LedgerView, ASaleAwaitingItsMoneyCountsButMakesNoRowOrDayAndStillConsumesBatches) {
    AuctionCharacter c = ledger_character("Mira");
    c.bought = {bought_entry(100, 5, 2, 100)};
    // The first sale has a net of 0 and takes both units of the batch. The second finds the queue
    // empty and gets no cost.
    c.sold = {sold_entry(5 * day, 5, 2, 600, 0), sold_entry(6 * day, 5, 2, 400, 300)};
    const LedgerView view = auction_ledger_view({c}, PortfolioFilter{}, 7 * day, 10);
    EXPECT_EQ(view.sales, 2);
    EXPECT_EQ(view.awaiting, 1);
    // The average uses the gross, (600 + 400) / 2, since the net of an awaited sale is not known
    // yet.
    EXPECT_EQ(view.average_sale, 500);
    EXPECT_EQ(view.revenue, 300);
    EXPECT_EQ(view.cost_of_sales, 0);  // the awaited sale took the only batch
    EXPECT_EQ(view.winners, std::vector<PnlItemRow>{item_row(5, "", 2, 300, 0, 0, 300)});
    // Day 0 comes from the purchase. Day 5 is absent because it holds only the awaited sale.
    const std::vector<PnlDay> days = {{0, 0, 0}, {6 * day, 300, 300}};
    EXPECT_EQ(view.days, days);
}

TEST(LedgerView, EntriesWithoutIdLinkOrNameShareOneRowAndFormNoBatches) {
    AuctionCharacter c = ledger_character("Mira");
    // Nothing tells what was bought here, so this purchase must not become the cost of some other
    // unknown item. It still counts as spending.
    c.bought = {bought_entry(100, 0, 5, 50)};
    c.sold = {sold_entry(200, 0, 5, 120, 100)};
    c.unsold = {unsold_entry(300, 0, 1, 10, 10)};
    const LedgerView view = auction_ledger_view({c}, PortfolioFilter{}, day, 10);
    EXPECT_EQ(view.cost_of_sales, 0);
    // All the unnamed entries fall into one row with item id 0: 100 from the sale less the deposit
    // of 10.
    EXPECT_EQ(view.winners, std::vector<PnlItemRow>{item_row(0, "", 5, 100, 0, 10, 90)});
}

TEST(LedgerView, ItemsWithoutAnIdPoolByLinkOrByNameInAnyCase) {
    AuctionCharacter c = ledger_character("Mira");
    // Item id 0 means that the id is unknown, so the link has to identify the item.
    LedgerEntry by_link = bought_entry(100, 0, 1, 40);
    by_link.link = "|Hitem:1|h";
    LedgerEntry sale_by_link = sold_entry(300, 0, 1, 110, 100);
    sale_by_link.link = "|Hitem:1|h";
    // The second pair differs only in the case of its name. The row keeps the spelling that was
    // met first, here that of the purchase.
    c.bought = {by_link, bought_entry(200, 0, 1, 70, "Copper Bar")};
    c.sold = {sale_by_link, sold_entry(400, 0, 1, 110, 100, "COPPER BAR")};
    const LedgerView view = auction_ledger_view({c}, PortfolioFilter{}, day, 10);
    // Both sales find their batch: 40 by link and 70 by name. If either key failed to match, that
    // cost would be missing.
    EXPECT_EQ(view.cost_of_sales, 110);
    // "h|Hitem:1|h" sorts before "ncopper bar"; both rows have item id 0.
    const std::vector<PnlItemRow> winners = {item_row(0, "", 1, 100, 40, 0, 60),
                                             item_row(0, "Copper Bar", 1, 100, 70, 0, 30)};
    EXPECT_EQ(view.winners, winners);
}

TEST(LedgerView, WinnersAndLosersAreLimitedAndOrdered) {
    AuctionCharacter c = ledger_character("Mira");
    // Items 1 to 12 gain their id times 100; items 3 and 7 both gain 700 (item 3 first).
    for (std::int64_t id = 1; id <= 12; ++id)
        c.sold.push_back(sold_entry(100.0 + id, id, 1, id * 100, id == 3 ? 700 : id * 100));
    // Gross and net are both 0 here, and the net decides: the sale is treated as awaited and gets
    // no row, so item 50 cannot show up in either list.
    c.sold.push_back(sold_entry(200, 50, 1, 0, 0));      // awaited: no row
    c.unsold.push_back(unsold_entry(300, 60, 1, 0, 0));  // realized exactly 0: in neither list
    c.unsold.push_back(unsold_entry(300, 20, 1, 0, 40));
    c.unsold.push_back(unsold_entry(300, 30, 1, 0, 40));
    c.unsold.push_back(unsold_entry(300, 40, 1, 0, 90));
    const LedgerView view = auction_ledger_view({c}, PortfolioFilter{}, day, 10);
    std::vector<std::int64_t> winners;
    for (const PnlItemRow& row : view.winners)
        winners.push_back(row.item_id);
    // Twelve items made a profit and the limit is ten, so the smallest gains, items 1 and 2, fall
    // off the end.
    EXPECT_EQ(winners, (std::vector<std::int64_t>{12, 11, 10, 9, 8, 3, 7, 6, 5, 4}));
    std::vector<std::int64_t> losers;
    for (const PnlItemRow& row : view.losers)
        losers.push_back(row.item_id);
    // The largest loss first; at equal losses the higher item id first.
    EXPECT_EQ(losers, (std::vector<std::int64_t>{40, 30, 20}));

    const LedgerView two = auction_ledger_view({c}, PortfolioFilter{}, day, 2);
    ASSERT_EQ(two.winners.size(), 2u);
    ASSERT_EQ(two.losers.size(), 2u);
    // The limit cuts after sorting: the loss of 90 stays first, then item 30 wins the tie against
    // item 20.
    EXPECT_EQ(two.losers[1].item_id, 30);
    const LedgerView none = auction_ledger_view({c}, PortfolioFilter{}, day, 0);
    EXPECT_TRUE(none.winners.empty() && none.losers.empty());
    // The limit shortens the lists only. The totals still cover every item.
    EXPECT_EQ(none.realized, view.realized);
}

// An id other than 0 comes first, even a negative one, then the link, then the name in lower case.
// A letter in front keeps the three kinds apart. Only ASCII letters are lowered, so the bytes of
// an accented letter stay as they are.
TEST(LedgerView, ItemKeys) {
    LedgerEntry with_link;
    with_link.link = "|Hitem:1|h";
    with_link.name = "Ignored";
    const struct {
        LedgerEntry entry;
        const char* key;
    } cases[] = {
        {sold_entry(1, 2840, 1, 1, 1, "Copper Bar"), "i2840"},
        {sold_entry(1, -3, 1, 1, 1), "i-3"},
        {with_link, "h|Hitem:1|h"},
        {sold_entry(1, 0, 1, 1, 1, "Copper BAR \xc3\x89"), "ncopper bar \xc3\x89"},
        {sold_entry(1, 0, 1, 1, 1), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ledger_item_key(c.entry), c.key);
}

// The share is copper * take / units to the nearest whole, with halves going up: 1 * 1 / 2 gives
// 1. Taking all the units or more returns the whole amount, so a batch never gives out more than
// it cost. A take or unit count of 0 gives 0, which also avoids a division by zero.
TEST(LedgerView, BatchShares) {
    const struct {
        std::int64_t copper, take, units, share;
    } cases[] = {
        {3000, 5, 10, 1500}, {100, 1, 3, 33}, {67, 1, 2, 34},  {1, 1, 2, 1},   {100, 3, 3, 100},
        {100, 5, 3, 100},    {100, 0, 3, 0},  {100, -1, 3, 0}, {100, 3, 0, 0}, {-100, 1, 3, -33},
    };
    for (const auto& c : cases)
        EXPECT_EQ(batch_share(c.copper, c.take, c.units), c.share) << c.copper << " " << c.take << " " << c.units;
}

TEST(LedgerView, TotalsStopAtTheLargestAmountInsteadOfWrappingAround) {
    AuctionCharacter c = ledger_character("Mira");
    // 10,000 sales of 10^15 copper come to 10^19, past the 64-bit limit of about 9.22 * 10^18.
    // Signed overflow is undefined in C++, so the sums have to stop at the limit before they pass
    // it.
    for (int i = 0; i < 10'000; ++i)
        c.sold.push_back(sold_entry(100 + i, 1, 1, 1'000'000'000'000'000, 1'000'000'000'000'000));
    const LedgerView view = auction_ledger_view({c}, PortfolioFilter{}, day, 10);
    EXPECT_EQ(view.revenue, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(view.realized, std::numeric_limits<std::int64_t>::max());
    // The average and the running total rest on sums of the same size, and a negative value in
    // either would show that its sum had wrapped.
    EXPECT_GT(view.average_sale, 0);
    EXPECT_GT(view.days.back().cumulative, 0);
}

}  // namespace
}  // namespace lw
