// Times turning the compiled-in talent text into the planner's data, as talent_data() does once on
// the first use of the talent page: the split into lines, then the parse with every check. The
// parse alone (lines already split) is timed as well. Each result is dropped outside the timer.
//
//   talent_parse [runs]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_median.h"
#include "planners/talents/talent_data.h"

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 101;
    if (runs < 1) {
        std::fprintf(stderr, "usage: %s [runs]\n", argv[0]);
        return 2;
    }
    using clock = std::chrono::steady_clock;
    const auto ms_since = [](clock::time_point start) {
        return std::chrono::duration<double, std::milli>(clock::now() - start).count();
    };

    // The first load, in a process that has not touched this memory yet, is what a user waits for.
    auto start = clock::now();
    hub::TalentData first = hub::load_talent_lines();
    const double first_ms = ms_since(start);
    if (!first.ok) {
        std::fprintf(stderr, "the built-in talent text was refused: %s\n", first.error.c_str());
        return 1;
    }
    std::size_t talents = 0;
    for (const hub::TalentClass& talent_class : first.classes)
        talents += talent_class.talents.size();
    const std::vector<std::string> lines = hub::built_in_talent_lines();

    std::vector<double> whole;
    std::vector<double> parse_only;
    for (int i = 0; i < runs; ++i) {
        {
            start = clock::now();
            hub::TalentData data = hub::load_talent_lines();
            whole.push_back(ms_since(start));
            if (!data.ok) return 1;
        }
        {
            start = clock::now();
            hub::TalentData data = hub::parse_talent_data(lines);
            parse_only.push_back(ms_since(start));
            if (!data.ok) return 1;
        }
    }
    const double median = median_of(whole);
    std::printf("%zu lines, %zu classes, %zu talents\n", lines.size(), first.classes.size(), talents);
    std::printf("first load in the process: %.3f ms\n", first_ms);
    std::printf("lines split and parsed, median of %d: %.3f ms (best %.3f)\n", runs, median,
                *std::min_element(whole.begin(), whole.end()));
    std::printf("parse alone, median of %d: %.3f ms\n", runs, median_of(parse_only));
    std::printf("median %.3f ms (target < 2 ms: %s)\n", median, median < 2.0 ? "met" : "MISSED");
    return 0;
}
