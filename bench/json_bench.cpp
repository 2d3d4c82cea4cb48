// Times lw::parse_json against QJsonDocument::fromJson on one price-server-like document built
// in memory, so both readers see exactly the same bytes.
//
//   json_bench [size in MiB, default 50] [repetitions, default 7] [seed, default 1]

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_random.h"
#include "core/json/json.h"

namespace {

using bench::Random;

// to_chars writes no terminating zero and returns the end of what it wrote, so the pair of
// pointers is the exact text to append. The longest 64-bit value, -9223372036854775808, takes 20
// characters, so 24 is enough.
void append_integer(std::string& out, std::int64_t n) {
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, n).ptr);
}

// Without a precision argument to_chars gives the shortest text that reads back as the same
// double: 12345.5 stays "12345.5", 7.0 becomes "7", and a round value such as 30000000.0 becomes
// "3e+07". The readers therefore meet integers, fractions and exponents. The value must be finite,
// since JSON has no text for infinity or NaN.
void append_number(std::string& out, double x) {
    char buffer[64];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
}

// Names as a price service sends them: mostly ASCII, some escapes and some non-ASCII letters.
const std::vector<std::string> item_names = {
    "Linen Cloth",          "Heavy Silk Bandage", "Mithril Bar",      "Tiger\\u0027s Eye",   "Elixir of \\\"Giants\\\"",
    "Äther-Stoff",          "Étoffe de lin",      "Runed Copper Rod", "Greater Mana Potion", "Pelle ruvida",
    "Thorium Ore",          "Black Lotus",        "Arcane Dust",      "Große Heiltrank",     "Dreamfoil",
    "Schattenseide\\/Stoff"};

void append_item(std::string& out, Random& random, std::int64_t id) {
    out += "{\"id\":";
    append_integer(out, id);
    out += ",\"minBuyout\":";
    append_integer(out, random.between(1, 100000000));
    out += ",\"marketValue\":";
    // The second draw adds either nothing or a half, which mixes whole market values with
    // fractional ones.
    append_number(out,
                  static_cast<double>(random.between(1, 100000000)) + 0.5 * static_cast<double>(random.between(0, 1)));
    out += ",\"quantity\":";
    append_integer(out, random.between(1, 5000));
    out += ",\"numAuctions\":";
    append_integer(out, random.between(1, 400));
    out += ",\"saleRate\":";
    append_number(out, random.unit());
    out += ",\"historical\":[";
    // Drawn once before the loop; a draw inside the loop condition would change the bound on each
    // pass.
    const std::int64_t points = random.between(2, 6);
    for (std::int64_t p = 0; p < points; ++p) {
        if (p > 0) out += ',';
        out += '[';
        append_integer(out, 1700000000 + random.between(0, 40000000));
        out += ',';
        append_integer(out, random.between(1, 100000000));
        out += ']';
    }
    out += "],\"name\":\"";
    // The names are pasted in as they are, because the table already holds them as JSON string
    // text. A new name with a quote or a backslash must be escaped in the table, or the document
    // stops being valid.
    out += random.pick(item_names);
    out += "\",\"tradable\":";
    out += random.between(0, 9) == 0 ? "false" : "true";
    // The optional field comes last and brings its own comma, so the object is valid with or
    // without it and objects differ in their number of keys.
    if (random.between(0, 4) == 0) out += ",\"bonus\":null";
    out += '}';
}

// Both loops test the size before adding an element, so the text passes the target by at most one
// element and the closing brackets. The extra 4096 bytes cover that without a reallocation. A tiny
// target gives an empty array and an empty object, still valid JSON.
std::string make_document(std::size_t target, Random& random) {
    std::string out;
    out.reserve(target + 4096);
    out += "{\"region\":\"EU\",\"house\":247,\"updated\":1712345678,\"items\":[";
    // About two thirds of the bytes in the array, the rest in the object keyed by id.
    const std::size_t array_end = target * 2 / 3;
    // The counter runs on through both loops and grows with each element, so no id repeats. The
    // keys of byId must differ, because a reader that merges duplicate keys would report fewer
    // entries than one that keeps them.
    std::int64_t id = 1000;
    // For the default 50 MiB the target is 52428800 bytes, and this loop ends at the first size of
    // 34952533 or more.
    for (bool first = true; out.size() < array_end; first = false) {
        if (!first) out += ',';
        id += random.between(1, 5);
        append_item(out, random, id);
    }
    out += "],\"byId\":{";
    for (bool first = true; out.size() < target; first = false) {
        if (!first) out += ',';
        id += random.between(1, 5);
        out += '"';
        append_integer(out, id);
        out += "\":{\"market\":";
        append_integer(out, random.between(1, 100000000));
        out += ",\"region\":";
        append_number(out, random.unit() * 1000.0);
        out += ",\"seen\":[";
        append_integer(out, random.between(0, 50));
        out += ',';
        append_integer(out, random.between(0, 50));
        out += "]}";
    }
    out += "}}";
    return out;
}

