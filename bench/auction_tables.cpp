// The Screener's table over a house of 100,000 items: how long one letter typed into the search
// and one click on another column's header take, from the proxy's work to the view's next paint,
// with the auction pages' own proxy and with a stock QSortFilterProxyModel over the same model.
//
//   auction_tables [items] [runs] [seed] [both|ours|stock]
//
// The rows are made in memory (names from a vocabulary, one in a hundred without a name, a few
// with letters beyond ASCII; prices, changes, deals, gaps and flips at random), shown by a
// QTableView set up as the auction tables are (rows of 30 px, the vertical header hidden, every
// column sized to its contents from 40 rows, sortable), 1200 x 800 px, offscreen. Each step is
// timed from the change until the event loop has run the view's delayed layout and painted its
// rows (offscreen windows paint into memory), `runs` times; the median is printed in milliseconds.
// The steps begin 600 ms after the table's first paint, as a user reads a table before searching it.
// The steps:
//
//   letter      from an empty search to one letter ("e", which most names hold; "q", which few do;
//               "z"), and back to empty (a letter deleted)
//   sort        from the sort by Listed Supply to another column, descending: Item (text), Lowest
//               (copper), Deal % (some rows without a value), 24h; once as a click while the user
//               looks at the table (the proxy has ranked the columns meanwhile), once as a click
//               the moment a refill's rows are in
//   refill      a new snapshot's rows into the model with the proxy sorted and filtered
//
// The stock proxy searches the Item column's display text with setFilterFixedString, without
// regard to case, and sorts on the same sort keys with its own comparison.

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_random.h"
#include "bench/paint_counter.h"
#include "ui/auction/models/item_roles.h"
#include "ui/auction/models/market_columns.h"
#include "ui/auction/models/market_model.h"
#include "ui/auction/proxies/market_proxy.h"

