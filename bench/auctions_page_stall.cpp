// The longest time the Auctions page keeps the GUI thread from its event loop when a snapshot of a
// house of 100,000 items arrives, when each of its tabs is first shown, and while the player works
// the Screener over it:
//
//   auctions_page_stall [items] [seed]
//
// Builds the page (a tab's widgets are made the first time it is shown), shows it, and ticks a
// timer every 10 ms; for each step it prints the longest gap between two ticks (10 ms is an idle
// page; everything above it is time the page could not paint or answer) and how long the step's
// own call took. Each step runs from the event loop and is followed by most of a second of the
// loop, so the work it leaves for later turns (the tables' column fits, the painting of the shown
// tab) counts in its gap.

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "bench/bench_random.h"
#include "bench/stall_ticker.h"
#include "ui/auction/models/market_model.h"
#include "ui/auction/page/auctions_page.h"
#include "ui/auction/tabs/change_columns.h"
#include "ui/auction/widgets/flex_table.h"

namespace {

const char* const categories[] = {"Herbs",           "Ore & Bars", "Consumables", "Enchants", "Trade Goods",
                                  "Equipment (BoE)", "Recipes",    "Containers",  "Other"};
const char* const words[] = {"Copper", "Bar",    "Elixir", "of",      "the",     "Mongoose", "Runecloth",
                             "Silk",   "Gloves", "Arcane", "Crystal", "Greater", "Healing",  "Potion",
                             "Black",  "Lotus",  "Thick",  "Leather", "Bolt",    "Pattern:", "Formula:"};

std::shared_ptr<hub::AuctionSnapshot> big_snapshot(std::size_t items, std::uint64_t seed, double synced) {
    bench::Random random(seed);
    auto snap = std::make_shared<hub::AuctionSnapshot>();
    snap->synced_at = synced;
    snap->region = "eu";
    snap->house_id = "4372-horde";
    lw::V2HouseList houses;
    houses.region = "eu";
    lw::V2House house;
    house.id = "4372-horde";
    house.name = "Stormrage Horde";
    house.faction = "Horde";
    houses.houses = {house};
    snap->houses = houses;
    lw::V2HouseSummary summary;
    summary.house_id = "4372-horde";
    summary.updated = synced - 3600;
    snap->summaries = {summary};
    snap->has_house_summary = true;
    snap->totals.has_day_history = true;
    snap->totals.has_week_history = true;
    snap->item_rows.reserve(items);
    for (std::size_t i = 0; i < items; ++i) {
        lw::MarketRow row;
        row.item_id = static_cast<std::int64_t>(i + 1);
        const std::size_t length = 1 + random.below(5);
        for (std::size_t w = 0; w < length; ++w) {
            if (w > 0) row.name += ' ';
            row.name += words[random.below(std::size(words))];
        }
        row.category = categories[random.below(std::size(categories))];
        row.quality = static_cast<int>(random.below(6));
        row.lowest = random.between(1, 10'000'000);
        row.market = row.lowest + random.between(0, 100'000);
        row.supply = random.between(1, 5'000);
        row.auctions = random.between(1, 200);
        row.listed_value = static_cast<double>(row.supply * row.market);
        if (random.chance(0.7)) row.deal_14d = random.unit() * 40 - 20;
        if (random.chance(0.7)) row.deal_30d = random.unit() * 40 - 20;
        row.change_24h = random.unit() * 30 - 15;
        row.change_7d = random.unit() * 60 - 30;
        row.volatility = random.unit() * 25;
        row.turnover = random.between(0, 1'000);
        for (int d = 0; d < 30; ++d)
            row.trend.push_back(random.between(1, 10'000'000));
        snap->item_rows.push_back(std::move(row));
    }
    std::sort(snap->item_rows.begin(), snap->item_rows.end(),
              [](const lw::MarketRow& a, const lw::MarketRow& b) { return a.listed_value > b.listed_value; });
    snap->gainers.assign(snap->item_rows.begin(), snap->item_rows.begin() + std::min<std::size_t>(8, items));
    snap->losers = snap->gainers;
    return snap;
}

void settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

void step(bench::StallTicker& ticker, const char* what, const std::function<void()>& work) {
    settle(200);
    ticker.reset();
    double call_ms = 0;
    QTimer::singleShot(0, [&] {
        QElapsedTimer clock;
        clock.start();
        work();
        call_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    });
    settle(500);
    // A call longer than the wait above ends it; the ticks after the call still count.
    settle(300);
    std::printf("%-44s longest gap %8.1f ms   call %8.1f ms\n", what, ticker.longest_ms(), call_ms);
    std::fflush(stdout);
}

// The tab with that id shown as its button would show it; a tab is made the first time.
void show_tab(hubui::auc::AuctionsPage& page, int id) {
    page.tab_buttons()->button(id)->setChecked(true);
    page.tab_stack()->setCurrentIndex(id);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::size_t items = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100'000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const double synced = 1'700'000'000;
    std::printf("%zu items\n", items);

    bench::StallTicker ticker;
    std::unique_ptr<hubui::auc::AuctionsPage> built;
    step(ticker, "page built",
         [&] { built = std::make_unique<hubui::auc::AuctionsPage>(hubui::auc::AuctionsPage::Callbacks{}); });
    hubui::auc::AuctionsPage& page = *built;
    page.resize(1280, 860);
    step(ticker, "page shown, Market Overview", [&] { page.show(); });

    // Each snapshot arrives as the controller hands it over: new, with its item texts and the
    // ranks of the Screener's columns made on the worker; the one it replaces, and what was made
    // for it, are held through the call and let go after it, as the controller's worker does.
    using Ahead = hubui::auc::MarketRowsAhead;
    std::uint64_t made = 0;
    std::shared_ptr<const hub::AuctionSnapshot> next;
    std::shared_ptr<const hub::AuctionSnapshot> shown;
    std::shared_ptr<const hub::AuctionSnapshot> replaced;
    Ahead next_ahead;
    Ahead shown_ahead;
    Ahead replaced_ahead;
    const auto arrive = [&] {
        replaced.reset();
        replaced_ahead = {};
        std::shared_ptr<const hub::AuctionSnapshot> snapshot =
            big_snapshot(items, seed + made, synced + 3600.0 * static_cast<double>(made));
        ++made;
        const hubui::auc::MarketModel::SharedRows rows(snapshot, &snapshot->item_rows);
        next_ahead = hubui::auc::make_rows_ahead(*rows, hubui::auc::shown_change_columns(snapshot.get()));
        hubui::auc::keep_rows_ahead(rows, next_ahead);
        next = std::move(snapshot);
    };
    const auto apply = [&] {
        replaced = std::move(shown);
        replaced_ahead = std::move(shown_ahead);
        shown = next;
        shown_ahead = std::move(next_ahead);
        page.apply_snapshot(std::move(next));
    };

    arrive();
    step(ticker, "first snapshot, Market Overview shown", apply);
    arrive();
    step(ticker, "next snapshot, Market Overview shown", apply);
    step(ticker, "Item Terminal first shown", [&] { show_tab(page, 1); });
    step(ticker, "Screener first shown", [&] { show_tab(page, 2); });
    arrive();
    step(ticker, "next snapshot, Screener shown", apply);

    QWidget* screener = page.tab_stack()->widget(2);
    auto* table = screener->findChild<hubui::auc::FlexTable*>("aucScreenerTable");
    auto* search = screener->findChild<QLineEdit*>();
    QComboBox* preset = nullptr;
    for (QComboBox* box : screener->findChildren<QComboBox*>())
        if (box->accessibleName() == "Show") preset = box;
    if (table == nullptr || search == nullptr || preset == nullptr) {
        std::fprintf(stderr, "auctions_page_stall: the Screener has no table, search or screens\n");
        return 1;
    }
    step(ticker, "Screener: search \"c\"", [&] { search->setText("c"); });
    step(ticker, "Screener: search \"co\"", [&] { search->setText("co"); });
    step(ticker, "Screener: search cleared", [&] { search->clear(); });
    step(ticker, "Screener: screen \"Deals\"", [&] { preset->setCurrentIndex(1); });
    step(ticker, "Screener: screen \"Everything listed\"", [&] { preset->setCurrentIndex(0); });
    step(ticker, "Screener: sort by Item", [&] { table->sortByColumn(0, Qt::AscendingOrder); });
    arrive();
    step(ticker, "next snapshot, Screener sorted by Item", apply);

    // The other tabs hidden while snapshots come, then shown again.
    step(ticker, "Market Overview shown again", [&] { show_tab(page, 0); });
    arrive();
    step(ticker, "next snapshot, Screener hidden", apply);
    step(ticker, "Screener shown again, stale", [&] { show_tab(page, 2); });
    step(ticker, "Item Terminal shown again, stale", [&] { show_tab(page, 1); });

    // The window's second visit of the page: a snapshot came while another page was shown, and
    // showing the page asks for a sync, whose snapshot follows.
    step(ticker, "page hidden, Item Terminal its tab", [&] { page.hide(); });
    arrive();
    step(ticker, "next snapshot, page hidden", apply);
    step(ticker, "page shown again", [&] { page.show(); });
    arrive();
    step(ticker, "next snapshot, Item Terminal shown", apply);
    step(ticker, "no snapshot", [&] { page.apply_snapshot(nullptr); });
    return 0;
}