struct Summary {
    double best = 0;
    double median = 0;
};

// Takes its own copy to sort, so the caller's list keeps its order. An even count has no middle
// element and uses the mean of the two around it: 4, 1, 3, 2 gives a median of 2.5. At least one
// time is needed, which main ensures by refusing fewer than one repetition.
Summary summarize(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    const std::size_t n = seconds.size();
    const double median = n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
    return {seconds.front(), median};
}

double elapsed(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const double mib = argc > 1 ? std::strtod(argv[1], nullptr) : 50.0;
    const int repetitions = argc > 2 ? std::atoi(argv[2]) : 7;
    const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    // Written as a negation so that NaN is refused too, along with zero and text that is not a
    // number, which strtod turns into 0. Fractions are fine: 0.5 asks for 524288 bytes.
    if (!(mib > 0) || repetitions < 1) {
        std::fprintf(stderr, "usage: %s [size in MiB] [repetitions] [seed]\n", argv[0]);
        return 2;
    }
    Random random(seed);
    const std::string document = make_document(static_cast<std::size_t>(mib * 1024 * 1024), random);
    // Qt reads from a QByteArray; wrapping the same bytes avoids a copy and keeps the input equal.
    const QByteArray bytes = QByteArray::fromRawData(document.data(), static_cast<qsizetype>(document.size()));
    const double size_mib = static_cast<double>(document.size()) / (1024.0 * 1024.0);

    // Both readers must agree on the document before their times mean anything.
    std::optional<lw::Value> ours = lw::parse_json(document);
    QJsonParseError qt_error{};
    QJsonDocument theirs = QJsonDocument::fromJson(bytes, &qt_error);
    if (!ours) {
        std::fprintf(stderr, "lw::parse_json refused the document\n");
        return 1;
    }
    if (qt_error.error != QJsonParseError::NoError) {
        std::fprintf(stderr, "QJsonDocument refused the document: %s\n", qPrintable(qt_error.errorString()));
        return 1;
    }
    const lw::Value* items = lw::table_field_table(*ours, "items");
    const lw::Value* by_id = lw::table_field_table(*ours, "byId");
    // An array and an object are both tables to lw, so one expression counts either. A missing
    // field counts as 0, as it does on the Qt side, where toArray and toObject return empty
    // containers.
    const std::size_t our_items = items ? items->as_table()->entries.size() : 0;
    const std::size_t our_ids = by_id ? by_id->as_table()->entries.size() : 0;
    const auto qt_items = static_cast<std::size_t>(theirs.object().value("items").toArray().size());
    const auto qt_ids = static_cast<std::size_t>(theirs.object().value("byId").toObject().size());
    if (our_items != qt_items || our_ids != qt_ids) {
        std::fprintf(stderr, "the readers disagree: items %zu / %zu, ids %zu / %zu\n", our_items, qt_items, our_ids,
                     qt_ids);
        return 1;
    }
    // Frees both trees before the timed runs, so neither occupies memory during them. The pointers
    // items and by_id are not to be used from here on; only the counts are.
    ours.reset();
    theirs = QJsonDocument();

    // Only the parse is timed; each result is dropped outside the timer. The two readers take
    // turns so that a slow spell of the machine touches both alike.
    std::vector<double> our_times;
    std::vector<double> qt_times;
    for (int i = 0; i < repetitions; ++i) {
        auto start = std::chrono::steady_clock::now();
        std::optional<lw::Value> value = lw::parse_json(document);
        // The clock is read before push_back stores the value, so growth of the list is not in the
        // time.
        our_times.push_back(elapsed(start));
        if (!value) return 1;
        // Dropped here, not at the end of the pass, so that the lw tree is gone before Qt starts.
        // Qt's own document goes at the end of the pass, before the next lw parse.
        value.reset();

        start = std::chrono::steady_clock::now();
        QJsonDocument doc = QJsonDocument::fromJson(bytes, &qt_error);
        qt_times.push_back(elapsed(start));
        if (doc.isNull()) return 1;
    }
    const Summary our = summarize(our_times);
    const Summary qt = summarize(qt_times);
    std::printf("document             %.1f MiB (%zu items, %zu ids), %d repetitions\n", size_mib, our_items, our_ids,
                repetitions);
    std::printf("lw::parse_json       best %.3f s (%.0f MiB/s)  median %.3f s (%.0f MiB/s)\n", our.best,
                size_mib / our.best, our.median, size_mib / our.median);
    std::printf("QJsonDocument        best %.3f s (%.0f MiB/s)  median %.3f s (%.0f MiB/s)\n", qt.best,
                size_mib / qt.best, qt.median, size_mib / qt.median);
    // Above 1 means lw is faster: 0.8 s against 0.2 s prints 4.00. The target is only printed and
    // does not affect the exit status.
    std::printf("speed-up (Qt time / lw time): best %.2f  median %.2f  (target >= 4)\n", qt.best / our.best,
                qt.median / our.median);
    return 0;
}