namespace {

using hubui::auc::MarketModel;
namespace col = hubui::auc::market_column;

std::vector<lw::MarketRow> make_rows(int count, std::uint64_t seed) {
    bench::Random random(seed);
    const std::vector<std::string> firsts = {"Greater", "Lesser",  "Superior", "Major",  "Minor",  "Heavy",  "Light",
                                             "Runic",   "Ancient", "Shadow",   "Frost",  "Fel",    "Arcane", "Mystic",
                                             "Golden",  "Iron",    "Thorium",  "Silken", "Wicked", "Glacial"};
    const std::vector<std::string> seconds = {"Bar",   "Cloth",  "Leather", "Potion", "Elixir", "Flask", "Essence",
                                              "Dust",  "Shard",  "Ore",     "Herb",   "Scroll", "Gem",   "Blade",
                                              "Helm",  "Boots",  "Gloves",  "Ring",   "Cloak",  "Belt",  "Wand",
                                              "Staff", "Shield", "Bracers", "Pants",  "Robe",   "Torch", "Kit"};
    const std::vector<std::string> thirds = {
        "",          "",           "",          " of the Bear", " of the Eagle", " of Agility", " of Stamina",
        " of Frost", " du Maître", " of Éclat", " of Power",    " of Wisdom",    " of Speed",   " of the Quarry"};
    const std::vector<std::string> categories = {"Herbs",    "Ore & Bars",  "Consumables",
                                                 "Enchants", "Trade Goods", "Equipment (BoE)",
                                                 "Recipes",  "Containers",  "Other"};
    std::vector<lw::MarketRow> rows(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        lw::MarketRow& row = rows[static_cast<std::size_t>(i)];
        row.item_id = 2000 + 7 * static_cast<std::int64_t>(i);
        if (!random.chance(0.01)) row.name = random.pick(firsts) + " " + random.pick(seconds) + random.pick(thirds);
        row.category = random.pick(categories);
        row.quality = static_cast<int>(random.between(0, 5));
        row.market = random.between(100, 50'000'000);
        row.lowest = row.market - random.between(0, row.market / 5);
        row.supply = random.between(1, 200'000);
        row.auctions = random.between(1, 5'000);
        row.listed_value = static_cast<double>(row.supply) * static_cast<double>(row.market);
        if (random.chance(0.9)) row.deal_14d = static_cast<double>(random.between(-5000, 5000)) / 100.0;
        row.change_24h = static_cast<double>(random.between(-20'000, 20'000)) / 100.0;
        row.change_7d = static_cast<double>(random.between(-50'000, 50'000)) / 100.0;
        row.volatility = static_cast<double>(random.between(0, 9'000)) / 100.0;
        row.turnover = random.between(0, 100'000);
        if (random.chance(0.05)) {
            row.vendor_price = row.lowest + random.between(1, 10'000);
            row.vendor_flip = row.vendor_price - row.lowest;
        }
        if (random.chance(0.1)) {
            lw::HouseGap gap;
            gap.item_id = row.item_id;
            gap.buy_house = "1001-alliance";
            gap.sell_house = "1002-horde";
            gap.buy_price = row.lowest;
            gap.sell_price = row.lowest * 2;
            gap.margin = static_cast<double>(random.between(1, 20'000)) / 100.0;
            row.gap = gap;
        }
        row.trend.resize(30);
        for (std::int64_t& value : row.trend)
            value = row.market + random.between(-row.market / 4, row.market / 4);
    }
    return rows;
}

// A view set up as the auction pages set up their item tables.
void set_up_table(QTableView& view, QAbstractItemModel* model) {
    view.setModel(model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setAlternatingRowColors(true);
    view.setShowGrid(false);
    view.setWordWrap(false);
    view.setCornerButtonEnabled(false);
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(30);
    view.horizontalHeader()->setHighlightSections(false);
    view.horizontalHeader()->setResizeContentsPrecision(40);
    view.horizontalHeader()->setMinimumSectionSize(48);
    view.horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view.setSortingEnabled(true);
    view.horizontalHeader()->setSortIndicatorShown(false);
    view.resize(1200, 800);
    view.show();
}

// What a click on a header does once it has chosen the order. (QTableView::sortByColumn would
// ask the proxy to sort twice in Qt 6.4 when sorting is enabled.)
void click_sort(QTableView& view, int column) {
    view.horizontalHeader()->setSortIndicator(column, Qt::DescendingOrder);
}

// The change, then the event loop until the view has painted its rows, then once more for what
// that paint posted: everything the user waits for before the table shows the change.
double timed_ms(QTableView& view, PaintCounter& counter, const std::function<void()>& change,
                const std::function<void()>& untimed_first = {}) {
    const int before = counter.paints;
    if (untimed_first) untimed_first();
    const auto start = std::chrono::steady_clock::now();
    change();
    while (counter.paints == before && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const auto end = std::chrono::steady_clock::now();
    if (counter.paints == before) std::fprintf(stderr, "the view did not paint\n");
    view.viewport()->update();  // the next step starts from a view that paints again
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// What one proxy has to offer the steps.
struct ProxyUnderTest {
    const char* name;
    QSortFilterProxyModel* proxy;
    std::function<void(const QString&)> search;
};

struct Figures {
    std::vector<std::pair<std::string, double>> steps;
};

Figures measure(ProxyUnderTest under_test, MarketModel& model, const std::vector<lw::MarketRow>& rows, int runs) {
    Figures figures;
    QTableView view;
    PaintCounter counter;
    view.viewport()->installEventFilter(&counter);
    set_up_table(view, under_test.proxy);
    const int supply = model.column_of(col::supply);
    // A moment with nothing to do, as while the user reads the table: the proxy ranks its columns.
    const auto settle = [] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
        while (std::chrono::steady_clock::now() < until)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    click_sort(view, supply);
    timed_ms(view, counter, [] {});
    // The table has been shown and the user starts typing a moment later, not within its first paint.
    settle();
    view.viewport()->update();
    const auto repeat = [&](const std::string& step, const std::function<void()>& before,
                            const std::function<void()>& change, const std::function<void()>& untimed_first = {}) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            timed_ms(view, counter, before);
            times.push_back(timed_ms(view, counter, change, untimed_first));
        }
        figures.steps.emplace_back(step, median(times));
    };

    for (const char* letter : {"e", "q", "z"}) {
        repeat(
            std::string("letter '") + letter + "'", [&] { under_test.search(QString()); },
            [&] { under_test.search(QString::fromLatin1(letter)); });
    }
    repeat(
        "letter deleted ('e' to empty)", [&] { under_test.search(QStringLiteral("e")); },
        [&] { under_test.search(QString()); });
    under_test.search(QString());

    const std::pair<const char*, int> columns[] = {
        {"Item", col::item}, {"Lowest", col::lowest}, {"Deal %", col::deal}, {"24h", col::change_24h}};
    for (const auto& [title, id] : columns) {
        const int column = model.column_of(id);
        repeat(
            std::string("sort by ") + title,
            [&] {
                click_sort(view, supply);
                settle();
            },
            [&] { click_sort(view, column); });
    }
    // The same click the moment a new snapshot's rows are in, before the event loop has run: the
    // column is ranked by the click. Timed from after the rows went in, it also holds the view's
    // layout and paint of the new rows, which "no click right after a refill" times alone.
    repeat(
        "no click right after a refill", [&] { click_sort(view, supply); }, [] {}, [&] { model.set_rows(rows); });
    for (const auto& [title, id] : columns) {
        const int column = model.column_of(id);
        repeat(
            std::string("sort by ") + title + " right after a refill", [&] { click_sort(view, supply); },
            [&] { click_sort(view, column); }, [&] { model.set_rows(rows); });
    }
    click_sort(view, supply);

    under_test.search(QStringLiteral("e"));
    repeat(
        "refill (search 'e', by Listed Supply)", [] {}, [&] { model.set_rows(rows); });
    under_test.search(QString());
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int items = argc > 1 ? std::atoi(argv[1]) : 100'000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;
    const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    const std::string which = argc > 4 ? argv[4] : "both";
    const bool with_ours = which != "stock";
    const bool with_stock = which != "ours";

    const std::vector<lw::MarketRow> rows = make_rows(items, seed);

    MarketModel ours_model(hubui::auc::screener_columns, nullptr);
    ours_model.set_rows(rows);
    hubui::auc::MarketProxy ours(nullptr);
    ours.setSourceModel(&ours_model);
    const Figures ours_figures =
        with_ours
            ? measure({"MarketProxy", &ours, [&](const QString& text) { ours.set_text(text); }}, ours_model, rows, runs)
            : Figures{};

    MarketModel stock_model(hubui::auc::screener_columns, nullptr);
    stock_model.set_rows(rows);
    QSortFilterProxyModel stock;
    stock.setSortRole(hubui::auc::SortKeyRole);
    stock.setDynamicSortFilter(true);
    stock.setFilterKeyColumn(0);
    stock.setFilterCaseSensitivity(Qt::CaseInsensitive);
    stock.setSourceModel(&stock_model);
    const Figures stock_figures =
        with_stock
            ? measure({"QSortFilterProxyModel", &stock, [&](const QString& text) { stock.setFilterFixedString(text); }},
                      stock_model, rows, runs)
            : Figures{};

    std::printf("%d items, median of %d runs, ms (change + posted events + the view painted)\n", items, runs);
    std::printf("%-44s %12s %22s\n", "step", "MarketProxy", "QSortFilterProxyModel");
    const Figures& named = with_ours ? ours_figures : stock_figures;
    for (std::size_t i = 0; i < named.steps.size(); ++i) {
        std::printf("%-44s %12.1f %22.1f\n", named.steps[i].first.c_str(),
                    with_ours ? ours_figures.steps[i].second : 0.0, with_stock ? stock_figures.steps[i].second : 0.0);
    }
    return 0;
}
