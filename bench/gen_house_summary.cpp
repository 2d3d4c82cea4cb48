// Writes a house summary in the price server's shape, close to the reader's 48 MiB limit: rows of
// sixteen whole numbers (the three changes may be negative), then daily lines of up to 64 prices.
// The same seed gives the same bytes.
//
//   gen_house_summary <output path> [size in MiB, default 48] [seed, default 1]

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/bench_random.h"

namespace {

// The reader's limits: 48 MiB of text and 100,000 items.
constexpr std::size_t max_bytes = 50'331'648;
constexpr std::size_t max_items = 100'000;

void append_integer(std::string& out, std::int64_t n) {
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, n).ptr);
}

void append_row(std::string& out, bench::Random& random, std::int64_t id) {
    const std::int64_t market = random.between(100, 50'000'000);
    const std::int64_t numbers[16] = {
        id,
        market - random.between(0, market / 10),
        market,
        market - random.between(0, market / 5),
        market + random.between(0, market / 5),
        random.between(1, 200'000),
        random.between(1, 5'000),
        random.between(-20'000, 20'000),
        random.between(-50'000, 50'000),
        random.between(-90'000, 90'000),
        market + random.between(-market / 10, market / 10),
        market + random.between(-market / 8, market / 8),
        market - random.between(0, market / 3),
        market + random.between(0, market / 3),
        random.between(0, 30'000),
        random.between(0, 100'000),
    };
    out += '[';
    for (int i = 0; i < 16; ++i) {
        if (i > 0) out += ',';
        append_integer(out, numbers[i]);
    }
    out += ']';
}

void append_spark(std::string& out, bench::Random& random, std::int64_t id) {
    // Most items have a full line; some are newer and have fewer days.
    const std::int64_t days = random.chance(0.8) ? 64 : random.between(1, 63);
    std::int64_t price = random.between(100, 50'000'000);
    out += '[';
    append_integer(out, id);
    for (std::int64_t d = 0; d < days; ++d) {
        price = std::max<std::int64_t>(1, price + random.between(-price / 20, price / 20));
        out += ',';
        append_integer(out, price);
    }
    out += ']';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output path> [size in MiB] [seed]\n", argv[0]);
        return 2;
    }
    const double mib = argc > 2 ? std::strtod(argv[2], nullptr) : 48.0;
    const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    const std::size_t target = std::min(max_bytes, static_cast<std::size_t>(mib * 1024 * 1024));
    bench::Random random(seed);

    const std::string head =
        "{\"format\":2,\"region\":\"eu\",\"id\":\"1234-horde\",\"faction\":\"Horde\",\"name\":\"Argent Dawn\","
        "\"updated\":1712345678,\"nextRefresh\":1712349278,\"windowDays\":30,\"source\":\"blizzard\","
        "\"credit\":\"Market data via the Blizzard Developer API.\",\"items\":[";
    const std::string middle = "],\"spark\":[";
    const std::string tail = "]}";
    std::string items;
    std::string spark;
    items.reserve(target / 5);
    spark.reserve(target);
    std::int64_t id = 2000;
    std::size_t count = 0;
    for (;;) {
        std::string row;
        std::string line;
        const std::int64_t next = id + random.between(1, 20);
        append_row(row, random, next);
        append_spark(line, random, next);
        const std::size_t size =
            head.size() + items.size() + spark.size() + middle.size() + tail.size() + row.size() + line.size() + 2;
        if (count == max_items || size > target) break;
        if (count > 0) {
            items += ',';
            spark += ',';
        }
        items += row;
        spark += line;
        id = next;
        ++count;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << head << items << middle << spark << tail;
    out.close();
    if (!out) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %zu items, %zu bytes\n", argv[1], count,
                head.size() + items.size() + middle.size() + spark.size() + tail.size());
    return 0;
}
