// Reads one SavedVariables file the way the program does, so that a whole fresh process can be
// timed against lua5.1 loading the same file.
//
//   read_saved_file <path>            prints the number of assignments (or the error)
//   read_saved_file --analyze <path>  also prints the phases' times, peak memory after each, and
//                                     what the file turned into (tables, entries, strings)

#include <sys/resource.h>
#include <sys/stat.h>

#include <malloc.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/luatext/lua_reader.h"
#include "core/platform/read_buffer.h"

namespace {

// One read of the whole file as the program reads a saved file it only parses: into memory that
// is given back when the parse is done (lw::read_file_into, as SavedFileReader does).
std::optional<lw::ReadBuffer> read_whole(const char* path) {
    lw::ReadBuffer text;
    // The caller gets an empty optional for a failed read and no reason with it, so both modes
    // print the same "cannot read" message.
    if (!lw::read_file_into(path, text, SIZE_MAX)) return std::nullopt;
    return text;
}

// Totals of one walk by count() over the parsed values. A string key counts both under string_keys
// and as a string. A nil value adds to no value total, though its entry is still counted.
struct Census {
    std::uint64_t tables = 0;
    std::uint64_t entries = 0;
    // Slots the entry vectors have reserved, used or not. The memory estimate builds on this
    // instead of entries, because spare slots take memory too.
    std::uint64_t entry_capacity = 0;
    std::uint64_t numbers = 0;
    std::uint64_t booleans = 0;
    std::uint64_t inline_strings = 0;
    std::uint64_t long_strings = 0;
    std::uint64_t long_string_bytes = 0;
    std::uint64_t string_keys = 0;
    // Counts each key that is not a string. These keys are not passed to count(), so they leave
    // numbers unchanged.
    std::uint64_t number_keys = 0;
    std::uint64_t tables_up_to_4 = 0;
    // Level of the most deeply nested table: 1 for a table assigned directly, 0 when the file
    // holds no table.
    int deepest = 0;
};

// Adds value and everything below it to census, calling itself once per nesting level, so stack
// use grows with the depth of the data. For t = {a = {b = true}} it is called with depth 1 and
// leaves tables 2, entries 2, string_keys 2, inline_strings 2, booleans 1 and deepest 2.
void count(const lw::Value& value, int depth, Census& census) {
    switch (value.kind()) {
        case lw::Kind::number:
            ++census.numbers;
            break;
        case lw::Kind::boolean:
            ++census.booleans;
            break;
        case lw::Kind::string:
            // Up to 15 bytes fit inside a libstdc++ std::string without a heap block. A 15-byte
            // string is therefore inline, while a 16-byte one is long and adds 16 to
            // long_string_bytes.
            if (value.as_string().size() <= 15) {
                ++census.inline_strings;
            } else {
                ++census.long_strings;
                census.long_string_bytes += value.as_string().size();
            }
            break;
        case lw::Kind::table: {
            const lw::Table& table = *value.as_table();
            ++census.tables;
            census.entries += table.entries.size();
            census.entry_capacity += table.entries.capacity();
            if (table.entries.size() <= 4) ++census.tables_up_to_4;
            if (depth > census.deepest) census.deepest = depth;
            for (const lw::Entry& entry : table.entries) {
                if (entry.first.is_string()) {
                    ++census.string_keys;
                    count(entry.first, depth, census);
                } else {
                    ++census.number_keys;
                }
                count(entry.second, depth + 1, census);
            }
            break;
        }
        case lw::Kind::nil:
            break;
    }
}

// Linux gives ru_maxrss in KiB. It is a high-water mark that does not fall when memory is freed,
// so the peak after the parse includes that of the read.
long peak_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Page faults so far: on a virtual machine each fresh page costs more than its bytes' parse.
long faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes each phase's time, peak and faults right after it ends, before the census or any printing
// can add to them. The text stays alive to the end, since the report asks it for its size and
// whether it is mapped.
int analyze(const char* path) {
    const long faults_at_start = faults();
    auto start = std::chrono::steady_clock::now();
    std::optional<lw::ReadBuffer> text = read_whole(path);
    if (!text) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 1;
    }
    const double read_s = seconds_since(start);
    const long read_peak = peak_kib();
    const long read_faults = faults() - faults_at_start;

