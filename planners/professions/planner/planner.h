#pragma once

// The profession planner's working parts, shared by its files and by nothing else: the pricing
// and recipe rules every choice is scored with, the skill search and the materials pass. One
// Planner lives for one plan; it reads the data and the input and changes neither.

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "planners/professions/prof_data.h"
#include "planners/professions/prof_plan.h"

namespace hub {

struct SkillLevels {
    int learn = 0;
    int yellow = 0;
    int green = 0;
    int grey = 0;

    bool operator==(const SkillLevels&) const = default;
};

struct StepCandidate {
    const ProfRecipe* recipe = nullptr;
    const ProfNode* node = nullptr;
    double score = 0;  // one attempt
    SkillLevels levels;
};

// How one item is best come by.
struct ItemSource {
    double money = 0;  // copper for one item
    double time = 0;   // seconds
    double weighted_time = 0;
    std::string way;  // "ah", "vendor", "craft", "smelt" or "mine"
    const ProfRecipe* recipe = nullptr;
};

struct PriceWithSource {
    double price = 0;  // copper
    std::string source;
};

struct DataPrice {
    std::int64_t price = 0;  // copper
    std::string source;
};

struct LearnSource {
    std::string way;
    std::int64_t cost = 0;  // copper
};

// A reagent count below 0 is a fault of the data: it consumes and costs nothing.
inline std::int64_t reagent_count(const Reagent& reagent) { return std::max(reagent.count, 0); }

// A recipe always makes at least one of its product.
inline std::int64_t made_per_craft(const ProfRecipe& recipe) { return std::max(recipe.count, 1); }

// The chance that one attempt at skill raises it; 0 where the recipe or node cannot be used.
double skill_chance(const SkillLevels& levels, int skill);

class Planner {
public:
    Planner(const ProfData& data, const PlannerInput& input);
    // It keeps references: a temporary would be gone before the first question.
    Planner(const ProfData&, PlannerInput&&) = delete;
    Planner(ProfData&&, const PlannerInput&) = delete;

    const ProfData& data;
    const PlannerInput& input;
    const PlannerNumbers& numbers;
    const bool fastest;
    const Profession* mining;

    // Item sources at depths 0 to 2 may be crafted or smelted; deeper ones are only bought.
    static constexpr int deepest_craft = 2;

    double score(double money, double weighted_time) const;

    ItemSource pick_recipe(const Profession& profession, std::int64_t item, int depth);
    ItemSource craft_cost(const Profession& profession, const ProfRecipe& recipe, int depth);

    bool recipe_available(const ProfRecipe& recipe, bool allow_found, std::string* reason) const;
    bool recipe_known(const ProfRecipe& recipe) const;
    LearnSource learn_source(const ProfRecipe& recipe) const;
    SkillLevels recipe_levels(const std::string& name, bool has_learn, int learn, int yellow, int green,
                              int grey) const;
    SkillLevels recipe_levels(const ProfRecipe& recipe) const;
    SkillLevels node_levels(const ProfNode& node) const;

    PriceWithSource item_price(std::int64_t item) const;
    std::optional<DataPrice> data_price(std::int64_t item) const;
    bool vendor_limited(std::int64_t item) const;
    std::int64_t owned_count(std::int64_t item) const;
    // item_price in whole copper, only when the price is a vendor's or the auction house's.
    std::optional<std::int64_t> buy_price(std::int64_t item) const;

    // The first recipe of the profession (list order) that makes each item.
    const std::map<std::int64_t, const ProfRecipe*>& recipes_by_product(const Profession& profession);

    std::vector<const ProfZone*> fish_zones(const Profession& profession, int skill) const;
    void node_zones(const ProfNode& node, ProfSegment& segment) const;

private:
    std::map<std::int64_t, const ProfRecipe*> smelting_index_;
    std::map<const Profession*, std::map<std::int64_t, const ProfRecipe*>> product_cache_;
};

// The whole search, then the materials pass.
PlannerResult planner_run(Planner& planner);

// The fishing stretches from start to end, appended to the result's segments.
void fishing_segments(Planner& planner, PlannerResult& result, const Profession& profession, int start, int end);

// What the chosen segments consume and cost; the last step of planner_run.
void materials_pass(Planner& planner, PlannerResult& result, const Profession& profession);

}  // namespace hub
