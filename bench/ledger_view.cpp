// Times the Portfolio tab's figures and the ledger's CSV export over a ledger made in memory.
//
//   ledger_view <folder for the CSV file> [entries, default 200000] [repetitions, default 7] [seed, default 1]
//
// The ledger: 12 characters on 3 realms, about half sales, a third purchases and the rest unsold
// auctions, of 2,000 items (a tenth of them known only by name), spread over 180 days, a few
// percent of sales still awaiting their money. Each measurement prints the median and the range of
// the repetitions in milliseconds; the last line says whether every median is under the target.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "auction/portfolio/ledger_csv.h"
#include "auction/portfolio/ledger_export.h"
#include "auction/portfolio/ledger_view.h"
#include "bench/bench_random.h"
#include "core/platform/file_system.h"

namespace {

constexpr double target_ms = 500;
// A fixed moment instead of the system clock, so the ledger and the periods counted back from it
// do not depend on the day of the run.
constexpr double now = 1'700'000'000;
constexpr double span = 180 * 86400.0;

std::vector<lw::AuctionCharacter> make_ledger(std::size_t entries, std::uint64_t seed) {
    bench::Random random(seed);
    const std::vector<std::string> realms = {"Stormrage", "Argent Dawn", "Ashfall"};
    std::vector<lw::AuctionCharacter> characters;
    for (int i = 0; i < 12; ++i) {
        lw::AuctionCharacter c;
        // Characters 3, 7 and 11 get the classic flavor. The realm below follows the index modulo
        // 3, so each of the three realms has four characters.
        c.id.flavor = i % 4 == 3 ? "_classic_era_" : "_forever_";
        c.id.account = i < 6 ? "ACCOUNT1" : "ACCOUNT2";
        c.id.realm = realms[static_cast<std::size_t>(i) % realms.size()];
        c.id.name = "Trader" + std::to_string(i);
        c.faction = i % 2 == 0 ? "Horde" : "Alliance";
        characters.push_back(std::move(c));
    }
    for (std::size_t n = 0; n < entries; ++n) {
        // The character is drawn per entry, so the lists differ somewhat in length.
        lw::AuctionCharacter& c = characters[random.below(characters.size())];
        lw::LedgerEntry e;
        const double roll = random.unit();
        // One draw split at two bounds: 0.6 is a purchase, 0.9 an unsold auction. The shares are
        // 50, 33 and 17 percent.
        e.kind = roll < 0.5 ? 0 : roll < 0.83 ? 1 : 2;
        // Rounded down to whole seconds, at most 180 days before now and not after it.
        e.time = std::floor(now - random.unit() * span);
        const std::int64_t item = random.between(1, 2000);
        // The comma in the name means that the field needs quoting in the CSV text.
        e.name = "Item, number " + std::to_string(item);
        // Whether an id is set depends on the item number alone, so an item has one in all its
        // entries or in none: item 7 gets 2049, item 20 stays without.
        if (item % 10 != 0) e.item_id = 2000 + item * 7;
        e.quantity = random.between(1, 200);
        e.gross = e.quantity * random.between(10, 50'000);
        if (e.kind == 0) {
            // About 3 percent of sales get a net of 0, the ones still awaiting their money. The
            // rest get 95 percent, rounded down.
            e.net = random.chance(0.03) ? 0 : e.gross * 95 / 100;
            e.counterparty = "Buyer" + std::to_string(random.below(500));
            c.sold.push_back(std::move(e));
        } else if (e.kind == 1) {
            // Spreadsheets take a leading equals sign as the start of a formula, so the export is
            // timed with names of that kind in it.
            e.counterparty = "=Seller" + std::to_string(random.below(500));
            c.bought.push_back(std::move(e));
        } else {
            e.deposit = e.gross / 20;
            e.reason = random.chance(0.3) ? "c" : "";
            c.unsold.push_back(std::move(e));
        }
    }
    // The ledger keeps each kind in time order.
    const auto by_time = [](const lw::LedgerEntry& a, const lw::LedgerEntry& b) { return a.time < b.time; };
    // The times were drawn at random, so the lists can only be put in order once all entries are
    // in.
    for (lw::AuctionCharacter& c : characters) {
        std::sort(c.sold.begin(), c.sold.end(), by_time);
        std::sort(c.bought.begin(), c.bought.end(), by_time);
        std::sort(c.unsold.begin(), c.unsold.end(), by_time);
    }
    return characters;
}

// Runs `work` the given number of times; prints and returns the median in milliseconds.
double measure(const char* what, int repetitions, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < repetitions; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // The callers' functions assign to a variable outside, so the time includes replacing the
        // previous repetition's result.
        work();
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    // The median below and the printed minimum and maximum, taken from the two ends, all rely on
    // this order.
    std::sort(ms.begin(), ms.end());
    const double median = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
    std::printf("%-44s median %8.1f ms   (min %.1f, max %.1f, %d runs)\n", what, median, ms.front(), ms.back(),
                repetitions);
    return median;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ledger_view <folder for the CSV file> [entries] [repetitions] [seed]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::size_t entries = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 200'000;
    // Fewer than five repetitions are raised to five, as is text that is not a number; only a
    // missing argument gives 7. This also means that measure has at least one time to work with.
    const int repetitions = argc > 3 ? std::max(5, std::atoi(argv[3])) : 7;
    const std::uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1;

    const std::vector<lw::AuctionCharacter> ledger = make_ledger(entries, seed);
    std::printf("ledger: %zu entries, %zu characters\n", entries, ledger.size());

    std::vector<double> medians;
    // Left at its defaults, the filter stands for all time and all characters. It is used again
    // for both CSV measurements.
    lw::PortfolioFilter all;
    lw::LedgerView view;
    medians.push_back(measure("ledger view, all time, all characters", repetitions,
                              [&] { view = lw::auction_ledger_view(ledger, all, now, 10); }));
    // Printed before the next measurement, which overwrites the same view.
    std::printf("  sales %d, purchases %d, unsold %d, realized %lld copper, %zu days\n", view.sales, view.purchases,
                view.unsold, static_cast<long long>(view.realized), view.days.size());
    lw::PortfolioFilter month;
    month.period = 1;
    medians.push_back(measure("ledger view, 30 days, all characters", repetitions,
                              [&] { view = lw::auction_ledger_view(ledger, month, now, 10); }));
    lw::PortfolioFilter one;
    // The name alone is enough to single out one character, because make_ledger numbers them from
    // Trader0 to Trader11.
    one.character.name = "Trader3";
    medians.push_back(measure("ledger view, all time, one character", repetitions,
                              [&] { view = lw::auction_ledger_view(ledger, one, now, 10); }));

    std::string text;
    medians.push_back(
        measure("CSV text, all time", repetitions, [&] { text = lw::ledger_csv_text(ledger, all, now); }));
    std::printf("  %zu bytes\n", text.size());

    const auto fs = lw::make_real_file_system();
    const std::string path = folder + "/ledger-bench.csv";
    hub::ExportOutcome outcome;
    medians.push_back(measure("CSV export, text and write", repetitions, [&] {
        // Each repetition writes to the same path and replaces the outcome, so the message and the
        // check further down speak for the last run.
        outcome = hub::export_ledger_csv(*fs, ledger, all, now, path, hub::AuctionInputs{}, "");
    }));
    std::printf("  %s\n", outcome.message.c_str());
    // Removed before the check, so that the early return leaves no file behind either.
    fs->remove(path);
    if (!outcome.written) return 1;

    // A median of exactly 500 ms counts as over. The result only changes the wording of the last
    // line: the exit status is 1 for a failed export and stays 0 when a median is too slow.
    const bool under = std::all_of(medians.begin(), medians.end(), [](double ms) { return ms < target_ms; });
    std::printf("%s: every median %s %.0f ms\n", under ? "ok" : "over", under ? "under" : "not under", target_ms);
    return 0;
}