    start = std::chrono::steady_clock::now();
    // Held by pointer so that the tree can be destroyed at a chosen moment and that step timed by
    // itself.
    auto result = std::make_unique<lw::LuaParseResult>(lw::parse_lua_text_once(*text, lw::lua_file_limits));
    const double parse_s = seconds_since(start);
    const long parse_peak = peak_kib();
    // The fault counter runs from process start, so both earlier shares come off. With 500 at the
    // start, 800 after the read and 2000 after the parse, the read gets 300 and the parse 1200.
    const long parse_faults = faults() - faults_at_start - read_faults;
    if (!result->ok()) {
        std::printf("error at byte %llu: %s\n", static_cast<unsigned long long>(result->error->position),
                    result->error->message.c_str());
        return 1;
    }
    // Must come before result.reset(), while the tree still occupies the heap.
    const struct mallinfo2 heap = mallinfo2();

    Census census;
    for (const lw::LuaAssignment& assignment : result->assignments)
        count(assignment.value, 1, census);

    start = std::chrono::steady_clock::now();
    result.reset();
    const double free_s = seconds_since(start);

    const double mib = 1024.0 * 1024.0;
    const double file_mib = static_cast<double>(text->size()) / mib;
    std::printf("file                 %.2f MiB\n", file_mib);
    std::printf("read                 %.3f s   peak RSS %.1f MiB, %ld page faults (%.0f MiB/s; %s)\n", read_s,
                read_peak / 1024.0, read_faults, file_mib / read_s,
                text->mapped() ? "private memory advised for huge pages" : "an ordinary string");
    std::printf("parse                %.3f s   peak RSS %.1f MiB, %ld page faults (%.1f MiB/s)\n", parse_s,
                parse_peak / 1024.0, parse_faults, file_mib / parse_s);
    std::printf("free the tree        %.3f s\n", free_s);
    // glibc serves big blocks (the text, large entry vectors) with mmap, outside uordblks.
    std::printf("heap after parse     %.1f MiB in small blocks + %.1f MiB in mmap blocks (the text among them)\n",
                static_cast<double>(heap.uordblks) / mib, static_cast<double>(heap.hblkhd) / mib);
    std::printf("tables               %llu (%llu with at most 4 entries), deepest %d\n",
                static_cast<unsigned long long>(census.tables), static_cast<unsigned long long>(census.tables_up_to_4),
                census.deepest);
    std::printf("entries              %llu (capacity %llu; %llu string keys, %llu number keys)\n",
                static_cast<unsigned long long>(census.entries), static_cast<unsigned long long>(census.entry_capacity),
                static_cast<unsigned long long>(census.string_keys),
                static_cast<unsigned long long>(census.number_keys));
    std::printf("numbers %llu, booleans %llu, inline strings %llu, long strings %llu (%.1f MiB of text)\n",
                static_cast<unsigned long long>(census.numbers), static_cast<unsigned long long>(census.booleans),
                static_cast<unsigned long long>(census.inline_strings),
                static_cast<unsigned long long>(census.long_strings), census.long_string_bytes / mib);
    // What the model needs at the least, with glibc's 16-byte chunk header and 16-byte rounding.
    auto chunk = [](double bytes) { return std::max(32.0, std::ceil((bytes + 8) / 16) * 16); };
    // A head of 100 bytes is charged ceil(108 / 16) * 16 = 112 bytes, and one of 5 bytes is raised
    // from 16 to the minimum of 32.
    const double table_bytes = census.tables * chunk(sizeof(lw::Table));
    const double entry_bytes = census.entry_capacity * sizeof(lw::Entry) + census.tables * 16.0;
    // Each long string costs its text plus 24 bytes: 1000 strings of 40 bytes give 8000 + 40000 +
    // 16000 = 64000. Inline strings add nothing here, as their text is taken to lie within the
    // entries.
    const double string_bytes = census.long_strings * 8.0 + census.long_string_bytes + census.long_strings * 16.0;
    std::printf("estimate: table heads %.1f MiB, entry vectors %.1f MiB, long strings %.1f MiB, total %.1f MiB\n",
                table_bytes / mib, entry_bytes / mib, string_bytes / mib,
                (table_bytes + entry_bytes + string_bytes) / mib);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The option counts only with a path after it; alone, "--analyze" is read as the path. Exit
    // codes are 2 for wrong usage, 1 for a failed read or parse and 0 for success.
    if (argc == 3 && std::strcmp(argv[1], "--analyze") == 0) return analyze(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s [--analyze] <path>\n", argv[0]);
        return 2;
    }
    std::optional<lw::ReadBuffer> text = read_whole(argv[1]);
    if (!text) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    // Uses the same parser and limits as analyze(), so the figures of both modes describe the same
    // work.
    const lw::LuaParseResult result = lw::parse_lua_text_once(*text, lw::lua_file_limits);
    if (!result.ok()) {
        std::printf("error at byte %llu: %s\n", static_cast<unsigned long long>(result.error->position),
                    result.error->message.c_str());
        return 1;
    }
    std::printf("%zu assignments\n", result.assignments.size());
    return 0;
}
