// The market sync over a large auction house: a summary of 100,000 items and five neighbour
// houses of the same size, the region's catalogue and house list, and one item history.
//
//   auction_sync prepare <folder>  writes the price server's documents into <folder>/docs
//   auction_sync parse <folder>    a forced sync into an empty data folder <folder>/data: every
//                                  document is asked of a fetcher in the process (which reads the
//                                  document's file), read, checked and kept in the cache
//   auction_sync fresh <folder>    a forced sync over the cache the last `parse` left: the server
//                                  answers 304 to the house list and everything else is fresh
//   auction_sync read <folder>     the same documents read once with the document readers alone,
//                                  each text read as the price client reads its kept files and
//                                  every result kept until the end, as a sync keeps them
//
// Each mode prints one line, "<mode> seconds=<s>", the time of the work itself; bench/auction.sh
// times the whole processes and their peak memory with /usr/bin/time and takes medians over runs.

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "auction/desk/auction_desk.h"
#include "bench/bench_random.h"
#include "core/store/hub_store.h"
#include "prices/documents/catalog.h"
#include "prices/documents/house_list.h"
#include "prices/documents/house_summary.h"
#include "prices/documents/item_history.h"
#include "prices/net/price_fetcher.h"
#include "prices/settings/price_addresses.h"
#include "prices/settings/price_config.h"

namespace {

namespace fs = std::filesystem;

// A fixed clock handed to the sync, so the documents' ages are the same in every run. The
// documents are 1800 seconds old at this time, and the summaries announce their next refresh at
// made + 3600, which is 1800 seconds ahead.
constexpr double now = 1'700'000'000;
constexpr double made = now - 1800;
constexpr int houses_count = 6;
constexpr int items_count = 100'000;
constexpr int spark_days = 30;
// The shown house is the busiest Alliance house, so the automatic rule picks it with no characters.
const char* const house_ids[houses_count] = {"1001-alliance", "1002-horde",   "1003-alliance",
                                             "1004-horde",    "1005-neutral", "1006-alliance"};
// Runs parallel to house_ids: index h must mean the same house in both, and it also numbers the
// summary files.
const char* const house_factions[houses_count] = {"Alliance", "Horde", "Alliance", "Horde", "Neutral", "Alliance"};
// This is 7439, the id that item_id gives row 777, so the item exists in each summary and in the
// catalogue. A number off that grid would match no row.
constexpr std::int64_t probe_item = 2000 + 7 * 777;

void add_number(std::string& out, std::int64_t n) {
    char buffer[24];
    // The longest 64-bit number takes 20 characters with its sign, so 24 bytes always suffice.
    // to_chars writes no terminator; the end pointer it returns bounds the append.
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, n).ptr);
}

// Gives 2000, 2007, 2014 and so on up to 701,993: ascending, without duplicates, and the same for
// summaries and catalogue, so their rows match by id.
std::int64_t item_id(int i) { return 2000 + 7 * static_cast<std::int64_t>(i); }

