// Times reading the shipped profession data text into the planner's data, as the professions page
// does once per game: read_profession_data on the whole text, and as its peer in the same run the
// Lua-text parse alone on the same bytes. The first read in the fresh process is printed apart (it
// pays for the process's new memory); then `runs` (101) of each, taking turns, each result dropped
// outside the timer.
//
//   prof_data_read [runs] [text path]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_median.h"
#include "core/luatext/lua_reader.h"
#include "planners/professions/data/prof_data_reader.h"

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 101;
    const char* path = argc > 2 ? argv[2] : CORVANE_PROFESSION_TEXT;
    if (runs < 1) {
        std::fprintf(stderr, "usage: %s [runs] [text path]\n", argv[0]);
        return 2;
    }
    std::ifstream file(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (text.empty()) {
        std::fprintf(stderr, "no text at %s\n", path);
        return 1;
    }

    using clock = std::chrono::steady_clock;
    const auto ms_since = [](clock::time_point start) {
        return std::chrono::duration<double, std::milli>(clock::now() - start).count();
    };

    auto start = clock::now();
    hub::ProfDataResult first = hub::read_profession_data(text);
    const double first_ms = ms_since(start);
    if (!first.data) {
        std::fprintf(stderr, "the profession text was refused: %s\n", first.error.c_str());
        return 1;
    }
    std::size_t recipes = 0;
    for (const auto& [name, profession] : first.data->professions)
        recipes += profession.recipes.size() + profession.smelting.size();

    std::vector<double> whole;
    std::vector<double> parse_only;
    for (int i = 0; i < runs; ++i) {
        {
            start = clock::now();
            hub::ProfDataResult read = hub::read_profession_data(text);
            whole.push_back(ms_since(start));
            if (!read.data) return 1;
        }
        {
            start = clock::now();
            lw::LuaParseResult parsed = lw::parse_lua_text(text, hub::profession_text_limits);
            parse_only.push_back(ms_since(start));
            if (!parsed.ok()) return 1;
        }
    }
    const double median = median_of(whole);
    std::printf("%zu bytes, %zu professions, %zu recipes, %zu items\n", text.size(), first.data->professions.size(),
                recipes, first.data->items.size());
    std::printf("first read in the process: %.3f ms\n", first_ms);
    std::printf("read_profession_data, median of %d: %.3f ms (best %.3f)\n", runs, median,
                *std::min_element(whole.begin(), whole.end()));
    std::printf("parse_lua_text alone, median of %d: %.3f ms (best %.3f)\n", runs, median_of(parse_only),
                *std::min_element(parse_only.begin(), parse_only.end()));
    std::printf("median %.3f ms (target < 15 ms: %s)\n", median, median < 15.0 ? "met" : "MISSED");
    return 0;
}
