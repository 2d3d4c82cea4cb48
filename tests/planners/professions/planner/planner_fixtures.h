/*
 * Builds planner data in layers: recipe, item, zone and node helpers fill single records, crafting
 * adds the ranks, and data_with joins professions and items with the planner numbers. input_for
 * makes the matching request, run feeds both to the planner, and segment_lines flattens the
 * outcome into strings a test can compare in one go. The helpers return plain values, so a test
 * that needs an odd case changes a field after the call.
 */
#pragma once

// Small professions written for the planner's tests, with the shipped planner numbers, so that the
// cheapest and the fastest roads through them can be worked out by hand.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "planners/professions/planner/planner.h"
#include "planners/professions/prof_data.h"
#include "planners/professions/prof_plan.h"

namespace hub::test {

inline PlannerNumbers shipped_numbers() {
    PlannerNumbers numbers;
    numbers.maxSegment = 60;
    numbers.secondsPerNode = 50;
    numbers.secondsPerCraft = 3;
    numbers.secondsPerCatch = 12;
    numbers.copperPerSecond = 2;
    // Weighs time spent gathering for oneself: ore that takes 25 s to mine counts as 25 x 0.15 =
    // 3.75 s.
    numbers.ownGatherWeight = 0.15;
    // Raises prices at the auction house: a guessed price of 100 is reckoned as 125 there, while a
    // vendor's price stays as it is.
    numbers.reliability = 1.25;
    numbers.fishMargin = 70;
    numbers.scoreCheapest = 1020;
    numbers.scoreFastest = 1020;
    numbers.catchesPerPoint = {{0, 74, 1}, {75, 149, 2}, {150, 224, 3.5}, {225, 300, 5}};
    return numbers;
}

inline ProfRank rank(std::string name, int max, int min_level, std::int64_t fee, std::string source = "trainer") {
    ProfRank r;
    r.name = std::move(name);
    r.max = max;
    r.minLevel = min_level;
    r.fee = fee;
    r.source = std::move(source);
    return r;
}

// The four ranks every shipped profession has; the fees are round so sums read easily.
inline std::vector<ProfRank> four_ranks() {
    return {rank("Apprentice", 75, 0, 10), rank("Journeyman", 150, 10, 500), rank("Expert", 225, 20, 5000),
            rank("Artisan", 300, 35, 50000)};
}

inline ProfRecipe recipe(std::int64_t id, std::string name, int learn, int yellow, int grey,
                         std::vector<Reagent> reagents, std::int64_t makes = 0, std::string source = "auto",
                         std::int64_t fee = 0) {
    ProfRecipe r;
    r.id = id;
    r.name = std::move(name);
    r.hasLearn = true;
    r.learn = learn;
    r.yellow = yellow;
    // Integer division rounds down: yellow 25 and grey 50 give green 37.
    r.green = (yellow + grey) / 2;
    r.grey = grey;
    r.reagents = std::move(reagents);
    r.makes = makes;
    r.source = std::move(source);
    r.fee = fee;
    return r;
}

inline ProfItem item(std::string name, std::int64_t price, std::string source = "vendor") {
    ProfItem i;
    i.name = std::move(name);
    i.hasPrice = true;
    i.price = price;
    i.priceSource = std::move(source);
    return i;
}

// hasPrice stays unset, which is not the same as a price of 0: the planner then reports the source
// as unknown.
inline ProfItem unpriced_item(std::string name) {
    ProfItem i;
    i.name = std::move(name);
    return i;
}

inline ProfZone zone(std::string name, int min_level, std::int64_t count = 0, int skill = 0) {
    ProfZone z;
    z.name = std::move(name);
    z.hasMinLevel = true;
    z.minLevel = min_level;
    z.count = count;
    z.skill = skill;
    return z;
}

inline ProfNode node(std::string name, int learn, int yellow, int grey, std::vector<ProfZone> zones) {
    ProfNode n;
    n.name = std::move(name);
    n.learn = learn;
    n.yellow = yellow;
    n.green = (yellow + grey) / 2;
    n.grey = grey;
    n.usable = true;
    n.zones = std::move(zones);
    return n;
}

inline ProfData data_with(std::vector<Profession> professions, std::map<std::int64_t, ProfItem> items = {}) {
    ProfData data;
    data.game = "era";
    data.engine = shipped_numbers();
    for (Profession& p : professions) {
        data.order.push_back(p.name);
        // The name is the key by which a profession is found; a repeated name would stand twice in
        // order but keep only the last data.
        std::string name = p.name;
        data.professions[name] = std::move(p);
    }
    data.items = std::move(items);
    return data;
}

inline Profession crafting(std::string name, std::vector<ProfRecipe> recipes) {
    Profession p;
    p.name = std::move(name);
    p.kind = "crafting";
    p.ranks = four_ranks();
    p.recipes = std::move(recipes);
    return p;
}

// No level is set, so the ranks' minimum levels do not stop a plan until a test fills one in.
inline PlannerInput input_for(std::string profession, int start = 1, int goal = 300,
                              std::string strategy = "cheapest") {
    PlannerInput input;
    input.profession = std::move(profession);
    input.start = start;
    input.goal = goal;
    input.strategy = std::move(strategy);
    return input;
}

// Runs the planner's search over the data and input, as plan_for_hub does after its set-up.
inline PlannerResult run(const ProfData& data, const PlannerInput& input) {
    // Results carry pointers to recipes and nodes inside data, so data has to outlive a result
    // whose pointers are read.
    Planner planner(data, input);
    return planner_run(planner);
}

// from-to:name of every segment, in order.
inline std::vector<std::string> segment_lines(const PlannerResult& result) {
    std::vector<std::string> lines;
    for (const ProfSegment& s : result.segments)
        lines.push_back(std::to_string(s.from) + "-" + std::to_string(s.to) + ":" + s.name);
    return lines;
}

}  // namespace hub::test
