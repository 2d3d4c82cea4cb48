// Reads a house summary file into its rows with lw::parse_house_summary, or with
// QJsonDocument::fromJson, from the same bytes in memory.
//
//   summary_bench both <file> [repetitions, default 7]  both readers, taking turns; checks that
//                                                        they agree, prints times and the speed-up
//   summary_bench ours <file>                           one read, for the peak memory of a process
//   summary_bench qt <file>                             the same with Qt
//
// Only the parse is timed, and each result is dropped outside the timer. Peak memory is measured
// per process (run.sh uses /usr/bin/time), so each reader's peak is its own: the file's text, the
// rows or the document, and the process itself.

#include <sys/resource.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "prices/documents/house_summary.h"

namespace {

constexpr std::string_view house = "1234-horde";

std::optional<std::string> read_file(const char* path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    std::string text(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (!in) return std::nullopt;
    return text;
}

QByteArray same_bytes(const std::string& text) {
    // Qt reads from a QByteArray; wrapping the same bytes keeps the input equal and uncopied.
    return QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
}

double elapsed(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long peak_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The rows and daily values Qt's document holds, and the sum of the lowest prices, to compare.
struct Counts {
    std::size_t items = 0;
    std::size_t spark_values = 0;
    long long lowest_sum = 0;
};

Counts count_ours(const lw::V2HouseSummary& summary) {
    Counts counts;
    counts.items = summary.items.size();
    for (const lw::V2SummaryItem& item : summary.items) {
        counts.spark_values += item.spark.size();
        counts.lowest_sum += item.columns[1];
    }
    return counts;
}

Counts count_qt(const QJsonDocument& document) {
    Counts counts;
    const QJsonArray items = document.object().value("items").toArray();
    counts.items = static_cast<std::size_t>(items.size());
    for (const QJsonValue& row : items)
        counts.lowest_sum += static_cast<long long>(row.toArray().at(1).toDouble());
    for (const QJsonValue& line : document.object().value("spark").toArray())
        counts.spark_values += static_cast<std::size_t>(line.toArray().size() - 1);
    return counts;
}

int one_read(const std::string& mode, const std::string& text) {
    const auto start = std::chrono::steady_clock::now();
    std::size_t rows = 0;
    if (mode == "ours") {
        const std::optional<lw::V2HouseSummary> summary = lw::parse_house_summary(text, house, nullptr);
        if (!summary) return 1;
        rows = summary->items.size();
        std::printf("ours: %zu rows in %.3f s, peak %ld KiB\n", rows, elapsed(start), peak_kib());
    } else {
        const QJsonDocument document = QJsonDocument::fromJson(same_bytes(text));
        if (document.isNull()) return 1;
        rows = static_cast<std::size_t>(document.object().value("items").toArray().size());
        std::printf("qt: %zu rows in %.3f s, peak %ld KiB\n", rows, elapsed(start), peak_kib());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s both|ours|qt <file> [repetitions]\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const std::optional<std::string> text = read_file(argv[2]);
    if (!text) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    if (mode == "ours" || mode == "qt") return one_read(mode, *text);
    if (mode != "both") return 2;
    const int repetitions = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;

    // Both readers must accept the file and agree on it before their times mean anything.
    std::string message;
    const std::optional<lw::V2HouseSummary> ours = lw::parse_house_summary(*text, house, &message);
    if (!ours) {
        std::fprintf(stderr, "lw::parse_house_summary refused the file: %s\n", message.c_str());
        return 1;
    }
    QJsonParseError error{};
    const QJsonDocument theirs = QJsonDocument::fromJson(same_bytes(*text), &error);
    if (error.error != QJsonParseError::NoError) {
        std::fprintf(stderr, "QJsonDocument refused the file: %s\n", qPrintable(error.errorString()));
        return 1;
    }
    const Counts a = count_ours(*ours);
    const Counts b = count_qt(theirs);
    if (a.items != b.items || a.spark_values != b.spark_values || a.lowest_sum != b.lowest_sum) {
        std::fprintf(stderr, "the readers disagree: rows %zu / %zu, daily values %zu / %zu\n", a.items, b.items,
                     a.spark_values, b.spark_values);
        return 1;
    }

    std::vector<double> our_times;
    std::vector<double> qt_times;
    for (int i = 0; i < repetitions; ++i) {
        auto start = std::chrono::steady_clock::now();
        std::optional<lw::V2HouseSummary> summary = lw::parse_house_summary(*text, house, nullptr);
        our_times.push_back(elapsed(start));
        if (!summary) return 1;
        summary.reset();

        start = std::chrono::steady_clock::now();
        QJsonDocument document = QJsonDocument::fromJson(same_bytes(*text));
        qt_times.push_back(elapsed(start));
        if (document.isNull()) return 1;
    }
    const double size_mib = static_cast<double>(text->size()) / (1024.0 * 1024.0);
    const double our = median(our_times);
    const double qt = median(qt_times);
    std::printf("summary              %.1f MiB, %zu rows, %zu daily values, %d repetitions\n", size_mib, a.items,
                a.spark_values, repetitions);
    std::printf("parse_house_summary  median %.3f s (%.0f MiB/s)\n", our, size_mib / our);
    std::printf("QJsonDocument        median %.3f s (%.0f MiB/s)\n", qt, size_mib / qt);
    std::printf("speed-up (Qt time / ours): %.2f  (target >= 3)\n", qt / our);
    return 0;
}