// Builds the item rows and the spark rows in one loop but in two strings, because the document
// holds them as separate arrays while each spark line starts from its item's market price. The
// strings are joined only at the end.
std::string summary_text(int house, std::uint64_t seed) {
    bench::Random random(seed);
    std::string items;
    std::string spark;
    // Reserving up front spares the repeated copying of many megabytes as the strings grow. The
    // sizes are no limit; a longer text simply grows further.
    items.reserve(12'000'000);
    spark.reserve(26'000'000);
    for (int i = 0; i < items_count; ++i) {
        const std::int64_t id = item_id(i);
        const std::int64_t market = random.between(100, 50'000'000);
        // Prices spread in fixed steps around the market price; counts and changes at random.
        const std::int64_t step = market / 20 + 1;
        // With 9,999 auctions against at most 5,000 elsewhere, the probe item leads every house by
        // auction count. It is also the one item whose history the fetcher can serve.
        const std::int64_t auctions = id == probe_item ? 9'999 : random.between(1, 5'000);
        // Braced initialisers are evaluated from left to right, so the random draws here and in
        // the row below come in a fixed order.
        const std::int64_t changes[3] = {random.between(-20'000, 20'000), random.between(-50'000, 50'000),
                                         random.between(-90'000, 90'000)};
        // The reader finds values by position, so the order matters. The smallest market price,
        // 100, gives a step of 6 and a lowest value of 100 - 24 = 76, so no price here reaches 0.
        const std::int64_t row[16] = {id,
                                      market - step,
                                      market,
                                      market - 2 * step,
                                      market + 2 * step,
                                      random.between(1, 200'000),
                                      auctions,
                                      changes[0],
                                      changes[1],
                                      changes[2],
                                      market + step,
                                      market - step,
                                      market - 4 * step,
                                      market + 4 * step,
                                      random.between(0, 30'000),
                                      random.between(0, 100'000)};
        items += i > 0 ? ",[" : "[";
        for (int c = 0; c < 16; ++c) {
            if (c > 0) items += ',';
            add_number(items, row[c]);
        }
        items += ']';
        spark += i > 0 ? ",[" : "[";
        add_number(spark, id);
        std::int64_t price = market;
        for (int d = 0; d < spark_days; ++d) {
            // Each day moves the price by at most a twentieth of the day before, starting from the
            // market price. Integer division makes that step 0 below 20, so a small price stands
            // still; the floor of 1 keeps prices positive.
            price = std::max<std::int64_t>(1, price + random.between(-price / 20, price / 20));
            spark += ',';
            add_number(spark, price);
        }
        spark += ']';
    }
    std::string out = "{\"format\":2,\"region\":\"eu\",\"id\":\"" + std::string(house_ids[house]) +
                      "\",\"faction\":\"" + house_factions[house] + "\",\"name\":\"House " + std::to_string(house) +
                      "\",\"updated\":";
    add_number(out, static_cast<std::int64_t>(made));
    out += ",\"nextRefresh\":";
    add_number(out, static_cast<std::int64_t>(made + 3600));
    out += ",\"windowDays\":30,\"items\":[" + items + "],\"spark\":[" + spark + "]}";
    return out;
}

std::string houses_text() {
    std::string out = "{\"format\":2,\"region\":\"eu\",\"updated\":";
    add_number(out, static_cast<std::int64_t>(made));
    out += ",\"houses\":[";
    for (int h = 0; h < houses_count; ++h) {
        out += h > 0 ? ",{" : "{";
        // The numeric houseId, 1001 + h, repeats the number at the front of house_ids[h]. Listing
        // counts fall by 100,000 per house, which puts house 0 at 9,000,000, ahead of the other
        // Alliance houses with 8,800,000 and 8,500,000.
        out += "\"id\":\"" + std::string(house_ids[h]) + "\",\"houseId\":" + std::to_string(1001 + h) +
               ",\"name\":\"House " + std::to_string(h) + "\",\"faction\":\"" + house_factions[h] +
               "\",\"rulesets\":[1],\"realms\":[],\"updated\":" + std::to_string(static_cast<long long>(made)) +
               ",\"summaryUpdated\":" + std::to_string(static_cast<long long>(made)) +
               ",\"itemCount\":100000,\"listingCount\":" + std::to_string(9'000'000 - h * 100'000) +
               ",\"commodityCount\":0}";
    }
    return out + "]}";
}

// Lists the same ids as the summaries, each with a made-up name such as "Generated Item 2000", so
// every summary row has a catalogue entry to join with.
std::string catalog_text() {
    static const char* const groups[] = {"Herbs",           "Ore & Bars", "Consumables", "Enchants", "Trade Goods",
                                         "Equipment (BoE)", "Recipes",    "Containers",  "Other"};
    bench::Random random(99);
    std::string out = "{\"format\":2,\"region\":\"eu\",\"updated\":";
    add_number(out, static_cast<std::int64_t>(made));
    out += ",\"items\":[";
    for (int i = 0; i < items_count; ++i) {
        out += i > 0 ? ",[" : "[";
        add_number(out, item_id(i));
        out += ",\"Generated Item ";
        add_number(out, item_id(i));
        // The bound passed to below must stay equal to the number of group names, 9, or the index
        // could run past the array.
        out += "\",\"" + std::string(groups[random.below(9)]) + "\",\"Misc\",";
        add_number(out, random.between(0, 5));
        out += ',';
        add_number(out, random.between(0, 100'000));
        out += ']';
    }
    return out + "]}";
}

// Writes the probe item's history under the id of house 0, the house the sync is meant to show.
// The id and item number must match what read_alone passes to the parser.
std::string history_text() {
    bench::Random random(7);
    std::string out = "{\"format\":2,\"region\":\"eu\",\"id\":\"" + std::string(house_ids[0]) +
                      "\",\"itemId\":" + std::to_string(probe_item) + ",\"updated\":";
    add_number(out, static_cast<std::int64_t>(made));
    out += ",\"windowDays\":30,\"hourly\":[";
    // Integer division rounds down to a full hour: 1,699,998,200 becomes 1,699,995,600.
    const std::int64_t last_hour = static_cast<std::int64_t>(made) / 3600 * 3600;
    // Counting down puts the oldest row first. The 720 hourly rows cover the 30 days that
    // windowDays states.
    for (int h = 719; h >= 0; --h) {
        out += h < 719 ? ",[" : "[";
        add_number(out, last_hour - h * 3600);
        for (int c = 0; c < 5; ++c) {
            out += ',';
            add_number(out, random.between(100, 100'000));
        }
        out += ']';
    }
    out += "],\"daily\":[";
    // The same rounding to a full UTC day gives 1,699,920,000, the start of the newest daily row.
    const std::int64_t last_day = static_cast<std::int64_t>(made) / 86'400 * 86'400;
    for (int d = 29; d >= 0; --d) {
        out += d < 29 ? ",[" : "[";
        add_number(out, last_day - d * 86'400);
        for (int c = 0; c < 7; ++c) {
            out += ',';
            add_number(out, random.between(100, 100'000));
        }
        out += ']';
    }
    out += "],\"depth\":[";
    // The third number of each depth row is the running total: units of 10 and then 20 are written
    // with 10 and 30. Prices rise from 1000 to 1750 in steps of 50, cheapest first.
    std::int64_t cumulative = 0;
    for (int p = 0; p < 16; ++p) {
        const std::int64_t units = random.between(1, 500);
        cumulative += units;
        out += p > 0 ? ",[" : "[";
        add_number(out, 1000 + p * 50);
        out += ',';
        add_number(out, units);
        out += ',';
        add_number(out, cumulative);
        out += ']';
    }
    return out + "]}";
}

bool write_text(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

// Through the program's own file system: the server's answers as a whole text, as the fetcher
// hands them over.
std::optional<std::string> read_text(const fs::path& path) {
    // Made on the first call and shared by later ones, so setting it up is not repeated for each
    // document.
    static const std::unique_ptr<lw::IFileSystem> files = lw::make_real_file_system();
    std::string text;
    if (!files->read_text(path.string(), text)) return std::nullopt;
    return text;
}

// As the price client reads its kept files: into a buffer that is parsed where it lies and dropped.
bool read_buffer(const fs::path& path, lw::ReadBuffer& out) {
    static const std::unique_ptr<lw::IFileSystem> files = lw::make_real_file_system();
    // SIZE_MAX as the prefix length asks for the whole file.
    return files->read_prefix_buffer(path.string(), out, SIZE_MAX);
}

// The region must be the one that `sync` saves in the price settings and the documents carry; with
// another, file_of would know none of the addresses asked.
std::string base_url() { return *lw::price_base_url(lw::built_in_price_origin(), "eu", 2); }

// The price server, answering from the document files; the house list may answer 304.
class FileFetcher final : public lw::IPriceFetcher {
public:
    FileFetcher(fs::path docs, bool list_unchanged) : docs_(std::move(docs)), list_unchanged_(list_unchanged) {}

    lw::HttpResult get(const std::string& url, std::int64_t max_bytes) override {
        // The empty tag never equals a quoted file name, so a plain get cannot be answered with
        // 304.
        const lw::TaggedHttpResult tagged = get_if_changed(url, max_bytes, {});
        lw::HttpResult result;
        result.status = tagged.status;
        result.body = tagged.body;
        return result;
    }

    // An unknown address or an unreadable file returns the result with its status left at the
    // default. The size limit is ignored.
    lw::TaggedHttpResult get_if_changed(const std::string& url, std::int64_t, const std::string& etag) override {
        // Counted before the address is looked at, so failed and unchanged answers count too;
        // `sync` relies on this total.
        ++asked;
        lw::TaggedHttpResult result;
        const std::string file = file_of(url);
        if (file.empty()) return result;
        // The tag is built from the file name alone, so the one handed out in a `parse` process
        // still matches in a later `fresh` process.
        result.etag = "\"" + file + "\"";
        // The 304 needs a matching tag from the caller, so it is given only if the sync kept the
        // tag of the earlier run and sent it back.
        if (list_unchanged_ && file == "houses.json" && etag == result.etag) {
            result.status = 304;
            result.not_modified = true;
            return result;
        }
        std::optional<std::string> text = read_text(docs_ / file);
        if (!text) return result;
        result.status = 200;
        result.body = std::move(*text);
        return result;
    }

    int asked = 0;

private:
    std::string file_of(const std::string& url) const {
        const std::string base = base_url();
        // The address has to start with the base, and the rest must match exactly. For example,
        // /house/1002-horde/summary gives summary-1.json, and the history of an item other than
        // the probe gives an empty name.
        if (url.compare(0, base.size(), base) != 0) return {};
        const std::string rest = url.substr(base.size());
        if (rest == "/houses") return "houses.json";
        if (rest == "/catalog") return "catalog.json";
        for (int h = 0; h < houses_count; ++h) {
            const std::string house = std::string("/house/") + house_ids[h];
            if (rest == house + "/summary") return "summary-" + std::to_string(h) + ".json";
            if (rest == house + "/history/" + std::to_string(probe_item)) return "history.json";
        }
        return {};
    }

    fs::path docs_;
    bool list_unchanged_;
};

double seconds_since(std::chrono::steady_clock::time_point start) {
    // The steady clock never runs backwards, so a change of the system time cannot distort the
    // result.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int prepare(const fs::path& folder) {
    const fs::path docs = folder / "docs";
    fs::create_directories(docs);
    std::uintmax_t total = 0;
    const auto put = [&](const std::string& name, const std::string& text) {
        total += text.size();
        return write_text(docs / name, text);
    };
    bool ok =
        put("houses.json", houses_text()) && put("catalog.json", catalog_text()) && put("history.json", history_text());
    // Stops at the first document that fails. Each house has its own seed, 1000 to 1005, and each
    // text is freed before the next is built, so only one summary is held at a time.
    for (int h = 0; h < houses_count && ok; ++h)
        ok = put("summary-" + std::to_string(h) + ".json", summary_text(h, 1000 + h));
    if (!ok) {
        std::fprintf(stderr, "could not write the documents into %s\n", docs.c_str());
        return 1;
    }
    std::printf("prepare text_bytes=%ju\n", total);
    return 0;
}

// Runs one sync against the prepared documents and prints its time only if the result is complete.
// The `fresh` form needs the data folder a `parse` run left in the same place, with both its cache
// and its settings.
int sync(const fs::path& folder, bool fresh) {
    const fs::path data = folder / "data";
    if (!fresh) {
        std::error_code ec;
        fs::remove_all(data, ec);
        fs::create_directories(data);
    }
    const std::unique_ptr<lw::IFileSystem> files = lw::make_real_file_system();
    hub::AuctionDesk desk(files.get(), data.string());
    // The region has to be stored before the sync starts. A `fresh` run finds it already saved and
    // leaves it alone.
    if (!fresh) {
        lw::Entries config;
        config.emplace_back(lw::Value("region"), lw::Value("eu"));
        desk.store.save(lw::price_config_store, lw::value_from_table(std::move(config)), true);
    }
    FileFetcher fetcher(folder / "docs", fresh);
    // Only the sync itself lies between the two clock readings; the folder, settings and fetcher
    // are ready before, and the checks come after.
    const auto start = std::chrono::steady_clock::now();
    const hub::AuctionSnapshot snap = desk.sync_auctions(hub::AuctionInputs{}, &fetcher, now, true);
    const double took = seconds_since(start);
    // Guards against printing a good time for a sync that skipped work: all six summaries, the
    // catalogue, 100,000 rows and a history start must be there.
    const bool whole = snap.has_house_summary && snap.summaries.size() == houses_count && snap.catalog &&
                       snap.item_rows.size() == items_count && snap.history_start > 0;
    // A fresh run may ask exactly once, for the house list; a second question would mean the cache
    // did not serve something.
    if (!whole || !snap.message.empty() || (fresh && fetcher.asked != 1)) {
        std::fprintf(stderr, "the sync did not find everything: %zu summaries, %zu rows, %d asked, message \"%s\"\n",
                     snap.summaries.size(), snap.item_rows.size(), fetcher.asked, snap.message.c_str());
        return 1;
    }
    std::printf("%s seconds=%.4f asked=%d\n", fresh ? "fresh" : "parse", took, fetcher.asked);
    return 0;
}

int read_alone(const fs::path& folder) {
    const fs::path docs = folder / "docs";
    const auto start = std::chrono::steady_clock::now();
    std::string why;
    std::optional<lw::V2HouseList> houses;
    std::optional<lw::V2Catalog> catalog;
    std::optional<lw::V2ItemHistory> history;
    std::vector<lw::V2HouseSummary> summaries;
    // One buffer serves all the files in turn. Each view has to be parsed before the next read
    // refills the buffer.
    lw::ReadBuffer text;
    if (read_buffer(docs / "houses.json", text)) houses = lw::parse_houses(text.view(), &why);
    if (read_buffer(docs / "catalog.json", text)) catalog = lw::parse_catalog(text.view(), &why);
    for (int h = 0; h < houses_count; ++h) {
        // A missing file ends the loop early, and the count of summaries below then reports the
        // failure.
        if (!read_buffer(docs / ("summary-" + std::to_string(h) + ".json"), text)) break;
        std::optional<lw::V2HouseSummary> s = lw::parse_house_summary(text.view(), house_ids[h], &why);
        if (s) summaries.push_back(std::move(*s));
    }
    if (read_buffer(docs / "history.json", text))
        history = lw::parse_item_history(text.view(), house_ids[0], probe_item, &why);
    // Released before the clock is read, so giving the memory back is part of the measured time,
    // while the parsed results are still held.
    text.release();
    const double took = seconds_since(start);
    // A file that cannot be opened and a text that does not parse both leave their result empty
    // and end here; `why` is only handed to the parsers.
    if (!houses || !catalog || !history || summaries.size() != houses_count) {
        std::fprintf(stderr, "a document did not read: %s\n", why.c_str());
        return 1;
    }
    std::printf("read seconds=%.4f\n", took);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s prepare|parse|fresh|read <folder>\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const fs::path folder = fs::absolute(argv[2]);
    // `prepare` has to come first, as the other modes read its files; `fresh` also needs an
    // earlier `parse`. Wrong usage returns 2, a failed run 1.
    if (mode == "prepare") return prepare(folder);
    if (mode == "parse") return sync(folder, false);
    if (mode == "fresh") return sync(folder, true);
    if (mode == "read") return read_alone(folder);
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
}
