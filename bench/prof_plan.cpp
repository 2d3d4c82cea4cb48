// Times the profession planner as the professions page runs it on every change of an input: one
// plan from 1 to 300 without a character, for every profession of the shipped Classic Era text,
// cheapest and fastest. The text is read once, outside the timer.
//
//   prof_plan [runs] [text path]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_median.h"
#include "planners/professions/data/prof_data_reader.h"
#include "planners/professions/planner/plan_for_hub.h"

#ifndef CORVANE_PROFESSION_TEXT
#define CORVANE_PROFESSION_TEXT "resources/professions/professions-classic.lua"
#endif

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 51;
    const std::string path = argc > 2 ? argv[2] : CORVANE_PROFESSION_TEXT;
    if (runs < 1) {
        std::fprintf(stderr, "usage: %s [runs] [text path]\n", argv[0]);
        return 2;
    }
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    using clock = std::chrono::steady_clock;
    auto start = clock::now();
    const hub::ProfDataResult read = hub::read_profession_data(text.str());
    const double read_ms = std::chrono::duration<double, std::milli>(clock::now() - start).count();
    if (!read.data) {
        std::fprintf(stderr, "the profession text was refused: %s\n", read.error.c_str());
        return 1;
    }
    const hub::ProfData& data = *read.data;
    std::printf("profession text read in %.1f ms (not part of a plan)\n", read_ms);
    std::printf("%-16s %-9s %6s %6s %10s %10s\n", "profession", "strategy", "end", "steps", "median ms", "worst ms");

    double slowest = 0;
    for (const std::string& profession : data.order) {
        for (const char* strategy : {"cheapest", "fastest"}) {
            hub::ProfRequest request;
            request.profession = profession;
            request.strategy = strategy;
            std::vector<double> times;
            hub::ProfHubPlan plan;
            for (int i = 0; i < runs; ++i) {
                start = clock::now();
                hub::ProfHubPlan made = hub::plan_for_hub(data, request);
                times.push_back(std::chrono::duration<double, std::milli>(clock::now() - start).count());
                if (i == 0) plan = std::move(made);  // the others are freed outside the timer too
            }
            const double median = median_of(times);
            slowest = std::max(slowest, median);
            std::printf("%-16s %-9s %6d %6zu %10.3f %10.3f\n", profession.c_str(), strategy, plan.result.end,
                        plan.steps.size(), median, *std::max_element(times.begin(), times.end()));
        }
    }
    std::printf("slowest median %.3f ms (target < 20 ms: %s)\n", slowest, slowest < 20.0 ? "met" : "MISSED");
    return 0;
}
