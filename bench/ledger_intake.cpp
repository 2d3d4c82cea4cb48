// The ledger intake of saved files that have not changed since the last intake: what the
// portfolio job does on every refresh. Writes a game install whose account files hold a ledger of
// the chosen size in the game's own layout, takes it in once, then times further intakes.
//
//   ledger_intake <work folder> [entries (200000)] [runs (7)] [seed (1)]
//
// Prints each run's time and the median, in milliseconds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "auction/ledger/ledger_store.h"
#include "bench/bench_random.h"
#include "core/platform/file_system.h"
#include "core/store/hub_store.h"

namespace {

// Two accounts of five characters make the ten lists of entries that write_game divides the total
// over.
constexpr int accounts = 2;
constexpr int characters_per_account = 5;

const std::vector<std::string> item_names{"Copper Bar",           "Linen Cloth",        "Peacebloom", "Silverleaf",
                                          "Light Leather",        "Rough Stone",        "Tin Ore",    "Strange Dust",
                                          "Minor Healing Potion", "Bolt of Linen Cloth"};
// The empty name at the end yields entries whose person field is empty.
const std::vector<std::string> people{"Buyer", "Aldra", "Morwenn", "Tisk", "Grubnok", ""};

// One entry text of the kind, as the suite writes it.
std::string entry_text(bench::Random& random, int kind, long long time) {
    // The id is computed from the index, so a name and its id stay paired in each entry: "Tin Ore"
    // at index 6 gets 2500 + 6 * 37 = 2722.
    const std::size_t item = random.below(item_names.size());
    const long long item_id = 2500 + static_cast<long long>(item) * 37;
    const long long quantity = random.between(1, 20);
    const long long gross = quantity * random.between(5, 5000);
    std::string out = std::to_string(time) + "," + std::to_string(item_id) + "," + std::to_string(quantity) + "," +
                      std::to_string(gross) + ",";
    // Neither the link nor the item names contain a comma, so each stays one field of the
    // comma-separated entry.
    const std::string link = "%7cHitem:" + std::to_string(item_id) + "::::%7ch[" + item_names[item] + "]%7ch";
    if (kind == 0) {
        // About one sale in twenty has a net of 0. For the others the multiplication comes first
        // to keep precision: 130 gives 12350 / 100 = 123, while dividing first would give 95.
        const long long net = random.chance(0.05) ? 0 : gross * 95 / 100;
        out += std::to_string(net) + "," + random.pick(people) + "," + (random.chance(0.5) ? "m" : "a") + ",";
    } else if (kind == 1) {
        out += random.pick(people) + "," + (random.chance(0.5) ? "m" : "a") + ",";
    } else {
        // The explicit std::string is needed because two character pointers cannot be joined with
        // +.
        out += std::string(random.chance(0.3) ? "c" : "x") + "," + std::to_string(random.between(10, 500)) + ",";
    }
    return out + link + "," + item_names[item];
}

// Writes the account files: `entries` in all, spread over the characters, 70 % sales, 20 %
// purchases, 10 % unsold auctions, times rising within each list.
void write_game(const std::string& game, long long entries, std::uint64_t seed) {
    bench::Random random(seed);
    // Integer division: 200000 entries give 20000 per character, and 25 give 2 each, 20 in all.
    const long long per_character = entries / (accounts * characters_per_account);
    for (int a = 0; a < accounts; ++a) {
        const std::string folder = game + "/_forever_/WTF/Account/ACCOUNT" + std::to_string(a) + "/SavedVariables";
        // Must come before the file is opened, since ofstream does not create missing folders.
        std::filesystem::create_directories(folder);
        std::string text = "CorvaneSuiteAuctionDB = {\n\t[\"rec\"] = {\n\t\t[\"Stormrage\"] = {\n";
        for (int c = 0; c < characters_per_account; ++c) {
            text += "\t\t\t[\"Trader" + std::to_string(c) + "\"] = {\n";
            text += "\t\t\t\t[\"f\"] = \"Horde\",\n\t\t\t\t[\"seen\"] = 1700000000,\n";
            // The last count is what the first two leave, so rounding loses nothing: 25 entries
            // split into 17, 5 and 3.
            const long long counts[3] = {per_character * 7 / 10, per_character * 2 / 10,
                                         per_character - per_character * 7 / 10 - per_character * 2 / 10};
            // The order here must match both the counts above and the kind numbers entry_text
            // understands: 0 sold, 1 bought, 2 unsold.
            const char* keys[3] = {"sold", "bought", "unsold"};
            for (int kind = 0; kind < 3; ++kind) {
                text += std::string("\t\t\t\t[\"") + keys[kind] + "\"] = {\n";
                // Each list starts again from the same moment, so the three kinds overlap in time.
                // A step may be 0, so neighbouring entries can share a time.
                long long time = 1'600'000'000;
                for (long long i = 0; i < counts[kind]; ++i) {
                    time += random.between(0, 600);
                    text +=
                        "\t\t\t\t\t\"" + entry_text(random, kind, time) + "\", -- [" + std::to_string(i + 1) + "]\n";
                }
                text += "\t\t\t\t},\n";
            }
            text += "\t\t\t\t[\"listed\"] = {\n";
            // These 30 lines per character come on top of the requested entries, and main's total
            // leaves them out.
            for (int i = 0; i < 30; ++i)
                text += "\t\t\t\t\t\"1700000000,2589," + std::to_string(i + 1) + ",500,0,0,0,,Linen Cloth\", -- [" +
                        std::to_string(i + 1) + "]\n";
            text += "\t\t\t\t},\n\t\t\t},\n";
        }
        text += "\t\t},\n\t},\n}\n";
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before any intake reads it. Binary mode keeps the line ends as written on every
        // platform.
        std::ofstream(folder + "/CorvaneSuite.lua", std::ios::binary) << text;
    }
}

// Sorts its own copy, so the caller's times stay in run order. For an even count it averages the
// two middle values: 10, 20, 30, 60 gives 25.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ledger_intake <work folder> [entries] [runs] [seed]\n");
        return 2;
    }
    const std::string work = std::filesystem::absolute(argv[1]).string();
    const long long entries = argc > 2 ? std::atoll(argv[2]) : 200'000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 7;
    const std::uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1;
    // Deletes the whole work folder with everything in it, so that the first intake starts without
    // a ledger from an earlier run. Pass a folder that holds nothing else.
    std::filesystem::remove_all(work);
    write_game(work + "/game", entries, seed);

    // The store is given a pointer to the file system and the ledger one to the store, so they are
    // declared in this order and destroyed in reverse.
    const std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
    const lw::HubStore store{fs.get(), work + "/data"};
    const lw::LedgerStore ledger{&store};
    // This path must name the same folder that write_game filled.
    const lw::WowFlavor install{lw::Flavor::forever, work + "/game/_forever_"};

    const auto time_intake = [&] {
        const auto start = std::chrono::steady_clock::now();
        const lw::LedgerMergeOutcome outcome = ledger.merge_flavor_auctions(install);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The clock has already been read, so the check is not timed. A failure ends the program,
        // which keeps a failed run out of the median.
        if (outcome.ok != 1) {
            std::fprintf(stderr, "the intake failed: %s\n", outcome.message.c_str());
            std::exit(1);
        }
        return ms;
    };
    // Has to run before the loop: it takes the files in, so the later intakes find them unchanged.
    // Its time is printed but left out of the median.
    std::printf("first intake (writes the ledger): %.1f ms\n", time_intake());
    int status = -1;
    std::size_t stored = 0;
    // Counts the entries read back, which shows whether the ledger really holds the size asked
    // for.
    for (const lw::AuctionCharacter& c : lw::read_auction_ledger(ledger, &status))
        stored += c.sold.size() + c.bought.size() + c.unsold.size();
    std::printf("ledger: %zu entries, status %d\n", stored, status);

    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        times.push_back(time_intake());
        std::printf("unchanged intake %d: %.1f ms\n", i + 1, times.back());
    }
    // The target is only text here; a slower median still ends with status 0.
    std::printf("median of %d unchanged intakes: %.1f ms (target < 500 ms)\n", runs, median(times));
    return 0;
}
